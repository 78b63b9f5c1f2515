// Any price schedule: the worked examples to the printed digit, the
// one-break schedule against the window's answer bit for bit, one tier
// against the classic EOQ, incremental discounts, a minimum order, and
// every bad input refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "model/error.h"
#include "model/number.h"
#include "model/price_break.h"
#include "model/schedule.h"
#include "model/steps.h"
#include "test_inputs.h"

namespace tarvel {
namespace {

using testing::ExactText;
using testing::kComma;
using testing::Show;

ScheduleTexts Texts(const char* d, const char* k, const char* l, const char* h, const char* tiers,
                    DiscountKind discount = DiscountKind::AllUnits, bool rate = false) {
    return {d, k, l, h, rate, discount, tiers, {}, {}};
}

ScheduleSolution Solve(const ScheduleTexts& texts) { return SolveSchedule(ReadScheduleProblem(texts, kComma)); }

TEST(Schedule, WorkedExamples) {
    const struct {
        const char* name;
        ScheduleTexts texts;
        const char* quantity;
        const char* price;
        std::size_t tier;  // from 0
        const char* cost;
        const char* reorderPoint;
    } cases[] = {
        {"the exercise", Texts("156,25", "20", "2", "0,02", "0:3 500:2,5"), "559,016994374947", "2,5", 1,
         "401,805339887499", "312,5"},
        {"four tiers: a break wins", Texts("156,25", "20", "8", "0,02", "0:3 200:2,8 1000:2,7 2000:2,68"), "1000",
         "2,7", 2, "435", "250"},
        {"a holding rate",
         Texts("2400", "100", "0,5", "0,25", "0:10 300:9,6 450:9,3 2000:9", DiscountKind::AllUnits, true),
         "454,369467397652", "9,3", 2, "23376,4090116995", "291,261065204696"},
        {"incremental: the middle tier",
         Texts("156,25", "20", "2", "0,02", "0:3 600:2,95 5000:2,5", DiscountKind::Incremental), "883,883476483184",
         "2,95", 1, "478,615169529664", "312,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScheduleSolution s = Solve(c.texts);
        EXPECT_EQ(Show(s.Chosen().quantity), c.quantity);
        EXPECT_EQ(FormatNumber(s.tiers[s.Chosen().tier].price, kComma), c.price);
        EXPECT_EQ(s.Chosen().tier, c.tier);
        EXPECT_EQ(Show(s.Chosen().cost.total), c.cost);
        EXPECT_EQ(Show(s.reorderPoint), c.reorderPoint);
    }
}

// The one-break exercise as a schedule (0, c1), (q, c2), all-units, with a
// constant h: the window's order quantity, bit for bit, wherever q is not
// within rounding of the zone limit Q, where the two rules are computed
// differently (the window compares q with Q; the schedule compares the two
// daily costs, which are equal at Q).
TEST(Schedule, TheOneBreakScheduleOrdersWhatTheWindowOrders) {
    std::mt19937_64 random(20261214);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    int compared = 0, nearTheLimit = 0, otherSide = 0;
    const auto compare = [&](testing::Inputs& inputs, const std::string& q) {
        inputs.SetText(Field::Label_q, q);
        const PriceBreakModel window(inputs, kComma);
        const double qValue = ext::ToDouble(ParseNumber(q, kComma));
        if (!(qValue > 0)) return;
        double windowY = 0, limit = 0;
        try {
            windowY = window.OrderQuantity();
            limit = window.ZoneLimit();
        } catch (const Error&) {
            return;  // no real root: the window fails; the schedule needs c2 <= c1
        }
        const ScheduleTexts texts{inputs.Text(Field::Label_D),
                                  inputs.Text(Field::Label_K),
                                  "2",
                                  inputs.Text(Field::Label_h),
                                  false,
                                  DiscountKind::AllUnits,
                                  "0:" + inputs.Text(Field::Label_c1) + " " + q + ":" + inputs.Text(Field::Label_c2),
                                  {},
                                  {}};
        const double scheduleY = Solve(texts).Chosen().quantity;
        if (std::abs(qValue - limit) <= 1e-9 * std::abs(limit)) {
            ++nearTheLimit;
            EXPECT_TRUE(scheduleY == windowY || scheduleY == qValue || scheduleY == window.EconomicQuantity()) << q;
            otherSide += scheduleY != windowY;
            return;
        }
        ++compared;
        EXPECT_EQ(scheduleY, windowY) << "q " << q << ", Q " << ExactText(limit);
    };
    for (int i = 0; i < 3000; ++i) {
        testing::Inputs inputs{};
        const double c1 = uniform(0.5, 10);
        inputs.SetText(Field::Label_D, ExactText(uniform(1, 5000)));
        inputs.SetText(Field::Label_K, ExactText(uniform(1, 500)));
        inputs.SetText(Field::Label_h, ExactText(uniform(0.001, 2)));
        inputs.SetText(Field::Label_c1, ExactText(c1));
        inputs.SetText(Field::Label_c2, ExactText(c1 * uniform(0.5, 1)));
        const PriceBreakModel window(inputs, kComma);
        const double ym = window.EconomicQuantity();
        const double limit = window.ZoneLimit();
        compare(inputs, ExactText(ym * uniform(0.01, 1)));              // zone 1
        compare(inputs, ExactText(ym));                                 // q = ym: zone 2
        compare(inputs, ExactText(ym + (limit - ym) * uniform(0, 1)));  // zone 2
        compare(inputs, ExactText(limit));                              // q = Q: zone 3 in the window
        compare(inputs, ExactText(limit * uniform(1, 3)));              // zone 3
        compare(inputs, FormatNumber(ym, kComma));                      // q as the report prints ym
    }
    RecordProperty("atTheLimitOnTheOtherSide", otherSide);
    EXPECT_GT(compared, 14000);
    EXPECT_GE(nearTheLimit, 2900);
    // The report's cases that are one-break schedules.
    for (const char* q : {"500", "1000", "10564", "10565", "612,372435695794"}) {
        testing::Inputs inputs{{Field::Label_D, "187,5"}};
        compare(inputs, q);
    }
}

TEST(Schedule, OneTierIsTheClassicEconomicQuantity) {
    const ScheduleSolution s = Solve(Texts("187,5", "20", "2", "0,02", "0:3"));
    ASSERT_EQ(s.candidates.size(), 1u);
    EXPECT_EQ(s.Chosen().quantity, std::sqrt(2 * 20 * 187.5 / 0.02));
    EXPECT_EQ(Show(s.Chosen().quantity), "612,372435695794");
    EXPECT_EQ(Show(s.reorderPoint), "375");
    EXPECT_EQ(Show(s.cycle), "3,2659863237109");
}

// Incremental: every tier whose EOQ lies inside it is a candidate, and the
// cheapest wins, not the last one that fits.
TEST(Schedule, IncrementalTakesTheCheapestFittingTier) {
    const ScheduleSolution s =
        Solve(Texts("156,25", "20", "2", "0,02", "0:3 600:2,95 5000:2,5", DiscountKind::Incremental));
    ASSERT_EQ(s.candidates.size(), 3u);  // every EOQ lies in its tier
    EXPECT_EQ(s.candidates.back().tier, 2u);
    EXPECT_GT(s.candidates.back().cost.total, s.Chosen().cost.total);
    EXPECT_EQ(s.Chosen().tier, 1u);
    EXPECT_EQ(FormatNumber(s.tiers[1].fixedCost, kComma), "30");
    EXPECT_EQ(FormatNumber(s.tiers[2].fixedCost, kComma), "2280");
    // A break is never a candidate.
    for (const Candidate& c : s.candidates) EXPECT_EQ(c.quantity, s.tiers[c.tier].economicQuantity);
}

// An EOQ exactly at its tier's start lies in the tier, and is the tier's
// own candidate: all-units (EOQ = √(2·50·100/1) = 100) and incremental
// (EOQ_2 = √(2·(50 + 50)·100/2) = 100, F_2 = 0,5·100), in the full working
// and in the answer alone.
TEST(Schedule, AnEconomicQuantityAtItsTiersStartIsItsCandidate) {
    const struct {
        const char* name;
        ScheduleTexts texts;
    } cases[] = {
        {"all-units", Texts("100", "50", "1", "1", "0:3 100:2,5")},
        {"incremental", Texts("100", "50", "1", "2", "0:3 100:2,5", DiscountKind::Incremental)},
    };
    for (const auto& c : cases) {
        for (Working working : {Working::Full, Working::AnswerOnly}) {
            SCOPED_TRACE(std::string(c.name) + (working == Working::Full ? " full" : " answer only"));
            const ScheduleSolution s = SolveSchedule(ReadScheduleProblem(c.texts, kComma), working);
            ASSERT_EQ(s.tiers.size(), 2u);
            EXPECT_EQ(s.tiers[1].economicQuantity, 100);
            EXPECT_EQ(s.tiers[1].place, Place::Inside);
            const auto own = std::find_if(s.candidates.begin(), s.candidates.end(),
                                          [](const Candidate& candidate) { return candidate.tier == 1; });
            ASSERT_NE(own, s.candidates.end());
            EXPECT_EQ(own->quantity, 100);
            EXPECT_FALSE(own->minimumOrder);
        }
    }
}

TEST(Schedule, AMinimumOrder) {
    // All-units: the EOQ lies below the first tier, so the minimum order is its candidate.
    const ScheduleSolution allUnits = Solve(Texts("156,25", "20", "2", "0,02", "800:3 1000:2,9"));
    EXPECT_EQ(allUnits.candidates.front().quantity, 800);
    EXPECT_EQ(Show(allUnits.Chosen().quantity), "1000");
    // Incremental: the minimum order is a candidate; its first litres are
    // priced as if from 0.
    const ScheduleSolution incremental =
        Solve(Texts("156,25", "20", "2", "0,02", "700:3 2000:2,99", DiscountKind::Incremental));
    ASSERT_FALSE(incremental.candidates.empty());
    EXPECT_TRUE(incremental.candidates.front().minimumOrder);
    EXPECT_EQ(incremental.candidates.front().quantity, 700);
    EXPECT_EQ(Show(incremental.Chosen().quantity), "700");
    EXPECT_EQ(FormatNumber(incremental.tiers[1].fixedCost, kComma), "20");  // (3 - 2,99) * 2000
}

// Equal daily costs: the smaller order wins, and the working says so.
TEST(Schedule, TiesGoToTheSmallerOrder) {
    // EOQ = 100 at 2,25 $ costs 225 + 50 + 50; the break 200 at 2 $ costs
    // 200 + 25 + 100: both 325, exactly.
    const ScheduleSolution tie = Solve(Texts("100", "50", "0", "1", "0:2,25 200:2"));
    ASSERT_EQ(tie.candidates.size(), 2u);
    EXPECT_EQ(tie.candidates[0].cost.total, 325);
    EXPECT_EQ(tie.candidates[1].cost.total, 325);
    EXPECT_EQ(tie.Chosen().quantity, 100);
    EXPECT_TRUE(tie.tieDecided);
    // A little cheaper at the break, and the break wins.
    const ScheduleSolution cheaper = Solve(Texts("100", "50", "0", "1", "0:2,25 200:1,99"));
    EXPECT_EQ(cheaper.Chosen().quantity, 200);
    EXPECT_FALSE(cheaper.tieDecided);
}

TEST(Schedule, TheReorderPointCountsOrdersInTransit) {
    const ScheduleSolution s = Solve(Texts("156,25", "20", "8", "0,02", "0:3 200:2,8 1000:2,7 2000:2,68"));
    EXPECT_EQ(Show(s.cycle), "6,4");
    EXPECT_EQ(s.ordersInTransit, 1);
    EXPECT_EQ(Show(s.effectiveLead), "1,6");
    const ScheduleSolution none = Solve(Texts("156,25", "20", "0", "0,02", "0:3"));
    EXPECT_EQ(none.ordersInTransit, 0);
    EXPECT_EQ(none.reorderPoint, 0);
}

// Where L/t0 lies just above a whole number, Le = L - n*t0 is a small
// difference: R is computed from y before its rounding to double, so it
// keeps its printed digits. The exact values: the same formulas in decimal
// with 50 digits (sqrt(2KD/h), n = floor(L*D/y), R = L*D - n*y).
TEST(Schedule, TheReorderPointKeepsItsDigitsWhereOrdersInTransitAlmostFillTheLead) {
    const struct {
        ScheduleTexts texts;
        std::int64_t inTransit;
        const char* exact;  // R to 20 digits
        const char* printed;
    } cases[] = {
        {Texts("2395,8", "139,4", "11,8", "0,271", "292:23,84"), 18, "11,262020557626665843", "11,2620205576267"},
        {Texts("903,2", "225,6", "18,1", "0,61", "0:3"), 20, "0,78729909542801482982", "0,787299095428015"},
        {Texts("3260,3", "143,2", "7,4", "0,361", "0:3"), 15, "2,0185219632899191455", "2,01852196328992"},
        {Texts("495,7", "191,7", "18,3", "0,231", "0:3"), 10, "0,84558656864167041580", "0,84558656864167"},
        {Texts("156,25", "20", "30", "0,02", "0:3 500:2,5"), 8, "215,36404500042060718", "215,364045000421"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exact);
        const ScheduleSolution s = Solve(c.texts);
        EXPECT_EQ(s.ordersInTransit, c.inTransit);
        EXPECT_EQ(Show(s.reorderPoint), c.printed);
    }
}
TEST(Schedule, BadInputIsRefusedWithItsReason) {
    const struct {
        const char* name;
        ScheduleTexts texts;
        const char* message;
    } cases[] = {
        {"a tier that is not a number", Texts("1", "1", "1", "1", "0:3 200:2,8x"),
         "цена ступени 2: «2,8x» - не число: «x» не принимается; нужны цифры и одна запятая, например 2,5"},
        {"a break with a space", Texts("1", "1", "1", "1", "0:3 1 000:2,8"),
         "ступень 2 «1»: нужно ОТ:ЦЕНА, например 200:2,8"},
        {"a tier without its price", Texts("1", "1", "1", "1", "0:3 200"),
         "ступень 2 «200»: нужно ОТ:ЦЕНА, например 200:2,8"},
        {"two colons", Texts("1", "1", "1", "1", "0:3:4"), "ступень 1 «0:3:4»: нужно ОТ:ЦЕНА, например 200:2,8"},
        {"no tiers", Texts("1", "1", "1", "1", "  "), "нет ни одной ступени цен"},
        {"breaks not increasing", Texts("1", "1", "1", "1", "0:3 200:2 200:1"),
         "границы ступеней должны возрастать: ступень 3 начинается не позже ступени 2"},
        {"breaks going back", Texts("1", "1", "1", "1", "0:3 200:2 100:1"),
         "границы ступеней должны возрастать: ступень 3 начинается не позже ступени 2"},
        {"a price that rises", Texts("1", "1", "1", "1", "0:3 200:3,1"),
         "цена не может расти с размером заказа: ступень 2 дороже ступени 1"},
        {"a price of 0", Texts("1", "1", "1", "1", "0:3 200:0"), "ступень 2: цена должна быть больше нуля"},
        {"a negative first break", Texts("1", "1", "1", "1", "-1:3"),
         "ступень 1 начинается с отрицательного размера заказа"},
        {"D of 0", Texts("0", "1", "1", "1", "0:3"), "дневной спрос D должен быть больше нуля"},
        {"K of 0", Texts("1", "0", "1", "1", "0:3"), "стоимость заказа K должна быть больше нуля"},
        {"h of 0", Texts("1", "1", "1", "0", "0:3"), "стоимость хранения h должна быть больше нуля"},
        {"a rate below 0", Texts("1", "1", "1", "-0,1", "0:3", DiscountKind::AllUnits, true),
         "доля i цены за хранение в сутки должна быть больше нуля"},
        {"a negative L", Texts("1", "1", "-1", "1", "0:3"), "срок выполнения заказа L не может быть отрицательным"},
        {"a rate of 1 or more without its percent", Texts("1", "1", "1", "30", "0:3", DiscountKind::AllUnits, true),
         "доля i = 30 - это 3000 % цены литра в сутки; чтобы задать 30 %, напишите 30% или 0,3"},
        {"a percent that is no number", Texts("1", "1", "1", "3o %", "0:3", DiscountKind::AllUnits, true),
         "доля i цены за хранение: «3o» - не число: «o» не принимается; нужны цифры и одна запятая, например 2,5"},
        {"an unreadable D", Texts("x", "1", "1", "1", "0:3"),
         "дневной спрос D: «x» - не число: «x» не принимается; нужны цифры и одна запятая, например 2,5"},
        {"an empty L", Texts("1", "1", "", "1", "0:3"),
         "срок выполнения заказа L: поле пусто - нужно число, например 2,5"},
        {"digits grouped in K", Texts("1", "5 000", "1", "1", "0:3"),
         "стоимость заказа K: «5 000» - не число: пробел не принимается; нужны цифры и одна запятая, например 2,5"},
        {"two decimal marks in h", Texts("1", "1", "1", "1,2,3", "0:3"),
         "стоимость хранения h: «1,2,3» - не число: нужны цифры и одна запятая, например 2,5"},
        {"an empty rate", Texts("1", "1", "1", "", "0:3", DiscountKind::AllUnits, true),
         "доля i цены за хранение: поле пусто - нужно число, например 2,5"},
        {"a D too large", Texts("1E4933", "1", "1", "1", "0:3"), "дневной спрос D: «1E4933» - слишком большое число"},
        {"a break too large for a double", Texts("1", "1", "1", "1", "0:3 1E400:2"),
         "начало ступени 2: «1E400» - слишком большое число"},
        {"a price too large for a double", Texts("1E-375", "1", "1", "1", "0:321E375"),
         "цена ступени 1: «321E375» - слишком большое число"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        try {
            Solve(c.texts);
        } catch (const Error& error) {
            message = error.Message();
        }
        EXPECT_EQ(message, c.message);
    }
    // More than 10 000 tiers, refused before they are all read.
    std::string many;
    for (int i = 0; i <= 10000; ++i) many += std::to_string(i) + ":1 ";
    try {
        ParseSchedule(many, kComma);
        ADD_FAILURE() << "10 001 tiers read";
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "ступеней больше 10000");
    }
}

// A holding rate as a fraction or as a percent: the sign, a space (a
// no-break one too) before it, the word; the percent read as its number
// divided by 100.
TEST(Schedule, ARateReadsAsAFractionOrAPercent) {
    const struct {
        const char* text;
        const char* number;
        bool percent;
        Extended value;
    } cases[] = {
        {"0,3", "0,3", false, ParseNumber("0,3", kComma)},
        {"30%", "30", true, ParseNumber("0,3", kComma)},
        {"30 %", "30", true, ParseNumber("0,3", kComma)},
        {"30\xC2\xA0%", "30", true, ParseNumber("0,3", kComma)},
        {"30 процентов", "30", true, ParseNumber("0,3", kComma)},
        {"12,5 процента", "12,5", true, ParseNumber("0,125", kComma)},
        {"1 процент", "1", true, ParseNumber("0,01", kComma)},
        {"100%", "100", true, Extended(1)},
        {"0,99", "0,99", false, ParseNumber("0,99", kComma)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RateText split = SplitRate(c.text);
        EXPECT_EQ(split.number, c.number);
        EXPECT_EQ(split.percent, c.percent);
        EXPECT_EQ(ReadRate(c.text, kComma), c.value);
    }
    for (const char* refused : {"1", "30", "2,5"}) {
        EXPECT_THROW(ReadRate(refused, kComma), Error) << refused;
    }
}

// Extreme numbers end in the program's arithmetic errors, never in a wrong
// answer or a crash.
TEST(Schedule, ArithmeticFaultsAreErrors) {
    EXPECT_THROW(Solve(Texts("1E4000", "1E4000", "1", "1E-4000", "0:3")), Error);
    EXPECT_THROW(Solve(Texts("1", "1", "1E4000", "1", "0:3")), Error);  // L/t0 beyond 64 bits
}

// A table of tiers names its first cell that is no number as the table shows
// it: a space in a cell would otherwise part its tier in the schedule's text.
TEST(Schedule, ATablesCellThatIsNoNumberIsNamed) {
    const struct {
        std::vector<TierTexts> rows;
        std::optional<std::string> fault;
    } cases[] = {
        {{{"0", "3"}, {"200", "2,8"}}, std::nullopt},
        {{{"0", "3"}, {"1 000", "2,8"}},
         "начало ступени 2: «1 000» - не число: пробел не принимается; нужны цифры и одна запятая, например 2,5"},
        {{{"0", "3"}, {"200", ""}}, "цена ступени 2: поле пусто - нужно число, например 2,5"},
        {{{"0", "x"}, {"", ""}},
         "цена ступени 1: «x» - не число: «x» не принимается; нужны цифры и одна запятая, "
         "например 2,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(TierCellFault(c.rows, kComma), c.fault) << ScheduleText(c.rows);
}

// A schedule's steps on a student's numbers: a step is computed without
// the student's own number for it (cost2 on their EOQ2, not their cost2),
// the tiers they gave nothing for as the model's, and the tier chosen on
// their costs.
TEST(Schedule, StepsOnAStudentsNumbersOfOneTier) {
    const ScheduleProblem problem = ReadScheduleProblem(Texts("100", "20", "2", "0,5", "0:3 200:2,8 500:2,5"), kComma);
    const ScheduleSolution solution = SolveSchedule(problem);
    const auto value = [](const std::vector<Step>& steps, std::string_view symbol) {
        const auto found = std::find_if(steps.begin(), steps.end(),
                                        [&](const Step& step) { return step.definition.symbol == symbol; });
        return found == steps.end() ? std::nullopt : found->value;
    };
    const std::vector<Step> model = ScheduleSteps(problem);
    const std::vector<Step> theirs = ScheduleSteps(problem, {{"EOQ2", 300}, {"cost2", 1}});
    EXPECT_EQ(value(theirs, "EOQ2"), value(model, "EOQ2"));
    EXPECT_EQ(value(theirs, "q2"), 300);
    EXPECT_EQ(value(theirs, "cost2"), DailyCostAt(problem, solution.tiers[1], 300).total);
    for (const char* symbol : {"EOQ1", "q1", "cost1", "EOQ3", "q3", "cost3"}) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(value(theirs, symbol), value(model, symbol));
    }
    EXPECT_EQ(value(theirs, "j"), 2);
    EXPECT_EQ(value(theirs, "y"), 300);
    EXPECT_EQ(value(theirs, "c"), value(ScheduleSteps(problem, {{"j", 2}}), "c"));
}

}  // namespace
}  // namespace tarvel
