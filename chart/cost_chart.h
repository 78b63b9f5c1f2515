// The cost chart over price tiers, one scene for every exercise: the daily
// cost at each tier's price, the cost paid in bold, the plot shaded in bands
// (the window's zones, or a schedule's tiers), dashed markers at its limits
// or breaks, the answer's dot and the legend. An exercise's chart computes
// what it shows into a CostChart (chart/exercise_chart.h: the window's two
// tiers with the zones and ym, q, Q; chart/schedule_chart.h: any schedule's
// tiers and breaks); drawing it computes nothing more and cannot fail. Its
// frame, grid, axes and legend: chart/cost_chart_frame.h. Standard C++ only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/scene.h"
#include "model/error.h"
#include "model/number.h"
#include "model/schedule_problem.h"

namespace tarvel {

// The chart's width on the desktop and in tarvel-report's files, and its
// height there where the labels take two rows; a page may ask for a
// narrower chart, down to the narrowest, whose texts keep their size. From
// the wide width on the chart keeps the desktop's height and margins.
inline constexpr double kChartWidth = 900, kChartHeight = 560;
inline constexpr double kNarrowestChartWidth = 280, kWideChartWidth = 700;

// The samples across the chart at which each cost is computed.
inline constexpr int kChartSamples = 400;

// The shades of the window's three zones and of a schedule's tiers in turn.
inline constexpr Rgba kZoneShades[3] = {{226, 240, 217}, {255, 242, 204}, {244, 221, 221}};
inline constexpr Rgba kTierShades[2] = {{236, 242, 250}, {250, 243, 232}};

// No tier: a sample below a minimum order.
inline constexpr std::size_t kNoTier = static_cast<std::size_t>(-1);

inline constexpr const char* kNoChart = "графика нет: ";

// Runs a computation of the model's; its error becomes the reason there is
// no chart.
template <typename Compute>
void OrNoChart(Compute compute) {
    if (const auto error = DisplayedError(compute)) throw Error(kNoChart + *error);
}

// A value in a label: six significant digits, in the regional format.
std::string LabelNumber(double value, const DecimalSeparator& separator);

// A band of the plot, from one order size to another, shaded, its name
// along the plot's bottom; where the name does not fit there, or a curve
// crosses it, the legend names the band, with its shade and its range.
struct ChartBand {
    double from = 0, to = 0;  // litres
    Rgba shade;
    std::string name;
    std::string legendName;  // the band's name in the legend, before its range
    bool openEnded = false;  // the range goes on past the chart: "от …"
};

// How the bands' names are shown: the zones' centred where the band is
// wider than the name, else upwards where it is 18 pixels wide; the tiers'
// numbers centred where the band is 30 pixels wide.
enum class BandNames { FittedOrUpwards, WhereThirtyPixels };

// A dashed marker at an order size, and its label above the plot.
struct ChartMarker {
    double litres = 0;
    std::string label;
};

// A tier's thin curve: its daily cost at each sample, and its legend text.
struct TierCurve {
    std::vector<double> cost;
    std::string legend;
};

// What a cost chart shows, computed: built by an exercise's chart.
struct CostChart {
    DecimalSeparator separator = DecimalSeparator::Comma();
    double width = kChartWidth;           // pixels, at least kNarrowestChartWidth; the height follows
    double xMax = 1, yMin = 0, yMax = 1;  // the litres across, the dollars up
    std::vector<double> x;                // the samples' order sizes
    std::vector<std::size_t> tierAt;      // each sample's tier (kNoTier: below a minimum order)
    std::vector<double> paid;             // the daily cost paid at each sample
    std::string paidLegend;
    std::vector<TierCurve> curves;  // thin, in the tiers' colours in turn
    std::vector<ChartBand> bands;
    BandNames bandNames = BandNames::FittedOrUpwards;
    std::vector<ChartMarker> markers;         // labelled where there are at most six
    double quantity = 0, quantityCost = 0;    // the answer, y, and its daily cost
    std::string unit{ProblemUnits::kLitres};  // the quantity's, across and at the answer
    std::string costAxis = "Затраты в день, $";

    // A chart `chartWidth` pixels wide (kept to the narrowest), with the
    // program's separator in its numbers.
    CostChart(const DecimalSeparator& chartSeparator, double chartWidth);

    // The samples from a tenth of `reference` (where the curves are not yet
    // steep) to xMax.
    void SampleFrom(double reference);
    // The dollars shown: the lowest cost to the highest, and below them a
    // band that no curve enters, for the bands' names.
    void ShowCosts(double low, double high);

    // Where the plot starts across the chart, its texts measured by
    // `textWidth`: right of the dollars' title and their widest number.
    double PlotLeft(const TextWidth& textWidth) const;
    // Where an order size stands across the chart.
    double XPixel(double litres, const TextWidth& textWidth = EstimatedTextWidth) const;

    // The drawing.
    ChartScene Scene(const TextWidth& textWidth) const;
};

}  // namespace tarvel
