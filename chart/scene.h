// The drawing vocabulary of the charts: points, rectangles, colours, pens,
// the shapes and texts a scene is made of, in pixels. Standard C++ only:
// the desktop paints a scene with QPainter (chart/painter.h), the web page
// and tarvel-report show it as SVG (chart/chart_svg.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvel {

struct ChartPoint {
    double x = 0, y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ChartRect {
    double x = 0, y = 0, width = 0, height = 0;
    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
    bool Intersects(const ChartRect& other) const;
    // Whether the segment from `from` to `to` passes through the rectangle.
    bool CrossedBy(ChartPoint from, ChartPoint to) const;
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

// A picture: its size, the plot within it (where curves are clipped), and
// its shapes in drawing order.
struct ChartScene {
    std::string title = "Затраты в день";  // what the picture is, for a screen reader
    double width = 0, height = 0;
    ChartRect plot;
    std::vector<ChartShape> shapes;
};

// The height in pixels of every text of a scene.
inline constexpr double kChartFontPixels = 13;

// The width in pixels of a text in the chart's font (kChartFontPixels high).
using TextWidth = std::function<double(std::string_view utf8)>;

// Where a text's baseline stands in its box: a text's middle is 0.35 of
// the font's size above it.
double Baseline(const Text& text);

// Where a text's ink stands, its width measured by `width`: from a capital's
// height above the baseline to a descender below, turned with the text (a
// quarter turn either way).
ChartRect TextInk(const Text& text, const TextWidth& width);

// A width for a text where no font is at hand: generous for the common
// sans-serif fonts, so that labels placed by it do not overlap.
double EstimatedTextWidth(std::string_view utf8);

}  // namespace tarvel
