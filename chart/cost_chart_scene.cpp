#include "chart/cost_chart_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "chart/chart_parts.h"
#include "model/error.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

using namespace chart_parts;

namespace {

// The legend's texts of the exercise's two tiers.
std::string TierName(std::size_t tier) { return tier == kFullPriceTier ? "без скидки, c1 = " : "со скидкой, c2 = "; }

}  // namespace

ChartData ChartDataFor(const PriceBreakModel& model) {
    ChartData data;
    OrNoChart([&] {
        data.d = ext::ToDouble(model.Read(Field::Label_D));
        data.h = ext::ToDouble(model.Read(Field::Label_h));
        data.k = ext::ToDouble(model.Read(Field::Label_K));
    });
    if (!(data.d > 0 && data.h > 0 && data.k > 0))
        throw Error(kNoChart + std::string("D, h и K должны быть больше нуля"));
    OrNoChart([&] {
        data.zones = model.ZoneLimits();
        data.schedule = model.Schedule();
        data.quantity = model.OrderQuantity();  // fails as the answer's zone does
    });
    return data;
}

CostChart::CostChart(const InputSet& inputs, const DecimalSeparator& separator, double width)
    : separator_(separator), width_(std::max(width, kNarrowestChartWidth)) {
    const PriceBreakModel model(inputs, separator_);
    data_ = ChartDataFor(model);
    frame_ = FrameAt(width_);
    OrNoChart([&] {
        // Litres: from 0 to past the largest of ym, q and Q that is positive.
        const double ym = data_.zones.economicQuantity;
        const double q = data_.Threshold();
        double right = ym;
        if (q > 0) right = std::max(right, q);
        if (data_.zones.limit > 0) right = std::max(right, data_.zones.limit);
        xMax_ = right * 1.15;

        // Dollars: the curves from a tenth of ym on, where they are not yet steep.
        const double left = std::min(ym * 0.1, xMax_ / kSamples * 4);
        for (int i = 0; i <= kSamples; ++i) curves_.x.push_back(left + (xMax_ - left) * i / kSamples);
        double low = 0, high = 0;
        for (std::size_t tier = 0; tier < data_.schedule.tiers.size(); ++tier) {
            const Extended& price = data_.schedule.tiers[tier].price;
            const std::vector<double>& cost = curves_.cost.emplace_back(model.DailyCosts(curves_.x, price));
            const double lowest = *std::min_element(cost.begin(), cost.end());
            // The top: where the curves leave the chart on the right, or the
            // cost at ym, whichever is higher; the steep start runs off the top.
            const double highest = std::max(cost.back(), model.DailyCost(ym, price));
            low = tier == 0 ? lowest : std::min(low, lowest);
            high = tier == 0 ? highest : std::max(high, highest);
        }
        // Below the lowest cost, a band that no curve enters, for the zones' names.
        const double margin = std::max((high - low) * 0.08, std::abs(high) * 1e-6 + 1e-9);
        yMin_ = low - 2.5 * margin;
        yMax_ = high + margin;
        chosenCost_ = model.DailyCostPaid(data_.quantity).cost;
    });
}

double CostChart::XPixel(double litres) const { return Axes{frame_.plot, xMax_, yMin_, yMax_}.X(litres); }

double CostChart::YPixel(const Layout& layout, double dollars) const {
    return Axes{layout.plot, xMax_, yMin_, yMax_}.Y(dollars);
}

std::string CostChart::Number(double value) const { return FormatNumber(value, separator_); }

ChartScene CostChart::Scene(const TextWidth& width) const {
    // The labels' rows above the plot and the legend's below it decide where
    // the plot stands and how high the chart is.
    const std::vector<Marker> markers = Markers();
    const std::vector<ChartRect> placed = PlacedLabels(markers, width, width_);
    const Layout layout = WithRows(frame_, LabelRows(placed),
                                   static_cast<int>(LegendRows(Legend(), width, width_, frame_.plot.x).size()));

    ChartScene scene;
    scene.width = width_;
    scene.height = layout.height;
    scene.plot = layout.plot;
    scene.shapes.emplace_back(FilledRect{{0, 0, scene.width, scene.height}, kWhite});
    AddZones(scene, layout, width);
    AddGrid(scene, layout);
    AddCurves(scene, layout);
    AddMarkers(scene, layout.plot, markers, placed);
    AddChosenQuantity(scene, layout, width);
    AddLegend(scene, layout, width);
    return scene;
}

// The zones, from left to right, each with its name along the bottom, or
// upwards where the zone is narrow; an empty zone 2 is not drawn.
void CostChart::AddZones(ChartScene& scene, const Layout& layout, const TextWidth& width) const {
    const ChartRect& plot = layout.plot;
    const Zones& zones = data_.zones;
    const double bounds[3][2] = {
        {0, zones.economicQuantity}, {zones.economicQuantity, zones.Zone2End()}, {zones.Zone2End(), xMax_}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double from = XPixel(std::clamp(bounds[i][0], 0.0, xMax_));
        const double to = XPixel(std::clamp(bounds[i][1], 0.0, xMax_));
        if (to - from < 1) continue;
        scene.shapes.emplace_back(FilledRect{{from, plot.y, to - from, plot.height}, kZone[i]});
        const std::string name(ZoneName(static_cast<Zone>(i + 1)));
        const double nameWidth = width(name) + 8;
        if (nameWidth < to - from) {
            scene.shapes.emplace_back(
                Label(name, {from, plot.Bottom() - 24, to - from, 20}, HAlign::Center, VAlign::Center, kZoneName));
        } else if (to - from >= 18) {
            Text upwards = Label(name, {0, -10, nameWidth, 20}, HAlign::Left, VAlign::Center, kZoneName);
            upwards.origin = {(from + to) / 2, plot.Bottom() - 6};
            upwards.rotation = -90;
            scene.shapes.emplace_back(std::move(upwards));
        }
    }
}

void CostChart::AddGrid(ChartScene& scene, const Layout& layout) const {
    chart_parts::AddGrid(scene, {layout.plot, xMax_, yMin_, yMax_}, [&](double value) { return Number(value); });
}

// Both curves clipped to the plot, the cost paid bold (at the price paid
// for each quantity), and the plot's frame over them.
void CostChart::AddCurves(ChartScene& scene, const Layout& layout) const {
    std::vector<const std::vector<double>*> curves;
    for (const std::vector<double>& cost : curves_.cost) curves.push_back(&cost);
    std::vector<std::size_t> tierAt;
    for (double x : curves_.x) tierAt.push_back(data_.schedule.TierOf(x));
    AddCostCurves(scene, {layout.plot, xMax_, yMin_, yMax_}, curves_.x, curves, tierAt,
                  [&](std::size_t i) { return curves_.cost[tierAt[i]][i]; });
}

// The markers at ym, q and Q (those inside the range), with their labels.
std::vector<CostChart::Marker> CostChart::Markers() const {
    std::vector<Marker> markers;
    const auto add = [&](double x, const char* name) {
        if (x < 0 || x > xMax_) return;
        markers.push_back({XPixel(x), std::string(name) + " = " + LabelNumber(x, separator_)});
    };
    add(data_.zones.economicQuantity, "ym");
    add(data_.Threshold(), "q");
    add(data_.zones.limit, "Q");
    return markers;
}

// The quantity to order, y, as a dot on the cost paid, with its value.
void CostChart::AddChosenQuantity(ChartScene& scene, const Layout& layout, const TextWidth& width) const {
    const std::string chosen = "y = " + LabelNumber(data_.quantity, separator_) + " л";
    const double textWidth = width(chosen);
    AddAnswerDot(scene, layout.plot, {XPixel(data_.quantity), YPixel(layout, chosenCost_)}, chosen, textWidth);
}

// The axes' titles, and the legend below the plot.
void CostChart::AddLegend(ChartScene& scene, const Layout& layout, const TextWidth& width) const {
    AddAxesAndLegend(scene, layout.plot, Legend(), width, width_);
}

std::vector<LegendEntry> CostChart::Legend() const {
    std::vector<LegendEntry> legend;
    for (std::size_t tier = 0; tier < data_.schedule.tiers.size(); ++tier) {
        const double price = ext::ToDouble(data_.schedule.tiers[tier].price);
        legend.push_back({{kTierColours[tier], 1.5, false, true}, TierName(tier) + Number(price) + " $/л"});
    }
    legend.push_back({{kPaid, 4, false, true}, "затраты при пороге q"});
    return legend;
}

}  // namespace tarvel
