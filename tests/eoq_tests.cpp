// The EOQ family (methods/eoq/): its four cases against numbers computed
// apart from the program (tests/eoq_reference.py: Python's decimal at 30
// digits, from other forms of the formulas: the optimal cost as one root,
// w* and Imax as roots of their own, the reorder point by following the
// net stock through the cycle), the limits, the refusals, published
// problems, the steps and each mistake's value.
//
// Sources of the formulas and of the reorder rule:
// - H. A. Taha, «Исследование операций» (Operations Research), the classic
//   EOQ with a lead time: y* = √(2KD/h), t0 = y*/D, n = ⌊L/t0⌋, Le = L − n·t0,
//   the order placed when the stock falls to Le·D (the neon lights example,
//   restated at assignmentexpert.com, question 156917).
// - D. R. Anderson, D. J. Sweeney, T. A. Williams, «An Introduction to
//   Management Science», the planned-shortage model: the reorder point in
//   terms of the net stock, r = d·m − S (the lead time's demand less the
//   backorders), as its Greenfield Hobby Shop exercise asks it.
// - the production lot size (J. Heizer, B. Render, «Operations
//   Management»): Q* = √(2DS/(H(1 − d/p))), Imax = Q(1 − d/p).
// - Russian methodical texts: «Модель с конечной интенсивностью поставок»
//   (mydocx.ru/6-143260.html: the lot arrives at a rate above the use, k > r,
//   or no stock builds up: the program's a > D) and «детерминированная модель
//   с дефицитом» (student2.ru, 517967: the sawtooth below zero, the backlog
//   met by the next delivery); both give the same y* and w* as above.
// The Russian texts leave the reorder point out; the program follows Anderson's net-stock reorder point, R = D·Le − w,
// and where a produced lot's order falls while the run before it is under way (Le longer than the time the stock takes
// to fall from Imax to −w), the stock then rising from −w at a − D: R = (a − D)·(t0 − Le) − w.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "methods/eoq/eoq.h"
#include "methods/methods.h"
#include "model/error.h"
#include "model/number_read.h"
#include "model/number_write.h"
#include "model/schedule_problem.h"

namespace tarvel {
namespace {

const Method& Eoq() { return *MethodNamed("eoq"); }

SolvedRun Solve(const std::vector<std::pair<std::string, std::string>>& inputs, ProblemUnits units = {}) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    return Eoq().solve(Eoq().read({inputs, units, std::nullopt}, comma), comma);
}

std::optional<double> NumberOf(const SolvedRun& run, std::string_view name) {
    for (const MethodNumber& number : run.numbers) {
        if (number.jsonName == name) return number.value;
    }
    ADD_FAILURE() << name;
    return std::nullopt;
}

ProblemUnits Year(int days) {
    ProblemUnits units;
    units.period = Period::Year;
    units.daysPerPeriod = days;
    return units;
}

struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> inputs;
    int days;  // working days a year; 1: the problem's period is a day
    // tests/eoq_reference.py, cut to 17 digits: y, w, Imax, t0, tp, TCU, n, Le, R
    double y, w, stock, t0, tp, cost, n, lead, reorder;
};

const Case kCases[] = {
    {"classic", {{"D", "100"}, {"K", "100"}, {"h", "0,02"}, {"L", "12"}}, 1, 1000, 0, 1000, 10, 0, 20, 1, 2, 200},
    {"classic_long_lead",
     {{"D", "1000"}, {"K", "100"}, {"h", "2"}, {"L", "3"}},
     1,
     316.22776601683793320,
     0,
     316.22776601683793320,
     0.31622776601683793320,
     0,
     632.45553203367586640,
     9,
     0.15395010584845860120,
     153.95010584845860120},
    {"backorders",
     {{"D", "12000"}, {"K", "50"}, {"h", "2"}, {"p", "8"}, {"L", "5"}},
     365,
     866.02540378443864676,
     173.20508075688772935,
     692.82032302755091741,
     26.341606031776675506,
     0,
     1385.6406460551018348,
     0,
     5,
     -8.8215191130521129144},
    {"backorders_lead",
     {{"D", "30"}, {"K", "80"}, {"h", "0.5"}, {"p", "3"}, {"L", "40"}},
     1,
     105.83005244258362362,
     15.118578920369089089,
     90.711473522214534531,
     3.5276684147527874540,
     0,
     45.355736761107267266,
     11,
     1.1956474377193380060,
     20.750844211211051091},
    {"production",
     {{"D", "12000"}, {"K", "50"}, {"h", "0,1"}, {"a", "30000"}, {"L", "5"}},
     300,
     4472.1359549995793928,
     0,
     2683.2815729997476357,
     111.80339887498948482,
     44.721359549995793928,
     268.32815729997476357,
     0,
     5,
     200},
    {"production_lead",
     {{"D", "50"}, {"K", "200"}, {"h", "0,4"}, {"a", "120"}, {"L", "9"}},
     1,
     292.77002188455995381,
     0,
     170.78251276599330639,
     5.8554004376911990761,
     2.4397501823713329484,
     68.313005106397322555,
     1,
     3.1445995623088009239,
     157.22997811544004619},
    {"both",
     {{"D", "12000"}, {"K", "50"}, {"h", "2"}, {"p", "8"}, {"a", "30000"}, {"L", "5"}},
     300,
     1118.0339887498948482,
     134.16407864998738178,
     536.65631459994952714,
     27.950849718747371205,
     11.180339887498948482,
     1073.3126291998990543,
     0,
     5,
     65.835921350012618215},
    {"both_order_in_run",
     {{"D", "50"}, {"K", "200"}, {"h", "0,4"}, {"p", "1,2"}, {"a", "120"}, {"L", "19"}},
     1,
     338.06170189140663100,
     49.300664859163467021,
     147.90199457749040106,
     6.7612340378281326201,
     2.8171808490950552584,
     59.160797830996160426,
     2,
     5.4775319243437347598,
     40.558483084744383195},
};

void ExpectClose(std::optional<double> actual, double expected, const char* what) {
    ASSERT_TRUE(actual) << what;
    EXPECT_NEAR(*actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

TEST(Eoq, EachCaseAgainstTheReference) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const SolvedRun run = Solve(c.inputs, c.days == 1 ? ProblemUnits{} : Year(c.days));
        ExpectClose(NumberOf(run, "orderQuantity"), c.y, "y");
        ExpectClose(NumberOf(run, "maxShortage"), c.w, "w");
        ExpectClose(NumberOf(run, "maxStock"), c.stock, "Imax");
        ExpectClose(NumberOf(run, "cycleLength"), c.t0, "t0");
        if (c.tp > 0) {
            ExpectClose(NumberOf(run, "runTime"), c.tp, "tp");
        } else {
            EXPECT_FALSE(NumberOf(run, "runTime"));
        }
        ExpectClose(NumberOf(run, "costPerPeriod"), c.cost, "TCU");
        ExpectClose(NumberOf(run, "ordersInTransit"), c.n, "n");
        ExpectClose(NumberOf(run, "effectiveLeadTime"), c.lead, "Le");
        ExpectClose(NumberOf(run, "reorderPoint"), c.reorder, "R");
        // The steps give the same numbers.
        for (const auto& [symbol, expected] :
             {std::pair{"y", c.y}, std::pair{"TCU", c.cost}, std::pair{"R", c.reorder}}) {
            ExpectClose(ValueOf(StepValues(EoqStepValues(
                                    EoqProblemOf(Eoq().read({c.inputs, c.days == 1 ? ProblemUnits{} : Year(c.days), {}},
                                                            DecimalSeparator::Comma()),
                                                 DecimalSeparator::Comma()))),
                                symbol),
                        expected, symbol);
        }
    }
}

// Published problems, with their answers as their sources print them.
TEST(Eoq, PublishedProblems) {
    // Taha, the neon lights: 100 a day, $100 an order, $0.02 a light a day,
    // 12 days' lead: y* = 1000, t0 = 10 days, Le = 2 days, R = 200, $20 a day.
    const SolvedRun neon = Solve({{"D", "100"}, {"K", "100"}, {"h", "0,02"}, {"L", "12"}});
    EXPECT_EQ(NumberOf(neon, "orderQuantity"), 1000);
    EXPECT_EQ(NumberOf(neon, "reorderPoint"), 200);
    EXPECT_EQ(NumberOf(neon, "costPerPeriod"), 20);
    // Heizer–Render, Drolet Manufacturing's flashing lights: 12 000 a year,
    // 100 a day produced in 300 days (30 000 a year), $50 a set-up, $0.10 a
    // year: Q* ≈ 4472 (the page rounds to 4503 through √12 = 3,464 and
    // 1/√0,6 = 1,30), Imax ≈ 2683, set-up and holding $134 each (it prints
    // $133 and $135 from its rounded Q): restated at quesba.com, question 123418.
    const SolvedRun lights = Solve({{"D", "12000"}, {"K", "50"}, {"h", "0,1"}, {"a", "30000"}, {"L", "0"}}, Year(300));
    EXPECT_NEAR(*NumberOf(lights, "orderQuantity"), 4472.136, 1e-3);
    EXPECT_NEAR(*NumberOf(lights, "maxStock"), 2683.282, 1e-3);
    EXPECT_NEAR(*NumberOf(lights, "costPerPeriod"), 268.33, 1e-2);
    // Planned backorders (neoprimate.github.io/IEOR, EOQ with planned
    // backorders): 12 000 a year, $50 an order, $2 and $8 a unit a year:
    // the backlog 20 % of the order, the cost $1386 against the classic $1549.
    const SolvedRun back = Solve({{"D", "12 000"}, {"K", "50"}, {"h", "2"}, {"p", "8"}, {"L", "0"}}, Year(365));
    EXPECT_NEAR(*NumberOf(back, "maxShortage") / *NumberOf(back, "orderQuantity"), 0.2, 1e-15);
    EXPECT_NEAR(*NumberOf(back, "costPerPeriod"), 1386, 0.5);
    const SolvedRun classic = Solve({{"D", "12000"}, {"K", "50"}, {"h", "2"}, {"L", "0"}}, Year(365));
    EXPECT_NEAR(*NumberOf(classic, "costPerPeriod"), 1549, 0.5);
    // Anderson et al., the Greenfield Hobby Shop: 40 cars a month (480 a
    // year), $15 an order, 20 % a year of $60, $45 a car short a year, 300
    // days, 6 days' lead: the reorder point in on-hand terms is the lead
    // time's demand 9,6 less the backorders S* = Q*·h/(h + p).
    const SolvedRun cars =
        Solve({{"D", "480"}, {"K", "15"}, {"i", "20%"}, {"c", "60"}, {"p", "45"}, {"L", "6"}}, Year(300));
    const double q = std::sqrt(2.0 * 480 * 15 / 12 * (12 + 45) / 45);
    EXPECT_NEAR(*NumberOf(cars, "orderQuantity"), q, 1e-9);
    EXPECT_NEAR(*NumberOf(cars, "reorderPoint"), 9.6 - q * 12 / 57, 1e-9);
    // ... and the price's purchase is in the cost a period: c·D on top.
    EXPECT_NEAR(*NumberOf(cars, "costPerPeriod"), 60.0 * 480 + std::sqrt(2.0 * 15 * 480 * 12 * 45 / 57), 1e-7);
}

// A holding far dearer than the shortage: the whole lot is backordered, and
// the largest stock is nothing, never the last bits of y·k − w below zero
// (the fuzzer's finding).
TEST(Eoq, AShortageOfTheWholeLotLeavesNoStock) {
    for (const char* h : {"1e49", "1000066666666666666676666666666666666666666666666666", "3e30"}) {
        const SolvedRun run = Solve({{"D", "100"}, {"K", "33"}, {"h", h}, {"p", "2031"}, {"L", "2"}});
        EXPECT_EQ(*NumberOf(run, "maxStock"), 0.0) << h;
        EXPECT_FALSE(std::signbit(*NumberOf(run, "maxStock"))) << h;
        EXPECT_EQ(*NumberOf(run, "maxShortage"), *NumberOf(run, "orderQuantity")) << h;
    }
}

// Very dear shortages and a very fast production give the classic order.
TEST(Eoq, LimitsGiveTheClassicOrder) {
    const double classic = std::sqrt(2.0 * 100 * 1000 / 2);
    for (const auto& extra : {std::pair<std::string, std::string>{"p", "1e15"}, {"a", "1e18"}}) {
        const SolvedRun run = Solve({{"D", "1000"}, {"K", "100"}, {"h", "2"}, {"L", "3"}, extra});
        EXPECT_NEAR(*NumberOf(run, "orderQuantity"), classic, 1e-9) << extra.first;
    }
}

// Each refusal names the input and what would be valid.
TEST(Eoq, Refusals) {
    const std::vector<std::pair<std::string, std::string>> base = {{"D", "100"}, {"K", "10"}, {"h", "1"}, {"L", "2"}};
    const struct {
        std::pair<std::string, std::string> change;
        const char* message;
    } cases[] = {
        {{"a", "100"},
         "темп производства a: должен быть больше спроса D (100), а не 100 - при a ≤ D запас не накапливается"},
        {{"a", "50"}, "а не 50 - при a ≤ D запас не накапливается"},
        {{"p", "0"}, "потери от дефицита единицы за период p: значение должно быть больше 0"},
        {{"p", "-1"}, "потери от дефицита единицы за период p: значение должно быть больше 0"},
        {{"h", "0"}, "затраты на хранение единицы за период h: значение должно быть больше 0"},
        {{"K", "-10"}, "затраты на заказ (запуск партии) K: значение должно быть больше 0"},
        {{"D", "0"}, "спрос за период D: значение должно быть больше 0"},
        {{"L", "-1"}, "срок выполнения заказа L: значение должно быть не меньше 0"},
        {{"K", "1,2,3"}, "затраты на заказ (запуск партии) K: «1,2,3» - не число"},
        {{"D", ""}, "спрос за период D: значение пусто"},
        {{"q", "1"}, "неизвестная величина «q»: модель eoq принимает D, K, h, p, a, L, c, i"},
        {{"i", "0,2"}, "хранение задаётся одним способом"},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> inputs;
        bool replaced = false;
        for (const auto& input : base) {
            replaced = replaced || input.first == c.change.first;
            inputs.push_back(input.first == c.change.first ? c.change : input);
        }
        if (!replaced) inputs.push_back(c.change);
        const std::optional<std::string> message = RaisedMessage([&] { Solve(inputs); });
        ASSERT_TRUE(message) << c.message;
        EXPECT_NE(message->find(c.message), std::string::npos) << *message;
    }
    const std::optional<std::string> missing = RaisedMessage([] { Solve({{"D", "1"}, {"K", "1"}, {"h", "1"}}); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, "срок выполнения заказа L: значение не задано - нужно L=ЧИСЛО, не меньше 0 (дней)");
    const std::optional<std::string> noPrice = RaisedMessage([] {
        Solve({{"D", "1"}, {"K", "1"}, {"i", "20%"}, {"L", "1"}});
    });
    ASSERT_TRUE(noPrice);
    EXPECT_NE(noPrice->find("нужна и цена единицы c"), std::string::npos);
    const std::optional<std::string> rate = RaisedMessage([] {
        Solve({{"D", "1"}, {"K", "1"}, {"i", "120%"}, {"c", "1"}, {"L", "1"}});
    });
    ASSERT_TRUE(rate);
    EXPECT_NE(rate->find("доля цены за хранение i: значение должно быть больше 0 и меньше 1"), std::string::npos);
}

// The answer is made of doubles (its JSON, its batch's cells, the page's
// numbers): an input none of them holds, and a step that would come out of
// them as an infinity or a 0 (y* = 0 from inputs in range), are refused by
// name with what would be valid, as the other refusals are; the bounds
// themselves are taken.
TEST(Eoq, NumbersBeyondTheAnswersRangeAreRefused) {
    using Inputs = std::vector<std::pair<std::string, std::string>>;
    const struct {
        Inputs inputs;
        const char* message;
    } cases[] = {
        {{{"D", "1e-1114"}, {"K", "50"}, {"h", "2"}, {"L", "5"}},
         "спрос за период D: «1e-1114» - слишком малое число: значение должно быть не меньше 4,94065645841247E-324"},
        {{{"D", "1000"}, {"K", "1e400"}, {"h", "2"}, {"L", "5"}},
         "затраты на заказ (запуск партии) K: «1e400» - слишком большое число: значение должно быть больше 0 и не "
         "больше 1,79769313486231E308"},
        {{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"L", "1e-400"}},
         "срок выполнения заказа L: «1e-400» - слишком малое число: значение должно быть 0 или не меньше "
         "4,94065645841247E-324"},
        {{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"L", "1e400"}},
         "срок выполнения заказа L: «1e400» - слишком большое число: значение должно быть не меньше 0 (дней) и не "
         "больше 1,79769313486231E308"},
        {{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"p", "1e-400"}, {"L", "5"}},
         "потери от дефицита единицы за период p: «1e-400» - слишком малое число: значение должно быть не меньше "
         "4,94065645841247E-324"},
        {{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"a", "1e4000"}, {"L", "5"}},
         "темп производства a: «1e4000» - слишком большое число: значение должно быть больше спроса D (без "
         "производства a не задаётся) и не больше 1,79769313486231E308"},
        {{{"D", "1000"}, {"K", "50"}, {"i", "1e-400%"}, {"c", "1"}, {"L", "5"}},
         "доля цены за хранение i: «1e-400%» - слишком малое число: значение должно быть не меньше "
         "4,94065645841247E-324 и меньше 1"},
        {{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"c", "1e400"}, {"L", "5"}},
         "цена единицы c: «1e400» - слишком большое число: значение должно быть больше 0 и не больше "
         "1,79769313486231E308"},
        // Inputs in range whose steps are not.
        {{{"D", "1e-300"}, {"K", "1e-300"}, {"h", "1e300"}, {"L", "5"}},
         "оптимальный размер заказа y = √(2·K·D/h) = 1,4142135623731E-450 л - ближе к 0, чем наименьшее число "
         "ответа 4,94065645841247E-324: ответ не записать; нужны D, K и h, при которых y не меньше "
         "4,94065645841247E-324"},
        {{{"D", "1e308"}, {"K", "1e308"}, {"i", "1e-300"}, {"c", "1e-8"}, {"p", "1"}, {"L", "5"}},
         "оптимальный размер заказа y = √(2·K·D·(h + p)/(h·p)) = 1,4142135623731E462 л - больше наибольшего числа "
         "ответа 1,79769313486231E308: ответ не записать; нужны D, K, i, c и p, при которых y не больше "
         "1,79769313486231E308"},
        {{{"D", "1e-200"}, {"K", "1e300"}, {"h", "2e-120"}, {"L", "0"}},
         "длина цикла t0 = y/D = 1E310 сут. - больше наибольшего числа ответа 1,79769313486231E308: "
         "ответ не записать; нужны D, K и h, при которых t0 не больше 1,79769313486231E308"},
        {{{"D", "1e-200"}, {"K", "1e-200"}, {"h", "1e-260"}, {"L", "0"}},
         "затраты за период TCU = K·D/y + h·Imax²/(2·y) = 1,4142135623731E-330 $ в сутки - ближе к 0, чем "
         "наименьшее число ответа 4,94065645841247E-324: ответ не записать; нужны D, K и h, при которых TCU не "
         "меньше 4,94065645841247E-324"},
        {{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"L", "1e300"}},
         "заказов в пути n = ⌊L/t0⌋ = 4,47213595499958E300 - больше наибольшего целого 9223372036854775807: ответ не "
         "записать; нужны D, K, h и L, при которых n не больше 9223372036854775807"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> message = RaisedMessage([&] { Solve(c.inputs); });
        ASSERT_TRUE(message) << c.message;
        EXPECT_EQ(message->substr(0, std::string_view(c.message).size()), c.message);
    }
    // The largest number and the least above 0 are taken, and every step of
    // such a problem is a number.
    for (const Inputs& bound : {Inputs{{"D", "1e-300"}, {"K", "1,79769313486231E308"}, {"h", "1"}, {"L", "0"}},
                                Inputs{{"D", "1e100"}, {"K", "2,5e176"}, {"h", "4,94065645841247E-324"}, {"L", "0"}}}) {
        const SolvedRun run = Solve(bound);
        for (const MethodNumber& number : run.numbers) {
            EXPECT_TRUE(!number.value || std::isfinite(*number.value)) << number.jsonName;
        }
        EXPECT_GT(*NumberOf(run, "orderQuantity"), 0) << bound[1].second;
        EXPECT_GT(*NumberOf(run, "cycleLength"), 0) << bound[1].second;
        EXPECT_GT(*NumberOf(run, "costPerPeriod"), 0) << bound[1].second;
    }
    // With the point, the bounds are written with it.
    const DecimalSeparator point = DecimalSeparator::Accept(".");
    const std::optional<std::string> pointed = RaisedMessage([&] {
        Eoq().read({{{"D", "1e400"}, {"K", "1"}, {"h", "1"}, {"L", "1"}}, {}, std::nullopt}, point);
    });
    ASSERT_TRUE(pointed);
    EXPECT_NE(pointed->find("не больше 1.79769313486231E308"), std::string::npos) << *pointed;
}

// Either decimal mark, digit groups and a percent read the same numbers.
TEST(Eoq, NumbersInEitherMark) {
    const SolvedRun a = Solve({{"D", "12 000"}, {"K", "50,5"}, {"i", "25%"}, {"c", "8"}, {"L", "2"}});
    const SolvedRun b = Solve({{"D", "12000"}, {"K", "50.5"}, {"i", "0,25"}, {"c", "8"}, {"L", "2"}});
    EXPECT_EQ(NumberOf(a, "orderQuantity"), NumberOf(b, "orderQuantity"));
    EXPECT_NEAR(*NumberOf(a, "orderQuantity"), std::sqrt(2 * 50.5 * 12000 / 2), 1e-9);
}

// h and p of another period than the demand's are converted into the
// demand's (a year's 24 and 72 are a month's 2 and 6), and the slip of not
// converting them is named at y.
TEST(Eoq, HoldingOfAnotherPeriod) {
    ProblemUnits month;
    month.period = Period::Month;
    month.daysPerPeriod = 30;
    ProblemUnits yearly = month;
    yearly.holdingPeriod = Period::Year;
    const SolvedRun given = Solve({{"D", "1000"}, {"K", "100"}, {"h", "24"}, {"p", "72"}, {"L", "3"}}, yearly);
    const SolvedRun converted = Solve({{"D", "1000"}, {"K", "100"}, {"h", "2"}, {"p", "6"}, {"L", "3"}}, month);
    EXPECT_EQ(NumberOf(given, "orderQuantity"), NumberOf(converted, "orderQuantity"));
    EXPECT_EQ(NumberOf(given, "costPerPeriod"), NumberOf(converted, "costPerPeriod"));
    const At at = [&](std::string_view symbol) -> std::optional<double> {
        for (const Step& step : given.steps.steps) {
            if (step.definition.symbol == symbol) return step.value;
        }
        return ValueOf(given.steps.data, symbol);
    };
    bool named = false;
    for (const StepMistake& mistake : MistakesAt(given.steps.mistakeRules, "y", at)) {
        if (mistake.name != "h и p не переведены в период спроса") continue;
        named = true;
        EXPECT_NEAR(mistake.value, std::sqrt(2.0 * 100 * 1000 * (24 + 72) / (24.0 * 72)), 1e-9);
    }
    EXPECT_TRUE(named);
}

// The steps of the production model with shortages, and each step's mistakes.
TEST(Eoq, StepsAndMistakes) {
    const SolvedRun run = Solve({{"D", "50"}, {"K", "200"}, {"h", "0,4"}, {"p", "1,2"}, {"a", "120"}, {"L", "19"}});
    std::vector<std::string> symbols;
    for (const Step& step : run.steps.steps) symbols.push_back(step.definition.symbol);
    EXPECT_EQ(symbols, (std::vector<std::string>{"k", "y", "w", "Imax", "t0", "tp", "TCU", "n", "Le", "R"}));
    EXPECT_EQ(Formula(run.steps.steps[1].definition), "y = √(2·K·D·(h + p)/(h·p·k))");
    EXPECT_EQ(Formula(run.steps.steps.back().definition), "R = (a − D)·(t0 − Le) − w");
    // A student's own y: every later step on it, y itself the model's (a
    // step's value on the others' numbers, as the check judges it).
    const std::vector<Step> on = run.steps.stepsOn({{"y", 300}});
    EXPECT_EQ(on[1].value, run.steps.steps[1].value);
    const double k = 1 - 50.0 / 120;
    EXPECT_NEAR(*on[2].value, 300 * k * 0.4 / 1.6, 1e-12);  // w
    EXPECT_NEAR(*on[4].value, 300.0 / 50, 1e-12);           // t0
    // A student's y of 0: the steps before it kept, those that divide by it
    // carry the reason, and nothing is thrown.
    const std::vector<Step> zero = run.steps.stepsOn({{"y", 0}});
    EXPECT_EQ(zero[0].value, run.steps.steps[0].value);  // k
    EXPECT_EQ(zero[1].value, run.steps.steps[1].value);  // y: its own, the student's 0 carried on
    EXPECT_EQ(zero[3].value, 0);                         // Imax
    EXPECT_EQ(zero[4].value, 0);                         // t0 = y/D is 0 ...
    EXPECT_FALSE(zero[6].value);                         // ... TCU = K·D/y + ... is not
    EXPECT_FALSE(zero[7].value);                         // ... nor n = ⌊L/t0⌋
    ASSERT_TRUE(zero.back().error);
    EXPECT_FALSE(zero.back().value);
    // A student's n as they wrote it, however large or not whole: Le on it
    // (once cast to a whole count, 4,4·10^60 overflowed: the fuzzer's finding).
    const double cycle = *run.steps.steps[4].value;
    for (const double n : {2.7, 4.4e60, -3.0}) {
        const std::vector<Step> onN = run.steps.stepsOn({{"n", n}});
        ASSERT_TRUE(onN[8].value) << n;
        EXPECT_NEAR(*onN[8].value, 19 - n * cycle, 1e-12 * std::max(1.0, std::abs(n * cycle))) << n;
    }
    // Each mistake at its step, on the model's numbers.
    const At at = [&](std::string_view symbol) -> std::optional<double> {
        for (const Step& step : run.steps.steps) {
            if (step.definition.symbol == symbol) return step.value;
        }
        return ValueOf(run.steps.data, symbol);
    };
    const double y = *at("y"), w = *at("w"), stock = *at("Imax");
    const struct {
        const char* step;
        const char* name;
        double value;
    } mistakes[] = {
        {"y", "k = 1 − D/a не учтён", std::sqrt(2 * 200 * 50 * 1.6 / (0.4 * 1.2))},
        {"y", "формула без дефицита, хотя дефицит допускается", std::sqrt(2 * 200 * 50 / (0.4 * k))},
        {"w", "h/(h + p) и p/(h + p) перепутаны", y * k * 1.2 / 1.6},
        {"w", "k = 1 − D/a не учтён", y * 0.4 / 1.6},
        {"Imax", "k = 1 − D/a не учтён", y - w},
        {"Imax", "дефицит w не вычтен", y * k},
        {"t0", "t0 = D/y вместо y/D", 50 / y},
        {"TCU", "затраты от дефицита не учтены", 200 * 50 / y + 0.4 * stock * stock / (2 * y * k)},
        {"TCU", "k = 1 − D/a не учтён", 200 * 50 / y + 0.4 * stock * stock / (2 * y) + 1.2 * w * w / (2 * y)},
        {"R", "R = D·L: эффективный срок Le не учтён", 50.0 * 19},
        {"R", "дефицит w не вычтен", 50 * *at("Le")},
    };
    for (const auto& m : mistakes) {
        bool found = false;
        for (const StepMistake& mistake : MistakesAt(run.steps.mistakeRules, m.step, at)) {
            if (mistake.name != m.name) continue;
            found = true;
            EXPECT_NEAR(mistake.value, m.value, 1e-9 * std::max(1.0, m.value)) << m.name;
        }
        EXPECT_TRUE(found) << m.step << ": " << m.name;
    }
    // With no orders in transit Le is L itself: R = D·L is no mistake of its own.
    const SolvedRun short_ = Solve({{"D", "100"}, {"K", "100"}, {"h", "0,02"}, {"p", "0,1"}, {"L", "2"}});
    const At shortAt = [&](std::string_view symbol) -> std::optional<double> {
        for (const Step& step : short_.steps.steps) {
            if (step.definition.symbol == symbol) return step.value;
        }
        return ValueOf(short_.steps.data, symbol);
    };
    ASSERT_EQ(*shortAt("n"), 0);
    for (const StepMistake& mistake : MistakesAt(short_.steps.mistakeRules, "R", shortAt)) {
        EXPECT_NE(mistake.name, "R = D·L: эффективный срок Le не учтён");
    }
    // The period not converted: t0 in periods against L in days.
    const SolvedRun year = Solve({{"D", "12000"}, {"K", "50"}, {"h", "2"}, {"L", "20"}}, Year(250));
    const At yearAt = [&](std::string_view symbol) -> std::optional<double> {
        for (const Step& step : year.steps.steps) {
            if (step.definition.symbol == symbol) return step.value;
        }
        return ValueOf(year.steps.data, symbol);
    };
    const double t0 = std::sqrt(2.0 * 50 * 12000 / 2) / 12000;  // in years
    const std::vector<StepMistake> n = MistakesAt(year.steps.mistakeRules, "n", yearAt);
    ASSERT_EQ(n.size(), 1U);
    EXPECT_EQ(n[0].name, "t0 в периодах, а L в днях");
    EXPECT_EQ(n[0].value, std::floor(20 / t0));
    const std::vector<StepMistake> lead = MistakesAt(year.steps.mistakeRules, "Le", yearAt);
    ASSERT_EQ(lead.size(), 1U);
    EXPECT_NEAR(lead[0].value, 20 - *yearAt("n") * t0, 1e-12);
    bool cycleInPeriods = false;
    for (const StepMistake& mistake : MistakesAt(year.steps.mistakeRules, "t0", yearAt)) {
        if (mistake.name != "t0 в периодах, а не в днях") continue;
        cycleInPeriods = true;
        EXPECT_NEAR(mistake.value, t0, 1e-15);
    }
    EXPECT_TRUE(cycleInPeriods);
    // The asked numbers' wrong values come from the same rules.
    EXPECT_FALSE(run.steps.wrongValues.empty());
}

// The chart's scene: both plots, the marks named.
TEST(Eoq, ChartMarksItsNumbers) {
    const SolvedRun run = Solve({{"D", "50"}, {"K", "200"}, {"h", "0,4"}, {"p", "1,2"}, {"a", "120"}, {"L", "9"}});
    const ChartScene scene = *ChartOf(run, EstimatedTextWidth, kChartOwnWidth);
    std::string texts;
    for (const ChartShape& shape : scene.shapes) {
        if (const Text* text = std::get_if<Text>(&shape)) texts += text->text + "|";
    }
    for (const char* mark : {"Imax = ", "w = ", "R = ", "Le = ", "минимум: y* = ", "дефицит|"}) {
        EXPECT_NE(texts.find(mark), std::string::npos) << mark;
    }
}

// A gridline: a light grey line, which a text may stand on.
bool IsGridline(const Segment& segment) {
    const Rgba c = segment.pen.color;
    return !segment.pen.dashed && c.r == c.g && c.g == c.b && c.r >= 200;
}

// A text's number in the regional format, or none for a text that is no number.
std::optional<double> TickValue(const std::string& text) {
    try {
        return ParseNumber(text, DecimalSeparator::Comma()).ToDouble();
    } catch (const Error&) {
        return std::nullopt;
    }
}

struct ChartTick {
    double at, value;  // the pixel across or up, the number
};

// The numbers beside a plot's axis, in order along it: left of the plot up
// its height (`up`), or just below it across its width, each checked to
// stand on a gridline; then that they are evenly spaced in pixels and in
// value, at least four.
std::vector<ChartTick> AxisTicks(const ChartScene& scene, const ChartRect& plot, bool up) {
    std::vector<ChartTick> ticks;
    for (const ChartShape& shape : scene.shapes) {
        const Text* text = std::get_if<Text>(&shape);
        if (text == nullptr) continue;
        const ChartRect ink = TextInk(*text, EstimatedTextWidth);
        const double x = text->box.x + text->box.width / 2, y = text->box.y + text->box.height / 2;
        const bool beside =
            up ? ink.Right() <= plot.x && y >= plot.y - 1 && y <= plot.Bottom() + 1
               : ink.y >= plot.Bottom() && ink.y <= plot.Bottom() + 12 && x >= plot.x - 1 && x <= plot.Right() + 1;
        const std::optional<double> value = beside ? TickValue(text->text) : std::nullopt;
        if (value) ticks.push_back({up ? y : x, *value});
    }
    std::sort(ticks.begin(), ticks.end(), [](const ChartTick& a, const ChartTick& b) { return a.at < b.at; });
    if (up) std::reverse(ticks.begin(), ticks.end());
    EXPECT_GE(ticks.size(), 4U);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const bool onGrid = std::any_of(scene.shapes.begin(), scene.shapes.end(), [&](const ChartShape& shape) {
            const Segment* line = std::get_if<Segment>(&shape);
            return line && IsGridline(*line) &&
                   (up ? std::abs(line->from.y - ticks[i].at) < 0.5 && std::abs(line->to.y - ticks[i].at) < 0.5
                       : std::abs(line->from.x - ticks[i].at) < 0.5 && std::abs(line->to.x - ticks[i].at) < 0.5);
        });
        EXPECT_TRUE(onGrid) << ticks[i].value;
        if (i < 2) continue;
        const double step = ticks[1].value - ticks[0].value, pixels = ticks[1].at - ticks[0].at;
        EXPECT_GT(step, 0);
        EXPECT_NEAR(ticks[i].value - ticks[i - 1].value, step, std::abs(step) * 1e-9);
        EXPECT_NEAR(ticks[i].at - ticks[i - 1].at, pixels, 0.01);
    }
    return ticks;
}

// Where a value stands on an axis, read off its ticks.
double PixelOf(const std::vector<ChartTick>& ticks, double value) {
    const ChartTick& a = ticks.front();
    const ChartTick& b = ticks.back();
    return a.at + (value - a.value) * (b.at - a.at) / (b.value - a.value);
}

// Both plots' axes carry round numbers on gridlines, so that a student
// reads the stock and the cost off them: the ticks put the cost's minimum
// where its dot is, the stock's ticks have 0 on the zero line, the time
// axis runs 0, t0, 2·t0, 3·t0 under the cycles' starts, and the minimum's
// label by its dot names both its numbers with their units.
TEST(Eoq, ChartAxesCarryNumbers) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ProblemUnits units = c.days == 1 ? ProblemUnits{} : Year(c.days);
        const ChartScene scene = *ChartOf(Solve(c.inputs, units), EstimatedTextWidth, kChartOwnWidth);
        std::vector<ChartRect> plots;
        std::vector<Dot> dots;
        std::vector<Text> texts;
        for (const ChartShape& shape : scene.shapes) {
            if (const Frame* frame = std::get_if<Frame>(&shape)) plots.push_back(frame->rect);
            if (const Dot* dot = std::get_if<Dot>(&shape)) dots.push_back(*dot);
            if (const Text* text = std::get_if<Text>(&shape)) texts.push_back(*text);
        }
        ASSERT_EQ(plots.size(), 2U);
        ASSERT_EQ(dots.size(), 2U);  // the reorder point's, the minimum's
        // The stock: its value ticks reach 0, on the solid zero line.
        const std::vector<ChartTick> levels = AxisTicks(scene, plots[0], true);
        ASSERT_GE(levels.size(), 2U);
        EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](const ChartTick& t) { return t.value == 0; }));
        EXPECT_TRUE(std::any_of(scene.shapes.begin(), scene.shapes.end(), [&](const ChartShape& shape) {
            const Segment* line = std::get_if<Segment>(&shape);
            return line && !IsGridline(*line) && !line->pen.dashed && line->from.x == plots[0].x &&
                   std::abs(line->from.y - PixelOf(levels, 0)) < 0.01 && line->to.y == line->from.y;
        })) << "the zero line";
        EXPECT_NEAR(PixelOf(levels, c.reorder), dots[0].center.y, 0.01);
        // The time: 0, t0, 2·t0, 3·t0 under the cycles' starts.
        std::vector<std::pair<double, std::string>> times;
        for (const Text& text : texts) {
            const ChartRect ink = TextInk(text, EstimatedTextWidth);
            if (ink.y >= plots[0].Bottom() && ink.y <= plots[0].Bottom() + 12)
                times.emplace_back(text.hAlign == HAlign::Right ? text.box.Right() : text.box.x + text.box.width / 2,
                                   text.text);
        }
        ASSERT_EQ(times.size(), 4U);
        std::sort(times.begin(), times.end());
        const char* names[] = {"0", "t0 = ", "2·t0 = ", "3·t0 = "};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(times[k].first, plots[0].x + plots[0].width * k / 3, 0.01) << times[k].second;
            EXPECT_EQ(times[k].second.rfind(names[k], 0), 0U) << times[k].second;
            if (k == 0) continue;
            const std::optional<double> t = TickValue(times[k].second.substr(std::string(names[k]).size()));
            ASSERT_TRUE(t) << times[k].second;
            EXPECT_NEAR(*t, k * c.t0, k * c.t0 * 1e-5) << times[k].second;
        }
        // The cost: the ticks across and up put the minimum on its dot.
        const std::vector<ChartTick> costs = AxisTicks(scene, plots[1], true);
        const std::vector<ChartTick> quantities = AxisTicks(scene, plots[1], false);
        ASSERT_GE(costs.size(), 2U);
        ASSERT_GE(quantities.size(), 2U);
        EXPECT_NEAR(PixelOf(quantities, c.y), dots[1].center.x, 0.01);
        EXPECT_NEAR(PixelOf(costs, c.cost), dots[1].center.y, 0.01);
        const std::string minimum = "минимум: y* = " + ShortNumber(c.y, comma) +
                                    " л, TCU = " + ShortNumber(c.cost, comma) + " $ " +
                                    std::string(PerPeriod(units.period));
        const auto label = std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == minimum; });
        ASSERT_NE(label, texts.end()) << minimum;
        const ChartRect ink = TextInk(*label, EstimatedTextWidth);
        const ChartPoint dot = dots[1].center;
        const double dx = std::max({ink.x - dot.x, 0.0, dot.x - ink.Right()});
        const double dy = std::max({ink.y - dot.y, 0.0, dot.y - ink.Bottom()});
        EXPECT_LE(std::hypot(dx, dy), 70) << "the minimum's label stands off its dot";
    }
}

// No two of the chart's texts overlap, no line crosses one (a gridline only
// where the text stands on a white ground drawn over it, as the price-break
// chart's answer does), and each stays in the picture: in every case of the
// table, and in problems whose marks crowd (a short cycle with both p and a,
// the lead time longer than a cycle, a shortage far below the stock).
TEST(Eoq, ChartTextsNeverCollide) {
    using Inputs = std::vector<std::pair<std::string, std::string>>;
    std::vector<std::pair<std::string, Inputs>> problems;
    for (const Case& c : kCases) problems.emplace_back(c.name, c.inputs);
    problems.emplace_back("crowded",
                          Inputs{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"p", "8"}, {"a", "3000"}, {"L", "5"}});
    problems.emplace_back("long_lead_both",
                          Inputs{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"p", "8"}, {"a", "3000"}, {"L", "0,5"}});
    problems.emplace_back("short_lead_shortage",
                          Inputs{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"p", "8"}, {"L", "0,1"}});
    problems.emplace_back("small_shortage", Inputs{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"p", "80"}, {"L", "2"}});
    problems.emplace_back("production_long_lead",
                          Inputs{{"D", "1000"}, {"K", "50"}, {"h", "2"}, {"a", "1500"}, {"L", "3"}});
    for (const auto& problem : problems) {
        // Named, not bound: a lambda below uses the name (clang 14, WebAssembly's, takes no binding in one).
        const std::string& name = problem.first;
        const Inputs& inputs = problem.second;
        SCOPED_TRACE(name);
        const std::optional<Case> known = [&]() -> std::optional<Case> {
            for (const Case& c : kCases) {
                if (c.name == name) return c;
            }
            return std::nullopt;
        }();
        const SolvedRun run = Solve(inputs, known && known->days != 1 ? Year(known->days) : ProblemUnits{});
        // As wide as a file's, and as a phone's page lays it out.
        for (const double pixels : {kChartOwnWidth, 540.0, kNarrowestEoqChart}) {
            SCOPED_TRACE(pixels);
            const ChartScene scene = *ChartOf(run, EstimatedTextWidth, pixels);
            // A white ground drawn between a gridline and a text, holding the text's ink.
            const auto grounded = [&](std::size_t line, std::size_t text, const ChartRect& ink) {
                for (std::size_t k = line + 1; k < text; ++k) {
                    const FilledRect* ground = std::get_if<FilledRect>(&scene.shapes[k]);
                    if (ground && ground->color.r == 255 && ground->color.g == 255 && ground->color.b == 255 &&
                        ground->color.a >= 200 && ground->rect.x <= ink.x && ground->rect.y <= ink.y &&
                        ground->rect.Right() >= ink.Right() && ground->rect.Bottom() >= ink.Bottom())
                        return true;
                }
                return false;
            };
            std::vector<std::pair<std::string, ChartRect>> inks;
            for (std::size_t t = 0; t < scene.shapes.size(); ++t) {
                const Text* text = std::get_if<Text>(&scene.shapes[t]);
                if (text == nullptr) continue;
                const ChartRect ink = TextInk(*text, EstimatedTextWidth);
                inks.emplace_back(text->text, ink);
                EXPECT_TRUE(ink.x >= 0 && ink.y >= 0 && ink.Right() <= scene.width && ink.Bottom() <= scene.height)
                    << text->text;
                for (std::size_t k = 0; k < scene.shapes.size(); ++k) {
                    const Polyline* line = std::get_if<Polyline>(&scene.shapes[k]);
                    for (std::size_t i = 1; line && i < line->points.size(); ++i) {
                        EXPECT_FALSE(ink.CrossedBy(line->points[i - 1], line->points[i])) << text->text;
                    }
                    const Segment* segment = std::get_if<Segment>(&scene.shapes[k]);
                    if (segment == nullptr || !ink.CrossedBy(segment->from, segment->to)) continue;
                    EXPECT_TRUE(IsGridline(*segment) && k < t && grounded(k, t, ink))
                        << text->text << " crossed by a line from " << segment->from.x << "," << segment->from.y;
                }
            }
            for (std::size_t i = 0; i < inks.size(); ++i) {
                for (std::size_t j = i + 1; j < inks.size(); ++j) {
                    EXPECT_FALSE(inks[i].second.Intersects(inks[j].second)) << inks[i].first << " / " << inks[j].first;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvel
