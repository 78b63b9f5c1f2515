#include "chart/schedule_chart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/error.h"
#include "report/schedule_report.h"

namespace tarvel {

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

// The tier an order of x litres falls in (the tiers' starts increase), or
// kNoTier below a minimum order.
std::size_t TierAt(const std::vector<TierWorking>& tiers, double x) {
    const auto after =
        std::upper_bound(tiers.begin(), tiers.end(), x, [](double v, const TierWorking& t) { return v < t.from; });
    return after == tiers.begin() ? kNoTier : static_cast<std::size_t>(after - tiers.begin() - 1);
}

// The tiers whose range the chart shows.
std::vector<std::size_t> VisibleTiers(const ScheduleSolution& solution, const CostChart& chart) {
    std::vector<std::size_t> tiers;
    for (std::size_t j = 0; j < solution.tiers.size() && solution.tiers[j].from <= chart.xMax; ++j) {
        if (!solution.tiers[j].to || *solution.tiers[j].to > chart.x.front()) tiers.push_back(j);
    }
    return tiers;
}

// The cost paid at each sample, and, for a few tiers, each tier's cost
// across the chart; the dollars from the lowest to the highest of them (the
// cost paid from half the answer on).
void AddCosts(CostChart& chart, const ScheduleProblem& problem, const ScheduleSolution& solution,
              const std::vector<std::size_t>& visible) {
    const Candidate& chosen = solution.Chosen();
    double low = chosen.cost.total, high = chosen.cost.total;
    const auto take = [&](double cost) {
        low = std::min(low, cost);
        high = std::max(high, cost);
    };
    for (std::size_t i = 0; i < chart.x.size(); ++i) {
        const std::size_t tier = chart.tierAt[i];
        chart.paid.push_back(tier == kNoTier ? 0 : DailyCostAt(problem, solution.tiers[tier], chart.x[i]).total);
        if (tier != kNoTier && chart.x[i] >= chosen.quantity * 0.5) take(chart.paid.back());
    }
    if (visible.size() <= kCurvedTiers) {
        for (std::size_t j : visible) {
            TierCurve& curve = chart.curves.emplace_back();
            for (double x : chart.x) curve.cost.push_back(DailyCostAt(problem, solution.tiers[j], x).total);
            take(curve.cost.back());
            curve.legend = "ступень " + std::to_string(j + 1) +
                           ", c = " + FormatNumber(ext::ToDouble(solution.tiers[j].price), chart.separator) + " " +
                           problem.units.Money() + "/" + chart.unit;
        }
    }
    chart.ShowCosts(low, high);
}

// Each tier's range within the chart shaded, alternately, with its number;
// a dashed line at each break.
void AddTiers(CostChart& chart, const ScheduleSolution& solution) {
    for (std::size_t j = 0; j < solution.tiers.size() && solution.tiers[j].from <= chart.xMax; ++j) {
        const TierWorking& tier = solution.tiers[j];
        const bool open = !tier.to || *tier.to > chart.xMax;
        chart.bands.push_back({tier.from, open ? chart.xMax : *tier.to, kTierShades[j % 2], std::to_string(j + 1),
                               "ступень " + std::to_string(j + 1), open});
        if (j > 0 || tier.from > 0)
            chart.markers.push_back({tier.from, BreakLabel(j, LabelNumber(tier.from, chart.separator))});
    }
    chart.bandNames = BandNames::WhereThirtyPixels;
}

}  // namespace

CostChart ScheduleChart(const ScheduleProblem& problem, const ScheduleSolution& solution,
                        const DecimalSeparator& separator, double width) {
    CostChart chart(separator, width);
    chart.unit = UnitText(problem.units);
    chart.costAxis = CostAxisTitle(problem.units);
    // Litres: from 0 past the answer and its tier's end, at most four times the answer.
    const Candidate& chosen = solution.Chosen();
    const TierWorking& tier = solution.tiers[chosen.tier];
    const double y = chosen.quantity;
    const double right = std::max(y * 1.6, tier.to ? std::min(*tier.to, 4 * y) : 0.0);
    chart.xMax = right * 1.15;
    chart.SampleFrom(y);
    for (double x : chart.x) chart.tierAt.push_back(TierAt(solution.tiers, x));
    const std::vector<std::size_t> visible = VisibleTiers(solution, chart);
    OrNoChart([&] { AddCosts(chart, problem, solution, visible); });
    chart.paidLegend = "затраты по цене заказа";
    AddTiers(chart, solution);
    chart.quantity = y;
    chart.quantityCost = chosen.cost.total;
    return chart;
}

}  // namespace tarvel
