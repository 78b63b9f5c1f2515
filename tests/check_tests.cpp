// A student's own working checked step by step through tarvel-report
// --check: a table of solutions of the worked example (all right, each
// typical mistake at its step, one slip and the steps right on it, numbers
// written as students write them, steps in another order, an unreadable
// one), the hints and the revealed values, the JSON, the bad calls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace tarvel {
namespace {

using testing::Lines;
using testing::RunCall;

TEST(Check, EachStepIsRightOnTheModelsOrTheStudentsOwnNumbersOrItsMistakeIsNamed) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // after --check STEPS
        std::string steps;
        std::vector<std::string> lines;
        int status;
    };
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
        {"rounded too coarsely is not the hundredth", {}, "ym=559", {"ym = 559: неверно"}, 1},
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
        {"a schedule: orders in transit left out",
         {"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"},
         "Le=8 R=1250",
         {"Le = 8: неверно: Le = L: заказы в пути не учтены", "R = 1250: верно при вашем Le = 8"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--check", c.steps};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const testing::Outcome outcome = RunCall(arguments);
        EXPECT_EQ(Lines(outcome.out), c.lines);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, c.status);
    }
}

TEST(Check, AHintPutsTheStudentsNumbersInTheFormulaAndTheValueOnlyOnRequest) {
    const testing::Outcome hinted = RunCall({"--check", "ym=600 TCU1=480", "--hint"});
    EXPECT_EQ(Lines(hinted.out),
              (std::vector<std::string>{
                  "ym = 600: неверно",
                  "  подсказка: ym = √(2·K·D/h); с вашими числами: ym = √(2·20·156,25/0,02)",
                  "TCU1 = 480: неверно",
                  "  подсказка: TCU1 = c1·D + K·D/ym + h·ym/2; с вашими числами: TCU1 = 3·156,25 + 20·156,25/600 + "
                  "0,02·600/2",
              }));
    const testing::Outcome shown = RunCall({"--check", "ym=600 y=1000", "--reveal"});
    EXPECT_EQ(Lines(shown.out),
              (std::vector<std::string>{"ym = 600: неверно (показано: ym = 559,016994374947)", "y = 1000: верно"}));
}

TEST(Check, TheJsonGivesTheVerdictsAsValues) {
    const testing::Outcome outcome = RunCall({"--check", "ym=600 TCU1=479,96", "--json"});
    EXPECT_EQ(outcome.status, 1);
    const nlohmann::json json = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(json["steps"].size(), 2U);
    EXPECT_EQ(json["steps"][0]["symbol"], "ym");
    EXPECT_EQ(json["steps"][0]["verdict"], "wrong");
    EXPECT_EQ(json["steps"][0]["value"], 600.0);
    EXPECT_EQ(json["steps"][1]["verdict"], "rightOnYours");
    EXPECT_EQ(json["steps"][1]["yours"], nlohmann::json::array({"ym"}));
    EXPECT_EQ(json["steps"][1]["text"], "верно при вашем ym = 600");
    EXPECT_EQ(json["allRight"], false);
}

TEST(Check, BadStepsSayWhy) {
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--check", "ym=559,02 xx=3"}, "нет шага «xx»: шаги - D, ym, TCU1, Q, zone, y, R, t"},
        {{"--check", "ym=559,02 YM=559"}, "шаг ym дан дважды"},
        {{"--check", "559,02"}, "нет ни одного шага"},
        {{"--check", "500 ym=559,02"}, "шаг - ИМЯ=ЧИСЛО, а не «500»"},
        {{"--hint"}, "--hint относится к --check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const testing::Outcome outcome = RunCall(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace tarvel
