// The cost chart's frame (chart/cost_chart.h): its height and its plot at a
// chart's width, the scales across and up, the colours, the grid with its
// ticks' numbers, the axes' titles and the legend below the plot. What the
// plot shows in it (the bands, the curves, the markers, the answer) is drawn
// by chart/cost_chart.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/cost_chart.h"
#include "chart/label_placement.h"
#include "chart/scene.h"

namespace tarvel::cost_frame {

// A tier's curve and its legend, in turn: the window's two tiers are the
// first two (blue, orange).
inline constexpr Rgba kTierColours[] = {{52, 101, 164}, {206, 92, 0},  {78, 154, 6}, {117, 80, 123},
                                        {193, 125, 17}, {0, 128, 128}, {164, 0, 0},  {85, 87, 83}};
inline constexpr Rgba kPaid{30, 30, 30};
inline constexpr Rgba kMarker{122, 31, 92};
inline constexpr Rgba kGrid{225, 225, 225};
inline constexpr Rgba kBlack{0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255};
inline constexpr Rgba kBandName{90, 90, 90};

inline constexpr double kLegendRowStep = 24;

// A chart's height and its plot.
struct PlotFrame {
    double height = 0;
    ChartRect plot;
};

// The frame at a chart's width, with two rows of labels above the plot and
// one of the legend below: narrower than the desktop's, the chart keeps a
// plot some 200 pixels high, and its left margin (room for the dollars'
// ticks and title) shrinks, but never below `leftAtLeast`.
PlotFrame FrameAt(double width, double leftAtLeast = 0);

// The dollars' upright title stands 10 to 30 pixels from the chart's left
// edge; the ticks' numbers end 6 pixels left of the plot and keep 6 pixels
// clear of the title.
inline constexpr double kTitleRight = 30, kTickGap = 6, kTitleGap = 6;

// The frame once the rows of the markers' labels above the plot and of the
// legend below it are known: the plot moves down under the labels, and the
// chart grows by them and the legend's further rows.
PlotFrame WithRows(PlotFrame frame, int labelRows, int legendRows);

// A plot's scales: litres across from 0 to xMax, dollars up from yMin to yMax.
struct Axes {
    ChartRect plot;
    double xMax = 1, yMin = 0, yMax = 1;
    double X(double litres) const { return plot.x + plot.width * litres / xMax; }
    double Y(double dollars) const { return plot.Bottom() - plot.height * (dollars - yMin) / (yMax - yMin); }
};

// An entry of the legend: a stroke, a band's shade or the answer's dot, and
// its text.
struct LegendEntry {
    Pen pen;
    std::string label;
    std::optional<Rgba> shade;
    bool dot = false;
};

inline Text Label(std::string text, ChartRect box, HAlign h, VAlign v, Rgba color) {
    return Text{std::move(text), box, h, v, color, {}, 0};
}

// The dollars' ticks up a plot `height` pixels high: about one in seventy
// (6 on the desktop's chart), each where it stands and the round value its
// number shows.
struct Tick {
    double at, value;
};
std::vector<Tick> DollarTicks(double yMin, double yMax, double height);

// The legend's entries in rows, each entry with its left edge: from the
// plot's left edge (on a chart narrower than the desktop's, from near the
// chart's), on to the next row where an entry would pass the right edge.
std::vector<std::vector<std::pair<std::size_t, double>>> LegendRows(const std::vector<LegendEntry>& legend,
                                                                    const TextWidth& width, double chartWidth,
                                                                    double plotLeft);

// The grid, with the ticks' numbers in the regional format: about one
// tick a hundred pixels across, one in seventy up (8 and 6 on the
// desktop's chart).
void AddGrid(ChartScene& scene, const Axes& axes, const DecimalSeparator& separator);

// The axes' titles (the chart's unit across, its costs up), and the legend
// below the plot.
void AddAxesAndLegend(ChartScene& scene, const Axes& axes, const CostChart& chart,
                      const std::vector<LegendEntry>& legend, const TextWidth& width);

}  // namespace tarvel::cost_frame
