// The cost chart as a scene: both daily cost curves, the cost actually paid,
// the zones and the markers at ym, q and Q, as shapes and texts in pixels.
// Standard C++ only: the desktop paints a scene with QPainter, the web page
// shows it as SVG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/input_set.h"
#include "model/price_break.h"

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
ChartData ChartDataFor(const InputSet& inputs, std::string_view separator);

struct ChartPoint {
    double x = 0, y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartRect {
    double x = 0, y = 0, width = 0, height = 0;
    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
    bool Intersects(const ChartRect& other) const;
    bool operator==(const ChartRect&) const = default;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Pen {
    Rgba color;
    double width = 1;
    bool dashed = false;
    bool roundCap = false;
};

// The shapes, in the order they are drawn.
struct FilledRect {
    ChartRect rect;
    Rgba color;
};
struct Frame {  // a rectangle's outline, over an optional fill
    ChartRect rect;
    Pen pen;
    bool filled = false;
    Rgba fill;
};
struct Segment {
    ChartPoint from, to;
    Pen pen;
};
struct Polyline {  // clipped to the plot
    std::vector<ChartPoint> points;
    Pen pen;
};
struct Dot {
    ChartPoint center;
    double radius = 0;
    Pen pen;
    Rgba fill;
};
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center };
// A text in a box, turned by `rotation` degrees (clockwise) about `origin`;
// the box is in the turned coordinates.
struct Text {
    std::string text;  // UTF-8
    ChartRect box;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    Rgba color;
    ChartPoint origin;
    double rotation = 0;
};
using ChartShape = std::variant<FilledRect, Frame, Segment, Polyline, Dot, Text>;

struct ChartScene {
    // The desktop's size (tarvel-report's files); a page may ask for a
    // narrower chart, down to kNarrowest, whose texts keep their size.
    static constexpr double kWidth = 900, kHeight = 560, kNarrowest = 280, kFontPixels = 13;
    double width = kWidth, height = kHeight;
    ChartRect plot;
    std::vector<ChartShape> shapes;
};

// The width in pixels of a text in the chart's font (13 pixels high).
using TextWidth = std::function<double(std::string_view utf8)>;

// A width for a text where no font is at hand: generous for the common
// sans-serif fonts, so that labels placed by it do not overlap.
double EstimatedTextWidth(std::string_view utf8);

// A marker's vertical line at x and the width of its label, in pixels.
struct MarkerLabel {
    double x;
    double width;
};

// Where the markers' labels go, in order, in rows 22 pixels apart from the
// top (a label is 18 high): beside the marker's line, right of it or else
// left of it, in the first of two rows where the label covers neither a
// label placed before it nor another marker's line and stays within the
// chart's width; where there is no such place, in the first row where it
// stays 4 pixels clear of every label placed, beside its line or pushed
// inside the chart. No two labels ever overlap or come closer than 4 pixels.
std::vector<ChartRect> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth);

// An entry of the legend: a stroke and its text.
struct LegendEntry {
    Pen pen;
    std::string label;
};

// The chart's scales and every cost it shows, computed once; throws Error
// (as ChartDataFor does) when one cannot be computed. Drawing the scene
// computes nothing more and cannot fail.
class CostChart {
public:
    // `width`: the chart's width in pixels (at least ChartScene::kNarrowest);
    // its height follows, and grows with the rows its labels take.
    CostChart(const InputSet& inputs, std::string_view separator, double width = ChartScene::kWidth);

    const ChartData& Data() const { return data_; }
    const ChartRect& Plot() const { return plot_; }
    double XPixel(double litres) const;
    double YPixel(double dollars) const;

    ChartScene Scene(const TextWidth& width) const;

private:
    struct Marker {
        std::string label;
        MarkerLabel place;
    };
    struct Curve {
        std::vector<double> x, c1, c2;
    };
    std::string Number(double value) const;
    std::string Rounded(double value) const;  // six significant digits, for labels

    void AddZones(ChartScene& scene, const TextWidth& width) const;
    void AddGrid(ChartScene& scene) const;
    void AddCurves(ChartScene& scene) const;
    std::vector<Marker> Markers(const TextWidth& width) const;
    std::vector<LegendEntry> Legend() const;
    void AddMarkers(ChartScene& scene, const std::vector<Marker>& markers, const std::vector<ChartRect>& places) const;
    void AddChosenQuantity(ChartScene& scene, const TextWidth& width) const;
    void AddLegend(ChartScene& scene, const TextWidth& width) const;
    // The plot's top and height for labels in `rows` rows above it and a
    // legend in `legendRows` rows below it.
    void FitPlot(int rows, int legendRows);

    std::string separator_;
    double width_ = ChartScene::kWidth, height_ = ChartScene::kHeight;
    ChartData data_;
    ChartRect plot_;
    double xMax_ = 0, yMin_ = 0, yMax_ = 0;
    Curve curve_;
    double chosenCost_ = 0;  // the daily cost paid for y
};

}  // namespace tarvel
