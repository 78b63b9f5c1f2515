// The cost chart's texts never collide: for a table of charts that crowd
// their labels (the worked example, a narrow zone 2, five-digit costs, close
// breaks) at every width from a phone's to a wide screen, no text's ink
// overlaps another text, a marker's dashed line or a curve, except its own;
// every band, every break and the answer is named, inside the plot, beside
// it or in the legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart/exercise_chart.h"
#include "chart/scene.h"
#include "chart/schedule_chart.h"
#include "model/input_set.h"
#include "model/schedule.h"

namespace tarvel {
namespace {

ChartRect Grown(const ChartRect& rect, double by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

// A chart's labelled things: each text's ink (the answer's box for its
// text), and the lines that may cross no text but their own: the markers'
// dashed lines, the legend's strokes and the curves inside the plot. A line
// owns the text drawn right after it (a marker's label, a legend's entry).
struct Layout {
    struct Box {
        ChartRect rect;
        std::string text;
    };
    struct Line {
        ChartPoint from, to;
        double width;
        std::optional<std::size_t> ownText;
        std::size_t shape;  // its index in the scene
    };
    std::vector<Box> texts;
    std::vector<Line> lines;
};

constexpr Rgba kGridColour{225, 225, 225};

Layout LayoutOf(const ChartScene& scene) {
    Layout layout;
    std::optional<ChartRect> answerBox;
    std::optional<std::size_t> owner;  // the line whose text comes next
    for (std::size_t index = 0; index < scene.shapes.size(); ++index) {
        const ChartShape& shape = scene.shapes[index];
        if (const auto* text = std::get_if<Text>(&shape)) {
            const ChartRect ink = TextInk(*text, EstimatedTextWidth);
            if (answerBox && !answerBox->Intersects(ink)) {
                layout.texts.push_back({*answerBox, "a legend's shade"});
                answerBox.reset();
            }
            layout.texts.push_back({answerBox ? *answerBox : ink, text->text});
            answerBox.reset();
            if (owner) layout.lines[*owner].ownText = layout.texts.size() - 1;
            owner.reset();
        } else if (const auto* segment = std::get_if<Segment>(&shape); segment && segment->pen.color != kGridColour) {
            layout.lines.push_back({segment->from, segment->to, segment->pen.width, {}, index});
            owner = layout.lines.size() - 1;
        } else if (const auto* curve = std::get_if<Polyline>(&shape)) {
            owner.reset();
            for (std::size_t i = 1; i < curve->points.size(); ++i) {
                ChartPoint a = curve->points[i - 1], b = curve->points[i];
                // Only what the plot shows of it: the part within its height.
                const double top = scene.plot.y, bottom = scene.plot.Bottom();
                if ((a.y < top && b.y < top) || (a.y > bottom && b.y > bottom)) continue;
                const auto clip = [&](ChartPoint& p, const ChartPoint& other) {
                    const double y = std::clamp(p.y, top, bottom);
                    if (y != p.y && other.y != p.y) p.x += (other.x - p.x) * (y - p.y) / (other.y - p.y);
                    p.y = y;
                };
                const ChartPoint a0 = a;
                clip(a, b);
                clip(b, a0);
                layout.lines.push_back({a, b, curve->pen.width, {}, index});
            }
        } else if (const auto* frame = std::get_if<Frame>(&shape); frame && frame->filled) {
            answerBox = frame->rect;  // the answer's box (its leader and dot go with its text), or a shade
        } else if (!std::holds_alternative<Dot>(shape)) {
            owner.reset();
        }
    }
    return layout;
}

// Every collision of a chart's texts, in words; none is the aim.
std::vector<std::string> Collisions(const ChartScene& scene) {
    const Layout layout = LayoutOf(scene);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
        const Layout::Box& box = layout.texts[i];
        if (box.rect.x < -0.5 || box.rect.Right() > scene.width + 0.5 || box.rect.y < -0.5 ||
            box.rect.Bottom() > scene.height + 0.5)
            found.push_back("«" + box.text + "» leaves the chart");
        for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
            if (Grown(box.rect, -0.5).Intersects(layout.texts[j].rect))
                found.push_back("«" + box.text + "» overlaps «" + layout.texts[j].text + "»");
        }
        std::optional<std::size_t> reported;  // a curve's crossing once
        for (const Layout::Line& line : layout.lines) {
            if (line.ownText == i || reported == line.shape) continue;
            if (Grown(box.rect, line.width / 2 - 0.5).CrossedBy(line.from, line.to)) {
                found.push_back("a line crosses «" + box.text + "» at " + std::to_string(line.from.x) + "," +
                                std::to_string(line.from.y));
                reported = line.shape;
            }
        }
    }
    return found;
}

// Whether a text of the chart is `name`, or one of its legend's begins
// with `name` (a band's name and range, a break's label).
bool Names(const ChartScene& scene, const std::string& name) {
    return std::any_of(scene.shapes.begin(), scene.shapes.end(), [&](const ChartShape& shape) {
        const auto* text = std::get_if<Text>(&shape);
        return text && (text->text == name || text->text.rfind(name + ": ", 0) == 0 ||
                        (name.back() == '=' && text->text.rfind(name, 0) == 0));
    });
}

struct Case {
    const char* name;
    std::function<CostChart(double width)> chart;
    // Every band's and break's names, any of each: as the chart writes it
    // inside, or as its legend begins.
    std::vector<std::vector<std::string>> names;
};

CostChart Window(const char* c2, double width) {
    TextInputSet inputs(DecimalSeparator::Comma());
    if (c2) inputs.SetText(Field::Label_c2, c2);
    return ExerciseChart(inputs, DecimalSeparator::Comma(), width);
}

CostChart Schedule(const char* demand, const char* tiers, double width) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    const TextInputSet start(comma);
    const ScheduleProblem problem = ReadScheduleProblem({demand ? demand : start.Text(Field::Label_D),
                                                         start.Text(Field::Label_K),
                                                         start.Text(Field::Label_L),
                                                         start.Text(Field::Label_h),
                                                         false,
                                                         DiscountKind::AllUnits,
                                                         tiers,
                                                         {},
                                                         {}},
                                                        comma);
    return ScheduleChart(problem, SolveSchedule(problem), comma, width);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"the worked example",
         [](double w) { return Window(nullptr, w); },
         {{"1 зона"}, {"2 зона"}, {"3 зона"}, {"ym ="}, {"q ="}, {"Q ="}, {"y ="}}},
        {"a narrow zone 2",
         [](double w) { return Window("2,95", w); },
         {{"1 зона"}, {"2 зона"}, {"3 зона"}, {"ym ="}, {"q ="}, {"Q ="}, {"y ="}}},
        {"five-digit costs",
         [](double w) { return Schedule("2500000", "0:5 1000:4,8 2500:4,75", w); },
         {{"1", "ступень 1"}, {"2", "ступень 2"}, {"3", "ступень 3"}, {"b2 ="}, {"b3 ="}, {"y ="}}},
        {"close breaks",
         [](double w) { return Schedule(nullptr, "0:3 500:2,9 550:2,8 600:2,7 650:2,6", w); },
         {{"1", "ступень 1"},
          {"2", "ступень 2"},
          {"3", "ступень 3"},
          {"4", "ступень 4"},
          {"5", "ступень 5"},
          {"b2 ="},
          {"b3 ="},
          {"b4 ="},
          {"b5 ="},
          {"y ="}}},
        {"nine close tiers",
         [](double w) {
             return Schedule(nullptr, "0:3 300:2,95 400:2,9 500:2,85 600:2,8 700:2,75 800:2,7 900:2,65 1000:2,6", w);
         },
         {{"b2 ="}, {"b3 ="}, {"b4 ="}, {"b5 ="}, {"b6 ="}, {"b7 ="}, {"b8 ="}, {"b9 ="}, {"y ="}}},
    };
    return cases;
}

TEST(ChartLabels, NeverCollideAtAnyWidth) {
    for (const Case& c : Cases()) {
        for (double width = kNarrowestChartWidth; width <= 1200; width += 10) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(width)));
            const ChartScene scene = c.chart(width).Scene(EstimatedTextWidth);
            for (const std::string& collision : Collisions(scene)) ADD_FAILURE() << collision;
            for (const std::vector<std::string>& any : c.names) {
                EXPECT_TRUE(std::any_of(any.begin(), any.end(), [&](const auto& name) { return Names(scene, name); }))
                    << any.back() << " is not named";
            }
        }
    }
}

}  // namespace
}  // namespace tarvel
