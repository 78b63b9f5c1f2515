// What the charts share: colours, the ticks' step, the legend's rows, a
// text's shape, and how a model's error becomes the reason for no chart.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "chart/label_placement.h"
#include "chart/scene.h"
#include "model/error.h"
#include "model/number.h"

namespace tarvel {

// The chart's width on the desktop and in tarvel-report's files, and its
// height there where the labels take two rows; a page may ask for a
// narrower chart, down to the narrowest, whose texts keep their size. From
// the wide width on the chart keeps the desktop's height and margins.
inline constexpr double kChartWidth = 900, kChartHeight = 560;
inline constexpr double kNarrowestChartWidth = 280, kWideChartWidth = 700;

// An entry of the legend: a stroke and its text.
struct LegendEntry {
    Pen pen;
    std::string label;
};

namespace chart_parts {

// A tier's curve: the one-break chart's are the first two (blue, orange).
inline constexpr Rgba kTierColours[] = {{52, 101, 164}, {206, 92, 0},  {78, 154, 6}, {117, 80, 123},
                                        {193, 125, 17}, {0, 128, 128}, {164, 0, 0},  {85, 87, 83}};
inline constexpr Rgba kPaid{30, 30, 30};
inline constexpr Rgba kMarker{122, 31, 92};  // the vertical markers at ym, q and Q
inline constexpr Rgba kZone[3] = {{226, 240, 217}, {255, 242, 204}, {244, 221, 221}};
inline constexpr Rgba kGrid{225, 225, 225};
inline constexpr Rgba kBlack{0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255};
inline constexpr Rgba kZoneName{90, 90, 90};

inline constexpr int kSamples = 400;

inline constexpr double kLegendRowStep = 24;

// A chart's height and its plot.
struct PlotFrame {
    double height = 0;
    ChartRect plot;
};

// The frame at a chart's width, with two rows of labels above the plot and
// one of the legend below: narrower than the desktop's, the chart keeps a
// plot some 200 pixels high, and its left margin (room for the dollars'
// ticks and title) shrinks.
inline PlotFrame FrameAt(double width) {
    const bool wide = width >= kWideChartWidth;
    PlotFrame frame;
    frame.height = wide ? kChartHeight : std::max(340.0, 0.6 * width + 180);
    const double plotLeft = wide ? 90 : 64;
    frame.plot = {plotLeft, 62, width - plotLeft - 30, frame.height - 62 - 92};
    return frame;
}

// The frame once the rows of the markers' labels above the plot and of the
// legend below it are known: the plot moves down under the labels, and the
// chart grows by them and the legend's further rows.
inline PlotFrame WithRows(PlotFrame frame, int labelRows, int legendRows) {
    const double top = kLabelRowTop + labelRows * kLabelRowStep + 10;
    frame.height += top - frame.plot.y + (legendRows - 1) * kLegendRowStep;
    frame.plot.y = top;
    return frame;
}

// A value in a label: six significant digits, in the regional format.
inline std::string LabelNumber(double value, const DecimalSeparator& separator) {
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::abs(value) + 1e-300)));
    return FormatNumber(std::round(value * scale) / scale, separator);
}

// A round step for about `count` ticks over `range`: 1, 2 or 5 times a power of ten.
inline double TickStep(double range, int count) {
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10 * power;
}

inline constexpr const char* kNoChart = "графика нет: ";

// Runs a computation of the model's; its error becomes the reason there is
// no chart.
template <typename Compute>
void OrNoChart(Compute compute) {
    if (const auto error = DisplayedError(compute)) throw Error(kNoChart + *error);
}

// The legend's entries in rows, each entry with its left edge: from the
// plot's left edge (on a chart narrower than the desktop's, from near the
// chart's), on to the next row where an entry would pass the right edge.
inline std::vector<std::vector<std::pair<std::size_t, double>>> LegendRows(const std::vector<LegendEntry>& legend,
                                                                           const TextWidth& width, double chartWidth,
                                                                           double plotLeft) {
    const double left = chartWidth >= kChartWidth ? plotLeft : 12;
    std::vector<std::vector<std::pair<std::size_t, double>>> rows(1);
    double x = left;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const double entryWidth = 34 + width(legend[i].label);
        if (!rows.back().empty() && x + entryWidth > chartWidth - 8) {
            rows.emplace_back();
            x = left;
        }
        rows.back().emplace_back(i, x);
        x += entryWidth + 28;
    }
    return rows;
}

inline Text Label(std::string text, ChartRect box, HAlign h, VAlign v, Rgba color) {
    return Text{std::move(text), box, h, v, color, {}, 0};
}

// The answer: a dot at `at` on the cost paid, and `text` ("y = … л") in a
// box beside it, kept inside the plot.
inline void AddAnswerDot(ChartScene& scene, const ChartRect& plot, ChartPoint at, std::string text, double textWidth) {
    scene.shapes.emplace_back(Dot{at, 7, {kWhite, 2}, kPaid});
    ChartRect box{at.x + 10, at.y + 10, textWidth + 10, 20};
    if (box.Right() > plot.Right()) box.x = at.x - 10 - box.width;
    if (box.Bottom() > plot.Bottom() - 26) box.y = at.y - 10 - box.height;
    scene.shapes.emplace_back(Frame{box, {kPaid, 1}, true, {255, 255, 255, 230}});
    scene.shapes.emplace_back(Label(std::move(text), box, HAlign::Center, VAlign::Center, kPaid));
}

// A plot's scales: litres across from 0 to xMax, dollars up from yMin to yMax.
struct Axes {
    ChartRect plot;
    double xMax = 1, yMin = 0, yMax = 1;
    double X(double litres) const { return plot.x + plot.width * litres / xMax; }
    double Y(double dollars) const { return plot.Bottom() - plot.height * (dollars - yMin) / (yMax - yMin); }
};

// The grid, with the ticks' numbers as `number` writes them (the regional
// format): about one tick a hundred pixels across, one in seventy up (8 and
// 6 on the desktop's chart).
template <typename Number>
void AddGrid(ChartScene& scene, const Axes& axes, Number number) {
    const ChartRect& plot = axes.plot;
    const double xStep = TickStep(axes.xMax, std::max(3, static_cast<int>(plot.width / 97)));
    const double yStep = TickStep(axes.yMax - axes.yMin, std::max(3, static_cast<int>(plot.height / 66)));
    for (double x = 0; x <= axes.xMax + xStep * 1e-9; x += xStep) {
        scene.shapes.emplace_back(Segment{{axes.X(x), plot.y}, {axes.X(x), plot.Bottom()}, {kGrid, 1}});
        scene.shapes.emplace_back(
            Label(number(x), {axes.X(x) - 50, plot.Bottom() + 4, 100, 18}, HAlign::Center, VAlign::Top, kBlack));
    }
    for (double y = std::ceil(axes.yMin / yStep) * yStep; y <= axes.yMax; y += yStep) {
        scene.shapes.emplace_back(Segment{{plot.x, axes.Y(y)}, {plot.Right(), axes.Y(y)}, {kGrid, 1}});
        scene.shapes.emplace_back(Label(number(std::round(y / yStep) * yStep), {0, axes.Y(y) - 9, plot.x - 6, 18},
                                        HAlign::Right, VAlign::Center, kBlack));
    }
}

// No tier: a sample below a minimum order.
inline constexpr std::size_t kNoTier = static_cast<std::size_t>(-1);

// The costs over the plot: each of `curves` thin across it (a tier's daily
// cost at each of the samples `x`, in the tiers' colours in turn), then the
// cost paid in bold (`paid(i)` at sample i), a stroke for each run of
// samples in one tier (`tierAt`; none at kNoTier: it jumps at an all-units
// break), then the plot's frame over them.
template <typename Paid>
void AddCostCurves(ChartScene& scene, const Axes& axes, const std::vector<double>& x,
                   const std::vector<const std::vector<double>*>& curves, const std::vector<std::size_t>& tierAt,
                   Paid paid) {
    for (std::size_t k = 0; k < curves.size(); ++k) {
        Polyline line{{}, {kTierColours[k % std::size(kTierColours)], 1.5}};
        for (std::size_t i = 0; i < x.size(); ++i) line.points.push_back({axes.X(x[i]), axes.Y((*curves[k])[i])});
        scene.shapes.emplace_back(std::move(line));
    }
    Polyline stroke{{}, {kPaid, 4, false, true}};
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (tierAt[i] == kNoTier) continue;
        if (!stroke.points.empty() && tierAt[i] != tierAt[i - 1]) {
            scene.shapes.emplace_back(stroke);
            stroke.points.clear();
        }
        stroke.points.push_back({axes.X(x[i]), axes.Y(paid(i))});
    }
    if (!stroke.points.empty()) scene.shapes.emplace_back(std::move(stroke));
    scene.shapes.emplace_back(Frame{axes.plot, {kBlack, 1}, false, {}});
}

// A marker at each break or limit: a dashed line down through the plot,
// from the top row of labels with its label at `places[i]` where the
// markers are labelled (`places` not empty), else from the plot's top.
struct Marker {
    double x = 0;
    std::string label;
};

// The markers' labels placed in rows above the plot (PlaceMarkerLabels),
// each as wide as its text and two pixels.
inline std::vector<ChartRect> PlacedLabels(const std::vector<Marker>& markers, const TextWidth& width,
                                           double chartWidth) {
    std::vector<MarkerLabel> labels;
    for (const Marker& marker : markers) labels.push_back({marker.x, width(marker.label) + 2});
    return PlaceMarkerLabels(labels, chartWidth);
}

// The rows of labels above the plot: two at least.
inline int LabelRows(const std::vector<ChartRect>& placed) {
    int rows = 2;
    for (const ChartRect& label : placed) rows = std::max(rows, LabelRow(label) + 1);
    return rows;
}

inline void AddMarkers(ChartScene& scene, const ChartRect& plot, const std::vector<Marker>& markers,
                       const std::vector<ChartRect>& places) {
    const bool labelled = !places.empty();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double top = labelled ? kLabelRowTop : plot.y;
        scene.shapes.emplace_back(
            Segment{{markers[i].x, top}, {markers[i].x, plot.Bottom()}, {kMarker, labelled ? 1.5 : 1, true}});
        if (labelled)
            scene.shapes.emplace_back(Label(markers[i].label, places[i], HAlign::Left, VAlign::Center, kMarker));
    }
}

// The axes' titles, and the legend below the plot.
inline void AddAxesAndLegend(ChartScene& scene, const ChartRect& plot, const std::vector<LegendEntry>& legend,
                             const TextWidth& width, double chartWidth) {
    scene.shapes.emplace_back(Label("Размер заказа, л", {plot.x, plot.Bottom() + 24, plot.width, 20}, HAlign::Center,
                                    VAlign::Center, kBlack));
    Text upwards =
        Label("Затраты в день, $", {-plot.height / 2, -10, plot.height, 20}, HAlign::Center, VAlign::Center, kBlack);
    upwards.origin = {20, plot.y + plot.height / 2};
    upwards.rotation = -90;
    scene.shapes.emplace_back(std::move(upwards));

    const double y = plot.Bottom() + 56;
    const auto rows = LegendRows(legend, width, chartWidth, plot.x);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (const auto& [index, x] : rows[row]) {
            const LegendEntry& entry = legend[index];
            const double top = y + static_cast<double>(row) * kLegendRowStep;
            scene.shapes.emplace_back(Segment{{x, top + 9}, {x + 28, top + 9}, entry.pen});
            scene.shapes.emplace_back(
                Label(entry.label, {x + 34, top, width(entry.label) + 4, 18}, HAlign::Left, VAlign::Center, kBlack));
        }
    }
}

}  // namespace chart_parts
}  // namespace tarvel
