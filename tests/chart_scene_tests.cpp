// The cost chart's scene and its SVG, as the web page shows them: markers
// where the model puts ym, q and Q, the labels' places, the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/chart_svg.h"
#include "chart/exercise_chart.h"
#include "chart/label_placement.h"
#include "chart/schedule_chart.h"
#include "model/error.h"
#include "model/input_set.h"
#include "model/price_break.h"
#include "model/schedule.h"

namespace tarvel {
namespace {

// The value of attribute `name` in an element's text, or "".
std::string AttributeOf(std::string_view element, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + key.size();
    return std::string(element.substr(from, element.find('"', from) - from));
}

// The x positions of the dashed marker lines in the SVG: vertical, from the
// top row of labels down.
std::vector<double> MarkerLines(const std::string& svg) {
    std::vector<double> xs;
    for (std::size_t at = svg.find("<line "); at != std::string::npos; at = svg.find("<line ", at + 1)) {
        const std::string_view line(svg.data() + at, svg.find("/>", at) - at);
        const std::string x1 = AttributeOf(line, "x1");
        if (AttributeOf(line, "y1") == "8" && x1 == AttributeOf(line, "x2") &&
            !AttributeOf(line, "stroke-dasharray").empty()) {
            xs.push_back(std::stod(x1));
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

std::string Svg(const InputSet& inputs, const DecimalSeparator& separator = DecimalSeparator::Comma()) {
    return ChartSvg(ExerciseChart(inputs, separator).Scene(EstimatedTextWidth));
}

// The segment test the labels' placement and its tests rely on.
TEST(ChartScene, ARectangleIsCrossedByASegmentThatPassesThroughIt) {
    const ChartRect rect{10, 10, 20, 10};  // x 10..30, y 10..20
    struct Case {
        ChartPoint from, to;
        bool crossed;
    };
    for (const Case& c : {Case{{0, 15}, {40, 15}, true},    // straight across
                          Case{{20, 0}, {20, 30}, true},    // a vertical line through it
                          Case{{15, 12}, {16, 13}, true},   // inside it
                          Case{{0, 0}, {40, 30}, true},     // a diagonal through it
                          Case{{0, 0}, {9, 30}, false},     // beside it
                          Case{{0, 25}, {40, 25}, false},   // below it
                          Case{{20, 0}, {20, 9}, false},    // stopping short of it
                          Case{{0, 0}, {5, 30}, false}}) {  // past its corner
        EXPECT_EQ(rect.CrossedBy(c.from, c.to), c.crossed)
            << c.from.x << "," << c.from.y << " " << c.to.x << "," << c.to.y;
    }
}

TEST(ChartScene, SvgMarkersStandAtTheModelsValues) {
    const TextInputSet inputs(DecimalSeparator::Comma());
    const CostChart chart = ExerciseChart(inputs, DecimalSeparator::Comma());
    const Zones zones = PriceBreakModel(inputs, DecimalSeparator::Comma()).ZoneLimits();
    const std::string svg = ChartSvg(chart.Scene(EstimatedTextWidth));
    const std::vector<double> lines = MarkerLines(svg);
    ASSERT_EQ(lines.size(), 3u) << svg.substr(0, 2000);
    EXPECT_NEAR(lines[0], chart.XPixel(zones.economicQuantity), 0.006);
    EXPECT_NEAR(lines[1], chart.XPixel(1000), 0.006);
    EXPECT_NEAR(lines[2], chart.XPixel(zones.limit), 0.006);
    for (const char* text : {">ym = 612,372<", ">q = 1000<", ">Q = 10564,2<", ">1 зона<", ">2 зона<", ">3 зона<",
                             ">Размер заказа, л<", ">Затраты в день, $<", ">y = 1000 л<", ">без скидки, c1 = 3 $/л<"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 900 560\"", 0), 0u);
    EXPECT_EQ(svg.find("style"), std::string::npos);  // presentation attributes only
    EXPECT_EQ(svg.find("script"), std::string::npos);
}

TEST(ChartScene, NumbersInTheRegionalFormat) {
    const std::string svg = Svg(TextInputSet(DecimalSeparator::Accept(".")), DecimalSeparator::Accept("."));
    EXPECT_NE(svg.find(">ym = 612.372<"), std::string::npos);
    EXPECT_NE(svg.find(">со скидкой, c2 = 2.5 $/л<"), std::string::npos);
}

TEST(ChartScene, NoZoneTwoWhenTheDiscountIsDearer) {
    TextInputSet inputs(DecimalSeparator::Comma());
    inputs.SetText(Field::Label_c2, "4");
    const std::string svg = Svg(inputs);
    EXPECT_EQ(svg.find("2 зона"), std::string::npos);
    EXPECT_EQ(MarkerLines(svg).size(), 2u);  // ym and q; Q is negative
}

// The curves run to the plot's right edge, and a narrow band's name stays
// inside the plot (c2 = 2,9999: zone 2 a sliver).
TEST(ChartScene, CurvesReachTheRightEdgeAndBandNamesStayInside) {
    for (const char* c2 : {"2,5", "2,9999"}) {
        SCOPED_TRACE(c2);
        TextInputSet inputs(DecimalSeparator::Comma());
        inputs.SetText(Field::Label_c2, c2);
        const ChartScene scene = ExerciseChart(inputs, DecimalSeparator::Comma()).Scene(EstimatedTextWidth);
        int reaching = 0;  // the two prices' curves; the cost paid at the full price ends at q
        for (const ChartShape& shape : scene.shapes) {
            if (const auto* line = std::get_if<Polyline>(&shape)) {
                double right = 0;
                for (const ChartPoint& point : line->points) right = std::max(right, point.x);
                if (right >= scene.plot.Right() - 1) ++reaching;
            }
            if (const auto* text = std::get_if<Text>(&shape); text && text->text.find("зона") != std::string::npos &&
                                                              text->rotation == 0 && text->box.y > scene.plot.y) {
                EXPECT_GE(text->box.x, scene.plot.x - 0.5) << text->text;
                EXPECT_LE(text->box.Right(), scene.plot.Right() + 0.5) << text->text;
            }
        }
        EXPECT_GE(reaching, 2);
    }
}

TEST(ChartScene, Refusals) {
    const struct {
        const char* name;
        Field field;
        const char* text;
        const char* reason;
    } cases[] = {
        {"no root", Field::Label_c2, "3,1", "графика нет: Invalid floating point operation."},
        {"no holding cost", Field::Label_h, "0", "графика нет: D, h и K должны быть больше нуля"},
        {"negative demand", Field::Label_D, "-5", "графика нет: D, h и K должны быть больше нуля"},
        {"unreadable K", Field::Label_K, "<x>", "графика нет: '<x>' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextInputSet inputs(DecimalSeparator::Comma());
        inputs.SetText(c.field, c.text);
        std::optional<std::string> reason;
        try {
            Svg(inputs);
        } catch (const Error& error) {
            reason = error.Message();
        }
        EXPECT_EQ(reason, std::string(c.reason));
    }
}

TEST(MarkerLabels, GoBesideTheirLinesCoveringNoOtherLabelOrLine) {
    const struct {
        const char* name;
        std::vector<MarkerLabel> markers;
        double width;
        std::vector<ChartRect> expected;
    } cases[] = {
        {"right of the line, first row", {{100, 50}}, 900, {{104, 8, 50, 18}}},
        {"left of it at the right edge", {{880, 60}}, 900, {{816, 8, 60, 18}}},
        {"q one pixel from Q: one each side, in their order",
         {{500, 70}, {501, 70}},
         900,
         {{426, 8, 70, 18}, {505, 8, 70, 18}}},
        {"left where the right would cover another line",
         {{100, 60}, {150, 60}},
         900,
         {{36, 8, 60, 18}, {154, 8, 60, 18}}},
        {"the second row where both sides are taken",
         {{400, 60}, {400, 60}, {400, 60}},
         900,
         {{404, 8, 60, 18}, {336, 8, 60, 18}, {404, 30, 60, 18}}},
        {"no free place: the first row, pushed inside the chart", {{50, 80}}, 100, {{20, 8, 80, 18}}},
        {"ym and q crowded on a phone: either side",
         {{120, 90}, {126, 70}, {300, 90}},
         320,
         {{26, 8, 90, 18}, {130, 8, 70, 18}, {206, 8, 90, 18}}},
        {"close lines: a label above each line it covers, each line rising to its own label's row",
         {{500, 60}, {520, 60}, {540, 60}, {560, 60}},
         900,
         {{436, 30, 60, 18}, {456, 8, 60, 18}, {544, 8, 60, 18}, {564, 30, 60, 18}}},
        {"three lines together: clear of the labels, across a line if need be",
         {{150, 90}, {152, 90}, {154, 90}},
         320,
         {{56, 8, 90, 18}, {156, 8, 90, 18}, {158, 30, 90, 18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceMarkerLabels(c.markers, c.width), c.expected);
    }
}

// Whatever the markers and the chart's width, phone to desktop: every label
// inside the chart, no two closer than 4 pixels, and, where each stands
// beside its own line, none crossed by another's.
TEST(MarkerLabels, NeverOverlapOrTouch) {
    std::uint32_t seed = 12345;
    const auto next = [&](double below) {
        seed = seed * 1664525u + 1013904223u;
        return below * (seed >> 8) / double(1u << 24);
    };
    int besideRounds = 0;
    for (int round = 0; round < 20000; ++round) {
        const double width = kNarrowestChartWidth + next(kChartWidth - kNarrowestChartWidth);
        std::vector<MarkerLabel> markers;
        const int count = 1 + static_cast<int>(next(6));
        const double cluster = next(width);  // markers often stand close together
        for (int i = 0; i < count; ++i) {
            const double x = next(1) < 0.5 ? cluster + next(12) - 6 : next(width);
            markers.push_back({std::clamp(x, 0.0, width), 40 + next(80)});
        }
        const std::vector<ChartRect> placed = PlaceMarkerLabels(markers, width);
        ASSERT_EQ(placed.size(), markers.size());
        // Where every label stands beside its own line, no other marker's
        // line, from its label's row down, crosses a label.
        bool beside = true;
        for (std::size_t k = 0; k < markers.size(); ++k) {
            beside = beside && (placed[k].x == markers[k].x + 4 || placed[k].Right() == markers[k].x - 4);
        }
        besideRounds += beside;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_GE(placed[i].x, 0);
            EXPECT_LE(placed[i].Right(), width + 1e-9);
            for (std::size_t j = 0; j < i; ++j) {
                const ChartRect& a = placed[i];
                const ChartRect& b = placed[j];
                const double apartAcross = std::max(a.x - b.Right(), b.x - a.Right());
                const double apartUp = std::max(a.y - b.Bottom(), b.y - a.Bottom());
                ASSERT_GE(std::max(apartAcross, apartUp), 4) << "round " << round << ", width " << width;
            }
            for (std::size_t j = 0; j < placed.size() && beside; ++j) {
                const bool crosses = markers[j].x > placed[i].x - 1 && markers[j].x < placed[i].Right() + 1 &&
                                     placed[j].y <= placed[i].y;
                EXPECT_FALSE(j != i && crosses) << "round " << round << ": line " << j << " crosses label " << i;
            }
        }
    }
    EXPECT_GT(besideRounds, 19000);  // nearly every round has its labels beside their lines
}

// A chart drawn at a phone's width keeps its texts' size, and its labels
// clear of each other.
TEST(ChartScene, NarrowChartsKeepTheirTextsLegible) {
    TextInputSet inputs(DecimalSeparator::Comma());
    inputs.SetText(Field::Label_q, "500");
    for (double width : {320.0, 390.0, 600.0, 900.0}) {
        SCOPED_TRACE(width);
        const ChartScene scene = ExerciseChart(inputs, DecimalSeparator::Comma(), width).Scene(EstimatedTextWidth);
        EXPECT_EQ(scene.width, width);
        EXPECT_GE(scene.plot.height, 180);
        std::vector<ChartRect> texts;
        for (const ChartShape& shape : scene.shapes) {
            if (const Text* text = std::get_if<Text>(&shape); text && text->rotation == 0) {
                EXPECT_GE(text->box.x, -1e-9) << text->text;
                EXPECT_LE(text->box.x + EstimatedTextWidth(text->text), width + 1) << text->text;
            }
        }
        const std::string svg = ChartSvg(scene);
        EXPECT_NE(svg.find("font-size=\"13\""), std::string::npos);
    }
}

// A price schedule's chart: a dashed line at each break with its label, the
// tiers numbered, the answer's dot and label, a curve a tier in the legend;
// a long schedule's breaks drawn without labels.
TEST(ScheduleChart, MarksTheBreaksAndTheAnswer) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    const ScheduleProblem problem = ReadScheduleProblem(
        {"156,25", "20", "8", "0,02", false, DiscountKind::AllUnits, "0:3 200:2,8 1000:2,7 2000:2,68", {}, {}}, comma);
    const ScheduleSolution solution = SolveSchedule(problem);
    const std::string svg = ChartSvg(ScheduleChart(problem, solution, comma).Scene(EstimatedTextWidth));
    EXPECT_EQ(MarkerLines(svg).size(), 3u);
    for (const char* text : {">b2 = 200<", ">b3 = 1000<", ">b4 = 2000<", ">y = 1000 л<", ">ступень 3, c = 2,7 $/л<",
                             ">затраты по цене заказа<", ">Размер заказа, л<"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(svg.find("style"), std::string::npos);

    std::string many;
    for (int j = 0; j < 300; ++j) many += std::to_string(j * 5) + ":" + std::to_string(1000 - j) + " ";
    const ScheduleProblem longer =
        ReadScheduleProblem({"156,25", "20", "8", "0,02", false, DiscountKind::Incremental, many, {}, {}}, comma);
    const ScheduleSolution longSolution = SolveSchedule(longer);
    for (double width : {kChartWidth, kNarrowestChartWidth}) {
        const std::string drawn = ChartSvg(ScheduleChart(longer, longSolution, comma, width).Scene(EstimatedTextWidth));
        EXPECT_TRUE(MarkerLines(drawn).empty());  // unlabelled lines start at the plot, not at the labels' row
        EXPECT_EQ(drawn.find(">b2 = "), std::string::npos);
        EXPECT_NE(drawn.find(">затраты по цене заказа<"), std::string::npos);
    }
}

// No marker's dashed line runs through a band's name: a zone's name stands
// in the widest stretch between the lines inside it (q in zone 1, in zone 2
// and at its middle, in zone 3), at a phone's width and the desktop's.
TEST(ChartScene, NoMarkerLineRunsThroughABandsName) {
    for (const char* q : {"600", "1000", "5600", "10000"}) {
        for (double width : {kNarrowestChartWidth, 390.0, kChartWidth}) {
            SCOPED_TRACE(std::string(q) + " at " + std::to_string(width));
            TextInputSet inputs(DecimalSeparator::Comma());
            inputs.SetText(Field::Label_q, q);
            const ChartScene scene = ExerciseChart(inputs, DecimalSeparator::Comma(), width).Scene(EstimatedTextWidth);
            std::vector<double> lines;
            for (const ChartShape& shape : scene.shapes) {
                const auto* segment = std::get_if<Segment>(&shape);
                if (segment && segment->pen.dashed && segment->from.x == segment->to.x)
                    lines.push_back(segment->from.x);
            }
            EXPECT_EQ(lines.size(), 3U);
            int names = 0;
            for (const ChartShape& shape : scene.shapes) {
                const auto* text = std::get_if<Text>(&shape);
                if (!text || text->text.find("зона") == std::string::npos) continue;
                if (text->rotation == 0 && text->box.y > scene.plot.Bottom()) continue;  // the legend's
                ++names;
                // Across: the name's width and 2 pixels each side; upright: its line's 20 pixels.
                const bool across = text->rotation == 0;
                const double half = across ? EstimatedTextWidth(text->text) / 2 + 2 : 10;
                const double middle = across ? text->box.x + text->box.width / 2 : text->origin.x;
                for (double x : lines) {
                    EXPECT_FALSE(x > middle - half && x < middle + half) << text->text << " at " << middle;
                }
            }
            EXPECT_GE(names, 2);
        }
    }
}

// The dollars' upright title never overprints a tick's number: the plot
// starts right of the widest number, whatever the costs' digits and the
// chart's width (five-digit costs a year at a phone's width here).
TEST(ScheduleChart, TheCostsTitleClearsTheTicksNumbers) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    for (const char* demand : {"156,25", "5000", "2500000"}) {
        const ScheduleProblem problem = ReadScheduleProblem(
            {demand, "49", "5", "1", false, DiscountKind::AllUnits, "0:5 1000:4,8 2500:4,75", {}, {}}, comma);
        const ScheduleSolution solution = SolveSchedule(problem);
        for (double width : {kNarrowestChartWidth, 320.0, 390.0, 640.0, kChartWidth, 1200.0}) {
            SCOPED_TRACE(std::string(demand) + " at " + std::to_string(width));
            const ChartScene scene = ScheduleChart(problem, solution, comma, width).Scene(EstimatedTextWidth);
            double titleRight = 0, ticksLeft = scene.width, ticks = 0;
            for (const ChartShape& shape : scene.shapes) {
                const Text* text = std::get_if<Text>(&shape);
                if (!text) continue;
                if (text->rotation != 0 && text->origin.x < scene.plot.x) titleRight = text->origin.x + 10;
                if (text->rotation == 0 && text->hAlign == HAlign::Right && text->box.Right() <= scene.plot.x) {
                    ticksLeft = std::min(ticksLeft, text->box.Right() - EstimatedTextWidth(text->text));
                    ++ticks;
                }
            }
            EXPECT_GE(ticks, 2);
            EXPECT_GT(titleRight, 0);
            EXPECT_GE(ticksLeft, titleRight + 4);
        }
    }
}

}  // namespace
}  // namespace tarvel
