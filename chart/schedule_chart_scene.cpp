#include "chart/schedule_chart_scene.h"

#include <algorithm>
#include <cmath>

#include "model/error.h"

namespace tarvel {

using namespace chart_parts;

namespace {

// A break's label: "b2 = 200". Appended piece by piece: GCC 12 at -O3 sees
// a one-letter literal joined to a number as overlapping copies (a false
// -Wrestrict, GCC bug 105329).
std::string BreakLabel(std::size_t tier, const std::string& from) {
    std::string label = "b";
    label += std::to_string(tier + 1);
    label += " = ";
    label += from;
    return label;
}

// The most tiers drawn each as a thin curve across the whole chart.
constexpr std::size_t kCurvedTiers = 8;
constexpr Rgba kShade[] = {{236, 242, 250}, {250, 243, 232}};

// The tier an order of x litres falls in (the tiers' starts increase), or
// kNoTier below a minimum order.
std::size_t TierAt(const std::vector<TierWorking>& tiers, double x) {
    const auto after =
        std::upper_bound(tiers.begin(), tiers.end(), x, [](double v, const TierWorking& t) { return v < t.from; });
    return after == tiers.begin() ? kNoTier : static_cast<std::size_t>(after - tiers.begin() - 1);
}

}  // namespace

ScheduleChart::ScheduleChart(const ScheduleProblem& problem, const ScheduleSolution& solution,
                             const DecimalSeparator& separator, double width)
    : separator_(separator), solution_(solution), width_(std::max(width, kNarrowestChartWidth)) {
    frame_ = FrameAt(width_);

    // Litres: from 0 past the answer and its tier's end, at most four times the answer.
    const Candidate& chosen = solution.Chosen();
    const TierWorking& tier = solution.tiers[chosen.tier];
    const double y = chosen.quantity;
    double right = std::max(y * 1.6, tier.to ? std::min(*tier.to, 4 * y) : 0.0);
    xMax_ = right * 1.15;
    const double left = std::min(y * 0.1, xMax_ / kSamples * 4);
    for (int i = 0; i <= kSamples; ++i) {
        x_.push_back(left + (xMax_ - left) * i / kSamples);
        tierAt_.push_back(TierAt(solution.tiers, x_.back()));
    }
    visible_ = VisibleTiers();
    OrNoChart([&] {
        // The cost paid at each sample, and, for a few tiers, each tier's
        // cost across the chart.
        std::vector<double>& paid = cost_.emplace_back();
        double low = chosen.cost.total, high = chosen.cost.total;
        const auto take = [&](double cost) {
            low = std::min(low, cost);
            high = std::max(high, cost);
        };
        for (std::size_t i = 0; i < x_.size(); ++i) {
            paid.push_back(tierAt_[i] == kNoTier ? 0 : DailyCostAt(problem, solution.tiers[tierAt_[i]], x_[i]).total);
            if (tierAt_[i] != kNoTier && x_[i] >= y * 0.5) take(paid.back());
        }
        if (visible_.size() <= kCurvedTiers) {
            for (std::size_t j : visible_) {
                std::vector<double>& curve = cost_.emplace_back();
                for (double x : x_) curve.push_back(DailyCostAt(problem, solution.tiers[j], x).total);
                take(curve.back());
            }
        }
        // Below the lowest cost, a band that no curve enters, for the tiers' numbers.
        const double margin = std::max((high - low) * 0.08, std::abs(high) * 1e-6 + 1e-9);
        yMin_ = low - 2.5 * margin;
        yMax_ = high + margin;
    });
}

std::vector<std::size_t> ScheduleChart::VisibleTiers() const {
    std::vector<std::size_t> tiers;
    for (std::size_t j = 0; j < solution_.tiers.size() && solution_.tiers[j].from <= xMax_; ++j) {
        if (!solution_.tiers[j].to || *solution_.tiers[j].to > x_.front()) tiers.push_back(j);
    }
    return tiers;
}

double ScheduleChart::XPixel(double litres) const { return Axes{frame_.plot, xMax_, yMin_, yMax_}.X(litres); }

double ScheduleChart::YPixel(const Layout& layout, double dollars) const {
    return Axes{layout.plot, xMax_, yMin_, yMax_}.Y(dollars);
}

std::string ScheduleChart::Number(double value) const { return FormatNumber(value, separator_); }

ChartScene ScheduleChart::Scene(const TextWidth& width) const {
    // Each break a dashed line; labelled where there are few.
    const std::vector<Marker> breaks = Breaks();
    const std::vector<ChartRect> placed =
        breaks.size() <= kLabelledBreaks ? PlacedLabels(breaks, width, width_) : std::vector<ChartRect>();
    const Layout layout = WithRows(frame_, LabelRows(placed),
                                   static_cast<int>(LegendRows(Legend(), width, width_, frame_.plot.x).size()));

    ChartScene scene;
    scene.width = width_;
    scene.height = layout.height;
    scene.plot = layout.plot;
    scene.shapes.emplace_back(FilledRect{{0, 0, scene.width, scene.height}, kWhite});
    AddTiers(scene, layout);
    AddGrid(scene, layout);
    AddCurves(scene, layout);
    AddMarkers(scene, layout.plot, breaks, placed);
    AddAnswer(scene, layout, width);
    AddLegend(scene, layout, width);
    return scene;
}

// Each tier's range shaded, alternately, with its number along the bottom
// where there is room.
void ScheduleChart::AddTiers(ChartScene& scene, const Layout& layout) const {
    const ChartRect& plot = layout.plot;
    for (std::size_t j : visible_) {
        const TierWorking& tier = solution_.tiers[j];
        const double from = XPixel(std::clamp(tier.from, 0.0, xMax_));
        const double to = XPixel(tier.to ? std::min(*tier.to, xMax_) : xMax_);
        if (to - from < 1) continue;
        scene.shapes.emplace_back(FilledRect{{from, plot.y, to - from, plot.height}, kShade[j % 2]});
        if (to - from >= 30) {
            scene.shapes.emplace_back(Label(std::to_string(j + 1), {from, plot.Bottom() - 24, to - from, 20},
                                            HAlign::Center, VAlign::Center, kZoneName));
        }
    }
}

void ScheduleChart::AddGrid(ChartScene& scene, const Layout& layout) const {
    chart_parts::AddGrid(scene, {layout.plot, xMax_, yMin_, yMax_}, [&](double value) { return Number(value); });
}

// A few tiers' costs thin across the chart; the cost paid bold, a stroke a
// tier (it jumps at an all-units break).
void ScheduleChart::AddCurves(ChartScene& scene, const Layout& layout) const {
    std::vector<const std::vector<double>*> curves;
    for (std::size_t k = 1; k < cost_.size(); ++k) curves.push_back(&cost_[k]);
    AddCostCurves(scene, {layout.plot, xMax_, yMin_, yMax_}, x_, curves, tierAt_,
                  [&](std::size_t i) { return cost_[0][i]; });
}

// The breaks in the chart's range, with their labels.
std::vector<Marker> ScheduleChart::Breaks() const {
    std::vector<Marker> breaks;
    for (std::size_t j : visible_) {
        const double from = solution_.tiers[j].from;
        if (j > 0 || from > 0) breaks.push_back({XPixel(from), BreakLabel(j, LabelNumber(from, separator_))});
    }
    return breaks;
}

void ScheduleChart::AddAnswer(ChartScene& scene, const Layout& layout, const TextWidth& width) const {
    const Candidate& chosen = solution_.Chosen();
    const std::string text = "y = " + LabelNumber(chosen.quantity, separator_) + " л";
    const double textWidth = width(text);
    AddAnswerDot(scene, layout.plot, {XPixel(chosen.quantity), YPixel(layout, chosen.cost.total)}, text, textWidth);
}

std::vector<LegendEntry> ScheduleChart::Legend() const {
    std::vector<LegendEntry> legend;
    if (visible_.size() <= kCurvedTiers) {
        for (std::size_t k = 0; k < visible_.size(); ++k) {
            const std::size_t j = visible_[k];
            legend.push_back({{kTierColours[k % std::size(kTierColours)], 1.5, false, true},
                              "ступень " + std::to_string(j + 1) +
                                  ", c = " + Number(ext::ToDouble(solution_.tiers[j].price)) + " $/л"});
        }
    }
    legend.push_back({{kPaid, 4, false, true}, "затраты по цене заказа"});
    return legend;
}

void ScheduleChart::AddLegend(ChartScene& scene, const Layout& layout, const TextWidth& width) const {
    AddAxesAndLegend(scene, layout.plot, Legend(), width, width_);
}

}  // namespace tarvel
