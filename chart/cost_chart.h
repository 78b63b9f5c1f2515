// The cost chart: both daily cost curves, the cost actually paid, the zones
// and the markers at ym, q and Q, painted with QPainter for PNG or SVG.
//
// Painting needs Qt's application object (a QGuiApplication, offscreen
// where there is no display): whoever writes a chart creates it first.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "model/input_set.h"
#include "model/price_break.h"

class QFontMetricsF;
class QPainter;

namespace tarvel {

// What the chart shows, all from the model's operations.
struct ChartData {
    double d = 0, h = 0, k = 0, c1 = 0, c2 = 0, q = 0;
    Zones zones;          // ym and Q
    double quantity = 0;  // y, the quantity to order
};

// The chart's data. Throws Error with the reason when there is no chart for
// these inputs: D, h or K not above zero, or the model failing before the
// quantity to order is known.
ChartData ChartDataFor(const InputSet& inputs, const std::string& separator);

// A marker's vertical line at x and the width of its label, in pixels.
struct MarkerLabel {
    double x;
    double width;
};

// Where the markers' labels go, in order: beside the marker's line, right
// of it or else left of it, in the first of two rows where the label covers
// neither a label placed before it nor another marker's line and stays
// within the chart's width; where there is no such place, in the second row
// right of the line, pushed inside the chart.
std::vector<QRectF> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth);

class CostChart {
public:
    static constexpr QSize kSize{900, 560};

    // Computes every cost it shows; throws Error when one cannot be computed.
    // Painting computes nothing and cannot fail.
    CostChart(const InputSet& inputs, std::string separator, ChartData data);

    const QRectF& Plot() const { return plot_; }
    double XPixel(double litres) const;
    double YPixel(double dollars) const;
    void Paint(QPainter& painter) const;

private:
    struct Curve {
        std::vector<double> x, c1, c2;
    };
    std::string Number(double value) const;
    QString Rounded(double value) const;  // six significant digits, for labels

    void PaintZones(QPainter& painter, const QFontMetricsF& metrics) const;
    void PaintGrid(QPainter& painter) const;
    void PaintCurves(QPainter& painter) const;
    void PaintMarkers(QPainter& painter, const QFontMetricsF& metrics) const;
    void PaintChosenQuantity(QPainter& painter, const QFontMetricsF& metrics) const;
    void PaintLegend(QPainter& painter, const QFontMetricsF& metrics) const;

    PriceBreakModel model_;
    std::string separator_;
    ChartData data_;
    QRectF plot_;
    double xMax_ = 0, yMin_ = 0, yMax_ = 0;
    Curve curve_;
    double chosenCost_ = 0;  // the daily cost paid for y
};

// Writes the chart to `path`, as SVG or PNG by its extension, through a
// temporary file beside it that replaces the file only once complete.
// Throws Error with the reason when nothing was written.
class ChartWriter {
public:
    void Write(const InputSet& inputs, const std::string& separator, const std::string& path) const;

    // Whether the path names a format the writer knows (.svg, .png).
    static bool KnowsFormat(const std::string& path);
};

}  // namespace tarvel
