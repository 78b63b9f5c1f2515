// A schedule's holding given for its own period (--holding-period), converted
// into the demand's as a step of the working, and its sums in the problem's
// own money (--currency): textbook problems answered to the digits, the
// option's refusals, every face's round trip, the money in every text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "classwork/grade.h"
#include "classwork/moodle.h"
#include "classwork/variants.h"
#include "classwork/variants_table.h"
#include "cli_runner.h"
#include "io/batch.h"
#include "io/options.h"
#include "io/variant_settings.h"
#include "methods/schedule/schedule_method.h"
#include "model/number.h"
#include "tables/csv.h"

namespace tarvel {
namespace {

using Json = nlohmann::json;
using testing::Lines;
using testing::Outcome;
using testing::RunCall;

// The text with its no-break spaces read as spaces.
std::string Spaced(std::string text) {
    for (std::size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
}

// Each problem's answer worked by hand below; the command's JSON gives its
// numbers with the printed digits, its working the conversion as a step.
TEST(HoldingPeriod, TextbookProblemsWithTheHoldingForItsOwnPeriod) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* holdingLine;  // the statement's, in the holding's own period
        const char* conversion;   // the working's step
        const char* tierHolding;  // tier 2's h in the working
        double quantity, price, cost, reorderPoint, cycleDays;
    } cases[] = {
        // D = 1000 шт. a month, K = 2000 руб., i = 24 % a year = 0,24/12 =
        // 0,02 a month; L = 6 days of a 30-day month = 0,2 month.
        // Tier 1 (0-1000, c = 100): h = 2, EOQ = √(2·2000·1000/2) =
        //   √2000000 = 1414,21 ≥ 1000: above, no candidate.
        // Tier 2 (1000-3000, c = 98): h = 1,96, EOQ = √(4000000/1,96) =
        //   2000/1,4 = 1428,57, inside: 98000 + 2000·1000/1428,57 + 1,96·1428,57/2
        //   = 98000 + 1400 + 1400 = 100800.
        // Tier 3 (from 3000, c = 96): h = 1,92, EOQ = 1443,38 < 3000: its
        //   start, 96000 + 2000000/3000 + 1,92·3000/2 = 96000 + 666,67 + 2880
        //   = 99546,67, the least.
        // t0 = 3000/1000 = 3 months = 90 working days; n = 0; R = 0,2·1000 = 200.
        // (Read as 24 % a month, h would be 12 times larger: EOQs near 410.)
        {"monthly demand, an annual rate",
         {"--schedule", "0:100 1000:98 3000:96", "Label_D=1000", "Label_K=2000", "--holding-rate", "24%", "Label_L=6",
          "--unit", "шт.", "--period", "месяц", "--holding-period", "год", "--currency", "руб."},
         "Хранение 1 шт. в год — доля i = 0,24 от цены 1 шт.",
         "хранение пересчитано на период спроса (в году 12 месяцев): i = 0,24 в год / 12 = 0,02 в месяц",
         "h = 1,96 руб. в месяц;",
         3000,
         96,
         99546.6666666667,
         200,
         90},
        // D = 200 шт. a week, K = 52 руб., i = 26 % a year = 0,26/52 = 0,005
        // a week; L = 3 days of a 7-day week.
        // Tier 1 (0-500, c = 40): h = 0,2, EOQ = √(2·52·200/0,2) = √104000 =
        //   322,49, inside: 8000 + 10400/322,49 + 0,2·322,49/2 = 8000 + 32,25 +
        //   32,25 = 8064,50.
        // Tier 2 (from 500, c = 39): h = 0,195, EOQ = √(20800/0,195) = 326,60
        //   < 500: its start, 7800 + 10400/500 + 0,195·500/2 = 7800 + 20,8 +
        //   48,75 = 7869,55, the least.
        // t0 = 500/200 = 2,5 weeks = 17,5 days; n = 0; R = 3/7·200 = 85,714...
        {"weekly demand, an annual rate",
         {"--schedule", "0:40 500:39", "Label_D=200", "Label_K=52", "--holding-rate", "26%", "Label_L=3", "--unit",
          "шт.", "--period", "неделя", "--holding-period", "год", "--currency", "руб."},
         "Хранение 1 шт. в год — доля i = 0,26 от цены 1 шт.",
         "хранение пересчитано на период спроса (в году 52 недели): i = 0,26 в год / 52 = 0,005 в неделю",
         "h = 0,195 руб. в неделю;",
         500,
         39,
         7869.55,
         85.7142857142857,
         17.5},
        // D = 12000 шт. a year, K = 100 у.е., i = 1 % a month = 0,01·12 =
        // 0,12 a year; L = 12 days of a 360-day year = 1/30 year.
        // Tier 1 (0-2000, c = 10): h = 1,2, EOQ = √(2·100·12000/1,2) =
        //   √2000000 = 1414,21, inside: 120000 + 1200000/1414,21 + 1,2·1414,21/2
        //   = 120000 + 848,53 + 848,53 = 121697,06.
        // Tier 2 (from 2000, c = 9,5): h = 1,14, EOQ = 1450,95 < 2000: its
        //   start, 114000 + 1200000/2000 + 1,14·2000/2 = 114000 + 600 + 1140 =
        //   115740, the least.
        // t0 = 2000/12000 = 1/6 year = 60 working days; n = 0; R = 12000/30 = 400.
        {"annual demand, a monthly rate",
         {"--schedule", "0:10 2000:9,5", "Label_D=12000", "Label_K=100", "--holding-rate", "1%", "Label_L=12", "--unit",
          "шт.", "--period", "год", "--days-per-period", "360", "--holding-period", "месяц", "--currency", "у.е."},
         "Хранение 1 шт. в месяц — доля i = 0,01 от цены 1 шт.",
         "хранение пересчитано на период спроса (в году 12 месяцев): i = 0,01 в месяц · 12 = 0,12 в год",
         "h = 1,14 у.е. в год;",
         2000,
         9.5,
         115740,
         400,
         60},
        // D = 600 шт. a month, K = 30 руб., h = 1,2 руб. a year = 1,2/12 =
        // 0,1 a month; L = 5 days of a 30-day month = 1/6 month.
        // Both tiers: EOQ = √(2·30·600/0,1) = √360000 = 600.
        // Tier 1 (0-1000, c = 5): inside, 3000 + 18000/600 + 0,1·600/2 = 3000 +
        //   30 + 30 = 3060.
        // Tier 2 (from 1000, c = 4,9): below, its start: 2940 + 18000/1000 +
        //   0,1·1000/2 = 2940 + 18 + 50 = 3008, the least.
        // t0 = 1000/600 = 5/3 months = 50 working days; n = 0; R = 600/6 = 100.
        {"monthly demand, an annual constant h",
         {"--schedule", "0:5 1000:4,9", "Label_D=600", "Label_K=30", "Label_h=1,2", "Label_L=5", "--unit", "шт.",
          "--period", "месяц", "--holding-period", "год", "--currency", "руб."},
         "Хранение 1 шт. в год — h = 1,2 руб.",
         "хранение пересчитано на период спроса (в году 12 месяцев): h = 1,2 руб. в год / 12 = 0,1 руб. в месяц",
         "h = 0,1 руб. в месяц;",
         1000,
         4.9,
         3008,
         100,
         50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--json", "--explain"});
        const Outcome run = RunCall(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = Json::parse(run.out);
        EXPECT_EQ(json["orderQuantity"].get<double>(), c.quantity);
        EXPECT_EQ(json["price"].get<double>(), c.price);
        EXPECT_EQ(json["dailyCost"].get<double>(), c.cost);
        EXPECT_EQ(json["reorderPoint"].get<double>(), c.reorderPoint);
        EXPECT_EQ(json["cycleDays"].get<double>(), c.cycleDays);
        EXPECT_EQ(Spaced(json["lines"][1].get<std::string>()), c.holdingLine);
        // The conversion is the working's step after its formulas; each tier's
        // h in the demand's period, with its money and period.
        const std::vector<std::string> working = json["working"].get<std::vector<std::string>>();
        ASSERT_GE(working.size(), 5U);
        EXPECT_EQ(Spaced(working[2]), c.conversion);
        EXPECT_TRUE(working[4].starts_with("ступень 2: ")) << working[4];
        EXPECT_NE(working[4].find(c.tierHolding), std::string::npos) << working[4];
    }
}

// The same problem without --holding-period reads the rate for the demand's
// period, as before; the same period given is no conversion at all.
TEST(HoldingPeriod, TheDemandsPeriodByDefault) {
    const std::vector<std::string> monthly = {"--schedule",     "0:100 1000:98 3000:96",
                                              "Label_D=1000",   "Label_K=2000",
                                              "--holding-rate", "2%",
                                              "Label_L=6",      "--period",
                                              "месяц",          "--explain"};
    std::vector<std::string> same = monthly;
    same.insert(same.end(), {"--holding-period", "месяц"});
    const Outcome plain = RunCall(monthly), given = RunCall(same);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(given.out, plain.out);
    EXPECT_EQ(plain.out.find("пересчитано"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("по цене 96 $"), std::string::npos) << plain.out;
}

TEST(HoldingPeriod, RefusedWithTheReason) {
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } refused[] = {
        {{"--schedule", "0:5", "--holding-period", "годы"},
         "период хранения - день, неделя, месяц, квартал или год, а не «годы»"},
        {{"--schedule", "0:5", "--holding-period"}, "--holding-period без периода хранения"},
        {{"--holding-period", "год"}, "--holding-period относится к --schedule или --generate"},
        {{"--schedule", "0:5", "--currency"}, "--currency без валюты"},
        {{"--currency", "руб."}, "--currency относится к --schedule или --generate"},
        {{"--schedule", "0:5", "--currency", ""}, "валюта - короткий текст, до 10 знаков (руб., у.е.), а не «»"},
        {{"--schedule", "0:5", "--currency", "рублейрублей"},
         "валюта - короткий текст, до 10 знаков (руб., у.е.), а не «рублейрублей»"},
    };
    for (const auto& [arguments, problem] : refused) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(ReadReportArguments(arguments).problem, problem);
        const Outcome run = RunCall(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadReportArguments({"--generate", "3", "--currency", "руб."}).generate->problem,
              "скидка, хранение, ступени, единица, период и валюта задаются только для вариантов с расписанием цен "
              "(schedule)");
    // A class's schedules take the holding's period; a window's set has none.
    EXPECT_EQ(ReadReportArguments({"--generate", "3", "--holding-period", "год"}).generate->problem,
              "скидка, хранение, ступени, единица и период задаются только для вариантов с расписанием цен (schedule)");
    EXPECT_EQ(
        ReadReportArguments({"--generate", "3", "--kind", "schedule", "--holding-period", "годы"}).generate->problem,
        "период хранения - день, неделя, месяц, квартал или год, а не «годы»");
    const ReportOptions generate =
        ReadReportArguments({"--generate", "3", "--kind", "schedule", "--period", "месяц", "--holding-period", "год"});
    ASSERT_TRUE(generate.generate);
    EXPECT_EQ(generate.generate->problem, std::nullopt);
    EXPECT_EQ(generate.generate->settings.units.holdingPeriod, Period::Year);
    EXPECT_EQ(RunCall({"--generate", "3", "--kind", "schedule", "--holding-period", "год"}).status, 0);
    // A batch row's cell: its row's error, in its column; the next row answered.
    const Outcome batch =
        RunCall({"--batch", "-"}, ",", "schedule;holding_period;currency\n0:5;век;\n0:5;;\n0:5;;у.е.\n");
    EXPECT_EQ(batch.status, 1);
    const std::vector<std::string> rows = Lines(batch.out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_TRUE(rows[1].ends_with(";период хранения - день, неделя, месяц, квартал или год, а не «век»;holding_period"))
        << rows[1];
    EXPECT_TRUE(rows[2].ends_with(";;")) << rows[2];
    EXPECT_TRUE(rows[3].ends_with(";;")) << rows[3];
}

// The holding's period and the money read from the command line, a batch
// row and the schedule page's address, written back the same; the start-up
// ones ("$", the demand's period) not written at all.
TEST(HoldingPeriod, ComesBackFromEveryFace) {
    Exercise exercise{{{Field::Label_D, "1000"}},
                      ScheduleTerms{"0:100 1000:98", DiscountKind::AllUnits, "24%", {}, {}}};
    exercise.schedule->units = {"шт.", Period::Month, 30, Period::Year, "руб."};
    const ReportOptions options = ReadReportArguments(ArgumentsOf(exercise));
    EXPECT_EQ(options.problem, "");
    EXPECT_TRUE(options.exercise == exercise);
    const AddressQuery address = ScheduleAddressOf(exercise);
    EXPECT_TRUE(ExerciseOfScheduleAddress(address) == exercise);
    const AddressQuery keys(address.begin() + 4, address.end() - 1);  // after D, rate, unit, period; before tiers
    EXPECT_EQ(keys, (AddressQuery{{"holding_period", "год"}, {"currency", "руб."}}));
    const std::vector<Exercise> exercises{exercise};
    const CsvRow header = BatchHeaderOf(exercises);
    EXPECT_EQ(CsvRow(header.end() - 2, header.end()), (CsvRow{"holding_period", "currency"}));
    std::vector<BatchColumn> columns;
    ASSERT_EQ(ReadBatchHeader(header, columns), std::nullopt);
    EXPECT_TRUE(ExerciseOfRow(columns, BatchRowOf(exercise, header), DecimalSeparator::Comma()).exercise == exercise);

    // Given as the start-up: the same exercise as without them, nothing written.
    Exercise plain = exercise;
    plain.schedule->units = {"шт.", Period::Month, 30};
    ProblemUnits units;
    EXPECT_EQ(ReadUnits({"шт.", "месяц", std::nullopt, "месяц", "$"}, units), std::nullopt);
    EXPECT_TRUE(units == plain.schedule->units);
    EXPECT_EQ(ScheduleAddressOf(plain).size(), 5U);  // D, rate, unit, period, tiers
    const std::vector<Exercise> plainOnes{plain};
    const CsvRow plainHeader = BatchHeaderOf(plainOnes);
    EXPECT_EQ(std::count(plainHeader.begin(), plainHeader.end(), "currency"), 0);
    EXPECT_EQ(std::count(plainHeader.begin(), plainHeader.end(), "holding_period"), 0);

    // A class's set carries its holding's period and its money in the settings' address.
    VariantSettings settings;
    settings.kind = ExerciseKind::Schedule;
    settings.units.holdingPeriod = Period::Year;
    settings.units.currency = "у.е.";
    const std::string query = SettingsQuery(settings, false);
    EXPECT_TRUE(query.ends_with("&holding_period=год&currency=у.е.")) << query;
    AddressQuery pairs;
    std::istringstream parts(query);
    for (std::string pair; std::getline(parts, pair, '&');) {
        pairs.emplace_back(pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1));
    }
    EXPECT_TRUE(ReadVariantSettings(SettingTextsOf(pairs, "n")).settings == settings);
}

// The holding as stated for its own period, used in the demand's unconverted,
// is a typical mistake where the two periods differ, and only there: the
// grading names it by each asked number it moves. Monthly demand 1000 шт.,
// K = 2000 руб., 24 % a year read as 24 % a month: h1 = 24, EOQ1 =
// √(2·2000·1000/24) = 408,25 in tier 1 at 100 руб., t0 = 408,25/1000 of a
// 30-day month = 12,25 working days (R stays 200, the answer's own).
TEST(HoldingPeriod, TheUnconvertedHoldingIsANamedMistake) {
    const auto keyOf = [](const char* holdingPeriod) {
        return ReadGradingKey(std::string("Label_D;Label_K;Label_L;schedule;holding_rate;unit;period;holding_period\n"
                                          "1000;2000;6;0:100 1000:98 3000:96;24%;шт.;месяц;") +
                              holdingPeriod + "\n");
    };
    const GradingKey key = keyOf("год");
    ASSERT_FALSE(key.problem) << *key.problem;
    const KeyRow& variant = key.variants[0];
    std::vector<std::pair<std::string, double>> named;
    for (const WrongValue& wrong : variant.solved.wrongValues) {
        if (wrong.name == kUnconvertedHolding) named.emplace_back(wrong.number, wrong.value);
    }
    ASSERT_EQ(named.size(), 4U);
    EXPECT_EQ(named[0].first, "y");
    EXPECT_NEAR(named[0].second, 408.248290463863, 1e-9);
    EXPECT_EQ(named[1], (std::pair<std::string, double>{"t0", named[0].second / 1000 * 30}));
    EXPECT_EQ(named[2], (std::pair<std::string, double>{"c", 100}));
    EXPECT_EQ(named[3], (std::pair<std::string, double>{"j", 1}));
    const std::vector<AskedNumber> asked = AskedNumbers(ExerciseKind::Schedule, variant.answer.units);
    EXPECT_EQ(GradeAnswer("408,25", asked[0], variant).text, "неверно: хранение не пересчитано на период спроса");
    EXPECT_EQ(GradeAnswer("3000", asked[0], variant).text, "верно");
    // The same period for both, or none given: no such mistake.
    for (const char* same : {"месяц", ""}) {
        const GradingKey plain = keyOf(same);
        ASSERT_FALSE(plain.problem) << *plain.problem;
        for (const WrongValue& wrong : plain.variants[0].solved.wrongValues)
            EXPECT_NE(wrong.name, kUnconvertedHolding) << same;
    }
}

// A class's set with the holding for a year in monthly problems: each card
// states h or i a year, each variant's catalogue has the unconverted holding,
// and the quiz names it.
TEST(HoldingPeriod, AClassSetStatesTheHoldingInItsOwnPeriod) {
    VariantSettings settings;
    settings.count = 8;
    settings.seed = 11;
    settings.kind = ExerciseKind::Schedule;
    settings.holding = HoldingChoice::Mixed;
    settings.units = {"шт.", Period::Month, 30, Period::Year, "руб."};
    const DecimalSeparator comma = DecimalSeparator::Comma();
    const VariantSet set = GenerateVariants(settings, comma);
    ASSERT_EQ(set.variants.size(), 8U);
    for (const Variant& variant : set.variants) {
        SCOPED_TRACE(variant.number);
        ASSERT_GE(variant.statement.size(), 2U);
        EXPECT_EQ(Spaced(variant.statement[1]).rfind("Хранение 1 шт. в год — ", 0), 0U) << variant.statement[1];
        EXPECT_TRUE(variant.exercise.schedule->units == settings.units);
        const std::vector<WrongValue> mistakes = MistakesOf(variant.exercise, comma);
        EXPECT_TRUE(std::any_of(mistakes.begin(), mistakes.end(), [](const WrongValue& wrong) {
            return wrong.number == "y" && wrong.name == kUnconvertedHolding;
        }));
    }
    // The key's data carries the holding's period in its column.
    const KeyTable key = KeyWithData(set, comma);
    const auto column = std::find(key.dataHeadings.begin(), key.dataHeadings.end(), "holding_period");
    ASSERT_NE(column, key.dataHeadings.end());
    const auto at = static_cast<std::size_t>(column - key.dataHeadings.begin());
    EXPECT_EQ(key.dataTitles[at], "период хранения");
    EXPECT_EQ(key.dataRows[0][at].text, "год");
    EXPECT_NE(MoodleQuiz(set, comma).find("#неверно: хранение не пересчитано на период спроса"), std::string::npos);
}

// "руб." after every sum of the statement, the answer, the working and the
// chart; on a card's blank for c, in the key's data and its coverage; "$"
// nowhere.
TEST(Currency, InEveryText) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvel-currency-test";
    std::filesystem::create_directories(folder);
    const std::string chart = (folder / "chart.svg").string();
    const Outcome run = RunCall(
        {"--schedule", "0:3 200:2,8 1000:2,7", "--incremental", "--currency", "руб.", "--explain", "--chart", chart});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string out = Spaced(run.out);
    EXPECT_EQ(out.find('$'), std::string::npos) << out;
    for (const char* text :
         {"стоимость заказа K = 20 руб., срок", "h = 0,02 руб.\n", "от 0 л — 3 руб., от 200 л", "2,7 руб.\n",
          " руб. за литр (ступень 3 из 3: цена ступени c = 2,7 руб. за литр сверх 1000 л),",
          "затраты в сутки составят ", ", c = 3 руб., h = 0,02, F = 0 руб.;", " руб. в сутки\n",
          "выбор: наименьшие затраты в сутки "}) {
        EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
    }
    std::ifstream file(chart);
    std::stringstream svg;
    svg << file.rdbuf();
    EXPECT_NE(svg.str().find("Затраты в день, руб."), std::string::npos);
    EXPECT_NE(svg.str().find("c = 3 руб./л"), std::string::npos);
    EXPECT_EQ(svg.str().find('$'), std::string::npos);
    std::filesystem::remove_all(folder);

    VariantSettings settings;
    settings.count = 4;
    settings.seed = 7;
    settings.kind = ExerciseKind::Schedule;
    settings.units.currency = "руб.";
    const VariantSet set = GenerateVariants(settings, DecimalSeparator::Comma());
    for (const Variant& variant : set.variants) {
        const std::string statement = Spaced(Joined(variant.statement, "\n"));
        EXPECT_NE(statement.find(" руб., срок"), std::string::npos) << statement;
        EXPECT_EQ(statement.find('$'), std::string::npos) << statement;
    }
    // The card's blank for c.
    const std::vector<AskedNumber> asked = AskedNumbers(settings.kind, settings.units);
    EXPECT_EQ(asked.at(1).name, "c");
    EXPECT_EQ(asked.at(1).unit, "руб.");
    // The card's short address carries the money, and reads back as the set's settings.
    const std::string address = CheckAddress(set, set.variants[0], "");
    EXPECT_TRUE(address.ends_with("&m=руб.")) << address;
    const KeyTable key = KeyWithData(set, DecimalSeparator::Comma());
    const auto column = std::find(key.dataHeadings.begin(), key.dataHeadings.end(), "currency");
    ASSERT_NE(column, key.dataHeadings.end());
    for (const auto& row : key.dataRows) EXPECT_EQ(row.at(column - key.dataHeadings.begin()).text, "руб.");
    EXPECT_EQ(std::count_if(key.coverage.begin(), key.coverage.end(),
                            [](const CoverageRow& row) { return row.name == "хранение: h в руб."; }),
              1);
}

}  // namespace
}  // namespace tarvel
