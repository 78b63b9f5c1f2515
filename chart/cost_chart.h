// The cost chart: both daily cost curves, the cost actually paid, the zones
// and the markers at ym, q and Q, painted with QPainter for PNG or SVG.
#pragma once

#include <QGuiApplication>
#include <QRectF>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "input_set.h"
#include "price_break.h"

class QPainter;

namespace tarvel {

// What the chart shows, all from the model's operations.
struct ChartData {
    double d = 0, h = 0, k = 0, c1 = 0, c2 = 0, q = 0;
    double ym = 0;         // economic quantity
    double limit = 0;      // Q
    double quantity = 0;   // y, the quantity to order
    std::string zone;
};

// The chart's data, or why there is no chart for these inputs.
std::variant<ChartData, std::string> ChartDataFor(const InputSet& inputs, const std::string& separator);

class CostChart {
public:
    static constexpr QSize kSize{900, 560};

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

    PriceBreakModel model_;
    std::string separator_;
    ChartData data_;
    QRectF plot_;
    double xMax_ = 0, yMin_ = 0, yMax_ = 0;
    Curve curve_;
};

// Writes the chart to `path`, as SVG or PNG by its extension, through a
// temporary file beside it that replaces the file only once complete.
// Creates the (display-less) application object Qt's painting needs when
// there is none. Gives the reason when nothing was written.
class ChartWriter {
public:
    ChartWriter();
    ~ChartWriter();
    std::optional<std::string> Write(const InputSet& inputs, const std::string& separator,
                                     const std::string& path);

    // Whether the path names a format the writer knows (.svg, .png).
    static bool KnowsFormat(const std::string& path);

private:
    int argc_ = 3;
    char* argv_[4];
    std::unique_ptr<QGuiApplication> application_;
};

}  // namespace tarvel
