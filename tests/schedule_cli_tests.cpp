// tarvel-report --schedule: the worked examples through the command, its
// JSON, textbook problems in their own units, periods and rounding, its bad
// calls, and its batch rows against single calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/report_command.h"
#include "cli_runner.h"
#include "io/batch.h"
#include "io/options.h"
#include "model/number.h"
#include "tables/csv.h"

namespace tarvel {
namespace {

using Json = nlohmann::json;

using testing::Lines;
using testing::Outcome;
using testing::RunCall;

// Without Label_D the demand here is 156.25 a day. The first case orders sqrt(2·20·156.25/0.02) =
// 559.02, which lies inside the tier from 500. In the third, h is 0.25 · 9.3 = 2.325, giving
// sqrt(2·100·2400/2.325) = 454.37. In the incremental case the 600 litres at the dearer price add
// (3 − 2.95) · 600 = 30 to the order cost, so y = sqrt(2·50·156.25/0.02) = 883.88 and the average
// price is 2.95 + 30/883.88 = 2.98394.
TEST(ReportSchedule, AnswersTheWorkedExamples) {
    const struct {
        std::vector<std::string> arguments;
        const char* answerLine;
        const char* reorderLine;
    } cases[] = {
        {{"--schedule", "0:3 500:2,5"},
         "Необходимо заказывать 559,016994374947 л. масла по цене 2,5 $ за литр (ступень 2 из 2),",
         "заказ делается, когда уровень запаса понижается до 312,5 л;"},
        {{"--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"},
         "Необходимо заказывать 1000 л. масла по цене 2,7 $ за литр (ступень 3 из 4),",
         "заказ делается, когда уровень запаса понижается до 250 л;"},
        {{"Label_D=2400", "Label_K=100", "Label_L=0,5", "--holding-rate", "0,25",
          "--schedule=0:10 300:9,6 450:9,3 2000:9"},
         "Необходимо заказывать 454,369467397652 л. масла по цене 9,3 $ за литр (ступень 3 из 4),",
         "заказ делается, когда уровень запаса понижается до 291,261065204696 л;"},
        // Incremental: the average price a litre paid, and the tier's on the litres above its start.
        {{"--incremental", "--schedule", "0:3 600:2,95 5000:2,5"},
         "Необходимо заказывать 883,883476483184 л. масла по средней цене 2,98394112549695 $ за литр (ступень 2 из 3: "
         "цена ступени c = 2,95 $ за литр сверх 600 л),",
         "заказ делается, когда уровень запаса понижается до 312,5 л;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const Outcome run = RunCall(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = Lines(run.out);
        // Six lines of statement and blank come before the heading at 6, then four of answer:
        // quantity, cost, reorder level and cycle. The size is asserted because the checks below
        // index into the list.
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[6], "ОТВЕТ");
        EXPECT_EQ(lines[7], c.answerLine);
        EXPECT_EQ(lines[9], c.reorderLine);
    }
    // The point where that is the separator.
    const Outcome point = RunCall({"--schedule", "0:3 500:2.5"}, ".");
    // With the point as separator, both the schedule's prices and the printed numbers use it.
    EXPECT_EQ(Lines(point.out)[7],
              "Необходимо заказывать 559.016994374947 л. масла по цене 2.5 $ за литр (ступень 2 из 2),");
}

// A long schedule's statement lists its first three tiers and its last two,
// with "…" between them and the count; a schedule of up to eight, all.
TEST(ReportSchedule, TheStatementOfALongSchedule) {
    // Tier i starts at i·100 and costs 2,(99 − i), so i = 1 gives "100:2,98". Prices must not rise
    // along a schedule, so count has to stay at 90 or below: i = 90 would write "2,9", which is
    // dearer than the "2,10" before it.
    const auto tiers = [](int count) {
        std::string text = "0:3";
        for (int i = 1; i < count; ++i) text += " " + std::to_string(i * 100) + ":2," + std::to_string(99 - i);
        return text;
    };
    // Eight and nine stand on either side of the limit; twelve shows that the tail follows the end
    // of the schedule and not fixed tiers.
    const struct {
        int count;
        const char* line;
    } cases[] = {
        {8,
         "Цены за литр: от 0\xC2\xA0л\xC2\xA0— 3\xC2\xA0$, от 100\xC2\xA0л\xC2\xA0— 2,98\xC2\xA0$, от "
         "200\xC2\xA0л\xC2\xA0— 2,97\xC2\xA0$, "
         "от 300\xC2\xA0л\xC2\xA0— 2,96\xC2\xA0$, от 400\xC2\xA0л\xC2\xA0— 2,95\xC2\xA0$, "
         "от 500\xC2\xA0л\xC2\xA0— 2,94\xC2\xA0$, от 600\xC2\xA0л\xC2\xA0— 2,93\xC2\xA0$, от 700\xC2\xA0л\xC2\xA0— "
         "2,92\xC2\xA0$."},
        {9,
         "Цены за литр (9\xC2\xA0ступеней): от 0\xC2\xA0л\xC2\xA0— 3\xC2\xA0$, от 100\xC2\xA0л\xC2\xA0— 2,98\xC2\xA0$, "
         "от "
         "200\xC2\xA0л\xC2\xA0— 2,97\xC2\xA0$, …, от 700\xC2\xA0л\xC2\xA0— 2,92\xC2\xA0$, "
         "от 800\xC2\xA0л\xC2\xA0— 2,91\xC2\xA0$."},
        {12,
         "Цены за литр (12\xC2\xA0ступеней): от 0\xC2\xA0л\xC2\xA0— 3\xC2\xA0$, от 100\xC2\xA0л\xC2\xA0— "
         "2,98\xC2\xA0$, от "
         "200\xC2\xA0л\xC2\xA0— 2,97\xC2\xA0$, …, от 1000\xC2\xA0л\xC2\xA0— 2,89\xC2\xA0$, "
         "от 1100\xC2\xA0л\xC2\xA0— 2,88\xC2\xA0$."},
    };
    for (const auto& c : cases) {
        const Outcome run = RunCall({"--schedule", tiers(c.count)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out)[3], c.line);
    }
}

TEST(ReportSchedule, JsonAndTheWorking) {
    const Outcome run = RunCall({"--json", "--explain", "--schedule", "0:3 200:2,8 1000:2,7 2000:2,68", "Label_L=8"});
    EXPECT_EQ(run.status, 0);
    // An ordered_json keeps the keys as they were written. The plain Json type sorts them, which
    // would make the check of their order meaningless.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"lines", "error", "orderQuantity", "price", "tier", "dailyCost",
                                              "reorderPoint", "cycle", "working"}));
    // The third tier's economic quantity is below its start of 1000, so the start is ordered: 2.7
    // · 156.25 = 421.875 for goods, 3.125 for ordering and 10 for holding make 435 a day.
    EXPECT_EQ(json["orderQuantity"], 1000);
    EXPECT_EQ(json["price"], 2.7);
    EXPECT_EQ(json["tier"], 3);
    EXPECT_EQ(json["dailyCost"], 435);
    EXPECT_EQ(json["reorderPoint"], 250);
    EXPECT_EQ(json["cycle"], 6.4);
    EXPECT_EQ(json["working"].size(), 9u);  // heading, formulas, 4 tiers, choice, R, R without orders in transit
    // The note is part of the working even here, where L = 8 exceeds the cycle of 6.4 and one
    // order is in transit.
    EXPECT_EQ(json["working"][8], "(при L < t0 заказов в пути нет: n = 0 и R = D·L)");
    // The working's first two entries are the heading and the formulas, so tier 4 stands at index
    // 5. Its candidate is its start, 2000, since 559 litres would not earn its price.
    EXPECT_EQ(json["working"][5],
              "ступень 4: от 2000 л, c = 2,68 $, h = 0,02; EOQ = 559,016994374947 л — ниже ступени; кандидат: 2000 л: "
              "418,75 + 1,5625 + 20 = 440,3125 $ в сутки");
    // Demand over the 8 days is 1250 litres, of which the order already in transit brings 1000;
    // the reorder level counts the remaining 250.
    EXPECT_EQ(json["working"][7], "t0 = y/D = 6,4 сут; n = ⌊L/t0⌋ = 1; Le = L − n·t0 = 1,6 сут; R = Le·D = 250 л");

    // Bad data: the message, no answer, status 1.
    const Outcome bad = RunCall({"--json", "--schedule", "0:3 200:3,1"});
    // A refusal in JSON mode still prints a whole object. The keys read below must be present in
    // it, because operator[] on a const Json may not be used with a missing key.
    EXPECT_EQ(bad.status, 1);
    const Json refused = Json::parse(bad.out);
    EXPECT_EQ(refused["error"], "цена не может расти с размером заказа: ступень 2 дороже ступени 1.");
    EXPECT_TRUE(refused["lines"].empty());
    EXPECT_TRUE(refused["orderQuantity"].is_null());
}

// Textbook problems in their own units and periods, with a rate in
// percent: y, its price, the cost a period, t0 in periods and in working
// days, and R, each against the method computed here by hand (the tier's
// EOQ, or its break where the EOQ lies below it).
TEST(ReportSchedule, TextbookProblemsInTheirOwnUnitsAndPeriods) {
    // `from` belongs to its own tier. Tiers must be listed in ascending order, because the loop
    // below takes the next tier's `from` as the end of this one.
    struct Tier {
        double from, price;
    };
    // Each problem is written twice, as the arguments of the call and as plain numbers for the
    // calculation by hand. Change one and the other has to follow.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        double demand, orderCost, holding;  // holding: h, or i where `rate`
        bool rate;
        std::vector<Tier> tiers;
        // Where the arguments have no --days-per-period, this is the figure the command is
        // expected to assume: 365 for a year, 30 for a month.
        int days;  // working days in the period
        // The lead time is in days although the demand is per period, so it is divided by `days`
        // before the two meet.
        double leadDays;
        const char* unit;
        const char* period;
    };
    const std::vector<Case> cases = {
        {"annual, a constant h, 250 working days",
         {"--schedule", "0:5 1000:4,8 2500:4,75", "Label_D=5000", "Label_K=49", "Label_h=1", "Label_L=5", "--unit",
          "шт.", "--period", "год", "--days-per-period", "250"},
         5000,
         49,
         1,
         false,
         {{0, 5}, {1000, 4.8}, {2500, 4.75}},
         250,
         5,
         "шт.",
         "год"},
        {"annual, a rate of 20 %, 365 days",
         {"--schedule", "0:5 1000:4,8 2500:4,75", "Label_D=5000", "Label_K=49", "--holding-rate", "20%", "Label_L=10",
          "--unit", "шт.", "--period", "год"},
         5000,
         49,
         0.2,
         true,
         {{0, 5}, {1000, 4.8}, {2500, 4.75}},
         365,
         10,
         "шт.",
         "год"},
        {"monthly, 2 % a month",
         {"--schedule", "0:10 300:9,5 1000:9", "Label_D=400", "Label_K=60", "--holding-rate", "2 %", "Label_L=3",
          "--unit", "кг", "--period", "месяц"},
         400,
         60,
         0.02,
         true,
         {{0, 10}, {300, 9.5}, {1000, 9}},
         30,
         3,
         "кг",
         "месяц"},
        {"weekly, five working days",
         {"--schedule", "0:2 100:1,9", "Label_D=120", "Label_K=15", "Label_h=0,05", "Label_L=2", "--unit", "м³",
          "--period", "неделя", "--days-per-period", "5"},
         120,
         15,
         0.05,
         false,
         {{0, 2}, {100, 1.9}},
         5,
         2,
         "м³",
         "неделя"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        // JSON gives the numbers directly, so they can be compared without parsing the Russian
        // text.
        arguments.insert(arguments.begin(), "--json");
        const Outcome run = RunCall(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = Json::parse(run.out);
        // By hand: each tier's candidate and its cost, the cheapest taken.
        double bestY = 0, bestCost = 1e300, bestPrice = 0;
        for (std::size_t j = 0; j < c.tiers.size(); ++j) {
            // With a rate, holding a unit costs a share of its price, so h differs by tier: at 20%
            // a price of 4.8 gives 0.96.
            const double h = c.rate ? c.holding * c.tiers[j].price : c.holding;
            const double eoq = std::sqrt(2 * c.orderCost * c.demand / h);
            // The last tier has no end; 1e300 stands for one that no quantity here reaches.
            const double to = j + 1 < c.tiers.size() ? c.tiers[j + 1].from : 1e300;
            // Up to its end such a tier's cost is still falling, and the next tier begins there at
            // a lower price, so it cannot hold the optimum. In the weekly problem the economic
            // quantity of 268 rules out the tier that ends at 100.
            if (eoq >= to) continue;
            // Below the tier's start its price is not on offer, so the candidate moves up to the
            // start. In the first problem an economic quantity of 700 becomes 1000 in the second
            // tier.
            const double y = std::max(eoq, c.tiers[j].from);
            // Goods, ordering and holding for one period. In the first problem 24000 + 245 + 500 =
            // 24745 beats 25700 in the first tier and 25098 in the third.
            const double cost = c.tiers[j].price * c.demand + c.orderCost * c.demand / y + h * y / 2;
            if (cost < bestCost) bestY = y, bestCost = cost, bestPrice = c.tiers[j].price;
        }
        // Both are measured in periods. The first problem has a cycle of 1000/5000 = 0.2 years and
        // a lead of 5/250 = 0.02.
        const double cycle = bestY / c.demand, lead = c.leadDays / c.days;
        // Whole cycles within the lead time are covered by orders already on their way, so only
        // the remainder counts towards the reorder level.
        const double effective = lead - std::floor(lead / cycle) * cycle;
        // Computed values are compared with a tolerance for the rounding of doubles. The price is
        // taken over from the schedule without calculation, so it must match exactly.
        EXPECT_NEAR(json["orderQuantity"].get<double>(), bestY, 1e-9 * bestY);
        EXPECT_EQ(json["price"].get<double>(), bestPrice);
        EXPECT_NEAR(json["dailyCost"].get<double>(), bestCost, 1e-9 * bestCost);
        EXPECT_NEAR(json["cycle"].get<double>(), cycle, 1e-12);
        EXPECT_NEAR(json["cycleDays"].get<double>(), cycle * c.days, 1e-9);
        EXPECT_NEAR(json["reorderPoint"].get<double>(), effective * c.demand, 1e-9);
        EXPECT_EQ(json["unit"], c.unit);
        EXPECT_EQ(json["period"], c.period);
        // The days are reported also when the call left them out.
        EXPECT_EQ(json["daysPerPeriod"], c.days);
        // The answer speaks the unit and the period.
        const std::string answer = json["lines"].dump();
        // The surrounding words tie the match to the order line, since a short unit such as "м³"
        // could also turn up elsewhere in the answer.
        EXPECT_NE(answer.find(std::string(" ") + c.unit + " по цене"), std::string::npos) << answer;
        EXPECT_EQ(answer.find("масла"), std::string::npos) << answer;
        // The wording for oil and for a daily cost must be gone once the problem has its own unit
        // and period.
        EXPECT_EQ(answer.find("в сутки"), std::string::npos) << answer;
    }
    // The annual example's words, line by line (no-break spaces read as spaces).
    Outcome annual = RunCall(cases[0].arguments);
    // Each pass replaces the two bytes of a no-break space with one plain space, so the text
    // shrinks and the loop ends when none is left. This is why `annual` is not const.
    for (std::size_t at; (at = annual.out.find("\xC2\xA0")) != std::string::npos;) annual.out.replace(at, 2, " ");
    EXPECT_NE(annual.out.find("Годовой спрос D = 5000 шт., стоимость заказа K = 49 $, срок выполнения заказа L = "
                              "5 сут. (в году 250 рабочих дней)\n"),
              std::string::npos)
        << annual.out;
    // The cycle of 0.2 years is given as 0.2 · 250 = 50 working days, and the reorder level is
    // 0.02 · 5000 = 100.
    EXPECT_NE(annual.out.find("Необходимо заказывать 1000 шт. по цене 4,8 $ за 1 шт. (ступень 2 из 3),\n"
                              "затраты в год составят 24745 $;\n"
                              "заказ делается, когда уровень запаса понижается до 100 шт.;\n"
                              "заказы следуют друг за другом через 50 рабочих дней (0,2 года).\n"),
              std::string::npos)
        << annual.out;
}

// The answer's computed numbers to the decimals asked for, half up, without the
// zeros at their end (a price stays as the schedule gives it);
// the working and the JSON's numbers keep every digit.
TEST(ReportSchedule, TheAnswerRoundedAsATextbookWritesIt) {
    // An incremental schedule is used because its average price is computed and so gets rounded,
    // while the tier's price of 2,95 in the same line must stay as typed, even with 0 digits.
    const std::vector<std::string> incremental = {"--incremental", "--schedule", "0:3 600:2,95 5000:2,5"};
    // With 0 digits 2.98394 becomes 3 and 5.65685 becomes 6; with 2 they become 2,98 and 5,66.
    // Fifteen digits leave the values as they print without the option.
    const struct {
        const char* digits;
        const char* first;
        const char* last;
    } cases[] = {
        {"2",
         "Необходимо заказывать 883,88 л. масла по средней цене 2,98 $ за литр (ступень 2 из 3: цена ступени c = 2,95 "
         "$ "
         "за литр сверх 600 л),",
         "заказы следуют друг за другом через 5,66 суток."},
        {"0",
         "Необходимо заказывать 884 л. масла по средней цене 3 $ за литр (ступень 2 из 3: цена ступени c = 2,95 $ за "
         "литр сверх "
         "600 л),",
         "заказы следуют друг за другом через 6 суток."},
        {"15",
         "Необходимо заказывать 883,883476483184 л. масла по средней цене 2,98394112549695 $ за литр (ступень 2 "
         "из 3: цена ступени c = 2,95 $ за литр сверх 600 л),",
         "заказы следуют друг за другом через 5,65685424949238 суток."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        std::vector<std::string> arguments = incremental;
        arguments.insert(arguments.end(), {"--digits", c.digits, "--json", "--explain"});
        const Outcome run = RunCall(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = Json::parse(run.out);
        EXPECT_EQ(json["lines"][7], c.first);
        EXPECT_EQ(json["lines"][10], c.last);
        // These three hold for every setting of --digits: rounding is applied to the wording of
        // the answer, not to the values behind it.
        EXPECT_EQ(json["orderQuantity"], 883.883476483184);
        EXPECT_EQ(json["averagePrice"], 2.98394112549695);
        EXPECT_EQ(json["price"], 2.95);
        EXPECT_NE(json["working"].dump().find("883,883476483184"), std::string::npos);
    }
    // One past the upper limit is turned down while the arguments are read, before anything is
    // calculated.
    EXPECT_EQ(ReadReportArguments({"--schedule", "0:3", "--digits", "16"}).problem,
              "--digits: знаков после запятой - целое от 0 до 15, а не «16»");
}

// A problem's unit and period read from the command line, a batch row and
// an address, written back the same; a bad one refused with its reason.
TEST(ReportSchedule, UnitsAndPeriodsComeBackFromEveryFace) {
    Exercise exercise{{{Field::Label_D, "5000"}}, ScheduleTerms{"0:5 1000:4,8", DiscountKind::AllUnits, "20%", {}, {}}};
    // The 250 days differ from a year's usual 365, so they have to travel through every form; a
    // writer that dropped them would fail the comparisons below.
    exercise.schedule->units = {"шт.", Period::Year, 250};
    exercise.schedule->digits = 2;
    // Writing and reading are checked as a pair: the arguments made from the exercise must read
    // back to an equal one, with no problem reported.
    const ReportOptions options = ReadReportArguments(ArgumentsOf(exercise));
    EXPECT_EQ(options.problem, "");
    EXPECT_TRUE(options.exercise == exercise);
    EXPECT_TRUE(ExerciseOfScheduleAddress(ScheduleAddressOf(exercise)) == exercise);
    const std::vector<Exercise> exercises{exercise};
    // The header is derived from the exercises themselves, and the row is then laid out by that
    // header, so the two agree on the order of columns.
    const CsvRow header = BatchHeaderOf(exercises);
    std::vector<BatchColumn> columns;
    // No value means the header was accepted. The test stops otherwise, because the columns filled
    // in here are needed to read the row.
    ASSERT_EQ(ReadBatchHeader(header, columns), std::nullopt);
    EXPECT_TRUE(ExerciseOfRow(columns, BatchRowOf(exercise, header), DecimalSeparator::Comma()).exercise == exercise);
    EXPECT_EQ(header.back(), "digits");
    // A year's start-up days are not written.
    exercise.schedule->units.daysPerPeriod = 365;
    EXPECT_EQ(ScheduleAddressOf(exercise).size(), 6U);  // D, rate, unit, period, digits, tiers

    // These cases sit at the edges of the rules: 8 days is one too many for a week, a day takes no
    // working days at all, and the unit has 24 characters against a limit of 20. The last two give
    // an option without the one it depends on.
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } refused[] = {
        {{"--schedule", "0:5", "--period", "годы"}, "период - день, неделя, месяц, квартал или год, а не «годы»"},
        {{"--schedule", "0:5", "--period", "неделя", "--days-per-period", "8"},
         "рабочих дней в периоде «неделя» - целое от 1 до 7, а не «8»"},
        {{"--schedule", "0:5", "--period", "день", "--days-per-period", "1"},
         "рабочие дни задаются только для периода длиннее дня"},
        {{"--schedule", "0:5", "--unit", "штук штук штук штук штук"},
         "единица - короткий текст, до 20 знаков, а не «штук штук штук штук штук»"},
        {{"--unit", "шт."}, "--unit относится к --schedule или --generate"},
        {{"--schedule", "0:5", "--days-per-period", "5"}, "--days-per-period относится к --period"},
    };
    for (const auto& [arguments, problem] : refused) EXPECT_EQ(ReadReportArguments(arguments).problem, problem);
    // In a batch the same message lands in the row's error cell, followed by the name of the
    // column at fault, here "period".
    const Outcome batch = RunCall({"--batch", "-"}, ",", "schedule;period\n0:5;век\n");
    EXPECT_NE(batch.out.find(";период - день, неделя, месяц, квартал или год, а не «век»;period\n"), std::string::npos)
        << batch.out;
}

// Status 1 means the call was understood but its data were refused; status 2 means the call itself
// was wrong, and its message starts with the program's name. An empty schedule text is therefore
// 1, while --schedule with nothing after it is 2.
TEST(ReportSchedule, BadDataAndBadCalls) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* err;  // its first line
    } cases[] = {
        {{"--schedule", "0:3 200:3,1"}, 1, "цена не может расти с размером заказа: ступень 2 дороже ступени 1."},
        {{"--schedule", "0:3", "Label_K=x"},
         1,
         "стоимость заказа K: «x» - не число: «x» не принимается; нужны цифры и одна запятая, например 2,5."},
        {{"--schedule", "0:3", "Label_D=0"}, 1, "дневной спрос D должен быть больше нуля."},
        {{"--schedule", "0:3", "--holding-rate", "0"}, 1, "доля i цены за хранение в сутки должна быть больше нуля."},
        {{"--schedule", ""}, 1, "нет ни одной ступени цен."},
        {{"--schedule"}, 2, "tarvel-report: --schedule без ступеней цен"},
        {{"--schedule", "0:3", "Label_c2=2"},
         2,
         "tarvel-report: с --schedule цены задают ступени: Label_c2 не задаётся"},
        {{"--schedule", "0:3", "Label_q=2"}, 2, "tarvel-report: с --schedule цены задают ступени: Label_q не задаётся"},
        {{"--incremental"}, 2, "tarvel-report: --incremental относится к --schedule"},
        {{"--holding-rate", "0,1"}, 2, "tarvel-report: --holding-rate относится к --schedule"},
        {{"--batch", "-", "--schedule", "0:3"},
         2,
         "tarvel-report: --batch читает поля из таблицы и не сочетается с другими аргументами"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const Outcome run = RunCall(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // Later lines of the error output are left unchecked, and at(0) throws if there was none.
        EXPECT_EQ(Lines(run.err).at(0), c.err);
        // A refused call leaves standard output empty, with its message on the error stream.
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(ReportSchedule, BatchRowsAnswerAsSingleCalls) {
    // The first four rows are good schedules, the fifth has none and is answered from q like the
    // window's problem, and the last two are refused, one for a rising price and one for an
    // unknown discount.
    const std::string table =
        "Label_L;schedule;discount;holding_rate;Label_D;Label_K;Label_q\n"
        "2;0:3 500:2,5;;;156,25;20;\n"
        "8;0:3 200:2,8 1000:2,7 2000:2,68;all-units;;156,25;20;\n"
        "0,5;0:10 300:9,6 450:9,3 2000:9;;0,25;2400;100;\n"
        "2;0:3 600:2,95 5000:2,5;incremental;;156,25;20;\n"
        "2;;;;187,5;20;500\n"
        "2;0:3 200:3,1;;;156,25;20;\n"
        "2;0:3;other;;156,25;20;\n";
    const Outcome run = RunCall({"--batch", "-"}, ",", table);
    // One refused row is enough for status 1, yet the other rows are still answered: eight lines
    // are the header and all seven rows.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              "Label_L;schedule;discount;holding_rate;Label_D;Label_K;Label_q;demand;zone;order_quantity;price;tier;"
              "daily_cost;reorder_point;interval;cycle;error;error_at");
    // Each schedule row says what one call says.
    const std::vector<std::vector<std::string>> calls = {
        {"Label_L=2", "--schedule", "0:3 500:2,5"},
        {"Label_L=8", "--schedule", "0:3 200:2,8 1000:2,7 2000:2,68"},
        {"Label_L=0,5", "Label_D=2400", "Label_K=100", "--holding-rate", "0,25", "--schedule",
         "0:10 300:9,6 450:9,3 2000:9"},
        {"Label_L=2", "--incremental", "--schedule", "0:3 600:2,95 5000:2,5"},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::vector<std::string> arguments = calls[i];
        arguments.insert(arguments.begin(), "--json");
        const Json json = Json::parse(RunCall(arguments).out);
        // JSON holds plain numbers while the table is written with a decimal comma, so a value
        // such as 6.4 is formatted as "6,4" before the comparison.
        const auto cell = [&](const char* name) {
            return FormatNumber(json[name].get<double>(), DecimalSeparator::Comma());
        };
        std::vector<std::string> cells;
        std::istringstream row(lines[i + 1]);
        // Splitting at each semicolon is enough here, as these rows have no semicolon inside a
        // cell.
        for (std::string text; std::getline(row, text, ';');) cells.push_back(text);
        // getline yields nothing after a final semicolon, so the empty last cell is missing.
        // Padding restores the full 18: seven input columns and eleven added ones.
        cells.resize(18);
        // The first eight cells are the seven inputs and the demand. Zone and interval stay empty
        // for a schedule, since they belong to the problem without one.
        EXPECT_EQ(std::vector<std::string>(cells.begin() + 8, cells.end()),
                  (std::vector<std::string>{"", cell("orderQuantity"), cell("price"), cell("tier"), cell("dailyCost"),
                                            cell("reorderPoint"), "", cell("cycle"), "", ""}))
            << lines[i + 1];
    }
    // The reverse of a schedule row: zone and interval are filled, while price, tier, daily cost
    // and cycle are empty.
    EXPECT_EQ(lines[5], "2;;;;187,5;20;500;187,5;1;612,372435695794;;;;375;1;;;");
    // The demand is still given for a refused row. The last cell is empty because this message
    // names no single column, unlike the unknown discount in the next row.
    EXPECT_EQ(lines[6],
              "2;0:3 200:3,1;;;156,25;20;;156,25;;;;;;;;;цена не может расти с размером заказа: ступень 2 "
              "дороже ступени 1.;");
    EXPECT_EQ(lines[7],
              "2;0:3;other;;156,25;20;;156,25;;;;;;;;;discount: all-units или incremental, а не «other»;discount");
}

}  // namespace
}  // namespace tarvel
