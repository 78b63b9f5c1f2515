// The window's behaviour, once, without a toolkit: start-up, the change
// rule, the key rules through the core, and OK with the lines that stay
// after an error, the working and the chart or its reason. The window,
// tarvel-report and the page each have one test that they adapt it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/layout.h"
#include "form/window_core.h"
#include "methods/exercise_run.h"
#include "test_inputs.h"

namespace tarvel {
namespace {

using testing::AnswerLines;
using testing::kComma;
using F = Field;
using Texts = Assignments;

std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t from) {
    return from < lines.size() ? std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end())
                               : std::vector<std::string>{};
}

TEST(WindowCore, StartsWithTheInitialTextsAndTheStartUpRule) {
    const struct {
        const char* offered;
        const char* separator;
        const char* labelD;
    } cases[] = {
        {",", ",", "156,25"},  // 1,25 x 125
        {".", ".", "156.25"},
        {"", ",", "156,25"},                  // none: the comma
        {"٫", "٫", "156٫25"},                 // one character, as the locale has it
        {",,", ",", "156,25"},                // several: the comma
        {"\xC3", ",", "156,25"},              // no UTF-8
        {"\xF0\x9F\x99\x82", ",", "156,25"},  // beyond what a key types
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        const WindowCore core(DecimalSeparator::Accept(c.offered));
        EXPECT_EQ(core.Separator().Text(), c.separator);
        EXPECT_EQ(core.StartUp().labelD, std::optional<std::string>(c.labelD));
        EXPECT_EQ(core.StartUp().error, std::nullopt);
        EXPECT_EQ(core.Text(F::Label_D), c.labelD);
        EXPECT_EQ(core.Text(F::LabeledEdit1), std::string("1") + c.separator + "25");
        EXPECT_EQ(core.Text(F::Label_q), "1000");
    }
}

TEST(WindowCore, ChangesRunTheirFieldsRule) {
    const struct {
        const char* name;
        Texts changes;
        std::optional<std::string> labelD;  // what the last change gave
        std::optional<std::string> error;
        std::string d;  // Label_D after all
    } cases[] = {
        {"oil per car", {{F::LabeledEdit1, "2,5"}}, "312,5", std::nullopt, "312,5"},
        {"cars", {{F::LabeledEdit2, "150"}}, "187,5", std::nullopt, "187,5"},
        {"another field runs no rule", {{F::Label_q, "500"}}, std::nullopt, std::nullopt, "156,25"},
        {"D set, then derived again", {{F::Label_D, "100"}, {F::LabeledEdit2, "8"}}, "10", std::nullopt, "10"},
        {"an emptied field keeps D", {{F::LabeledEdit1, ""}}, std::nullopt, std::nullopt, "156,25"},
        {"the other empty field fails",
         {{F::LabeledEdit1, ""}, {F::LabeledEdit2, "4"}},
         std::nullopt,
         "'' is not a valid floating point value.",
         "156,25"},
        {"a failed rule keeps D",
         {{F::LabeledEdit1, "1,2"}, {F::LabeledEdit1, "1,2,"}},
         std::nullopt,
         "'1,2,' is not a valid floating point value.",
         "150"},
        {"an overflow", {{F::LabeledEdit1, "1E4000"}}, std::nullopt, "Floating point overflow.", "156,25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowCore core(kComma);
        FieldChange last;
        for (const auto& [field, text] : c.changes) last = core.SetText(field, text);
        EXPECT_EQ(last.labelD, c.labelD);
        EXPECT_EQ(last.error, c.error);
        EXPECT_EQ(core.Text(F::Label_D), c.d);
    }
}

TEST(WindowCore, KeyRulesWithTheRegionalSeparator) {
    const WindowCore comma(kComma), point(testing::kPoint);
    EXPECT_EQ(comma.Key(F::Label_q, {"Enter", "Enter"}).action, KeyAction::RunOk);
    EXPECT_EQ(comma.Key(F::Label_q, {"Enter", "Enter", true}).action, KeyAction::Drop);  // Shift+Enter
    EXPECT_EQ(comma.Key(F::Label_q, {",", "Comma"}).action, KeyAction::Pass);
    EXPECT_EQ(comma.Key(F::LabeledEdit2, {",", "Comma"}).action, KeyAction::Drop);
    EXPECT_EQ(comma.Key(F::Label_q, {"v", "KeyV", false, true}).action, KeyAction::Drop);  // Ctrl+V
    EXPECT_EQ(point.Key(F::Label_q, {".", "Period"}).action, KeyAction::Pass);
    EXPECT_EQ(comma.Key(F::Label_q, {".", "Period"}).action, KeyAction::Replace);
    EXPECT_EQ(comma.Key(F::Label_q, {".", "Period"}).text, ",");

    const struct {
        const WindowCore& core;
        Field field;
        char16_t key, kept;
    } filtered[] = {
        {comma, F::Label_h, u'7', u'7'},        {comma, F::Label_h, u',', u','}, {comma, F::Label_h, u'.', u','},
        {point, F::Label_h, u'.', u'.'},        {point, F::Label_h, u',', u','}, {comma, F::LabeledEdit2, u',', 0},
        {comma, F::LabeledEdit2, u'\b', u'\b'}, {comma, F::Label_D, u'1', 0},    {comma, F::Label_K, u'-', 0},
    };
    for (const auto& c : filtered) {
        char16_t key = c.key;
        c.core.FilterKey(c.field, key);
        EXPECT_EQ(key, c.kept) << static_cast<int>(c.key);
    }
    EXPECT_EQ(comma.KeepTyped(F::Label_c1, "2,7 $"), "2,7");
    EXPECT_EQ(comma.KeepTyped(F::Label_c1, "2.7"), "2,7");
    EXPECT_EQ(comma.KeepTyped(F::LabeledEdit2, "1 500,5"), "15005");
}

TEST(WindowCore, OkWritesTheReportAndKeepsTheLinesBeforeAnError) {
    const struct {
        const char* name;
        Texts changes;
        std::vector<std::string> answer;  // the lines after "ОТВЕТ"
        std::optional<std::string> error;
    } cases[] = {
        {"start-up", {}, AnswerLines("2 зона", "1000", "312,5", "4"), std::nullopt},
        {"worked example", {{F::Label_D, "187,5"}}, AnswerLines("2 зона", "1000", "375", "3"), std::nullopt},
        {"zone 1", {{F::Label_q, "500"}}, AnswerLines("1 зона", "559,016994374947", "312,5", "2"), std::nullopt},
        {"zone 3",
         {{F::Label_D, "187,5"}, {F::Label_q, "10565"}},
         AnswerLines("3 зона", "612,372435695794", "375", "1"),
         std::nullopt},
        {"oil per car changed", {{F::LabeledEdit1, "2,50"}}, AnswerLines("2 зона", "1000", "625", "1"), std::nullopt},
        {"a failed rule leaves D",
         {{F::LabeledEdit1, "1,2"}, {F::LabeledEdit1, "1,2,"}},
         AnswerLines("2 зона", "1000", "300", "5"),
         std::nullopt},
        {"unreadable lead time",
         {{F::Label_D, "187,5"}, {F::Label_L, "2,,"}},
         {"q попадает в следующую зону - 2 зона", "Необходимо заказывать 1000 л. масла,"},
         "'2,,' is not a valid floating point value."},
        {"no real root", {{F::Label_c2, "3,1"}}, {}, "Invalid floating point operation."},
        {"empty q", {{F::Label_q, ""}}, {}, "'' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExerciseRun run = RunExercise(kComma, c.changes);
        const OkResult& result = run.ok;
        ASSERT_GE(result.lines.size(), 10u);
        EXPECT_EQ(result.lines[0], "Автомобильная мастерская специализируется на быстрой замене масла в автомобилях.");
        EXPECT_EQ(result.lines[9], "ОТВЕТ");
        EXPECT_EQ(Tail(result.lines, 10), c.answer);
        EXPECT_EQ(result.answer.lines, c.answer);  // the answer's own lines
        EXPECT_EQ(result.error, c.error);
        if (run.ruleErrors.empty()) {
            EXPECT_EQ(run.FirstError(), c.error);
        }
        EXPECT_TRUE(result.working.empty());  // not asked for
        EXPECT_FALSE(result.chart || result.chartReason);
    }
}

TEST(WindowCore, OkGivesTheWorkingAndTheChartOrWhyThereIsNone) {
    const struct {
        const char* name;
        Texts changes;
        const char* lastStep;
        std::optional<std::string> chartReason;
    } cases[] = {
        {"worked example",
         {{F::Label_D, "187,5"}},
         "затраты при заказе y = 1000 л по цене c2 = 2,5: c·D + K·D/y + h·y/2 = 482,5 $ в сутки",
         std::nullopt},
        {"no real root",
         {{F::Label_c2, "3,1"}},
         "ошибка: Invalid floating point operation.",
         "графика нет: Invalid floating point operation."},
        {"no holding cost",
         {{F::Label_h, "0"}},
         "ошибка: Floating point division by zero.",
         "графика нет: D, h и K должны быть больше нуля"},
    };
    OkRequest request;
    request.working = true;
    request.chart = CostChartRequest(EstimatedTextWidth);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OkResult result = RunExercise(kComma, c.changes, request).ok;
        ASSERT_FALSE(result.working.empty());
        EXPECT_EQ(result.working.front(), "ХОД РЕШЕНИЯ");
        EXPECT_EQ(result.working.back(), c.lastStep);
        EXPECT_EQ(result.chartReason, c.chartReason);
        EXPECT_EQ(result.chart.has_value(), !c.chartReason.has_value());
        if (result.chart) {
            EXPECT_FALSE(result.chart->shapes.empty());
        }
    }
}

TEST(WindowCore, TheVariantIsWhatDiffersFromTheStartUpTexts) {
    const struct {
        const char* name;
        Texts changes;
        std::vector<std::pair<Field, std::string>> variant;
    } cases[] = {
        {"start-up", {}, {}},
        {"in the window's order, D derived",
         {{F::Label_q, "500"}, {F::LabeledEdit2, "150"}},
         {{F::LabeledEdit2, "150"}, {F::Label_D, "187,5"}, {F::Label_q, "500"}}},
        {"changed back", {{F::Label_q, "500"}, {F::Label_q, "1000"}}, {}},
        {"an empty field", {{F::Label_h, ""}}, {{F::Label_h, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunExercise(kComma, c.changes).window.ChangedFields(), c.variant);
    }
}

// A variant's run keeps every rule's message in order, and the first one
// shown is the error of the variant.
TEST(RunExercise, KeepsTheRulesMessagesInOrder) {
    const ExerciseRun run = RunExercise(kComma, {{F::LabeledEdit1, "x"}, {F::Label_q, "500"}, {F::LabeledEdit2, "y"}});
    EXPECT_EQ(run.ruleErrors, (std::vector<std::string>{"'x' is not a valid floating point value.",
                                                        "'x' is not a valid floating point value."}));
    EXPECT_EQ(run.FirstError(), "'x' is not a valid floating point value.");
    EXPECT_EQ(run.window.Text(F::Label_D), "156,25");
    EXPECT_EQ(run.ok.error, std::nullopt);  // OK itself answers, on the D that stayed
    ASSERT_TRUE(run.ok.answer.zone);
    EXPECT_EQ(run.ok.answer.zone->text, "1");
}

TEST(FieldLength, TextsAreCutAtTheFieldsLengthNeverInsideACharacter) {
    const std::string digits(kMaxFieldLength, '7');
    EXPECT_EQ(CutToFieldLength(digits), digits);
    EXPECT_EQ(CutToFieldLength(digits + "8"), digits);
    // Cyrillic: one UTF-16 unit and two bytes each.
    std::string cyrillic;
    for (int i = 0; i < kMaxFieldLength + 3; ++i) cyrillic += "ж";
    EXPECT_EQ(CutToFieldLength(cyrillic).size(), 2u * kMaxFieldLength);
    // A character beyond the BMP is two units: it does not fit in the last one.
    const std::string almost(kMaxFieldLength - 1, '7');
    EXPECT_EQ(CutToFieldLength(almost + "😀"), almost);
    EXPECT_EQ(CutToFieldLength(almost.substr(1) + "😀"), almost.substr(1) + "😀");
}

}  // namespace
}  // namespace tarvel
