// The variants' generator: the same set for a seed on every target, every
// case by quota, and no variant near another branch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "classwork/check.h"
#include "classwork/grade.h"
#include "classwork/moodle.h"
#include "classwork/variants.h"
#include "classwork/variants_table.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"
#include "model/extended.h"
#include "model/number.h"
#include "model/schedule.h"
#include "tests/moodle_reading.h"

namespace tarvel {
namespace {

using testing::Alternative;
using testing::MoodleMatch;
using testing::QuizSubAnswers;

const DecimalSeparator kComma = DecimalSeparator::Comma();

// The set as text: each variant's exercise and answer, as a digest would see them.
std::string SetText(const VariantSet& set) {
    std::string text;
    for (const Variant& variant : set.variants) {
        text += std::to_string(variant.number);
        // Values go in without their field names, in the order of the assignments, so a change of
        // that order alone also changes the digest.
        for (const auto& [field, value] : variant.exercise.assignments) text += ";" + value;
        if (variant.exercise.schedule) {
            text += ";" + variant.exercise.schedule->tiers;
            text += variant.exercise.schedule->discount == DiscountKind::Incremental ? ";i" : ";a";
            // A constant holding cost has no rate and adds a bare semicolon, which keeps the parts
            // of the text in the same places.
            text += ";" + variant.exercise.schedule->holdingRate.value_or("");
        }
        for (const std::string& line : variant.answer.lines) text += "|" + line;
        text += "\n";
    }
    return text;
}

// FNV-1a, 64 bits.
std::uint64_t Digest(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    // The bytes must be read as unsigned: plain char is signed on some targets and not on others,
    // and a byte above 127 would then be sign-extended and give another hash.
    for (unsigned char c : text) {
        hash ^= c;
        // The product wraps modulo 2^64, which is well defined for unsigned integers. FNV-1a needs
        // the xor before the multiplication.
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

VariantSettings Settings(int count, std::uint64_t seed, ExerciseKind kind,
                         DiscountChoice discount = DiscountChoice::AllUnits,
                         HoldingChoice holding = HoldingChoice::Constant, int minTiers = 2, int maxTiers = 4) {
    VariantSettings settings;
    settings.count = count;
    settings.seed = seed;
    settings.kind = kind;
    settings.discount = discount;
    settings.holding = holding;
    settings.minTiers = minTiers;
    settings.maxTiers = maxTiers;
    return settings;
}

VariantSettings InUnits(VariantSettings settings, const ProblemUnits& units) {
    settings.units = units;
    return settings;
}

const VariantSettings kMixedSchedule =
    Settings(30, 7, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 5);

// The same seed gives the same set on every target: these digests were
// taken on x86-64 and hold under qemu's arm64 and node's WebAssembly.
TEST(Variants, ASeedGivesTheSameSetOnEveryTarget) {
    const std::string window = SetText(GenerateVariants(Settings(30, 7, ExerciseKind::Window), kComma));
    const std::string schedule = SetText(GenerateVariants(kMixedSchedule, kComma));
    EXPECT_EQ(Digest(window), 13732830409468479339ULL) << window;
    EXPECT_EQ(Digest(schedule), 9858496098667777507ULL) << schedule;
}

TEST(Variants, ALongerSetStartsWithTheShorter) {
    for (VariantSettings settings : {Settings(40, 12345, ExerciseKind::Window), kMixedSchedule}) {
        settings.count = 40;
        const VariantSet longer = GenerateVariants(settings, kComma);
        settings.count = 30;
        const VariantSet shorter = GenerateVariants(settings, kComma);
        const VariantSet first30{settings, {longer.variants.begin(), longer.variants.begin() + 30}, {}, 0};
        EXPECT_EQ(SetText(first30), SetText(shorter));
    }
}

// What every generated variant must be, checked from the model again.
void ExpectClear(const VariantSet& set, const DecimalSeparator& separator) {
    std::set<std::string> exercises, answers;
    for (const Variant& variant : set.variants) {
        SCOPED_TRACE(variant.number);
        const ExerciseRun run = RunExercise(separator, variant.exercise);
        ASSERT_FALSE(run.FirstError()) << *run.FirstError();
        EXPECT_EQ(run.ok.answer.lines, variant.answer.lines);
        const Answer& a = run.ok.answer;
        const double y = a.orderQuantity->value, r = a.reorderPoint->value;
        const double demand = ext::ToDouble(ParseNumber(run.window.Text(Field::Label_D), separator));
        if (!variant.exercise.schedule) {
            const Zones zones = run.window.Model().ZoneLimits();
            const double q = ext::ToDouble(ParseNumber(run.window.Text(Field::Label_q), separator));
            EXPECT_GT(std::abs(q - zones.economicQuantity), kBranchMargin * zones.economicQuantity);
            EXPECT_GT(std::abs(q - zones.limit), kBranchMargin * zones.limit);
            EXPECT_LT(r, y);
            const double days = (y - r) / demand;
            EXPECT_GT(days, kShortestDays);
            EXPECT_GT(std::abs(days - std::floor(days) - 0.5), kHalfDayMargin) << days;
            EXPECT_EQ(static_cast<int>(a.zone->value), variant.covers.zone);
        } else {
            const ScheduleProblem problem =
                ReadScheduleProblem(ScheduleTextsOf(run.window, *variant.exercise.schedule), separator);
            const ScheduleSolution solution = SolveSchedule(problem);
            for (std::size_t k = 0; k < solution.candidates.size(); ++k) {
                if (k != solution.chosen) {
                    EXPECT_GT(solution.candidates[k].cost.total - solution.Chosen().cost.total,
                              kCostMargin * solution.Chosen().cost.total);
                }
            }
            const double ratio = ext::ToDouble(problem.leadPeriods) / solution.cycle;
            EXPECT_GT(ratio - std::floor(ratio), kTransitMargin);
            EXPECT_LT(ratio - std::floor(ratio), 1 - kTransitMargin);
            EXPECT_EQ(solution.ordersInTransit >= 1, variant.covers.inTransit);
        }
        // No mistake's value within twice the tolerance of the answer.
        for (const WrongValue& wrong : MistakesOf(variant.exercise, separator)) {
            for (const AskedNumber& asked : AskedNumbers(set.settings.kind, variant.answer.units)) {
                if (asked.name != wrong.number) continue;
                EXPECT_GT(std::abs(wrong.value - (variant.answer.*asked.value)->value), 2 * Tolerance(asked))
                    << wrong.name;
            }
        }
        EXPECT_TRUE(exercises.insert(SetText({set.settings, {variant}, {}, 0}).substr(2)).second);
    }
}

// The quotas: the window's zones in turn; a schedule's tier places in turn,
// both sides of t0, breaks, and for a mixed set both discounts and holdings.
void ExpectCovered(const VariantSet& set) {
    for (const CoverageRow& row : set.coverage) {
        SCOPED_TRACE(row.name);
        EXPECT_GT(row.count, 0);
        if (set.settings.kind == ExerciseKind::Window) {
            EXPECT_EQ(row.count, set.settings.count / 3);
        }
    }
}

// A student's answer that a typical mistake gives is named by the check of
// their steps as the grading names it: one catalogue behind both.
TEST(Variants, TheCheckNamesEveryMistakeTheGradingNames) {
    for (const VariantSettings& settings :
         {Settings(12, 5, ExerciseKind::Window), Settings(12, 5, ExerciseKind::Schedule),
          Settings(12, 5, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 5),
          InUnits(Settings(12, 5, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                  {"шт.", Period::Year, 250}),
          InUnits(Settings(12, 5, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                  {"шт.", Period::Month, 30, Period::Year, "руб."})}) {
        for (const Variant& variant : GenerateVariants(settings, kComma).variants) {
            for (const WrongValue& wrong : MistakesOf(variant.exercise, kComma)) {
                SCOPED_TRACE(std::to_string(variant.number) + " " + std::string(wrong.number) + " = " +
                             FormatNumber(wrong.value, kComma) + ": " + wrong.name);
                const std::vector<StepVerdict> verdicts =
                    CheckSteps(SolvedStepsOf(variant.exercise, kComma),
                               {{std::string(wrong.number), FormatNumber(wrong.value, kComma)}}, {}, kComma);
                ASSERT_EQ(verdicts.size(), 1U);
                EXPECT_EQ(verdicts[0].kind, VerdictKind::Mistake);
                EXPECT_NE(std::find(verdicts[0].mistakes.begin(), verdicts[0].mistakes.end(), wrong.name),
                          verdicts[0].mistakes.end());
            }
        }
    }
}

// The steps the check judges give the answer's own numbers, to the bit:
// the answer, the working and the check are one computation.
TEST(Variants, TheStepsGiveTheAnswersNumbers) {
    for (const VariantSettings& settings :
         {Settings(30, 9, ExerciseKind::Window),
          Settings(30, 9, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 5),
          InUnits(Settings(30, 9, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                  {"кг", Period::Week, 5})}) {
        const VariantSet set = GenerateVariants(settings, kComma);
        ASSERT_EQ(set.variants.size(), 30U);
        for (const Variant& variant : set.variants) {
            const std::vector<Step> steps = ExerciseSteps(variant.exercise, kComma);
            for (const AskedNumber& asked : AskedNumbers(settings.kind, variant.answer.units)) {
                SCOPED_TRACE(std::to_string(variant.number) + " " + std::string(asked.name));
                const auto step = std::find_if(steps.begin(), steps.end(),
                                               [&](const Step& s) { return s.definition.symbol == asked.name; });
                ASSERT_NE(step, steps.end());
                ASSERT_TRUE(step->value.has_value());
                EXPECT_EQ(*step->value, (variant.answer.*asked.value)->value);
            }
        }
    }
}

TEST(Variants, EveryVariantIsAnsweredClearOfTheOtherBranchesAndTheSetCoversEveryCase) {
    const std::vector<VariantSettings> kinds = {
        Settings(30, 0, ExerciseKind::Window),
        Settings(30, 0, ExerciseKind::Schedule),
        Settings(30, 0, ExerciseKind::Schedule, DiscountChoice::Incremental, HoldingChoice::Rate, 3, 5),
        Settings(30, 0, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 2),
        Settings(30, 0, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 5, 5),
        InUnits(Settings(30, 0, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 5),
                {"шт.", Period::Year, 250}),
        InUnits(Settings(30, 0, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                {"кг", Period::Week, 5}),
    };
    for (VariantSettings settings : kinds) {
        for (std::uint64_t seed : {1ULL, 2ULL, 77ULL, 2026ULL, 18446744073709551615ULL}) {
            settings.seed = seed;
            SCOPED_TRACE(std::string(KindName(settings.kind)) + " seed " + std::to_string(seed) + " tiers " +
                         std::to_string(settings.minTiers) + "-" + std::to_string(settings.maxTiers));
            const VariantSet set = GenerateVariants(settings, kComma);
            ASSERT_EQ(set.variants.size(), 30U);
            ExpectClear(set, kComma);
            ExpectCovered(set);
        }
    }
    // The point as the separator writes every number with it.
    const DecimalSeparator point = DecimalSeparator::Accept(".");
    const VariantSet set = GenerateVariants(kMixedSchedule, point);
    ExpectClear(set, point);
    for (const Variant& variant : set.variants) {
        for (const auto& [field, text] : variant.exercise.assignments) EXPECT_EQ(text.find(','), std::string::npos);
        EXPECT_EQ(variant.exercise.schedule->tiers.find(','), std::string::npos);
    }
}

// A set in its own unit and period: its statements speak them, its holding
// is a textbook's (a rate below 1 a period), its cards ask t0 in working
// days, which the key gives (the column cycle_days), and its own key's
// answers grade as right.
TEST(Variants, ASetInItsOwnUnitAndPeriodSpeaksThemAndAsksT0InWorkingDays) {
    const ProblemUnits annual{"шт.", Period::Year, 250};
    const VariantSet set = GenerateVariants(
        InUnits(Settings(12, 7, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4), annual),
        kComma);
    ASSERT_EQ(set.variants.size(), 12U);
    const std::vector<AskedNumber> asked = AskedNumbers(ExerciseKind::Schedule, annual);
    EXPECT_EQ(asked[0].unit, "шт.");
    EXPECT_EQ(asked[3].unit, "шт.");
    EXPECT_EQ(asked[4].column, "cycle_days");
    EXPECT_EQ(asked[4].unit, "раб. дн.");
    for (const Variant& variant : set.variants) {
        EXPECT_EQ(variant.statement.front().rfind("Годовой спрос D", 0), 0U) << variant.statement.front();
        EXPECT_EQ(variant.exercise.schedule->units, annual);
        if (variant.exercise.schedule->holdingRate) {
            EXPECT_LT(ext::ToDouble(ParseNumber(*variant.exercise.schedule->holdingRate, kComma)), 0.41);
        }
        ASSERT_TRUE(variant.answer.cycleDays);
        EXPECT_NEAR(variant.answer.cycleDays->value, variant.answer.cycle->value * 250, 1e-9);
    }
    const KeyTable key = KeyOf(set, kComma);
    ASSERT_EQ(key.headings.back(), "t0, все цифры");
    EXPECT_EQ(key.rows[0].back().text, set.variants[0].answer.cycleDays->text);
}

// A set in its own unit says what the discount is on as its cards do, in
// the coverage and in the mistake named for the other discount: units, not
// litres (the garage's litres stay).
TEST(Variants, TheDiscountIsOnTheSetsOwnUnits) {
    const struct {
        ProblemUnits units;
        std::string items;
    } cases[] = {{{"шт.", Period::Month, 30}, "единицы"}, {{}, "литры"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        const VariantSet set = GenerateVariants(
            InUnits(Settings(12, 7, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                    c.units),
            kComma);
        const std::string coverage = "скидка на " + c.items + " сверх порога";
        EXPECT_TRUE(std::any_of(set.coverage.begin(), set.coverage.end(),
                                [&](const CoverageRow& row) { return row.name == coverage; }));
        const std::string misread = "скидка понята как на " + c.items + " сверх порога";
        bool named = false;
        for (const Variant& variant : set.variants) {
            for (const WrongValue& wrong : MistakesOf(variant.exercise, kComma)) named = named || wrong.name == misread;
        }
        EXPECT_TRUE(named);
    }
}

// A unit that is counted has a whole demand, in every period (a year's in
// «шт.» drew «49612,5 шт.»); a measured one keeps its hundredths, and the
// garage's litres their draws (the digests above).
TEST(Variants, ACountedUnitsDemandIsWhole) {
    const struct {
        ProblemUnits units;
        bool whole;
    } cases[] = {
        {{"шт.", Period::Year, 250}, true}, {{"шт.", Period::Day, 1}, true},    {{"уп.", Period::Month, 30}, true},
        {{"кг", Period::Week, 5}, false},   {{"м³", Period::Year, 365}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units.unit);
        const VariantSet set = GenerateVariants(
            InUnits(Settings(30, 7, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                    c.units),
            kComma);
        ASSERT_EQ(set.variants.size(), 30U);
        int fractions = 0;
        for (const Variant& variant : set.variants) {
            const auto& assignments = variant.exercise.assignments;
            const auto demand = std::find_if(assignments.begin(), assignments.end(),
                                             [](const auto& a) { return a.first == Field::Label_D; });
            ASSERT_NE(demand, assignments.end());
            if (c.whole) {
                EXPECT_EQ(demand->second.find(','), std::string::npos) << demand->second;
            }
            fractions += demand->second.find(',') != std::string::npos;
            EXPECT_NE(variant.statement.front().find("D\xC2\xA0=\xC2\xA0" + demand->second + "\xC2\xA0"),
                      std::string::npos)
                << variant.statement.front();
        }
        if (!c.whole) {
            EXPECT_GT(fractions, 0);
        }
    }
}

// A card's own check: the exercise's page, the variant's number and the
// settings that make it again, short enough to type, under the teacher's
// site where given.
TEST(Variants, ACardsCheckAddressMakesItsVariantAgain) {
    const VariantSet window = GenerateVariants(Settings(3, 7, ExerciseKind::Window), kComma);
    EXPECT_EQ(CheckAddress(window, window.variants[1], ""), "index.html?v=2&s=7");
    EXPECT_EQ(CheckAddress(window, window.variants[1], "https://school.example/tarvel"),
              "https://school.example/tarvel/index.html?v=2&s=7");
    EXPECT_EQ(CheckAddress(window, window.variants[1], "https://school.example/"),
              "https://school.example/index.html?v=2&s=7");
    const VariantSet annual =
        GenerateVariants(InUnits(Settings(2, 7, ExerciseKind::Schedule), {"шт.", Period::Year, 250}), kComma);
    EXPECT_EQ(CheckAddress(annual, annual.variants[0], ""), "schedule.html?v=1&s=7&d=a&r=c&t=24&u=шт.&p=y&w=250");
    const VariantSet mixed = GenerateVariants(
        Settings(2, 4242, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Rate, 3, 3), kComma);
    EXPECT_EQ(CheckAddress(mixed, mixed.variants[1], ""), "schedule.html?v=2&s=4242&d=m&r=r&t=3");
    // A unit's letters as they are; a space or a sign of the query itself encoded.
    EXPECT_EQ(CardQuery(InUnits(Settings(2, 1, ExerciseKind::Schedule), {"ящ. по 10&1+", Period::Day, 1}), 1),
              "v=1&s=1&d=a&r=c&t=24&u=ящ.%20по%2010%261%2B");
}

// Whatever a card printed, the short query or the long one of earlier
// cards, reads back as the settings that make its variant, the variant's
// number as their count.
TEST(Variants, ACardsQueryReadsBackAsItsSettings) {
    const auto query = [](std::string_view text) {
        AddressQuery pairs;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('&', at), text.size());
            const std::string_view pair = text.substr(at, end - at);
            const std::size_t equals = pair.find('=');
            pairs.emplace_back(std::string(pair.substr(0, equals)),
                               equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1)));
            at = end + 1;
        }
        return pairs;
    };
    const auto read = [&](std::string_view text, ExerciseKind page) {
        const std::optional<CardCheckTexts> card = CardCheckOf(query(text), page);
        EXPECT_TRUE(card) << text;
        return card ? ReadVariantSettings(card->settings) : ReadSettings{};
    };
    struct Case {
        VariantSettings settings;
        int number;
    };
    const Case cases[] = {
        {Settings(7, 7, ExerciseKind::Window), 7},
        {Settings(150, 18446744073709551615ULL, ExerciseKind::Window), 150},
        {Settings(5, 4242, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 5), 5},
        {Settings(3, 9, ExerciseKind::Schedule, DiscountChoice::Incremental, HoldingChoice::Rate, 3, 3), 3},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"м³", Period::Month, 22}), 2},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"шт.", Period::Quarter, 90}), 2},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"", Period::Week, 5}), 2},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"шт.", Period::Month, 22, std::nullopt, "руб."}), 2},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"шт.", Period::Month, 30, Period::Year, "руб."}), 2},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"", Period::Day, 1, Period::Year}), 2},
        {InUnits(Settings(2, 1, ExerciseKind::Schedule), {"", Period::Year, 250, Period::Month}), 2},
    };
    for (const Case& c : cases) {
        const std::string card = CardQuery(c.settings, c.number);
        const ReadSettings back = read(card, c.settings.kind);
        EXPECT_EQ(back.problem, std::nullopt) << card;
        EXPECT_EQ(back.settings, c.settings) << card;
        // The long query of earlier cards reads the same.
        std::string earlier = SettingsQuery(c.settings, false);
        earlier.replace(0, earlier.find('&'), "check=" + std::to_string(c.number));
        EXPECT_EQ(read(earlier, ExerciseKind::Window).settings, c.settings) << earlier;
    }
    // The holding's own period by its letter (x, as p: d, w, m, q, y), beside the demand's.
    EXPECT_EQ(
        CardQuery(InUnits(Settings(2, 1, ExerciseKind::Schedule), {"шт.", Period::Month, 30, Period::Year, "руб."}), 2),
        "v=2&s=1&d=a&r=c&t=24&u=шт.&p=m&x=y&m=руб.");
    // A set over 99 gives its size, for the titles' width; a smaller one does not.
    EXPECT_EQ(CardQuery(Settings(150, 7, ExerciseKind::Window), 3), "v=3&s=7&n=150");
    EXPECT_EQ(CardCheckOf(query("v=3&s=7&n=150"), ExerciseKind::Window)->count, "150");
    EXPECT_EQ(VariantTitle(3, 150), "Вариант 003");
    EXPECT_EQ(VariantTitle(3, 7), "Вариант 03");
    // Names written out read as their letters do; a wrong one is its option's refusal.
    EXPECT_EQ(read("v=2&s=1&d=incremental&r=rate&t=2-3", ExerciseKind::Schedule).settings,
              Settings(2, 1, ExerciseKind::Schedule, DiscountChoice::Incremental, HoldingChoice::Rate, 2, 3));
    EXPECT_EQ(read("v=2&s=1&d=x", ExerciseKind::Schedule).problem,
              "скидка - all-units, incremental или mixed, а не «x»");
    // The page's own addresses are no card's.
    for (const std::string_view other : {"", "Label_q=500", "check", "check=&seed=7", "D=1000&tiers=0:3", "s=7"}) {
        EXPECT_EQ(CardCheckOf(query(other), ExerciseKind::Schedule), std::nullopt) << other;
    }
}

TEST(Variants, AnAnswerIsRoundedAsTheCardAsksFromItsPrintedDigits) {
    struct Case {
        std::string printed;
        int decimals;
        std::string rounded;
    };
    // Halves round away from zero, for negative numbers too: 2,5 gives 3 and -612,375 gives
    // -612,38. A carry may lengthen the number (99,995 to 100,00), an exponent is written out, and
    // a negative number that rounds to zero loses its sign.
    const std::vector<Case> cases = {
        {"612,372435695794", 2, "612,37"},
        {"612,375", 2, "612,38"},
        {"612,374999999999", 2, "612,37"},
        {"99,995", 2, "100,00"},
        {"0,004", 2, "0,00"},
        {"0,005", 2, "0,01"},
        {"3,5", 0, "4"},
        {"2,5", 0, "3"},
        {"13", 0, "13"},
        {"1000", 2, "1000,00"},
        {"1,5E-5", 2, "0,00"},
        {"1E15", 0, "1000000000000000"},
        {"-0,004", 2, "0,00"},
        {"-612,375", 2, "-612,38"},
        {"0,0999", 1, "0,1"},
    };
    for (const Case& c : cases) {
        // The numeric value passed is 0, so the expected result can come from the printed text
        // alone. This matters for halves such as 612,375, which must be decided on the decimal
        // digits shown.
        EXPECT_EQ(RoundedAnswer({0, c.printed}, c.decimals, kComma), c.rounded) << c.printed;
    }
    EXPECT_EQ(RoundedAnswer({0, "612.375"}, 2, DecimalSeparator::Accept(".")), "612.38");
}

TEST(Variants, TheKeyHasEachAskedNumberRoundedAndWholeThenTheCoverage) {
    const VariantSet set = GenerateVariants(kMixedSchedule, kComma);
    const KeyTable key = KeyOf(set, kComma);
    EXPECT_EQ(key.title, "Ключ: 30\xC2\xA0вариантов, зерно 7, шкала цен");
    EXPECT_EQ(key.headings, (std::vector<std::string>{"Вариант", "Случай", "y", "y, все цифры", "c", "c, все цифры",
                                                      "j", "R", "R, все цифры", "t0", "t0, все цифры"}));
    ASSERT_EQ(key.rows.size(), 30U);
    for (std::size_t i = 0; i < key.rows.size(); ++i) {
        const Answer& answer = set.variants[i].answer;
        const std::vector<KeyCell>& row = key.rows[i];
        ASSERT_EQ(row.size(), key.headings.size());
        EXPECT_EQ(row[2].text, RoundedAnswer(*answer.orderQuantity, 2, kComma));
        EXPECT_EQ(row[3].text, answer.orderQuantity->text);
        EXPECT_EQ(row[3].number, answer.orderQuantity->value);
        EXPECT_EQ(row[6].text, answer.tier->text);
        EXPECT_NEAR(*row[2].number, answer.orderQuantity->value, 0.005);
    }
    EXPECT_EQ(key.coverage, set.coverage);
}

// The key's data for a page: its headings in the card's words and symbols
// (a batch column's name is for --grade's reading back), the discount as the
// card says it.
TEST(Variants, TheKeysDataOnAPageIsInRussian) {
    const KeyTable key = KeyWithData(GenerateVariants(kMixedSchedule, kComma), kComma);
    ASSERT_EQ(key.dataTitles.size(), key.dataHeadings.size());
    EXPECT_EQ(key.dataTitles, (std::vector<std::string>{"Вариант", "машин в день", "л на машину", "h, $", "K, $",
                                                        "L, сут.", "ступени, от:цена", "скидка", "доля i"}));
    std::set<std::string> discounts;
    for (const auto& row : key.dataRows) discounts.insert(row[7].shown);
    EXPECT_EQ(discounts, (std::set<std::string>{"на весь заказ", "сверх порога"}));
}

// A page's working days are the card's: where a row leaves them to the
// period's start-up (the batch cell empty, as --batch reads it back), the
// page shows that number, as the card states it.
TEST(Variants, TheKeysPageShowsTheWorkingDaysTheCardStates) {
    struct Case {
        Period period;
        int days;
        std::string cell, shown;
    };
    const Case cases[] = {
        {Period::Month, 30, "", "30"},
        {Period::Week, 7, "", "7"},
        {Period::Year, 365, "", "365"},
        {Period::Month, 22, "22", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        VariantSettings settings = Settings(3, 7, ExerciseKind::Schedule);
        settings.units = {"шт.", c.period, c.days};
        const VariantSet set = GenerateVariants(settings, kComma);
        const KeyTable key = KeyWithData(set, kComma);
        const auto column = std::find(key.dataHeadings.begin(), key.dataHeadings.end(), "days_per_period");
        ASSERT_NE(column, key.dataHeadings.end());
        const auto at = static_cast<std::size_t>(column - key.dataHeadings.begin());
        for (std::size_t v = 0; v < set.variants.size(); ++v) {
            const KeyCell& cell = key.dataRows[v][at];
            EXPECT_EQ(cell.text, c.cell);
            EXPECT_EQ(cell.shown, c.shown);
            std::string statement;
            for (const std::string& line : set.variants[v].statement) statement += line + "\n";
            EXPECT_NE(statement.find(std::to_string(c.days)), std::string::npos) << statement;
        }
    }
}

// The quiz keeps a statement's text as text: markup and the cloze syntax's
// braces become entities, so the importer finds neither a tag nor a
// sub-answer in it.
TEST(Variants, TheQuizKeepsAStatementsTextAsText) {
    VariantSet set = GenerateVariants(Settings(1, 7, ExerciseKind::Window), kComma);
    set.variants[0].statement = {"<b>{1:NUMERICAL:=5}</b> & \"x\""};
    const std::string quiz = MoodleQuiz(set, kComma);
    EXPECT_NE(quiz.find("<p>&lt;b&gt;&#123;1:NUMERICAL:=5&#125;&lt;/b&gt; &amp; \"x\"</p>"), std::string::npos);
    EXPECT_EQ(quiz.find("<b>"), std::string::npos);
}

// A card's text never breaks before a dash: each «—» of its statement (the
// price list's «от 600 л — 2,11 $» too) and of its answer rule follows a
// no-break space. Seed 99's 500 schedule cards had an ordinary one (card 33
// began a line with «—»).
TEST(Variants, NoLineOfACardStartsWithADash) {
    const std::string dash = "—";
    const auto expectBound = [&](const std::string& line) {
        for (std::size_t at = line.find(dash); at != std::string::npos; at = line.find(dash, at + 1)) {
            EXPECT_TRUE(at >= 2 && line.compare(at - 2, 2, "\xC2\xA0") == 0) << line;
        }
    };
    for (const VariantSettings& settings :
         {Settings(500, 99, ExerciseKind::Schedule), Settings(30, 7, ExerciseKind::Window), kMixedSchedule,
          InUnits(Settings(30, 7, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                  {"шт.", Period::Year, 250})}) {
        const VariantSet set = GenerateVariants(settings, kComma);
        int dashes = 0;
        for (const Variant& variant : set.variants) {
            for (const std::string& line : variant.statement) {
                expectBound(line);
                dashes += line.find(dash) != std::string::npos;
            }
        }
        EXPECT_GT(dashes, 0);
        expectBound(AnswerRule(settings.kind, kComma));
    }
}

// A value written to the card's rule, as the grading reads a student's cell.
std::string WrittenToTheRule(const AskedNumber& asked, double value) {
    const int decimals = asked.decimals == 0 && value != std::floor(value) ? 2 : asked.decimals;
    return RoundedAnswer({value, FormatNumber(value, kComma)}, decimals, kComma);
}

// The quiz says what the grading says: the right answer listed as the card
// asks it, over a range that takes every answer the grading takes as right;
// each mistake of an asked number, written to the card's rule, reaches an
// alternative of that number's own sub-answer whose feedback names what the
// grading names for the same answer (two mistakes a cent apart are two
// alternatives; another number's mistakes are never listed); no two ranges
// meet, so that no alternative hides another whatever Moodle's order.
TEST(Variants, TheQuizGivesEachAnswerTheGradingsMark) {
    for (const VariantSettings& settings :
         {Settings(30, 4242, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed), kMixedSchedule,
          Settings(30, 7, ExerciseKind::Window),
          InUnits(Settings(12, 5, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                  {"шт.", Period::Year, 250}),
          InUnits(Settings(12, 5, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Mixed, 2, 4),
                  {"шт.", Period::Month, 30, Period::Year, "руб."})}) {
        const VariantSet set = GenerateVariants(settings, kComma);
        const GradingKey key = KeyOfSet(set, kComma);
        const auto questions = QuizSubAnswers(MoodleQuiz(set, kComma));
        ASSERT_EQ(questions.size(), set.variants.size());
        const std::vector<AskedNumber> asked = AskedNumbers(settings.kind, settings.units);
        for (std::size_t v = 0; v < set.variants.size(); ++v) {
            const KeyRow& row = key.variants[v];
            ASSERT_EQ(questions[v].size(), asked.size());
            for (std::size_t n = 0; n < asked.size(); ++n) {
                SCOPED_TRACE("variant " + row.name + " " + std::string(asked[n].name));
                const std::vector<Alternative>& alternatives = questions[v][n];
                const AnswerNumber& right = *(set.variants[v].answer.*asked[n].value);
                EXPECT_EQ(alternatives[0].text, RoundedAnswer(right, asked[n].decimals, DecimalSeparator::Accept(".")));
                EXPECT_EQ(alternatives[0].feedback, "верно");
                for (double edge : {right.value - Tolerance(asked[n]), right.value + Tolerance(asked[n])})
                    EXPECT_EQ(MoodleMatch(alternatives, edge), &alternatives[0]) << edge;
                // Every listed value and every mistake's, as a student writes it.
                std::vector<double> answers;
                for (const Alternative& a : alternatives) answers.push_back(a.value);
                for (const WrongValue& wrong : row.solved.wrongValues) {
                    if (wrong.number == asked[n].name && wrong.value >= 0) answers.push_back(wrong.value);
                }
                for (double answer : answers) {
                    const std::string written = WrittenToTheRule(asked[n], answer);
                    const Alternative* met = MoodleMatch(alternatives, ext::ToDouble(ParseNumber(written, kComma)));
                    ASSERT_NE(met, nullptr) << written;
                    EXPECT_EQ(met->feedback, GradeAnswer(written, asked[n], row).text) << written;
                }
                for (std::size_t i = 0; i < alternatives.size(); ++i) {
                    for (std::size_t j = i + 1; j < alternatives.size(); ++j) {
                        const Alternative &a = alternatives[i], &b = alternatives[j];
                        EXPECT_GT(std::abs(a.value - b.value),
                                  a.tolerance + b.tolerance + 1e-14 * (std::max(1.0, a.value) + std::max(1.0, b.value)))
                            << a.text << " " << b.text;
                    }
                }
            }
        }
    }
}

// "The same y, R and t to three digits": where it rounds, and where it does not.
TEST(Variants, ThreeDigitsRoundsHalfUpOnTheFourth) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"612,372435695794", "612,4", true},
        {"612,5", "613", true},
        {"612,49", "612,5", false},
        {"999,5", "1000", true},
        {"999,4", "999", true},
        {"999,49", "999,5", false},
        {"0,0012345", "0,00123", true},
        {"1234", "1230", true},
        {"1235", "1230", false},
        {"156,25", "156,3", true},
        {"-2,5", "2,5", false},
        {"0", "0,000", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ThreeDigits(c.a) == ThreeDigits(c.b), c.same) << c.a << " " << c.b;
}

TEST(Variants, SettingsAreReadOrRefusedWithTheReason) {
    struct Case {
        VariantSettingTexts texts;
        std::string problem;  // empty: read
    };
    const std::vector<Case> cases = {
        {{"30", "7", "schedule", "mixed", "rate", "3-5", {}}, ""},
        {{"1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}}, ""},
        {{"500", "18446744073709551615", "window", std::nullopt, std::nullopt, std::nullopt, {}}, ""},
        {{"30", "7", "schedule", {}, {}, {}, {"шт.", "год", "250"}}, ""},
        {{"0", "7", {}, {}, {}, {}, {}}, "число вариантов - целое от 1 до 500, а не «0»"},
        {{"501", "7", {}, {}, {}, {}, {}}, "число вариантов - целое от 1 до 500, а не «501»"},
        {{"3,5", "7", {}, {}, {}, {}, {}}, "число вариантов - целое от 1 до 500, а не «3,5»"},
        {{"", "7", {}, {}, {}, {}, {}}, "число вариантов - целое от 1 до 500, а поле пусто"},
        {{"30", "", {}, {}, {}, {}, {}}, "зерно - целое число от 0 до 18446744073709551615, а поле пусто"},
        {{"30", "5 000", {}, {}, {}, {}, {}}, "зерно - целое число от 0 до 18446744073709551615, а не «5 000»"},
        {{"30", "7", "schedule", {}, {}, "", {}}, "ступеней - от 2 до 5, как 2-4 или 3, а поле пусто"},
        {{"30", "-1", {}, {}, {}, {}, {}}, "зерно - целое число от 0 до 18446744073709551615, а не «-1»"},
        {{"30", "18446744073709551616", {}, {}, {}, {}, {}},
         "зерно - целое число от 0 до 18446744073709551615, а не «18446744073709551616»"},
        {{"30", "7", "windows", {}, {}, {}, {}}, "вид вариантов - window или schedule, а не «windows»"},
        {{"30", "7", "schedule", "all", {}, {}, {}}, "скидка - all-units, incremental или mixed, а не «all»"},
        {{"30", "7", "schedule", {}, "fixed", {}, {}}, "хранение - constant, rate или mixed, а не «fixed»"},
        {{"30", "7", "schedule", {}, {}, "1-3", {}}, "ступеней - от 2 до 5, как 2-4 или 3, а не «1-3»"},
        {{"30", "7", "schedule", {}, {}, "4-3", {}}, "ступеней - от 2 до 5, как 2-4 или 3, а не «4-3»"},
        {{"30", "7", "schedule", {}, {}, "2-6", {}}, "ступеней - от 2 до 5, как 2-4 или 3, а не «2-6»"},
        {{"30", "7", "window", "mixed", {}, {}, {}},
         "скидка, хранение, ступени, единица и период задаются только для вариантов с расписанием цен (schedule)"},
        {{"30", "7", "window", {}, {}, {}, {"шт.", {}, {}}},
         "скидка, хранение, ступени, единица и период задаются только для вариантов с расписанием цен (schedule)"},
        {{"30", "7", "schedule", {}, {}, {}, {{}, "годы", {}}},
         "период - день, неделя, месяц, квартал или год, а не «годы»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.count);
        const ReadSettings read = ReadVariantSettings(c.texts);
        EXPECT_EQ(read.problem.value_or(""), c.problem);
    }
    const ReadSettings read = ReadVariantSettings(cases[0].texts);
    EXPECT_EQ(read.settings, Settings(30, 7, ExerciseKind::Schedule, DiscountChoice::Mixed, HoldingChoice::Rate, 3, 5));
    EXPECT_TRUE(read.seedGiven);
    EXPECT_FALSE(ReadVariantSettings(cases[1].texts).seedGiven);
}

}  // namespace
}  // namespace tarvel
