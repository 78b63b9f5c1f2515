#include "chart/chart_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "model/error.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

namespace {

constexpr Rgba kCurveC1{52, 101, 164};  // blue
constexpr Rgba kCurveC2{206, 92, 0};    // orange
constexpr Rgba kPaid{30, 30, 30};
constexpr Rgba kMarker{122, 31, 92};  // the vertical markers at ym, q and Q
constexpr Rgba kZone[3] = {{226, 240, 217}, {255, 242, 204}, {244, 221, 221}};
constexpr Rgba kGrid{225, 225, 225};
constexpr Rgba kBlack{0, 0, 0};
constexpr Rgba kWhite{255, 255, 255};
constexpr Rgba kZoneName{90, 90, 90};

constexpr int kSamples = 400;

// A round step for about `count` ticks over `range`: 1, 2 or 5 times a power of ten.
double TickStep(double range, int count) {
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10 * power;
}

constexpr const char* kNoChart = "графика нет: ";

// Runs a computation of the model's; its error becomes the reason there is
// no chart.
template <typename Compute>
void OrNoChart(Compute compute) {
    if (const auto error = DisplayedError(compute)) throw Error(kNoChart + *error);
}

constexpr double kLabelRowTop = 8, kLabelRowStep = 22, kLabelHeight = 18;
constexpr double kLegendRowStep = 24;

// The legend's entries in rows, each entry with its left edge: from the
// plot's left edge (on a chart narrower than the desktop's, from near the
// chart's), on to the next row where an entry would pass the right edge.
std::vector<std::vector<std::pair<std::size_t, double>>> LegendRows(const std::vector<LegendEntry>& legend,
                                                                    const TextWidth& width, double chartWidth,
                                                                    double plotLeft) {
    const double left = chartWidth >= ChartScene::kWidth ? plotLeft : 12;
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

ChartRect InRow(double left, int row, double width) {
    return {left, kLabelRowTop + row * kLabelRowStep, width, kLabelHeight};
}

int RowOf(const ChartRect& label) { return static_cast<int>(std::lround((label.y - kLabelRowTop) / kLabelRowStep)); }

// Whether a label at `candidate` stays 4 pixels clear of every label placed.
bool ClearOfLabels(const ChartRect& candidate, const std::vector<ChartRect>& placed) {
    for (const ChartRect& other : placed) {
        if (candidate.Intersects({other.x - 4, other.y, other.width + 8, other.height})) return false;
    }
    return true;
}

// Whether a label may go at `candidate`: inside the chart, clear of the
// labels placed and of every other marker's line.
bool IsFree(const ChartRect& candidate, std::size_t index, const std::vector<MarkerLabel>& markers,
            const std::vector<ChartRect>& placed, double chartWidth) {
    if (candidate.x < 0 || candidate.Right() > chartWidth) return false;
    if (!ClearOfLabels(candidate, placed)) return false;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double line = markers[i].x;
        if (i != index && line >= candidate.x - 2 && line <= candidate.Right() + 2) return false;
    }
    return true;
}

Text Label(std::string text, ChartRect box, HAlign h, VAlign v, Rgba color) {
    return Text{std::move(text), box, h, v, color, {}, 0};
}

}  // namespace

bool ChartRect::Intersects(const ChartRect& other) const {
    return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
}

ChartData ChartDataFor(const InputSet& inputs, std::string_view separator) {
    const PriceBreakModel model(inputs, std::string(separator));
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
        data.c1 = ext::ToDouble(model.Read(Field::Label_c1));
        data.c2 = ext::ToDouble(model.Read(Field::Label_c2));
        data.q = ext::ToDouble(model.Read(Field::Label_q));
        data.quantity = model.OrderQuantity();  // fails as the answer's zone does
    });
    return data;
}

double EstimatedTextWidth(std::string_view utf8) {
    // Advances in ems, from DejaVu Sans, the widest of the usual fallbacks.
    double width = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        if (byte >= 0x80) {
            width += 0.7;  // Cyrillic, and the few symbols in the labels
        } else if (byte == ' ' || byte == ',' || byte == '.' || byte == 'i' || byte == 'l' || byte == 'j') {
            width += 0.32;
        } else if (byte == 'm' || byte == 'w' || byte == 'M' || byte == 'W') {
            width += 0.98;
        } else if (byte == '=' || byte == '+' || byte == '<' || byte == '>') {
            width += 0.84;
        } else if (byte == 'f' || byte == 't' || byte == 'r' || byte == '/' || byte == '(' || byte == ')') {
            width += 0.4;
        } else if (byte >= 'A' && byte <= 'Z') {
            width += 0.72;
        } else {
            width += 0.64;
        }
    }
    return width * ChartScene::kFontPixels;
}

std::vector<ChartRect> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth) {
    std::vector<ChartRect> placed;
    for (std::size_t index = 0; index < markers.size(); ++index) {
        const MarkerLabel& marker = markers[index];
        const double right = marker.x + 4, left = marker.x - 4 - marker.width;
        const double inside = std::max(0.0, std::min(right, chartWidth - marker.width));
        std::optional<ChartRect> label;
        for (int place = 0; place < 4 && !label; ++place) {  // beside the line, clear of the others: two rows
            const ChartRect candidate = InRow(place % 2 == 0 ? right : left, place / 2, marker.width);
            if (IsFree(candidate, index, markers, placed, chartWidth)) label = candidate;
        }
        // Else the first row where it is clear of the labels: one of as many
        // rows as there are markers is always free.
        for (int row = 0; !label; ++row) {
            for (double x : {right, left, inside}) {
                const ChartRect candidate = InRow(x, row, marker.width);
                const bool within = x >= 0 && candidate.Right() <= chartWidth;
                if ((within || x == inside) && ClearOfLabels(candidate, placed)) {
                    label = candidate;
                    break;
                }
            }
        }
        placed.push_back(*label);
    }
    return placed;
}

CostChart::CostChart(const InputSet& inputs, std::string_view separator, double width)
    : separator_(separator),
      width_(std::max(width, ChartScene::kNarrowest)),
      // Narrower than the desktop's, the chart keeps a plot some 200 pixels high.
      height_(width_ >= 700 ? ChartScene::kHeight : std::max(340.0, 0.6 * width_ + 180)),
      data_(ChartDataFor(inputs, separator)) {
    OrNoChart([&] {
        const PriceBreakModel model(inputs, separator_);
        const double plotLeft = width_ >= 700 ? 90 : 64;  // room for the dollars' ticks and title
        plot_ = {plotLeft, 62, width_ - plotLeft - 30, height_ - 62 - 92};

        // Litres: from 0 to past the largest of ym, q and Q that is positive.
        const double ym = data_.zones.economicQuantity;
        double right = ym;
        if (data_.q > 0) right = std::max(right, data_.q);
        if (data_.zones.limit > 0) right = std::max(right, data_.zones.limit);
        xMax_ = right * 1.15;

        // Dollars: the curves from a tenth of ym on, where they are not yet steep.
        const double left = std::min(ym * 0.1, xMax_ / kSamples * 4);
        for (int i = 0; i <= kSamples; ++i) curve_.x.push_back(left + (xMax_ - left) * i / kSamples);
        curve_.c1 = model.DailyCosts(curve_.x, Field::Label_c1);
        curve_.c2 = model.DailyCosts(curve_.x, Field::Label_c2);
        const auto [lowC1, highC1] = std::minmax_element(curve_.c1.begin(), curve_.c1.end());
        const auto [lowC2, highC2] = std::minmax_element(curve_.c2.begin(), curve_.c2.end());
        const double low = std::min(*lowC1, *lowC2);
        // The top: where the curves leave the chart on the right, or the cost
        // at ym, whichever is higher; the steep start runs off the top.
        const double high = std::max({curve_.c1.back(), curve_.c2.back(), model.DailyCost(ym, Field::Label_c1),
                                      model.DailyCost(ym, Field::Label_c2)});
        // Below the lowest cost, a band that no curve enters, for the zones' names.
        const double margin = std::max((high - low) * 0.08, std::abs(high) * 1e-6 + 1e-9);
        yMin_ = low - 2.5 * margin;
        yMax_ = high + margin;
        chosenCost_ = model.DailyCostPaid(data_.quantity).cost;
    });
}

double CostChart::XPixel(double litres) const { return plot_.x + plot_.width * litres / xMax_; }

double CostChart::YPixel(double dollars) const {
    return plot_.Bottom() - plot_.height * (dollars - yMin_) / (yMax_ - yMin_);
}

std::string CostChart::Number(double value) const { return FormatNumber(value, separator_); }

std::string CostChart::Rounded(double value) const {
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::abs(value) + 1e-300)));
    return Number(std::round(value * scale) / scale);
}

ChartScene CostChart::Scene(const TextWidth& width) const {
    // The labels' rows above the plot and the legend's below it decide where
    // the plot stands and how high the chart is.
    const std::vector<Marker> markers = Markers(width);
    std::vector<MarkerLabel> places;
    for (const Marker& marker : markers) places.push_back(marker.place);
    const std::vector<ChartRect> placed = PlaceMarkerLabels(places, width_);
    int rows = 2;
    for (const ChartRect& label : placed) rows = std::max(rows, RowOf(label) + 1);
    CostChart laid = *this;
    laid.FitPlot(rows, static_cast<int>(LegendRows(laid.Legend(), width, width_, plot_.x).size()));

    ChartScene scene;
    scene.width = laid.width_;
    scene.height = laid.height_;
    scene.plot = laid.plot_;
    scene.shapes.emplace_back(FilledRect{{0, 0, scene.width, scene.height}, kWhite});
    laid.AddZones(scene, width);
    laid.AddGrid(scene);
    laid.AddCurves(scene);
    laid.AddMarkers(scene, markers, placed);
    laid.AddChosenQuantity(scene, width);
    laid.AddLegend(scene, width);
    return scene;
}

void CostChart::FitPlot(int rows, int legendRows) {
    const double top = kLabelRowTop + rows * kLabelRowStep + 10;
    height_ += top - plot_.y + (legendRows - 1) * kLegendRowStep;
    plot_.y = top;
}

// The zones, from left to right, each with its name along the bottom, or
// upwards where the zone is narrow; an empty zone 2 is not drawn.
void CostChart::AddZones(ChartScene& scene, const TextWidth& width) const {
    const Zones& zones = data_.zones;
    const double bounds[3][2] = {
        {0, zones.economicQuantity}, {zones.economicQuantity, zones.Zone2End()}, {zones.Zone2End(), xMax_}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double from = XPixel(std::clamp(bounds[i][0], 0.0, xMax_));
        const double to = XPixel(std::clamp(bounds[i][1], 0.0, xMax_));
        if (to - from < 1) continue;
        scene.shapes.emplace_back(FilledRect{{from, plot_.y, to - from, plot_.height}, kZone[i]});
        const std::string name(ZoneName(static_cast<Zone>(i + 1)));
        const double nameWidth = width(name) + 8;
        if (nameWidth < to - from) {
            scene.shapes.emplace_back(
                Label(name, {from, plot_.Bottom() - 24, to - from, 20}, HAlign::Center, VAlign::Center, kZoneName));
        } else if (to - from >= 18) {
            Text upwards = Label(name, {0, -10, nameWidth, 20}, HAlign::Left, VAlign::Center, kZoneName);
            upwards.origin = {(from + to) / 2, plot_.Bottom() - 6};
            upwards.rotation = -90;
            scene.shapes.emplace_back(std::move(upwards));
        }
    }
}

// The grid, with the tick numbers in the regional format.
void CostChart::AddGrid(ChartScene& scene) const {
    // About one tick a hundred pixels across, one in seventy up (8 and 6 on
    // the desktop's chart).
    const double xStep = TickStep(xMax_, std::max(3, static_cast<int>(plot_.width / 97)));
    const double yStep = TickStep(yMax_ - yMin_, std::max(3, static_cast<int>(plot_.height / 66)));
    for (double x = 0; x <= xMax_ + xStep * 1e-9; x += xStep) {
        scene.shapes.emplace_back(Segment{{XPixel(x), plot_.y}, {XPixel(x), plot_.Bottom()}, {kGrid, 1}});
        scene.shapes.emplace_back(
            Label(Number(x), {XPixel(x) - 50, plot_.Bottom() + 4, 100, 18}, HAlign::Center, VAlign::Top, kBlack));
    }
    for (double y = std::ceil(yMin_ / yStep) * yStep; y <= yMax_; y += yStep) {
        scene.shapes.emplace_back(Segment{{plot_.x, YPixel(y)}, {plot_.Right(), YPixel(y)}, {kGrid, 1}});
        scene.shapes.emplace_back(Label(Number(std::round(y / yStep) * yStep), {0, YPixel(y) - 9, plot_.x - 6, 18},
                                        HAlign::Right, VAlign::Center, kBlack));
    }
}

// Both curves clipped to the plot, the cost paid bold (at the price paid
// for each quantity), and the plot's frame over them.
void CostChart::AddCurves(ChartScene& scene) const {
    const auto path = [&](const std::vector<double>& cost, Pen pen, auto keep) {
        Polyline line{{}, pen};
        for (std::size_t i = 0; i < curve_.x.size(); ++i) {
            if (keep(curve_.x[i])) line.points.push_back({XPixel(curve_.x[i]), YPixel(cost[i])});
        }
        if (!line.points.empty()) scene.shapes.emplace_back(std::move(line));
    };
    const auto all = [](double) { return true; };
    const auto paidAt = [&](Field price) { return [&, price](double y) { return PricePaid(y, data_.q) == price; }; };
    path(curve_.c1, {kCurveC1, 1.5}, all);
    path(curve_.c2, {kCurveC2, 1.5}, all);
    path(curve_.c1, {kPaid, 4, false, true}, paidAt(Field::Label_c1));
    path(curve_.c2, {kPaid, 4, false, true}, paidAt(Field::Label_c2));
    scene.shapes.emplace_back(Frame{plot_, {kBlack, 1}, false, {}});
}

// The markers at ym, q and Q (those inside the range), with their labels'
// texts and widths.
std::vector<CostChart::Marker> CostChart::Markers(const TextWidth& width) const {
    std::vector<Marker> markers;
    const auto add = [&](double x, const char* name) {
        if (x < 0 || x > xMax_) return;
        std::string label = std::string(name) + " = " + Rounded(x);
        const double labelWidth = width(label) + 2;
        markers.push_back({std::move(label), {XPixel(x), labelWidth}});
    };
    add(data_.zones.economicQuantity, "ym");
    add(data_.q, "q");
    add(data_.zones.limit, "Q");
    return markers;
}

// Each marker a dashed line from the top row of labels down through the
// plot, with its label where PlaceMarkerLabels put it.
void CostChart::AddMarkers(ChartScene& scene, const std::vector<Marker>& markers,
                           const std::vector<ChartRect>& places) const {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double x = markers[i].place.x;
        scene.shapes.emplace_back(Segment{{x, kLabelRowTop}, {x, plot_.Bottom()}, {kMarker, 1.5, true}});
        scene.shapes.emplace_back(Label(markers[i].label, places[i], HAlign::Left, VAlign::Center, kMarker));
    }
}

// The quantity to order, y, as a dot on the cost paid, with its value.
void CostChart::AddChosenQuantity(ChartScene& scene, const TextWidth& width) const {
    const ChartPoint at{XPixel(data_.quantity), YPixel(chosenCost_)};
    scene.shapes.emplace_back(Dot{at, 7, {kWhite, 2}, kPaid});
    const std::string chosen = "y = " + Rounded(data_.quantity) + " л";
    const double chosenWidth = width(chosen) + 10;
    ChartRect box{at.x + 10, at.y + 10, chosenWidth, 20};
    if (box.Right() > plot_.Right()) box.x = at.x - 10 - box.width;
    if (box.Bottom() > plot_.Bottom() - 26) box.y = at.y - 10 - box.height;
    scene.shapes.emplace_back(Frame{box, {kPaid, 1}, true, {255, 255, 255, 230}});
    scene.shapes.emplace_back(Label(chosen, box, HAlign::Center, VAlign::Center, kPaid));
}

// The axes' titles, and the legend below the plot.
void CostChart::AddLegend(ChartScene& scene, const TextWidth& width) const {
    scene.shapes.emplace_back(Label("Размер заказа, л", {plot_.x, plot_.Bottom() + 24, plot_.width, 20}, HAlign::Center,
                                    VAlign::Center, kBlack));
    Text upwards =
        Label("Затраты в день, $", {-plot_.height / 2, -10, plot_.height, 20}, HAlign::Center, VAlign::Center, kBlack);
    upwards.origin = {20, plot_.y + plot_.height / 2};
    upwards.rotation = -90;
    scene.shapes.emplace_back(std::move(upwards));

    const std::vector<LegendEntry> legend = Legend();
    const double y = plot_.Bottom() + 56;
    const auto rows = LegendRows(legend, width, width_, plot_.x);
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

std::vector<LegendEntry> CostChart::Legend() const {
    return {
        {{kCurveC1, 1.5, false, true}, "без скидки, c1 = " + Number(data_.c1) + " $/л"},
        {{kCurveC2, 1.5, false, true}, "со скидкой, c2 = " + Number(data_.c2) + " $/л"},
        {{kPaid, 4, false, true}, "затраты при пороге q"},
    };
}

}  // namespace tarvel
