// A price schedule's cost chart as a scene: the daily cost at each tier's
// price over the tier's range, the cost paid in bold, the tiers shaded,
// each break and the answer marked. Standard C++ only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_parts.h"
#include "chart/label_placement.h"
#include "chart/scene.h"
#include "model/number.h"
#include "model/schedule.h"

namespace tarvel {

class ScheduleChart {
public:
    // Computes every cost the chart shows; throws Error with the reason
    // where one cannot be computed. `width` as CostChart's.
    ScheduleChart(const ScheduleProblem& problem, const ScheduleSolution& solution, const DecimalSeparator& separator,
                  double width = kChartWidth);

    // Draws it; computes nothing more and cannot fail.
    ChartScene Scene(const TextWidth& width) const;

    // The most breaks whose markers are labelled, and tiers in the legend.
    static constexpr std::size_t kLabelledBreaks = 6;

private:
    using Layout = chart_parts::PlotFrame;
    double XPixel(double litres) const;
    double YPixel(const Layout& layout, double dollars) const;
    std::string Number(double value) const;
    std::vector<LegendEntry> Legend() const;
    std::vector<std::size_t> VisibleTiers() const;

    void AddTiers(ChartScene& scene, const Layout& layout) const;
    void AddGrid(ChartScene& scene, const Layout& layout) const;
    void AddCurves(ChartScene& scene, const Layout& layout) const;
    std::vector<chart_parts::Marker> Breaks() const;
    void AddAnswer(ChartScene& scene, const Layout& layout, const TextWidth& width) const;
    void AddLegend(ChartScene& scene, const Layout& layout, const TextWidth& width) const;

    DecimalSeparator separator_;
    const ScheduleSolution& solution_;
    double width_ = kChartWidth;
    Layout frame_;
    double xMax_ = 0, yMin_ = 0, yMax_ = 0;
    std::vector<double> x_;                  // the samples' order sizes
    std::vector<std::size_t> tierAt_;        // the tier each sample falls in
    std::vector<std::vector<double>> cost_;  // for each visible tier, its daily cost at each sample
    std::vector<std::size_t> visible_;       // the tiers whose range the chart shows
};

}  // namespace tarvel
