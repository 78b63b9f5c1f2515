#include "chart/exercise_chart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/error.h"
#include "model/price_break.h"
#include "report/report.h"

namespace tarvel {

namespace {

// What the chart shows of the model's results.
struct Results {
    PriceSchedule schedule;  // (0, c1) and (q, c2)
    Zones zones;             // ym and Q
    double quantity = 0;     // y, the quantity to order
    double Threshold() const { return schedule.tiers[kDiscountTier].from; }
};

Results ResultsOf(const PriceBreakModel& model) {
    double d = 0, h = 0, k = 0;
    OrNoChart([&] {
        d = ext::ToDouble(model.Read(Field::Label_D));
        h = ext::ToDouble(model.Read(Field::Label_h));
        k = ext::ToDouble(model.Read(Field::Label_K));
    });
    if (!(d > 0 && h > 0 && k > 0)) throw Error(kNoChart + std::string("D, h и K должны быть больше нуля"));
    Results results;
    OrNoChart([&] {
        results.zones = model.ZoneLimits();
        results.schedule = model.Schedule();
        results.quantity = model.OrderQuantity();  // fails as the answer's zone does
    });
    return results;
}

// The legend's texts of the exercise's two tiers.
std::string TierName(std::size_t tier) { return tier == kFullPriceTier ? "без скидки, c1 = " : "со скидкой, c2 = "; }

// Each tier's curve, and the chart's dollars: from the lowest cost to where
// the curves leave the chart on the right, or the cost at ym, whichever is
// higher (the steep start runs off the top).
void AddCurves(CostChart& chart, const PriceBreakModel& model, const Results& results) {
    double low = 0, high = 0;
    for (std::size_t tier = 0; tier < results.schedule.tiers.size(); ++tier) {
        const Extended& price = results.schedule.tiers[tier].price;
        const std::vector<double> cost = model.DailyCosts(chart.x, price);
        const double lowest = *std::min_element(cost.begin(), cost.end());
        const double highest = std::max(cost.back(), model.DailyCost(results.zones.economicQuantity, price));
        low = tier == 0 ? lowest : std::min(low, lowest);
        high = tier == 0 ? highest : std::max(high, highest);
        chart.curves.push_back({cost, TierName(tier) + FormatNumber(ext::ToDouble(price), chart.separator) + " $/л"});
    }
    chart.ShowCosts(low, high);
}

// The zones from left to right; an empty zone 2 is not drawn.
void AddZones(CostChart& chart, const Zones& zones) {
    const double bounds[3][2] = {
        {0, zones.economicQuantity}, {zones.economicQuantity, zones.Zone2End()}, {zones.Zone2End(), chart.xMax}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string name(ZoneName(static_cast<Zone>(i + 1)));
        chart.bands.push_back({bounds[i][0], bounds[i][1], kZoneShades[i], name, name, i == 2});
    }
    chart.bandNames = BandNames::FittedOrUpwards;
}

// The markers at ym, q and Q, those inside the range.
void AddMarkers(CostChart& chart, const Results& results) {
    const auto add = [&](double x, const char* name) {
        if (x < 0 || x > chart.xMax) return;
        chart.markers.push_back({x, std::string(name) + " = " + LabelNumber(x, chart.separator)});
    };
    add(results.zones.economicQuantity, "ym");
    add(results.Threshold(), "q");
    add(results.zones.limit, "Q");
}

}  // namespace

CostChart ExerciseChart(const InputSet& inputs, const DecimalSeparator& separator, double width) {
    const PriceBreakModel model(inputs, separator);
    const Results results = ResultsOf(model);
    CostChart chart(separator, width);
    OrNoChart([&] {
        // Litres: from 0 to past the largest of ym, q and Q that is positive.
        const double ym = results.zones.economicQuantity;
        const double q = results.Threshold();
        double right = ym;
        if (q > 0) right = std::max(right, q);
        if (results.zones.limit > 0) right = std::max(right, results.zones.limit);
        chart.xMax = right * 1.15;
        chart.SampleFrom(ym);
        AddCurves(chart, model, results);
        chart.quantity = results.quantity;
        chart.quantityCost = model.DailyCostPaid(results.quantity).cost;
    });
    // The cost paid: at the price of each quantity's tier.
    for (std::size_t i = 0; i < chart.x.size(); ++i) {
        chart.tierAt.push_back(results.schedule.TierOf(chart.x[i]));
        chart.paid.push_back(chart.curves[chart.tierAt.back()].cost[i]);
    }
    chart.paidLegend = "затраты при пороге q";
    AddZones(chart, results.zones);
    AddMarkers(chart, results);
    return chart;
}

}  // namespace tarvel
