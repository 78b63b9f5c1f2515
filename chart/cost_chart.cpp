#include "chart/cost_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>

#include "chart/box_placement.h"
#include "chart/cost_chart_frame.h"
#include "chart/label_placement.h"

namespace tarvel {

using namespace cost_frame;

namespace {

// At most this many markers are labelled (a schedule of nine tiers, as many
// as get their own curves); more are drawn without labels, and the
// working's table names them.
constexpr std::size_t kLabelledMarkers = 8;

// The markers' labels placed in rows above the plot (PlaceMarkerLabels),
// each as wide as its text and two pixels; none where there are too many.
std::vector<ChartRect> PlacedLabels(const std::vector<std::pair<double, std::string>>& markers, const TextWidth& width,
                                    double chartWidth) {
    if (markers.size() > kLabelledMarkers) return {};
    std::vector<MarkerLabel> labels;
    for (const auto& [x, label] : markers) labels.push_back({x, width(label) + 2});
    return PlaceMarkerLabels(labels, chartWidth);
}

// The rows of labels above the plot: two at least.
int LabelRows(const std::vector<ChartRect>& placed) {
    int rows = 2;
    for (const ChartRect& label : placed) rows = std::max(rows, LabelRow(label) + 1);
    return rows;
}

// The answer's text: "y = 1000 л".
std::string AnswerText(const CostChart& chart) {
    return "y = " + LabelNumber(chart.quantity, chart.separator) + " " + chart.unit;
}

// Draws a chart's parts in order, once its frame is laid out.
class Drawing {
public:
    Drawing(const CostChart& chart, const TextWidth& width, const PlotFrame& layout)
        : chart_(chart), width_(width), axes_{layout.plot, chart.xMax, chart.yMin, chart.yMax} {}

    // Each band shaded, its name along the bottom where `inside` says so; a
    // band narrower than a pixel is not drawn.
    void AddBands(ChartScene& scene, const std::vector<bool>& inside) const {
        const ChartRect& plot = axes_.plot;
        for (std::size_t i = 0; i < chart_.bands.size(); ++i) {
            const auto [from, to] = BandPixels(chart_.bands[i]);
            if (to - from < 1) continue;
            scene.shapes.emplace_back(FilledRect{{from, plot.y, to - from, plot.height}, chart_.bands[i].shade});
            if (inside[i]) scene.shapes.emplace_back(*BandName(chart_.bands[i].name, from, to));
        }
    }

    // Whether each band's name goes inside the plot: where it fits (as
    // BandNames says) and no curve crosses it.
    std::vector<bool> BandNamesInside() const {
        ChartScene curves;
        AddCurves(curves);
        const Obstacles obstacles{curves, width_, kGrid};
        std::vector<bool> inside;
        for (const ChartBand& band : chart_.bands) {
            const auto [from, to] = BandPixels(band);
            const std::optional<Text> name = to - from < 1 ? std::nullopt : BandName(band.name, from, to);
            inside.push_back(name && obstacles.Free(TextInk(*name, width_)));
        }
        return inside;
    }

    // The grid and its ticks' numbers, the axes' titles and the legend: the frame's.
    void AddGrid(ChartScene& scene) const { cost_frame::AddGrid(scene, axes_, chart_.separator); }

    // Each tier's curve thin across the plot, then the cost paid in bold, a
    // stroke for each run of samples in one tier (none below a minimum
    // order: it jumps at an all-units break), then the plot's frame.
    void AddCurves(ChartScene& scene) const {
        const std::vector<double>& x = chart_.x;
        for (std::size_t k = 0; k < chart_.curves.size(); ++k) {
            Polyline line{{}, {Colour(k), 1.5}};
            for (std::size_t i = 0; i < x.size(); ++i) {
                line.points.push_back({axes_.X(x[i]), axes_.Y(chart_.curves[k].cost[i])});
            }
            scene.shapes.emplace_back(std::move(line));
        }
        Polyline stroke{{}, {kPaid, 4, false, true}};
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (chart_.tierAt[i] == kNoTier) continue;
            if (!stroke.points.empty() && chart_.tierAt[i] != chart_.tierAt[i - 1]) {
                scene.shapes.emplace_back(stroke);
                stroke.points.clear();
            }
            stroke.points.push_back({axes_.X(x[i]), axes_.Y(chart_.paid[i])});
        }
        if (!stroke.points.empty()) scene.shapes.emplace_back(std::move(stroke));
        scene.shapes.emplace_back(Frame{axes_.plot, {kBlack, 1}, false, {}});
    }

    // A dashed line at each marker down through the plot: from its label's
    // row, with its label at `places[i]`, where the markers are labelled
    // (`places` not empty); else from the plot's top.
    void AddMarkers(ChartScene& scene, const std::vector<std::pair<double, std::string>>& markers,
                    const std::vector<ChartRect>& places) const {
        const bool labelled = !places.empty();
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const double x = markers[i].first, top = labelled ? places[i].y : axes_.plot.y;
            scene.shapes.emplace_back(Segment{{x, top}, {x, axes_.plot.Bottom()}, {kMarker, labelled ? 1.5 : 1, true}});
            if (labelled)
                scene.shapes.emplace_back(Label(markers[i].second, places[i], HAlign::Left, VAlign::Center, kMarker));
        }
    }

    // Where the answer's box goes in a chart drawn so far (`scene`): near
    // its dot (PlaceBoxNear), inside the plot and above the bands' names.
    // None where no place is free: then the legend names the answer.
    std::optional<BoxPlace> PlaceAnswer(const ChartScene& scene) const {
        const ChartRect& plot = axes_.plot;
        const ChartRect room{plot.x + 2, plot.y + 2, plot.width - 4, plot.height - 28};
        return PlaceBoxNear(AnswerPoint(), width_(AnswerText(chart_)) + 10, 20, room, {scene, width_, kGrid});
    }

    // The answer: a dot on the cost paid, and "y = … л" in its box where it
    // has a place (in this drawing's plot); a box away from the dot has a
    // leader to it.
    void AddAnswer(ChartScene& scene, const std::optional<BoxPlace>& place) const {
        const ChartPoint at = AnswerPoint();
        if (place && place->leader) scene.shapes.emplace_back(Segment{at, NearestPoint(place->box, at), {kPaid, 1}});
        scene.shapes.emplace_back(Dot{at, 7, {kWhite, 2}, kPaid});
        if (!place) return;
        scene.shapes.emplace_back(Frame{place->box, {kPaid, 1}, true, {255, 255, 255, 230}});
        scene.shapes.emplace_back(Label(AnswerText(chart_), place->box, HAlign::Center, VAlign::Center, kPaid));
    }

    void AddAxesAndLegend(ChartScene& scene, const std::vector<LegendEntry>& legend) const {
        cost_frame::AddAxesAndLegend(scene, axes_, chart_, legend, width_);
    }

    static Rgba Colour(std::size_t curve) { return kTierColours[curve % std::size(kTierColours)]; }

private:
    ChartPoint AnswerPoint() const { return {axes_.X(chart_.quantity), axes_.Y(chart_.quantityCost)}; }

    // The widest stretch of a band between the markers' lines inside it,
    // each line kept 4 pixels clear: where the band's name goes, so that no
    // line runs through it.
    std::pair<double, double> WidestGap(double from, double to) const {
        std::vector<double> cuts;
        for (const ChartMarker& marker : chart_.markers) {
            const double x = axes_.X(marker.litres);
            if (x > from + 1 && x < to - 1) cuts.push_back(x);
        }
        if (cuts.empty()) return {from, to};
        std::sort(cuts.begin(), cuts.end());
        std::pair<double, double> widest{from, cuts.front() - 4};
        const auto consider = [&](double left, double right) {
            if (right - left > widest.second - widest.first) widest = {left, right};
        };
        for (std::size_t i = 1; i < cuts.size(); ++i) consider(cuts[i - 1] + 4, cuts[i] - 4);
        consider(cuts.back() + 4, to);
        return widest;
    }

    std::pair<double, double> BandPixels(const ChartBand& band) const {
        return {axes_.X(std::clamp(band.from, 0.0, chart_.xMax)), axes_.X(std::clamp(band.to, 0.0, chart_.xMax))};
    }

    // A band's name along the plot's bottom, between the markers' lines:
    // centred, or upwards where the band is too narrow (BandNames says
    // where); none where it does not fit.
    std::optional<Text> BandName(const std::string& name, double bandFrom, double bandTo) const {
        const auto [from, to] = WidestGap(bandFrom, bandTo);
        const double bottom = axes_.plot.Bottom();
        const Text centred = Label(name, {from, bottom - 24, to - from, 20}, HAlign::Center, VAlign::Center, kBandName);
        if (chart_.bandNames == BandNames::WhereThirtyPixels) {
            if (to - from >= 30) return centred;
            return std::nullopt;
        }
        const double nameWidth = width_(name) + 8;
        if (nameWidth < to - from) return centred;
        if (to - from < 18) return std::nullopt;
        Text upwards = Label(name, {0, -10, nameWidth, 20}, HAlign::Left, VAlign::Center, kBandName);
        upwards.origin = {(from + to) / 2, bottom - 6};
        upwards.rotation = -90;
        return upwards;
    }

    const CostChart& chart_;
    const TextWidth& width_;
    Axes axes_;
};

}  // namespace

std::string LabelNumber(double value, const DecimalSeparator& separator) { return ShortNumber(value, separator); }

CostChart::CostChart(const DecimalSeparator& chartSeparator, double chartWidth)
    : separator(chartSeparator), width(std::max(chartWidth, kNarrowestChartWidth)) {}

void CostChart::SampleFrom(double reference) {
    const double left = std::min(reference * 0.1, xMax / kChartSamples * 4);
    x.clear();
    for (int i = 0; i <= kChartSamples; ++i) x.push_back(left + (xMax - left) * i / kChartSamples);
}

void CostChart::ShowCosts(double low, double high) {
    const double margin = std::max((high - low) * 0.08, std::abs(high) * 1e-6 + 1e-9);
    yMin = low - 2.5 * margin;
    yMax = high + margin;
}

double CostChart::PlotLeft(const TextWidth& textWidth) const {
    // The widest of the dollars' numbers, as the grid writes them, decides
    // how far right the plot starts: the title never overprints a tick.
    double widest = 0;
    for (const Tick& tick : DollarTicks(yMin, yMax, FrameAt(width).plot.height)) {
        widest = std::max(widest, textWidth(FormatNumber(tick.value, separator)));
    }
    return FrameAt(width, kTitleRight + kTitleGap + widest + kTickGap).plot.x;
}

double CostChart::XPixel(double litres, const TextWidth& textWidth) const {
    return Axes{FrameAt(width, PlotLeft(textWidth)).plot, xMax, yMin, yMax}.X(litres);
}

ChartScene CostChart::Scene(const TextWidth& textWidth) const {
    std::vector<LegendEntry> legend;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        legend.push_back({{Drawing::Colour(k), 1.5, false, true}, curves[k].legend, {}, false});
    }
    legend.push_back({{kPaid, 4, false, true}, paidLegend, {}, false});
    std::vector<std::pair<double, std::string>> placedMarkers;
    for (const ChartMarker& marker : markers) {
        placedMarkers.emplace_back(XPixel(marker.litres, textWidth), marker.label);
    }

    // The labels' rows above the plot and the legend's below it decide where
    // the plot stands and how high the chart is; the bands' names that do
    // not fit inside go in the legend (those of a long schedule, whose
    // breaks are not labelled either, nowhere).
    const PlotFrame frame = FrameAt(width, PlotLeft(textWidth));
    const Drawing sizing(*this, textWidth, frame);
    const std::vector<bool> inside = sizing.BandNamesInside();
    for (std::size_t i = 0; i < bands.size() && markers.size() <= kLabelledMarkers; ++i) {
        const ChartBand& band = bands[i];
        if (inside[i] || !(band.to > band.from)) continue;
        const std::string range = band.openEnded
                                      ? "от " + LabelNumber(band.from, separator)
                                      : LabelNumber(band.from, separator) + "–" + LabelNumber(band.to, separator);
        legend.push_back({{}, band.legendName + ": " + range + " " + unit, band.shade, false});
    }
    const std::vector<ChartRect> placed = PlacedLabels(placedMarkers, textWidth, width);
    // The answer's box is placed among what the plot shows; where there is
    // no room for it, the legend names the answer.
    ChartScene sketch;
    sizing.AddBands(sketch, inside);
    sizing.AddCurves(sketch);
    sizing.AddMarkers(sketch, placedMarkers, placed);
    std::optional<BoxPlace> answer = sizing.PlaceAnswer(sketch);
    if (!answer) legend.push_back({{}, AnswerText(*this), {}, true});
    const PlotFrame layout =
        WithRows(frame, LabelRows(placed), static_cast<int>(LegendRows(legend, textWidth, width, frame.plot.x).size()));

    ChartScene scene;
    scene.width = width;
    scene.height = layout.height;
    scene.plot = layout.plot;
    scene.shapes.emplace_back(FilledRect{{0, 0, scene.width, scene.height}, kWhite});
    const Drawing drawing(*this, textWidth, layout);
    drawing.AddBands(scene, inside);
    drawing.AddGrid(scene);
    drawing.AddCurves(scene);
    drawing.AddMarkers(scene, placedMarkers, placed);
    if (answer) answer->box.y += layout.plot.y - frame.plot.y;  // the plot moved down under the labels
    drawing.AddAnswer(scene, answer);
    drawing.AddAxesAndLegend(scene, legend);
    return scene;
}

}  // namespace tarvel
