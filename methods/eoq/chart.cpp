// The EOQ family's chart: the net stock over three cycles (the run's ramp
// at a − D, the use at −D, the shortage below zero shaded, Imax, w, R and
// Le marked) above, the cost a period against y below (set-up, holding,
// shortage, their sum, the minimum marked).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "chart/cost_chart_frame.h"
#include "methods/eoq/eoq.h"
#include "model/number_write.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

constexpr double kWidth = 720, kPlotLeft = 70, kPlotRight = 690;
constexpr Rgba kInk{40, 40, 40}, kGrid{200, 200, 200}, kStock{31, 119, 180}, kShort{214, 39, 40, 70},
    kSetup{44, 160, 44}, kHold{255, 127, 14}, kShortLine{214, 39, 40}, kSum{0, 0, 0}, kMark{120, 120, 120};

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

// Whether a text's ink stays in the picture clear of every text and every
// line but the grid's before it.
bool Clear(const ChartScene& scene, const Text& text, const TextWidth& width) {
    const ChartRect ink = TextInk(text, width);
    if (ink.x < 0 || ink.y < 0 || ink.Right() > scene.width || ink.Bottom() > scene.height) return false;
    return std::none_of(scene.shapes.begin(), scene.shapes.end(), [&](const ChartShape& shape) {
        if (const Polyline* line = std::get_if<Polyline>(&shape)) {
            for (std::size_t i = 1; i < line->points.size(); ++i) {
                if (ink.CrossedBy(line->points[i - 1], line->points[i])) return true;
            }
            return false;
        }
        if (const Segment* segment = std::get_if<Segment>(&shape))
            return segment->pen.color != kGrid && ink.CrossedBy(segment->from, segment->to);
        const Text* other = std::get_if<Text>(&shape);
        return other && TextInk(*other, width).Intersects(ink);
    });
}

// A mark's label at the first of its places where it is clear (the first where none is).
struct Place {
    ChartPoint at;
    HAlign align;
};
template <typename Places>
const Place* FirstClear(const ChartScene& scene, const std::string& text, const Places& places, const TextWidth& width,
                        Rgba color) {
    for (const Place& place : places) {
        if (Clear(scene, LabelText(text, place.at, place.align, width, color), width)) return &place;
    }
    return nullptr;
}
void PlacedLabel(ChartScene& scene, const std::string& text, std::initializer_list<Place> places,
                 const TextWidth& width, Rgba color = kInk) {
    const Place* place = FirstClear(scene, text, places, width, color);
    if (place == nullptr) place = places.begin();
    Label(scene, text, place->at, place->align, width, color);
}

// A tick's number: the round value, never "-0".
std::string TickNumber(double value, const DecimalSeparator& sep) { return FormatNumber(value + 0.0, sep); }

// Round ticks over [from, to], the price-break chart's steps (1, 2 or 5
// times a power of ten), about one in `spacing` of the axis's `pixels`.
std::vector<cost_frame::Tick> RoundTicks(double from, double to, double pixels, double spacing) {
    constexpr double kDollarTickPixels = 66;  // DollarTicks counts one tick in 66 pixels
    return cost_frame::DollarTicks(from, to, pixels * kDollarTickPixels / spacing);
}

// The value axis's ticks up the plot's left edge, about one in 36 pixels,
// each with its gridline and its number left of the plot.
void ValueTicks(ChartScene& scene, const Frame2& f, const DecimalSeparator& sep, const TextWidth& width) {
    for (const cost_frame::Tick& tick : RoundTicks(f.y0, f.y1, f.area.height, 36)) {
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
    Frame2 f{{kPlotLeft, 40, kPlotRight - kPlotLeft, 260}, 0, 3 * t0, low - 0.15 * span, top + 0.15 * span};
    const std::string unit = UnitText(problem.units), days = problem.units.period == Period::Day ? "сут." : "раб. дн.";
    Axes(scene, f, "Чистый запас, " + unit, "время, " + days, width);
    ValueTicks(scene, f, sep, width);
    // The time's ticks at the cycle's multiples, each saying which it is.
    for (int c = 0; c <= 3; ++c) {
        const double x = f.At(c * t0, 0).x;
        scene.shapes.push_back(Segment{{x, f.area.y}, {x, f.area.Bottom()}, Pen{kGrid, 1}});
        scene.shapes.push_back(Segment{{x, f.area.Bottom()}, {x, f.area.Bottom() + 4}, Pen{kInk, 1}});
        const std::string name =
            c == 0 ? "0" : (c == 1 ? "" : std::to_string(c) + "·") + "t0 = " + ShortNumber(c * t0, sep);
        Label(scene, name, {x, f.area.Bottom() + 16}, c == 3 ? HAlign::Right : HAlign::Center, width);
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
    const auto n = [&](double v) { return ShortNumber(v, sep); };
    scene.shapes.push_back(Segment{f.At(0, top), f.At(3 * t0, top), Pen{kMark, 1, true}});
    Label(scene, "Imax = " + n(top), {f.area.x + 4, f.At(0, top).y - 10}, HAlign::Left, width);
    if (s.shortage > 0) {
        scene.shapes.push_back(Segment{f.At(0, low), f.At(3 * t0, low), Pen{kMark, 1, true}});
        Label(scene, "w = " + n(s.shortage), {f.area.x + 4, f.At(0, low).y + 10}, HAlign::Left, width);
    }
    // The reorder point: the order Le before the third cycle's start.
    const double orderAt = 2 * t0 - s.effectiveLeadDays;
    const ChartPoint order = f.At(orderAt, s.reorderPoint), arrive = f.At(2 * t0, low);
    scene.shapes.push_back(Segment{f.At(0, s.reorderPoint), f.At(3 * t0, s.reorderPoint), Pen{kShortLine, 1, true}});
    scene.shapes.push_back(Dot{order, 4, Pen{kShortLine, 1}, kShortLine});
    PlacedLabel(scene, "R = " + n(s.reorderPoint),
                {{{order.x + 8, order.y + 12}, HAlign::Left},
                 {{order.x + 8, order.y - 12}, HAlign::Left},
                 {{order.x - 8, order.y - 12}, HAlign::Right},
                 {{order.x - 8, order.y + 12}, HAlign::Right},
                 {{order.x + 8, order.y - 28}, HAlign::Left},
                 {{order.x - 8, order.y + 28}, HAlign::Right},
                 {{order.x - 8, order.y + 44}, HAlign::Right}},
                width, kShortLine);
    const double y = f.area.Bottom() - 10;
    scene.shapes.push_back(Segment{{order.x, y}, {arrive.x, y}, Pen{kShortLine, 2}});
    PlacedLabel(scene, "Le = " + n(s.effectiveLeadDays),
                {{{(order.x + arrive.x) / 2, y - 12}, HAlign::Center},
                 {{order.x - 6, y}, HAlign::Right},
                 {{arrive.x + 6, y}, HAlign::Left}},
                width, kShortLine);
}

// The minimum's label by its dot: above it (or below), beside it or
// centred, as near as it stays clear, with a leader line where it stands
// off; in full where it fits, else without the word and the period.
void MinimumLabel(ChartScene& scene, const EoqProblem& problem, double quantity, double cost, ChartPoint dot,
                  const DecimalSeparator& sep, const TextWidth& width) {
    const std::string values = "y* = " + ShortNumber(quantity, sep) + " " + UnitText(problem.units) +
                               ", TCU = " + ShortNumber(cost, sep) + " " + problem.units.Money();
    const std::string texts[] = {"минимум: " + values + " " + std::string(PerPeriod(problem.units.period)), values};
    std::vector<Place> places;
    for (double dy : {16.0, 30.0, 44.0, 58.0, 72.0, 90.0, 110.0, 130.0}) {
        for (double side : {-1.0, 1.0}) {
            const double y = dot.y + side * dy;
            if (side < 0) places.push_back({{dot.x, y}, HAlign::Center});  // below, the dashed line runs
            places.push_back({{dot.x + 8, y}, HAlign::Left});
            places.push_back({{dot.x - 8, y}, HAlign::Right});
        }
    }
    for (const std::string& text : texts) {
        const Place* place = FirstClear(scene, text, places, width, kInk);
        if (place == nullptr) continue;
        Text label = LabelText(text, place->at, place->align, width, kInk);
        if (std::abs(place->at.y - dot.y) > 20) {  // a leader from the dot to 2 pixels short of the ink
            const ChartRect ink = TextInk(label, width);
            const bool above = place->at.y < dot.y;
            const ChartPoint end{std::clamp(dot.x, ink.x, ink.Right()), above ? ink.Bottom() + 2 : ink.y - 2};
            scene.shapes.push_back(Segment{{dot.x, dot.y + (above ? -5 : 5)}, end, Pen{kMark, 1}});
        }
        scene.shapes.push_back(std::move(label));
        return;
    }
    Label(scene, texts[1], places.front().at, places.front().align, width);
}

void CostPlot(ChartScene& scene, const EoqProblem& problem, const EoqSolution& s, const DecimalSeparator& sep,
              const TextWidth& width) {
    const double from = s.quantity * 0.3, to = s.quantity * 2.5;
    const EoqCostAt best = EoqCostOf(problem, s.quantity);
    Frame2 f{{kPlotLeft, 420, kPlotRight - kPlotLeft, 260}, from, to, 0, best.total * 2.2};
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
    double legend = f.area.y + 12;
    const auto key = [&](const std::string& text, Rgba color) {
        scene.shapes.push_back(Segment{{f.area.Right() - 180, legend}, {f.area.Right() - 160, legend}, Pen{color, 2}});
        Label(scene, text, {f.area.Right() - 154, legend}, HAlign::Left, width);
        legend += 18;
    };
    key("оформление K·D/y", kSetup);
    key("хранение", kHold);
    if (problem.shortage) key("дефицит", kShortLine);
    key("сумма", kSum);
    const ChartPoint minimum = f.At(s.quantity, best.total);
    scene.shapes.push_back(Segment{minimum, f.At(s.quantity, 0), Pen{kMark, 1, true}});
    scene.shapes.push_back(Dot{minimum, 4, Pen{kSum, 1}, kSum});
    MinimumLabel(scene, problem, s.quantity, best.total, minimum, sep, width);
}
}  // namespace

ChartScene EoqChart(const EoqProblem& problem, const EoqSolution& solution, const DecimalSeparator& separator,
                    const TextWidth& width) {
    ChartScene scene;
    scene.title = "Уровень запаса по времени и затраты за период в зависимости от размера заказа";
    scene.width = kWidth;
    scene.height = 740;
    scene.plot = {0, 0, kWidth, 740};
    scene.shapes.push_back(FilledRect{{0, 0, kWidth, 740}, Rgba{255, 255, 255}});
    StockPlot(scene, problem, solution, separator, width);
    CostPlot(scene, problem, solution, separator, width);
    return scene;
}

}  // namespace tarvel
