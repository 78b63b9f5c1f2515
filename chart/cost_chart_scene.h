// The cost chart as a scene: the daily cost of an order at each tier's
// price, the cost actually paid, the zones and the markers at ym, q and Q.
// Standard C++ only.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_parts.h"
#include "chart/label_placement.h"
#include "chart/scene.h"
#include "model/input_set.h"
#include "model/number.h"
#include "model/price_break.h"

namespace tarvel {

// What the chart shows, all from the model's operations.
struct ChartData {
    double d = 0, h = 0, k = 0;
    PriceSchedule schedule;  // (0, c1) and (q, c2)
    Zones zones;             // ym and Q
    double quantity = 0;     // y, the quantity to order
    double Threshold() const { return schedule.tiers[kDiscountTier].from; }
};

// The chart's data. Throws Error with the reason when there is no chart for
// these inputs: D, h or K not above zero, or the model failing before the
// quantity to order is known.
ChartData ChartDataFor(const PriceBreakModel& model);

// The chart's scales and every cost it shows, computed once; throws Error
// (as ChartDataFor does) when one cannot be computed. Drawing the scene
// computes nothing more and cannot fail.
class CostChart {
public:
    // `width`: the chart's width in pixels (at least kNarrowestChartWidth);
    // its height follows, and grows with the rows its labels take.
    CostChart(const InputSet& inputs, const DecimalSeparator& separator, double width = kChartWidth);

    const ChartData& Data() const { return data_; }
    // Where an order size stands across the chart.
    double XPixel(double litres) const;

    ChartScene Scene(const TextWidth& width) const;

private:
    using Marker = chart_parts::Marker;
    using Layout = chart_parts::PlotFrame;
    struct Curves {
        std::vector<double> x;
        std::vector<std::vector<double>> cost;  // a tier's daily cost at each x
    };
    std::string Number(double value) const;
    double YPixel(const Layout& layout, double dollars) const;

    void AddZones(ChartScene& scene, const Layout& layout, const TextWidth& width) const;
    void AddGrid(ChartScene& scene, const Layout& layout) const;
    void AddCurves(ChartScene& scene, const Layout& layout) const;
    std::vector<Marker> Markers() const;
    std::vector<LegendEntry> Legend() const;
    void AddChosenQuantity(ChartScene& scene, const Layout& layout, const TextWidth& width) const;
    void AddLegend(ChartScene& scene, const Layout& layout, const TextWidth& width) const;

    DecimalSeparator separator_;
    double width_ = kChartWidth;
    Layout frame_;  // before the rows are known: two rows of labels, one of the legend
    ChartData data_;
    double xMax_ = 0, yMin_ = 0, yMax_ = 0;
    Curves curves_;
    double chosenCost_ = 0;  // the daily cost paid for y
};

}  // namespace tarvel
