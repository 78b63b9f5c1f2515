// The check and the grading judge a method's solved steps, whatever its
// model: a method made here of two steps is judged as the window's is; the
// steps on a student's numbers are computed once a slip, not once a step;
// and the solved steps outlive the run they were made from.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart/grade_chart_scene.h"
#include "classwork/check.h"
#include "methods/method.h"
#include "methods/solved.h"
#include "model/number.h"
#include "model/schedule.h"

namespace tarvel {
namespace {

const DecimalSeparator kComma = DecimalSeparator::Accept(",");

// A method of two steps on a datum x: a = 2·x, b = a + 1; forgetting the 1
// at b is its typical mistake.
constexpr MistakeRule kTwoStepMistakes[] = {
    {"b", false, "b = a: не прибавлена 1", [](const At& at, const std::string&) { return at("a"); }},
};

SolvedSteps TwoSteps(double x, int* computed) {
    const StepDefinition a{"a", "удвоенное x", "2·x", {}, StepRule::Hundredths, ""};
    const StepDefinition b{"b", "на единицу больше", "a + 1", {"a"}, StepRule::Hundredths, ""};
    SolvedSteps solved;
    solved.stepsOn = [=](const StepValues& assumed) {
        if (computed) ++*computed;
        const double valueA = 2 * x;
        const std::optional<double> givenA = ValueOf(assumed, "a");
        return std::vector<Step>{{a, valueA, std::nullopt}, {b, givenA.value_or(valueA) + 1, std::nullopt}};
    };
    solved.steps = solved.stepsOn({});
    if (computed) *computed = 0;
    solved.data = {{"x", x}};
    solved.mistakeRules = kTwoStepMistakes;
    return solved;
}

TEST(SolvedSteps, AnyMethodsStepsAreJudgedWithoutNamingItsModel) {
    const SolvedSteps solved = TwoSteps(3, nullptr);
    struct Case {
        std::vector<WrittenStep> written;
        std::vector<VerdictKind> kinds;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {{{"a", "6"}, {"b", "7"}}, {VerdictKind::Right, VerdictKind::Right}, {"верно", "верно"}},
        {{{"a", "5"}, {"b", "6"}},
         {VerdictKind::Wrong, VerdictKind::RightOnYours},
         {"неверно", "верно при вашем a = 5"}},
        {{{"a", "6"}, {"b", "6"}},
         {VerdictKind::Right, VerdictKind::Mistake},
         {"верно", "неверно: b = a: не прибавлена 1"}},
        {{{"b", "x"}}, {VerdictKind::Unread}, {"не прочитано: «x» - не число"}},
    };
    for (const Case& c : cases) {
        const std::vector<StepVerdict> verdicts = CheckSteps(solved, c.written, {}, kComma);
        ASSERT_EQ(verdicts.size(), c.kinds.size());
        for (std::size_t i = 0; i < verdicts.size(); ++i) {
            SCOPED_TRACE(VerdictLine(verdicts[i]));
            EXPECT_EQ(verdicts[i].kind, c.kinds[i]);
            EXPECT_EQ(verdicts[i].text, c.texts[i]);
        }
    }
    EXPECT_EQ(CheckSteps(solved, {{"b", "8"}}, {}, kComma)[0].hint, "b = a + 1; с вашими числами: b = 6 + 1");
    EXPECT_EQ(RightOnTheirOwn(solved, {{"a", 5}}, "b", 6), std::vector<std::string>{"a"});
    EXPECT_EQ(RightOnTheirOwn(solved, {{"a", 6}}, "b", 6), std::nullopt);
}

// Counts the steps computed again on a student's numbers.
SolvedSteps Counted(SolvedSteps solved, int& computed) {
    solved.stepsOn = [inner = solved.stepsOn, &computed](const StepValues& assumed) {
        ++computed;
        return inner(assumed);
    };
    return solved;
}

TEST(SolvedSteps, TheStepsOnTheStudentsNumbersAreComputedOnceASlipNotOnceAStep) {
    struct Case {
        const char* name;
        Exercise exercise;
        std::string steps;
        int most;  // computations at most: one a slip, and one on every number as written where a wrong step needs it
    };
    ScheduleTerms terms;
    terms.tiers = "0:3 500:2,5 1000:2";
    const std::vector<Case> cases = {
        {"the window's eight, all right", {}, "D=156,25 ym=559,02 TCU1=479,93 Q=8895,4 zone=2 y=1000 R=312,5 t=4", 0},
        // ym a slip, and Q, right on the model's numbers but not on ym = 600, a second.
        {"the window's eight, one wrong", {}, "D=156,25 ym=600 TCU1=479,96 Q=8895,4 zone=2 y=1000 R=312,5 t=4", 3},
        {"a schedule's, j wrong", {{}, terms}, "j=1 n=0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int computed = 0;
        const SolvedSteps solved = Counted(SolvedStepsOf(c.exercise, kComma), computed);
        std::vector<StepDefinition> definitions;
        for (const Step& step : solved.steps) definitions.push_back(step.definition);
        const WrittenSteps read = ReadWrittenSteps(c.steps, definitions);
        ASSERT_TRUE(read.problem.empty()) << read.problem;
        CheckSteps(solved, read.steps, {}, kComma);
        EXPECT_LE(computed, c.most);
    }
}

TEST(SolvedSteps, OutliveTheRunTheyWereMadeFromAndGiveTheStepsOnAStudentsNumbers) {
    ScheduleTerms terms;
    terms.tiers = "0:3 500:2,5 1000:2";
    for (const Exercise& exercise : {Exercise{}, Exercise{{}, terms}}) {
        const SolvedSteps solved = SolvedStepsOf(exercise, kComma);  // its run is gone
        ASSERT_FALSE(solved.steps.empty());
        const std::vector<Step> again = solved.stepsOn({});
        ASSERT_EQ(again.size(), solved.steps.size());
        for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].value, solved.steps[i].value);
        const StepValues assumed = {{solved.steps[1].definition.symbol, 600}};
        const std::vector<Step> on = solved.stepsOn(assumed);
        const std::vector<Step> expected = ExerciseSteps(exercise, kComma, assumed);
        ASSERT_EQ(on.size(), expected.size());
        for (std::size_t i = 0; i < on.size(); ++i) EXPECT_EQ(on[i].value, expected[i].value);
    }
}

// A key's run answers alone, on the model its steps are solved on: the same
// answer, errors, wrong values and steps as the window's OK and the steps
// solved from its run, without the report's lines.
TEST(SolvedSteps, AKeysRunAnswersAloneAsTheWindowsOkAnswers) {
    ScheduleTerms terms;
    terms.tiers = "0:3 500:2,5 1000:2";
    const std::vector<Exercise> exercises = {
        {},                                                                 // the start-up's
        {{{Field::Label_q, "100"}}, std::nullopt},                          // q below ym
        {{{Field::Label_q, "100000"}}, std::nullopt},                       // q beyond Q
        {{{Field::Label_K, "abc"}}, std::nullopt},                          // ym cannot be computed
        {{{Field::Label_c2, "x"}, {Field::Label_q, "100"}}, std::nullopt},  // c2 not needed
        {{{Field::Label_c2, "x"}}, std::nullopt},                           // c2 needed for Q
        {{{Field::Label_h, "0"}}, std::nullopt},                            // an arithmetic fault
        {{{Field::LabeledEdit2, "x"}}, std::nullopt},                       // the daily rule's error
        {{}, terms},
    };
    for (const Exercise& exercise : exercises) {
        SCOPED_TRACE(exercise.assignments.empty() ? "" : exercise.assignments.back().second);
        const ExerciseRun window = RunExercise(kComma, exercise);
        const SolvedSteps expected = SolvedStepsOf(window, exercise, kComma);
        const SolvedExercise key = SolveExercise(exercise, kComma);
        EXPECT_TRUE(key.run.ok.lines.empty());
        EXPECT_FALSE(window.ok.lines.empty());
        const Answer &a = key.run.ok.answer, &b = window.ok.answer;
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.zone, b.zone);
        EXPECT_EQ(a.orderQuantity, b.orderQuantity);
        EXPECT_EQ(a.reorderPoint, b.reorderPoint);
        EXPECT_EQ(a.interval, b.interval);
        EXPECT_EQ(a.price, b.price);
        EXPECT_EQ(a.cycle, b.cycle);
        EXPECT_EQ(a.lines, exercise.schedule ? b.lines : std::vector<std::string>{});  // the window's builds none
        EXPECT_EQ(key.run.ok.error, window.ok.error);
        EXPECT_EQ(key.run.ok.errorAt, window.ok.errorAt);
        EXPECT_EQ(key.run.FirstError(), window.FirstError());
        ASSERT_EQ(key.solved.wrongValues.size(), expected.wrongValues.size());
        for (std::size_t i = 0; i < expected.wrongValues.size(); ++i) {
            EXPECT_EQ(key.solved.wrongValues[i].number, expected.wrongValues[i].number);
            EXPECT_EQ(key.solved.wrongValues[i].value, expected.wrongValues[i].value);
            EXPECT_EQ(key.solved.wrongValues[i].name, expected.wrongValues[i].name);
        }
        ASSERT_EQ(key.solved.steps.size(), expected.steps.size());
        for (std::size_t i = 0; i < expected.steps.size(); ++i) {
            EXPECT_EQ(key.solved.steps[i].value, expected.steps[i].value);
            EXPECT_EQ(key.solved.steps[i].error, expected.steps[i].error);
        }
        EXPECT_EQ(key.solved.data, expected.data);
    }
}

TEST(Judgement, TheCheckAndTheGradingNameOneJudgementEachByItsOwnWord) {
    struct Case {
        Judgement judgement;
        std::string_view check, mark;
    };
    for (const Case& c :
         {Case{VerdictKind::Right, "right", "right"}, Case{VerdictKind::RightOnYours, "rightOnYours", "carried"},
          Case{MarkKind::Carried, "rightOnYours", "carried"}, Case{VerdictKind::Mistake, "mistake", "mistake"},
          Case{VerdictKind::Wrong, "wrong", "wrong"}, Case{VerdictKind::Unread, "unread", "unread"},
          Case{VerdictKind::Blank, "blank", "unanswered"}, Case{MarkKind::Unclear, "", "unclear"}}) {
        EXPECT_EQ(VerdictName(c.judgement), c.check);
        EXPECT_EQ(NamesOf(c.judgement).mark, c.mark);
    }
}

}  // namespace
}  // namespace tarvel
