// A student's own working checked step by step through tarvel-report
// --check: a table of solutions of the worked example (all right, each
// typical mistake at its step, one slip and the steps right on it, numbers
// written as students write them, steps in another order, an unreadable
// one), the hints and the revealed values, the JSON, the bad calls; the
// reading of a student's number and the catalogue of mistakes the grading
// shares with the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "classwork/variants.h"
#include "classwork/written.h"
#include "cli_runner.h"
#include "io/arguments.h"

namespace tarvel {
namespace {

using testing::Lines;
using testing::RunCall;

// A step is judged in a fixed order. It is right if it matches the model. Otherwise it is
// recomputed from the student's own earlier numbers and called right on them. Only after that is
// it compared with the typical mistakes, and what is left is plainly wrong. The order shows in the
// monthly problem: EOQ1=408,25 follows from the student's h1=24 and is accepted as theirs, while
// EOQ3=416,67, with no h3 written, gets the name of the same slip.
TEST(Check, EachStepIsRightOnTheModelsOrTheStudentsOwnNumbersOrItsMistakeIsNamed) {
    struct Case {
        const char* name;
        // These options change the exercise, and with it what counts as right. With a monthly
        // demand and --holding-period год, a rate of 24% on the price 100 is 24 a year, so h1 is 2
        // a month and h1=24 is a mistake. Without --holding-period the rate is taken as the
        // month's, h1=24 is right, and no slip may be named.
        std::vector<std::string> arguments;  // after --check STEPS
        // One string, as a student types it. A step's text runs up to the next NAME=, so spaces
        // inside a number, units, commas, semicolons and "≈" in place of "=" have to survive the
        // split. The last step runs to the end of the text, where an empty one is reported as
        // having no number.
        std::string steps;
        // The lines come in the exercise's order of steps, not in the student's. Later steps are
        // recomputed from the numbers as written, rounding included: with y=559,02, t0 is
        // 559,02/156,25 = 3,58, n is the whole part of 8/3,58 = 2, Le = 8 - 2·3,58 = 0,84 and R =
        // 0,84·156,25 = 131,25. Carrying an unrounded t0 through would give about 131,97 and turn
        // a consistent R into a wrong one.
        std::vector<std::string> lines;
        // 0 when every line says the step is right by the model, 1 when some step is wrong or
        // unreadable, even if the steps after it are right on the student's own numbers.
        int status;
    };
    // The window's exercise has D=156,25, K=20, h=0,02, c1=3, c2=2,5, q=1000 and a lead time of 2
    // days. So ym = √(2·20·156,25/0,02) = 559,02, TCU1 = 468,75 + 5,59 + 5,59 = 479,93, and Q is
    // the larger root, 8895,4, the smaller being 35,13. As q lies between ym and Q, the zone is 2
    // and y = 1000; R = 2·156,25 = 312,5 and t = (1000 - 312,5)/156,25 = 4,4, rounded to 4.
    // Changing a default of the window's inputs moves the rows that give no arguments of their
    // own.
    const std::vector<Case> cases = {
        {"all right",
         {},
         "D=156,25 ym=559,02 TCU1=479,93 Q=8895,4 zone=2 y=1000 R=312,5 t=4",
         {"D = 156,25: верно", "ym = 559,02: верно", "TCU1 = 479,93: верно", "Q = 8895,4: верно", "zone = 2: верно",
          "y = 1000: верно", "R = 312,5: верно", "t = 4: верно"},
         0},
        {"each typical mistake at its step",
         {},
         "ym=395,28 TCU1=401,81 Q=35,13 y=559,02 t=6",
         {"ym = 395,28: неверно: без множителя 2 под корнем: √(K·D/h)",
          "TCU1 = 401,81: неверно: TCU1 по цене c2, а не c1", "Q = 35,13: неверно: взят меньший корень",
          "y = 559,02: неверно: взят ym, хотя q в зоне 2: заказывают q", "t = 6: неверно: t = y/D: не вычтен запас R"},
         1},
        {"the other mistakes",
         {},
         "ym=312500 TCU1=11,18 t=4,4",
         {"ym = 312500: неверно: не извлечён корень: 2·K·D/h", "TCU1 = 11,18: неверно: TCU1 без стоимости покупки c1·D",
          "t = 4,4: неверно: t не округлено до целых суток"},
         1},
        {"the zones read the other way, and y after it",
         {"Label_q=500"},
         "zone=3 y=500",
         {"zone = 3: неверно: зоны 1 и 3 перепутаны", "y = 500: неверно: взят порог q, хотя q в зоне 3: заказывают ym"},
         1},
        {"one slip, the later steps right on it: one step lost",
         {},
         "ym=600 TCU1=479,96 zone=2 y=1000 R=312,5 t=4",
         {"ym = 600: неверно", "TCU1 = 479,96: верно при вашем ym = 600", "zone = 2: верно", "y = 1000: верно",
          "R = 312,5: верно", "t = 4: верно"},
         1},
        {"two slips carried into one step",
         {},
         "D=150 R=300 t=5",
         {"D = 150: неверно", "R = 300: верно при вашем D = 150", "t = 5: верно при ваших D = 150, R = 300"},
         1},
        {"a wrong Q carried into the zone",
         {},
         "Q=35,13 zone=3",
         {"Q = 35,13: неверно: взят меньший корень", "zone = 3: верно при вашем Q = 35,13"},
         1},
        {"numbers as students write them, steps in another order",
         {},
         "t=4; y = 1 000 л, ym=559.02 Q=8 895,40",
         {"ym = 559.02: верно", "Q = 8 895,40: верно", "y = 1 000 л: верно", "t = 4: верно"},
         0},
        {"an unreadable step", {}, "ym=abc y=1000", {"ym = abc: не прочитано: «abc» - не число", "y = 1000: верно"}, 1},
        {"rounded too coarsely is not the hundredth, and says so as the grading does",
         {},
         "D=156 ym=559 t=4",
         {"D = 156: неверно: округлено грубее, чем до 0,01", "ym = 559: неверно: округлено грубее, чем до 0,01",
          "t = 4: верно"},
         1},
        {"t rounded the other way only where (y - R)/D is not whole",
         {"Label_D=5", "Label_K=10", "Label_h=1", "Label_c1=2", "Label_c2=1", "Label_q=15"},
         "t=2",
         {"t = 2: неверно"},
         1},
        {"t rounded the other way where (y - R)/D = 4,4",
         {},
         "t=5",
         {"t = 5: неверно: t округлено в другую сторону"},
         1},
        {"a number without decimals is judged to the step's hundredth, not to ±0,5",
         {},
         "R=2",
         {"R = 2: неверно: R = L: срок не умножен на дневной спрос D"},
         1},
        {"the litres a car in place of D", {}, "R=2,5", {"R = 2,5: неверно: взят расход масла на машину вместо D"}, 1},
        {"a student's zone 1 is their own for y and t",
         {},
         "zone=1 y=559,02 t=2",
         {"zone = 1: неверно", "y = 559,02: верно при вашем zone = 1", "t = 2: верно при вашем y = 559,02"},
         1},
        {"a student's zone 3 is their own for y",
         {},
         "zone=3 y=559,02",
         {"zone = 3: неверно", "y = 559,02: верно при вашем zone = 3"},
         1},
        {"the right answers as students write them: ≈, units glued or spaced, per a period",
         {},
         "D = 156,25 л/сут ym≈559,02 TCU1=479,93 $/сут. Q = ≈8895,4 y=1000л R=312,5 л. t=4 дня",
         {"D = 156,25 л/сут: верно", "ym = 559,02: верно", "TCU1 = 479,93 $/сут.: верно", "Q = ≈8895,4: верно",
          "y = 1000л: верно", "R = 312,5 л.: верно", "t = 4 дня: верно"},
         0},
        {"the window's Q≈ in another exercise",
         {"Label_D=5", "Label_K=10", "Label_h=1", "Label_c1=2", "Label_c2=1", "Label_q=15"},
         "Q≈26,18 y ≈ 15 л",
         {"Q = 26,18: верно", "y = 15 л: верно"},
         0},
        {"an annual schedule in its units: pieces, working days, another currency per year",
         {"--schedule", "0:5 1000:4,8 2500:4,75", "Label_D=5000", "Label_K=49", "Label_h=1", "Label_L=5", "--unit",
          "шт.", "--period", "год", "--days-per-period", "250"},
         "q2=1000шт cost2=24745 руб./год cost3=25098 у.е. в год j=2 y=≈1000 шт c=4,8 у.е. t0=50 раб. дней "
         "Le=5 раб. дн. R=100 штук",
         {"q2 = 1000шт: верно", "cost2 = 24745 руб./год: верно", "cost3 = 25098 у.е. в год: верно", "j = 2: верно",
          "y = ≈1000 шт: верно", "c = 4,8 у.е.: верно", "t0 = 50 раб. дней: верно", "Le = 5 раб. дн.: верно",
          "R = 100 штук: верно"},
         0},
        {"the last step's number runs to the text's end, an empty one is no number",
         {},
         "ym=559,02 t = 4 сут. y=",
         {"ym = 559,02: верно", "y = : нет числа", "t = 4 сут.: верно"},
         1},
        {"incremental: c is the tier's own price, the average price is named",
         {"--schedule", "0:100 600:95 1000:90", "--incremental", "Label_D=100"},
         "j=3 y=8955,45 c=90,89",
         {"j = 3: верно", "y = 8955,45: верно", "c = 90,89: неверно: взята средняя цена заказа, а не цена ступени"},
         1},
        {"a holding rate: h is a step, h = i named, the EOQ right on it",
         {"--schedule", "0:3,2 200:2,8 1000:2,7", "--holding-rate", "30%"},
         "h1=0,96 EOQ1=80,69 h2=0,3 EOQ2=144,34 EOQ3=144,34",
         {"h1 = 0,96: верно", "EOQ1 = 80,69: верно", "h2 = 0,3: неверно: h2 = i: доля хранения не умножена на цену c2",
          "EOQ2 = 144,34: верно при вашем h2 = 0,3",
          "EOQ3 = 144,34: неверно: EOQ3 с h = i: доля хранения не умножена на цену c3"},
         1},
        {"a holding rate: every tier held at the first tier's price",
         {"--schedule", "0:3,2 200:2,8 1000:2,7", "--holding-rate", "30%"},
         "EOQ2=80,69",
         {"EOQ2 = 80,69: неверно: хранение по цене первой ступени, без скидки"},
         1},
        {"a schedule: all right",
         {"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"},
         "EOQ2=559,02 q2=559,02 cost2=448,68 q3=1000 cost3=435 q4=2000 cost4=440,31 j=3 y=1000 c=2,7 t0=6,4 n=1 "
         "Le=1,6 R=250",
         {"EOQ2 = 559,02: верно", "q2 = 559,02: верно", "cost2 = 448,68: верно", "q3 = 1000: верно",
          "cost3 = 435: верно", "q4 = 2000: верно", "cost4 = 440,31: верно", "j = 3: верно", "y = 1000: верно",
          "c = 2,7: верно", "t0 = 6,4: верно", "n = 1: верно", "Le = 1,6: верно", "R = 250: верно"},
         0},
        {"a schedule: a tier's EOQ taken below its start, the later steps right on it",
         {"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"},
         "q3=559,02 j=3 y=559,02 t0=3,58 n=2 Le=0,84 R=131,25",
         {"q3 = 559,02: неверно: взят EOQ3, хотя он ниже начала ступени b3", "j = 3: верно",
          "y = 559,02: верно при вашем q3 = 559,02", "t0 = 3,58: верно при вашем y = 559,02",
          "n = 2: верно при вашем t0 = 3,58", "Le = 0,84: верно при ваших t0 = 3,58, n = 2",
          "R = 131,25: верно при вашем Le = 0,84"},
         1},
        {"an annual schedule: t0 and Le in working days, as its card asks t0",
         {"--schedule", "0:5 1000:4,8 2500:4,75", "Label_D=5000", "Label_K=49", "Label_h=1", "Label_L=5", "--unit",
          "шт.", "--period", "год", "--days-per-period", "250"},
         "y=1000 шт. t0=0,2 n=0 Le=5 R=100",
         {"y = 1000 шт.: верно", "t0 = 0,2: неверно: t0 = y/D оставлено в долях периода, а не в рабочих днях",
          "n = 0: верно", "Le = 5: верно", "R = 100: верно"},
         1},
        {"an annual rate in a monthly problem left unconverted: h, and the EOQ on it, named",
         {"--schedule", "0:100 1000:98 3000:96", "Label_D=1000", "Label_K=2000", "--holding-rate", "24%", "Label_L=6",
          "--unit", "шт.", "--period", "месяц", "--holding-period", "год", "--currency", "руб."},
         "h1=24 EOQ1=408,25 h2=1,96 EOQ3=416,67 y=3000",
         {"h1 = 24: неверно: хранение не пересчитано на период спроса", "EOQ1 = 408,25: верно при вашем h1 = 24",
          "h2 = 1,96: верно", "EOQ3 = 416,67: неверно: хранение не пересчитано на период спроса", "y = 3000: верно"},
         1},
        {"an annual h in a monthly problem left unconverted: the EOQ and y named",
         {"--schedule", "0:100 1000:98 3000:96", "Label_D=1000", "Label_K=2000", "Label_h=24", "Label_L=6", "--period",
          "месяц", "--holding-period", "год"},
         "EOQ2=408,25 y=408,25",
         {"EOQ2 = 408,25: неверно: хранение не пересчитано на период спроса",
          "y = 408,25: неверно: хранение не пересчитано на период спроса"},
         1},
        {"the same numbers where the rate is the month's: right, no slip named",
         {"--schedule", "0:100 1000:98 3000:96", "Label_D=1000", "Label_K=2000", "--holding-rate", "24%", "Label_L=6",
          "--period", "месяц"},
         "h1=24 EOQ1=408,25",
         {"h1 = 24: верно", "EOQ1 = 408,25: верно"},
         0},
        {"a schedule: orders in transit left out",
         {"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"},
         "Le=8 R=1250",
         {"Le = 8: неверно: Le = L: заказы в пути не учтены", "R = 1250: верно при вашем Le = 8"},
         1},
        {"a schedule: no order in transit counted though L ≥ t0",
         {"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"},
         "t0=6,4 n=0",
         {"t0 = 6,4: верно", "n = 0: неверно: n = 0: не учтены заказы в пути (L ≥ t0)"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--check", c.steps};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const testing::Outcome outcome = RunCall(arguments);
        // The whole output is compared, so an extra line, a missing one or a changed order fails
        // the row, not just a wrong verdict.
        EXPECT_EQ(Lines(outcome.out), c.lines);
        // A wrong or unreadable step is a result of the check and belongs in the output; the error
        // stream stays empty for it.
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, c.status);
    }
}

// A hint puts the student's own numbers into the formula, even a wrong one: TCU1's hint divides by
// 600, the ym they wrote, not by 559,02. That lets them find the slip in TCU1 apart from the one
// in ym. The hint must not print the right value; that takes --reveal.
TEST(Check, AHintPutsTheStudentsNumbersInTheFormulaAndTheValueOnlyOnRequest) {
    const testing::Outcome hinted = RunCall({"--check", "ym=600 TCU1=480", "--hint"});
    // 480 is called too coarse rather than plainly wrong because the value rounds to it: with ym =
    // 600 the cost is 468,75 + 5,21 + 6 = 479,96.
    EXPECT_EQ(Lines(hinted.out),
              (std::vector<std::string>{
                  "ym = 600: неверно",
                  "  подсказка: ym = √(2·K·D/h); с вашими числами: ym = √(2·20·156,25/0,02)",
                  "TCU1 = 480: неверно: округлено грубее, чем до 0,01",
                  "  подсказка: TCU1 = c1·D + K·D/ym + h·ym/2; с вашими числами: TCU1 = 3·156,25 + 20·156,25/600 + "
                  "0,02·600/2",
              }));
    // With --reveal the value is added to the wrong step's own line, at nearly full precision
    // instead of the hundredth asked of the student. The right step gets nothing added, and
    // without --hint no formula is printed.
    const testing::Outcome shown = RunCall({"--check", "ym=600 y=1000", "--reveal"});
    EXPECT_EQ(Lines(shown.out),
              (std::vector<std::string>{"ym = 600: неверно (показано: ym = 559,016994374947)", "y = 1000: верно"}));
}

// The substituted formula is printed only when each symbol in it has a number. Where one has none,
// the hint falls back to the formula alone, as a mix of numbers and symbols would look like an
// error in the hint.
TEST(Check, EveryHintWithTheStudentsNumbersHasNumbersInIt) {
    const std::vector<std::string> allUnits{"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8", "--hint"};
    // The lambda is called on the spot to join the steps and the schedule's options into one
    // argument list.
    const testing::Outcome schedule = RunCall([&] {
        std::vector<std::string> arguments{"--check", "cost3=1 j=2 y=5 c=5"};
        arguments.insert(arguments.end(), allUnits.begin(), allUnits.end());
        return arguments;
    }());
    // The hints for y and c follow the student's j=2, not the model's tier 3: y is tier 2's
    // candidate 559,017 and c its price 2,8, where the model has 1000 and 2,7. In cost3 the
    // student gave no q3, so the model's 1000 is used, and F3 is 0 because an all-units discount
    // adds nothing to the order's fixed cost.
    EXPECT_EQ(Lines(schedule.out),
              (std::vector<std::string>{
                  "cost3 = 1: неверно",
                  "  подсказка: cost3 = c3·D + (K + F3)·D/q3 + h3·q3/2; с вашими числами: cost3 = 2,7·156,25 + (20 + "
                  "0)·156,25/1000 + 0,02·1000/2",
                  "j = 2: неверно: взят кандидат ступени 2",
                  // Tier 1 has no candidate, so no cost: its symbol among numbers would read as a slip.
                  "  подсказка: j = номер наименьшего из затрат cost1; cost2; cost3; cost4",
                  "y = 5: неверно",
                  "  подсказка: y = qj; с вашими числами: y = 559,017",
                  "c = 5: неверно",
                  "  подсказка: c = cj; с вашими числами: c = 2,8",
              }));
    // A step named in a hint without a number of its own (a tier with no
    // candidate has no cost): the hint gives the formula alone.
    const testing::Outcome noCandidate =
        RunCall({"--check", "cost2=6411,57 j=1", "--schedule", "0:3 500:2,5 1000:2", "--incremental", "--hint"});
    // Tier 2 has no candidate here: F2 = 500·(3 - 2,5) = 250, so its optimum is √(2·(20 +
    // 250)·156,25/0,02) ≈ 2054, past the tier's end at 1000. The verdict then says the step cannot
    // be computed, and the hints for cost2 and j stay symbolic.
    EXPECT_EQ(Lines(noCandidate.out),
              (std::vector<std::string>{"cost2 = 6411,57: неверно (не вычисляется: у ступени нет кандидата)",
                                        "  подсказка: cost2 = c2·D + (K + F2)·D/q2 + h2·q2/2", "j = 1: неверно",
                                        "  подсказка: j = номер наименьшего из затрат cost1; cost2; cost3"}));
    // Incremental: c is the tier's own price, in the hint as in the grading.
    const testing::Outcome incremental =
        RunCall({"--check", "c=90,89", "--schedule", "0:100 600:95 1000:90", "--incremental", "Label_D=100", "--hint"});
    // The order's average price is 90 + F3/y = 90 + 8000/8955,45 ≈ 90,89, where F3 = 600·5 +
    // 1000·5. The step c asks for the price of the tier itself, 90, so the hint must give that and
    // not the average.
    EXPECT_EQ(Lines(incremental.out),
              (std::vector<std::string>{"c = 90,89: неверно: взята средняя цена заказа, а не цена ступени",
                                        "  подсказка: c = cj; с вашими числами: c = 90"}));
}

// A name the exercise lacks does not stop the check: the known steps are still judged in the
// output, while the unknown one goes to the error stream together with the list of names that can
// be used.
TEST(Check, AStepTheExerciseDoesNotHaveIsSaidAndTheOthersAreJudged) {
    const testing::Outcome outcome = RunCall({"--check", "ym=559,02 F2=820 y=1000"});
    EXPECT_EQ(Lines(outcome.out), (std::vector<std::string>{"ym = 559,02: верно", "y = 1000: верно"}));
    EXPECT_EQ(outcome.err,
              "tarvel-report: --check: нет шага «F2», он не проверен: шаги - D, ym, TCU1, Q, zone, y, R, t\n");
    // An unjudged step keeps the call from succeeding although both judged steps are right. It is
    // 1 and not 2, because the call itself was good enough to be carried out.
    EXPECT_EQ(outcome.status, 1);
    // In the JSON the unknown name has its own list and is not counted among the steps, yet it
    // still makes allRight false.
    const testing::Outcome json = RunCall({"--check", "xx=3 ym=559,02", "--json"});
    const nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["steps"].size(), 1U);
    EXPECT_EQ(parsed["unknown"].size(), 1U);
    EXPECT_EQ(parsed["allRight"], false);
}

// The grading reads a student's number as the check does.
TEST(Check, AStudentsNumberIsReadAsStudentsWriteIt) {
    // The unit in the text need not be the exercise's: "4,8 руб." is read where "$" is expected.
    // Unknown words after the number, or no digits at all, give no number rather than a partial
    // reading, so "12 abc" is not 12.
    const struct {
        std::string text, unit;
        std::optional<double> value;
        // The decimals as written, trailing zeros included: "4,80" has 2 though its value equals
        // 4,8. They cannot be recovered from the value, and the verdict on coarse rounding depends
        // on how finely the student wrote.
        int decimals;
    } cases[] = {
        {"≈205,2", "", 205.2, 1},
        {"~ 26,18", "", 26.18, 2},
        {"270шт", "", 270, 0},
        {"270 шт.", "шт.", 270, 0},
        {"4,8 руб.", "$", 4.8, 1},
        {"4,8 у.е.", "$", 4.8, 1},
        {"4,80 у. е.", "$", 4.8, 2},
        {"24745 $/год", "$", 24745, 0},
        {"435 $ в сутки", "$", 435, 0},
        {"9 раб. дней", "раб. дн.", 9, 0},
        {"9 рабочих дней", "", 9, 0},
        {"1 000 кг", "кг", 1000, 0},
        {"12 abc", "", std::nullopt, 0},
        {"руб.", "", std::nullopt, 0},
        {"≈", "", std::nullopt, 0},
        // The typographic minus, as the working writes it.
        {"−97,11", "л", -97.11, 2},
        {"−97,11 л", "л", -97.11, 2},
        {"-97,11", "л", -97.11, 2},
        {"−", "", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<WrittenNumber> read = ReadWrittenNumber(c.text, c.unit);
        ASSERT_EQ(read.has_value(), c.value.has_value());
        // Past the assertion both sides are present or both absent, so a text that should not be
        // read ends here, before either value is dereferenced.
        if (!read) continue;
        EXPECT_EQ(read->value, *c.value);
        EXPECT_EQ(read->decimals, c.decimals);
    }
}

// The catalogue the grading and the quiz name mistakes by.
TEST(Check, TheCatalogueNamesOnlyMistakesThatCanBeMade) {
    // Builds the exercise from the same arguments the command line takes, then collects the names
    // of the mistakes listed for one step, such as "t". Without arguments it is the window's
    // exercise.
    const auto names = [](const std::vector<std::string>& arguments, std::string_view number) {
        const ReportOptions options = ReadReportArguments(arguments);
        std::vector<std::string> found;
        for (const WrongValue& wrong : MistakesOf(options.exercise, DecimalSeparator::Accept(","))) {
            if (wrong.number == number) found.push_back(wrong.name);
        }
        return found;
    };
    const auto has = [](const std::vector<std::string>& found, std::string_view name) {
        return std::find(found.begin(), found.end(), name) != found.end();
    };
    // (y - R)/D = 1 is whole: there is no other way to round it.
    EXPECT_FALSE(has(names({"Label_D=5", "Label_K=10", "Label_h=1", "Label_c1=2", "Label_c2=1", "Label_q=15"}, "t"),
                     "t округлено в другую сторону"));
    // Here (1000 - 312,5)/156,25 = 4,4 rounds to 4, so 5 is a different number that a student can
    // reach by rounding up.
    EXPECT_TRUE(has(names({}, "t"), "t округлено в другую сторону"));
    // The average price paid a unit for c, as the check names it: only where
    // the discount is on the units above a tier's start and the tier is not
    // the first.
    const std::vector<std::string> schedule{
        "--schedule", "0:2,25 2900:2,1 33800:1,98", "--holding-rate", "0,02", "Label_D=2891", "Label_K=76",
        "Label_L=16"};
    // The same schedule differs only in the kind of discount. With it on all units the whole order
    // is bought at one price, so the average equals the tier's price and there is no mistake to
    // name. With it incremental, the first 2900 units still cost 2,25, which lifts the average
    // above the price of a later tier.
    std::vector<std::string> incremental = schedule;
    incremental.emplace_back("--incremental");
    constexpr std::string_view kAverage = "взята средняя цена заказа, а не цена ступени";
    EXPECT_TRUE(has(names(incremental, "c"), kAverage));
    EXPECT_FALSE(has(names(schedule, "c"), kAverage));
}

// The JSON carries codes and numbers for a program to use: the verdict as a fixed word, the value
// as a number, and the steps it rests on as symbols. The text is the same Russian wording as the
// plain report has after the colon.
TEST(Check, TheJsonGivesTheVerdictsAsValues) {
    const testing::Outcome outcome = RunCall({"--check", "ym=600 TCU1=479,96", "--json"});
    EXPECT_EQ(outcome.status, 1);
    const nlohmann::json json = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(json["steps"].size(), 2U);
    EXPECT_EQ(json["steps"][0]["symbol"], "ym");
    EXPECT_EQ(json["steps"][0]["verdict"], "wrong");
    EXPECT_EQ(json["steps"][0]["value"], 600.0);
    EXPECT_EQ(json["steps"][1]["verdict"], "rightOnYours");
    // TCU1=479,96 is right only with ym = 600, so ym is listed as the student's number it depends
    // on. The model's own value is 479,93.
    EXPECT_EQ(json["steps"][1]["yours"], nlohmann::json::array({"ym"}));
    EXPECT_EQ(json["steps"][1]["text"], "верно при вашем ym = 600");
    EXPECT_EQ(json["allRight"], false);
}

// These calls cannot be judged at all, so they end with status 2, unlike a wrong answer, which
// ends with 1. Step names are matched without regard to case, which makes YM a second ym. Text
// before the first NAME= is refused instead of skipped, since it may be a step whose name was left
// out.
TEST(Check, BadStepsSayWhy) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--check", "ym=559,02 YM=559"}, "шаг ym дан дважды"},
        {{"--check", "559,02"}, "нет ни одного шага"},
        {{"--check", "500 ym=559,02"}, "шаг - ИМЯ=ЧИСЛО, а не «500»"},
        {{"--hint"}, "--hint относится к --check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const testing::Outcome outcome = RunCall(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        // Only a part of the message is looked for, so the text around it may change without
        // breaking the test.
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
}

// The check gives the verdicts alone, for every exercise: the working
// (--explain) and the chart would give the steps away, so each is refused as
// a bad call, nothing printed and no chart written, as --model eoq refuses them.
TEST(Check, TheCheckRefusesTheWorkingAndTheChartForEveryExercise) {
    const std::filesystem::path chart = std::filesystem::temp_directory_path() / "tarvel-check-refused.svg";
    // A chart left by an earlier run would make the test for its absence below fail for no fault
    // of this run.
    std::filesystem::remove(chart);
    const std::vector<std::string> window = {"--check", "ym=559,02"};
    const std::vector<std::string> schedule = {"--check", "c=2,8", "--schedule", "0:3 200:2,8"};
    const std::vector<std::string> eoq = {"--model", "eoq", "D=50", "K=200", "h=0,4", "L=19", "--check", "y=200"};
    // Both spellings of --chart are tried, and --explain also together with --json, so the refusal
    // cannot depend on the way the option is written or on the output's format.
    const std::vector<std::vector<std::string>> added = {
        {"--explain"}, {"--chart", chart.string()}, {"--chart=" + chart.string()}, {"--explain", "--json"}};
    // The three exercises, the window's, a price schedule and --model eoq, must give the same
    // refusal word for word.
    for (const std::vector<std::string>& exercise : {window, schedule, eoq}) {
        for (const std::vector<std::string>& more : added) {
            std::vector<std::string> arguments = exercise;
            arguments.insert(arguments.end(), more.begin(), more.end());
            SCOPED_TRACE(exercise[1] + " " + more[0]);
            const testing::Outcome outcome = RunCall(arguments);
            EXPECT_EQ(outcome.status, 2);
            // Nothing may be printed before the refusal: even a part of the working, or the
            // verdicts alone, would mean that the call was partly carried out.
            EXPECT_EQ(outcome.out, "");
            // A search backwards from position 0 can match only at the start, so this asks that
            // the error begins with the refusal and lets other text follow it.
            EXPECT_EQ(outcome.err.rfind("tarvel-report: --check проверяет шаги и не сочетается с --explain и --chart: "
                                        "ход решения и график - без --check\n",
                                        0),
                      0U)
                << outcome.err;
            EXPECT_FALSE(std::filesystem::exists(chart));
        }
        // Without them the same call is judged.
        EXPECT_NE(RunCall(exercise).status, 2) << exercise[1];
    }
}

}  // namespace
}  // namespace tarvel
