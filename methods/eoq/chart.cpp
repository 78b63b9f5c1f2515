// The EOQ family's chart: the net stock over three cycles (the run's ramp
// at a − D, the use at −D, the shortage below zero shaded, Imax, w, R and
// Le marked) above, the cost a period against y below (set-up, holding,
// shortage, their sum, the minimum marked).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/box_placement.h"
#include "chart/cost_chart_frame.h"
#include "methods/eoq/eoq.h"
#include "model/number_write.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

constexpr double kPlotLeft = 70, kPlotMargin = 30;  // the plots' left edge, and their room on the right
constexpr Rgba kInk{40, 40, 40}, kGrid{200, 200, 200}, kStock{31, 119, 180}, kShort{214, 39, 40, 70},
    kSetup{44, 160, 44}, kHold{255, 127, 14}, kShortLine{214, 39, 40}, kSum{0, 0, 0}, kMark{120, 120, 120};
// The ground of a label or the legend, over the grid (the price-break chart's answer's).
constexpr Rgba kGround{255, 255, 255, 230};

struct Frame2 {
    ChartRect area;
    double x0, x1, y0, y1;  // the values at the area's edges
    ChartPoint At(double x, double y) const {
        return {area.x + (x - x0) / (x1 - x0) * area.width, area.Bottom() - (y - y0) / (y1 - y0) * area.height};
    }
};

Text LabelText(std::string text, ChartPoint at, HAlign align, const TextWidth& width, Rgba color) {
    const double w = width(text);
    const double x = align == HAlign::Left ? at.x : align == HAlign::Right ? at.x - w : at.x - w / 2;
    return Text{std::move(text),
                {x, at.y - kChartFontPixels / 2 - 2, w, kChartFontPixels + 4},
                align,
                VAlign::Center,
                color,
                {},
                0};
}

void Label(ChartScene& scene, std::string text, ChartPoint at, HAlign align, const TextWidth& width,
           Rgba color = kInk) {
    scene.shapes.push_back(LabelText(std::move(text), at, align, width, color));
}

// A mark's label near `at` (its dot, its line's end), placed as the
// price-break chart places its answer (PlaceBoxNear) among what is drawn so
// far, every line but the grid kept clear: on a white ground that covers
// the grid beneath, with a leader where it stands off. `text`, or where it
// has no place each shorter one in turn (a narrow chart's); where none has,
// the last 10 pixels above `at`.
void MarkLabel(ChartScene& scene, std::initializer_list<std::string_view> labels, ChartPoint at, const ChartRect& room,
               const TextWidth& width, Rgba color = kInk) {
    for (const std::string_view text : labels) {
        const std::string label(text);
        const std::optional<BoxPlace> place = PlaceBoxNear(at, width(label) + 10, 20, room, {scene, width, kGrid});
        if (!place) continue;
        if (place->leader) scene.shapes.push_back(Segment{at, NearestPoint(place->box, at), Pen{kMark, 1}});
        scene.shapes.push_back(FilledRect{place->box, kGround});
        scene.shapes.push_back(cost_frame::Label(label, place->box, HAlign::Center, VAlign::Center, color));
        return;
    }
    Label(scene, std::string(*(labels.end() - 1)), {at.x, at.y - 10}, HAlign::Center, width, color);
}

// "Imax = 163,299": a mark's name and its number.
std::string Named(std::string_view name, double value, const DecimalSeparator& sep) {
    std::string text(name);
    text += " = ";
    text += ShortNumber(value, sep);
    return text;
}

// A tick's number: the round value, never "-0".
std::string TickNumber(double value, const DecimalSeparator& sep) { return FormatNumber(value + 0.0, sep); }

// Round ticks over [from, to], the price-break chart's steps (1, 2 or 5
// times a power of ten), about one in `spacing` of the axis's `pixels`.
std::vector<cost_frame::Tick> RoundTicks(double from, double to, double pixels, double spacing) {
    constexpr double kDollarTickPixels = 66;  // DollarTicks counts one tick in 66 pixels
    return cost_frame::DollarTicks(from, to, pixels * kDollarTickPixels / spacing);
}

// The value axis's ticks up the plot's left edge, about one in 36 pixels
// of the values from `low` to `high` (the frame's where not given), on
// over the whole frame at the same step; each with its gridline and its
// number left of the plot.
void ValueTicks(ChartScene& scene, const Frame2& f, const DecimalSeparator& sep, const TextWidth& width,
                std::optional<std::pair<double, double>> basis = std::nullopt) {
    const auto [low, high] = basis.value_or(std::pair{f.y0, f.y1});
    std::vector<cost_frame::Tick> ticks = RoundTicks(low, high, f.area.height, 36);
    if (basis && ticks.size() >= 2) {
        const double step = ticks[1].value - ticks[0].value;
        double first = ticks[0].value;
        while (first - step >= f.y0) first -= step;
        ticks.clear();
        for (double y = first; y <= f.y1; y += step) ticks.push_back({y, std::round(y / step) * step});
    }
    for (const cost_frame::Tick& tick : ticks) {
        const double y = f.At(f.x0, tick.at).y;
        scene.shapes.push_back(Segment{{f.area.x, y}, {f.area.Right(), y}, Pen{kGrid, 1}});
        Label(scene, TickNumber(tick.value, sep), {f.area.x - 6, y}, HAlign::Right, width);
    }
}

// The order quantity's ticks along the bottom: the same round steps, about
// one in eighty pixels, each with its gridline and its number below.
void QuantityTicks(ChartScene& scene, const Frame2& f, const DecimalSeparator& sep, const TextWidth& width) {
    for (const cost_frame::Tick& tick : RoundTicks(f.x0, f.x1, f.area.width, 80)) {
        const double x = f.At(tick.at, f.y0).x;
        scene.shapes.push_back(Segment{{x, f.area.y}, {x, f.area.Bottom()}, Pen{kGrid, 1}});
        scene.shapes.push_back(Segment{{x, f.area.Bottom()}, {x, f.area.Bottom() + 4}, Pen{kInk, 1}});
        Label(scene, TickNumber(tick.value, sep), {x, f.area.Bottom() + 16}, HAlign::Center, width);
    }
}

void Axes(ChartScene& scene, const Frame2& f, const std::string& title, const std::string& xTitle,
          const TextWidth& width) {
    scene.shapes.push_back(Frame{f.area, Pen{kGrid, 1}, false, {}});
    Label(scene, title, {f.area.x, f.area.y - 14}, HAlign::Left, width);
    Label(scene, xTitle, {f.area.Right(), f.area.Bottom() + 34}, HAlign::Right, width);
}

void StockPlot(ChartScene& scene, const EoqProblem& problem, const EoqSolution& s, const DecimalSeparator& sep,
               const TextWidth& width) {
    const double t0 = s.cycleDays, run = s.runDays.value_or(0), top = s.maxStock, low = -s.shortage;
    const double span = std::max(top - low, 1e-300);
    // Room above Imax and below w for their labels by their lines (and the
    // lead time's, between w and the bar); the ticks at the steps of the
    // stock's own range and 15 % either side.
    Frame2 f{
        {kPlotLeft, 40, scene.width - kPlotMargin - kPlotLeft, 260}, 0, 3 * t0, low - 0.25 * span, top + 0.25 * span};
    const std::string unit = UnitText(problem.units), days = problem.units.period == Period::Day ? "сут." : "раб. дн.";
    Axes(scene, f, "Чистый запас, " + unit, "время, " + days, width);
    ValueTicks(scene, f, sep, width, std::pair{low - 0.15 * span, top + 0.15 * span});
    // The time's ticks at the cycle's multiples, each saying which it is:
    // with its days where a cycle's width holds them, else by name ("2·t0").
    const double cycle = f.area.width / 3;
    for (int c = 0; c <= 3; ++c) {
        const double x = f.At(c * t0, 0).x;
        scene.shapes.push_back(Segment{{x, f.area.y}, {x, f.area.Bottom()}, Pen{kGrid, 1}});
        scene.shapes.push_back(Segment{{x, f.area.Bottom()}, {x, f.area.Bottom() + 4}, Pen{kInk, 1}});
        const std::string named = c == 0 ? "0" : (c == 1 ? "" : std::to_string(c) + "·") + "t0";
        const std::string valued = c == 0 ? named : named + " = " + ShortNumber(c * t0, sep);
        // Within 60 % of a cycle: two centred labels, or the last (right-aligned) and the one before, never meet.
        Label(scene, width(valued) <= 0.6 * cycle ? valued : named, {x, f.area.Bottom() + 16},
              c == 3 ? HAlign::Right : HAlign::Center, width);
    }
    const ChartPoint zeroLeft = f.At(0, 0), zeroRight = f.At(3 * t0, 0);
    scene.shapes.push_back(Segment{zeroLeft, zeroRight, Pen{kInk, 1}});
    // The shortage shaded: thin strips below zero where the stock is negative.
    const auto level = [&](double t) {
        const double in = std::fmod(t, t0);
        return in < run ? low + (top - low) * in / run : top - (top - low) * (in - run) / (t0 - run);
    };
    const int strips = 310;
    for (int i = 0; i < strips; ++i) {
        const double t = 3 * t0 * (i + 0.5) / strips, v = level(t);
        if (v >= 0) continue;
        const ChartPoint a = f.At(3 * t0 * i / strips, 0), b = f.At(3 * t0 * (i + 1) / strips, v);
        scene.shapes.push_back(FilledRect{{a.x, a.y, b.x - a.x, b.y - a.y}, kShort});
    }
    Polyline line{{}, Pen{kStock, 2}};
    for (int c = 0; c < 3; ++c) {
        line.points.push_back(f.At(c * t0, low));
        line.points.push_back(f.At(c * t0 + run, top));
        line.points.push_back(f.At((c + 1) * t0, low));
    }
    scene.shapes.push_back(line);
    scene.shapes.push_back(Segment{f.At(0, top), f.At(3 * t0, top), Pen{kMark, 1, true}});
    if (s.shortage > 0) scene.shapes.push_back(Segment{f.At(0, low), f.At(3 * t0, low), Pen{kMark, 1, true}});
    // The reorder point: the order Le before the third cycle's start.
    const double orderAt = 2 * t0 - s.effectiveLeadDays;
    const ChartPoint order = f.At(orderAt, s.reorderPoint), arrive = f.At(2 * t0, low);
    scene.shapes.push_back(Segment{f.At(0, s.reorderPoint), f.At(3 * t0, s.reorderPoint), Pen{kShortLine, 1, true}});
    scene.shapes.push_back(Dot{order, 4, Pen{kShortLine, 1}, kShortLine});
    const double y = f.area.Bottom() - 10;
    scene.shapes.push_back(Segment{{order.x, y}, {arrive.x, y}, Pen{kShortLine, 2}});
    // The marks' labels once every line is drawn: each level's by its
    // line's left end, R by its dot, Le over its span.
    const ChartRect room{f.area.x + 2, f.area.y + 2, f.area.width - 4, f.area.height - 4};
    // Each by its number, or, where a narrow chart has no place for it, by its name alone.
    MarkLabel(scene, {Named("Imax", top, sep), "Imax"}, f.At(0, top), room, width);
    if (s.shortage > 0) MarkLabel(scene, {Named("w", s.shortage, sep), "w"}, f.At(0, low), room, width);
    MarkLabel(scene, {Named("R", s.reorderPoint, sep), "R"}, order, room, width, kShortLine);
    MarkLabel(scene, {Named("Le", s.effectiveLeadDays, sep), "Le"}, {(order.x + arrive.x) / 2, y}, room, width,
              kShortLine);
}

// The curves' legend, a key a row, in the plot's top right corner or, where
// the curves run there, as near it as it stays clear of them (PlaceBoxNear),
// on a white ground that covers the grid.
void Legend(ChartScene& scene, const EoqProblem& problem, const Frame2& f, const ChartRect& room,
            const TextWidth& width) {
    struct Key {
        std::string_view text;
        Rgba color;
    };
    const Key all[] = {{"оформление K·D/y", kSetup}, {"хранение", kHold}, {"дефицит", kShortLine}, {"сумма", kSum}};
    const auto shown = [&](const Key& key) { return problem.shortage || key.color != kShortLine; };
    double widest = 0, rows = 0;
    for (const Key& key : all) {
        if (!shown(key)) continue;
        widest = std::max(widest, width(key.text));
        ++rows;
    }
    const double boxWidth = 26 + widest + 8, boxHeight = 18 * rows + 4;
    const std::optional<BoxPlace> place =
        PlaceBoxNear({f.area.Right(), f.area.y}, boxWidth, boxHeight, room, {scene, width, kGrid});
    const ChartRect box =
        place ? place->box : ChartRect{f.area.Right() - 4 - boxWidth, f.area.y + 4, boxWidth, boxHeight};
    scene.shapes.push_back(FilledRect{box, kGround});
    double row = box.y + 11;
    for (const Key& key : all) {
        if (!shown(key)) continue;
        scene.shapes.push_back(Segment{{box.x + 4, row}, {box.x + 24, row}, Pen{key.color, 2}});
        Label(scene, std::string(key.text), {box.x + 30, row}, HAlign::Left, width);
        row += 18;
    }
}

void CostPlot(ChartScene& scene, const EoqProblem& problem, const EoqSolution& s, const DecimalSeparator& sep,
              const TextWidth& width) {
    const double from = s.quantity * 0.3, to = s.quantity * 2.5;
    const EoqCostAt best = EoqCostOf(problem, s.quantity);
    Frame2 f{{kPlotLeft, 420, scene.width - kPlotMargin - kPlotLeft, 260}, from, to, 0, best.total * 2.2};
    Axes(scene, f,
         "Затраты " + std::string(PerPeriod(problem.units.period)) + ", " + problem.units.Money() + " (без закупки)",
         "размер заказа y, " + UnitText(problem.units), width);
    ValueTicks(scene, f, sep, width);
    QuantityTicks(scene, f, sep, width);
    Polyline setup{{}, Pen{kSetup, 2}}, hold{{}, Pen{kHold, 2}}, shortage{{}, Pen{kShortLine, 2}},
        sum{{}, Pen{kSum, 2}};
    for (int i = 0; i <= 120; ++i) {
        const double y = from + (to - from) * i / 120;
        const EoqCostAt c = EoqCostOf(problem, y);
        const auto clip = [&](double v) { return std::min(v, best.total * 2.2); };
        setup.points.push_back(f.At(y, clip(c.setup)));
        hold.points.push_back(f.At(y, clip(c.holding)));
        shortage.points.push_back(f.At(y, clip(c.shortage)));
        sum.points.push_back(f.At(y, clip(c.total)));
    }
    scene.shapes.push_back(setup);
    scene.shapes.push_back(hold);
    if (problem.shortage) scene.shapes.push_back(shortage);
    scene.shapes.push_back(sum);
    const ChartPoint minimum = f.At(s.quantity, best.total);
    scene.shapes.push_back(Segment{minimum, f.At(s.quantity, 0), Pen{kMark, 1, true}});
    scene.shapes.push_back(Dot{minimum, 4, Pen{kSum, 1}, kSum});
    const ChartRect room{f.area.x + 2, f.area.y + 2, f.area.width - 4, f.area.height - 4};
    Legend(scene, problem, f, room, width);
    // The minimum's label by its dot: y* and TCU with their units, in full
    // where it has a place, else without the word and the period.
    std::string values = Named("y*", s.quantity, sep);
    values += ' ';
    values += UnitText(problem.units);
    values += ", ";
    values += Named("TCU", best.total, sep);
    values += ' ';
    values += problem.units.Money();
    std::string full = "минимум: ";
    full += values;
    full += ' ';
    full += PerPeriod(problem.units.period);
    MarkLabel(scene, {full, values, Named("y*", s.quantity, sep), "минимум"}, minimum, room, width);
}
}  // namespace

ChartScene EoqChart(const EoqProblem& problem, const EoqSolution& solution, const DecimalSeparator& separator,
                    const TextWidth& width, double pixels) {
    ChartScene scene;
    scene.title = "Уровень запаса по времени и затраты за период в зависимости от размера заказа";
    scene.width = pixels == kChartOwnWidth ? kEoqChartWidth : std::clamp(pixels, kNarrowestEoqChart, kEoqChartWidth);
    scene.height = 740;
    scene.plot = {0, 0, scene.width, 740};
    scene.shapes.push_back(FilledRect{{0, 0, scene.width, 740}, Rgba{255, 255, 255}});
    StockPlot(scene, problem, solution, separator, width);
    CostPlot(scene, problem, solution, separator, width);
    return scene;
}

}  // namespace tarvel
