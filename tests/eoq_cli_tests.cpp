// tarvel-report --model eoq: the answer's text, the working, --json, --digits,
// --batch, the refusals' exit status, --model naming the window's and the
// schedule's calls, and --check on the method's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "methods/eoq/eoq.h"
#include "model/number.h"
#include "tests/cli_runner.h"

namespace tarvel {
namespace {

using testing::Lines;
using testing::RunCall;

// Variants for a class: the table as the method's --batch writes it (the
// key's .csv the same bytes), the seed printed where none is given, the
// key's .xlsx and the quiz written; what --generate does not take refused
// before anything is written.
TEST(EoqCall, VariantsForAClass) {
    constexpr const char* kNotWithGenerate =
        "--generate составляет задачи сам и не сочетается с их величинами и другими аргументами, кроме --seed, --key, "
        "--moodle, --cards, --site и единицы с периодами (--unit, --period, --days-per-period, --holding-period, "
        "--currency)";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvel-eoq-generate";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string key = (folder / "key.csv").string(), quiz = (folder / "quiz.xml").string();
    const auto call = RunCall({"--model", "eoq", "--generate", "8", "--seed", "7", "--key", key, "--moodle", quiz});
    ASSERT_EQ(call.status, 0) << call.err;
    const std::vector<std::string> lines = Lines(call.out);
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0],
              "variant;seed;D;K;h;p;a;L;orderQuantity;cycleLength;maxStock;maxShortage;runTime;costPerPeriod;"
              "ordersInTransit;effectiveLeadTime;reorderPoint;error");
    EXPECT_TRUE(lines[1].starts_with("1;7;")) << lines[1];
    std::ifstream keyFile(key, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keyFile), {}), call.out);
    std::ifstream quizFile(quiz, std::ios::binary);
    const std::string xml(std::istreambuf_iterator<char>(quizFile), {});
    EXPECT_NE(xml.find("<name><text>Вариант 08, зерно 7</text></name>"), std::string::npos);
    EXPECT_NE(call.err.find("покрытие: без дефицита, закупка, срок короче цикла - 1;"), std::string::npos) << call.err;
    // Each row, fed to --batch, answers as the table says.
    const auto batch = RunCall({"--model", "eoq", "--batch", "-"}, ",", call.out);
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::vector<std::string> answered = Lines(batch.out);
    ASSERT_EQ(answered.size(), lines.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(answered[i].starts_with(lines[i])) << answered[i];
    }
    const auto fresh = RunCall({"--model", "eoq", "--generate", "2"});
    EXPECT_EQ(fresh.status, 0);
    EXPECT_NE(fresh.err.find("(тот же набор: --seed "), std::string::npos) << fresh.err;

    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } refused[] = {
        {{"--model", "eoq", "--generate", "8", "D=100"}, kNotWithGenerate},
        {{"--model", "eoq", "--generate", "8", "--json"}, kNotWithGenerate},
        {{"--model", "eoq", "--generate", "8", "--digits", "2"}, kNotWithGenerate},
        {{"--model", "eoq", "D=100", "K=1", "h=1", "L=1", "--seed", "7"}, "--seed относится к --generate"},
        {{"--model", "eoq", "--generate", "8", "--site", "https://x"}, "--site относится к --cards"},
        {{"--model", "eoq", "--generate", "501", "--seed", "7"}, nullptr},
        {{"--model", "eoq", "--generate", "8", "--key", (folder / "key.txt").string()}, nullptr},
    };
    for (const auto& [arguments, message] : refused) {
        const auto outcome = RunCall(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments.back();
        EXPECT_EQ(outcome.out, "") << arguments.back();
        if (message) {
            EXPECT_EQ(outcome.err, "tarvel-report: " + std::string(message) + "\n");
        }
        EXPECT_NE(outcome.err, "") << arguments.back();
    }
    std::filesystem::remove_all(folder);
}

// A class's answers graded by an eoq set in its own periods, made again from
// its seed or read from its key (recognised by its columns), the same marks;
// a price model's settings refused for it.
TEST(EoqCall, AClassGradedByASetInItsOwnPeriods) {
    const std::vector<std::string> set = {"--model",  "eoq",   "--generate",       "4",  "--seed", "7",
                                          "--period", "месяц", "--holding-period", "год"};
    const auto generated = RunCall(set);
    ASSERT_EQ(generated.status, 0) << generated.err;
    const std::vector<std::string> lines = Lines(generated.out);
    ASSERT_TRUE(lines[0].starts_with("variant;seed;D;K;h;p;a;L;period;holding_period;orderQuantity;cycleLength;"))
        << lines[0];
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvel-eoq-grade";
    std::filesystem::create_directories(folder);
    const std::string key = (folder / "key.csv").string(), answers = (folder / "answers.csv").string();
    std::ofstream(key, std::ios::binary) << generated.out;
    // Variant 1's y as the key prints it, rounded to the hundredth by hand: 3242,8906435505.
    std::ofstream(answers, std::ios::binary) << "variant;y;t0\n1;3242,89;1\n";
    std::vector<std::string> again = {"--grade", answers};
    again.insert(again.end(), set.begin(), set.end());
    const auto regenerated = RunCall(again);
    const auto byKey = RunCall({"--grade", answers, "--key", key});
    ASSERT_EQ(regenerated.status, 0) << regenerated.err;
    EXPECT_EQ(byKey.out, regenerated.out);
    EXPECT_EQ(Lines(byKey.out)[1], "1;3242,89;верно;1;неверно;1;50;");
    const auto kind =
        RunCall({"--grade", answers, "--model", "eoq", "--generate", "4", "--seed", "7", "--kind", "schedule"});
    EXPECT_EQ(kind.status, 2);
    EXPECT_EQ(kind.err,
              "tarvel-report: --grade: --kind, --discount, --holding и --tiers - настройки вариантов задачи окна и "
              "шкалы цен, а не модели eoq\n");
    std::filesystem::remove_all(folder);
}

// Taha's neon lights: the answer in the problem's words.
TEST(EoqCall, AnswerAndWorking) {
    const auto plain = RunCall({"--model", "eoq", "D=100", "K=100", "h=0,02", "L=12"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(Lines(plain.out), (std::vector<std::string>{
                                    "Оптимальный размер заказа y* = 1000 л;",
                                    "наибольший запас Imax = 1000 л;",
                                    "заказы следуют друг за другом через 10 сут.;",
                                    "затраты в сутки составят 20 $;",
                                    "заказ делается, когда чистый запас понижается до R = 200 л.",
                                }));
    const auto explained = RunCall({"--model=eoq", "D=100", "K=100", "h=0.02", "L=12", "--explain"});
    const std::vector<std::string> lines = Lines(explained.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "n = ⌊L/t0⌋ = ⌊12/10⌋ = 1 - заказов в пути"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "R = D·Le = 100·2 = 200 л - точка заказа (чистый запас, при котором делается заказ)"),
              lines.end());
}

TEST(EoqCall, JsonAndDigits) {
    const auto call = RunCall({"--model", "eoq", "D=12000", "K=50", "h=2", "p=8", "a=30000", "L=5", "--period", "год",
                               "--days-per-period", "300", "--json"});
    ASSERT_EQ(call.status, 0) << call.err;
    const nlohmann::json json = nlohmann::json::parse(call.out);
    for (const char* key : {"orderQuantity", "cycleLength", "maxStock", "maxShortage", "runTime", "costPerPeriod",
                            "effectiveLeadTime", "reorderPoint"}) {
        EXPECT_TRUE(json.contains(key)) << key;
    }
    EXPECT_EQ(json["orderQuantity"].get<double>(), 1118.03398874989);
    EXPECT_EQ(json["maxShortage"].get<double>(), 134.164078649987);
    EXPECT_EQ(json["error"], nullptr);
    EXPECT_EQ(json["period"], "год");
    EXPECT_EQ(json["daysPerPeriod"], 300);
    // A refusal as JSON: its message, no numbers, the exit status 1.
    const auto refused = RunCall({"--model", "eoq", "D=100", "K=10", "h=1", "a=90", "L=2", "--json"});
    EXPECT_EQ(refused.status, 1);
    const nlohmann::json error = nlohmann::json::parse(refused.out);
    EXPECT_NE(error["error"].get<std::string>().find("запас не накапливается"), std::string::npos);
    EXPECT_FALSE(error.contains("orderQuantity"));
    const auto classic = RunCall({"--model", "eoq", "D=100", "K=100", "h=0,02", "L=12", "--json"});
    EXPECT_EQ(nlohmann::json::parse(classic.out)["runTime"], nullptr);
    const auto digits = RunCall({"--model", "eoq", "D=1000", "K=100", "h=2", "L=3", "--digits", "2"});
    EXPECT_EQ(Lines(digits.out)[0], "Оптимальный размер заказа y* = 316,23 л;");
    // A unit of its own, and a negative reorder point said as the shortage it is.
    const auto units = RunCall({"--model", "eoq", "D=12000", "K=50", "h=2", "p=8", "L=5", "--period", "год",
                                "--days-per-period", "365", "--unit", "шт.", "--currency", "руб.", "--digits", "2"});
    EXPECT_EQ(Lines(units.out).back(),
              "заказ делается, когда дефицит достигает 8,82 шт. (чистый запас R = -8,82 шт.).");
    EXPECT_EQ(Lines(units.out)[4], "затраты в год составят 1385,64 руб.;");
}

// A refusal prints no answer and ends with 1; a bad call with 2.
TEST(EoqCall, Refusals) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"a=100"}, 1, "при a ≤ D запас не накапливается"},
        {{"p=0"}, 1, "потери от дефицита единицы за период p: значение должно быть больше 0"},
        {{"i=20%", "c=5"}, 1, "хранение задаётся одним способом: h или доля i цены c"},
        {{"x=1"}, 1, "неизвестная величина «x»"},
        {{"c=abc"}, 1, "цена единицы c: «abc» - не число"},
        {{"K=5"}, 1, "затраты на заказ (запуск партии) K: значение задано дважды"},
        {{"--schedule", "0:1"}, 2, "неизвестный аргумент «--schedule» для --model eoq"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--model", "eoq", "D=100", "K=10", "h=1", "L=2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto call = RunCall(arguments);
        EXPECT_EQ(call.status, c.status) << c.message;
        EXPECT_EQ(call.out, "") << c.message;
        EXPECT_NE(call.err.find(c.message), std::string::npos) << call.err;
    }
    // With --batch, an option the table's columns give is refused, not left unread.
    for (const std::vector<std::string>& beside :
         std::vector<std::vector<std::string>>{{"--period", "год"}, {"--digits", "2"}, {"--json"}, {"--unit", "шт."}}) {
        std::vector<std::string> arguments{"--model", "eoq", "--batch", "-"};
        arguments.insert(arguments.end(), beside.begin(), beside.end());
        const auto call = RunCall(arguments, ",", "D;K;h;L\n100;10;1;2\n");
        EXPECT_EQ(call.status, 2) << beside[0];
        EXPECT_EQ(call.out, "") << beside[0];
        EXPECT_NE(call.err.find("не сочетается с другими аргументами"), std::string::npos) << call.err;
    }
    const auto missing = RunCall({"--model", "eoq", "D=100", "K=10", "h=1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("срок выполнения заказа L: значение не задано"), std::string::npos);
}

// A number beyond the answer's doubles, given or come out of the steps, is
// refused by every face of the call as the other refusals are: the plain
// answer and --check print nothing and end with 1, --json gives the message
// alone, --batch the row's message in its error column, no number beside it.
TEST(EoqCall, NumbersBeyondTheAnswersRangeAreRefusedByEveryFace) {
    const struct {
        std::vector<std::string> inputs;
        const char* message;
    } cases[] = {
        {{"D=1e-1114", "K=50", "h=2", "L=5"}, "спрос за период D: «1e-1114» - слишком малое число"},
        {{"D=1000", "K=1e400", "h=2", "L=5"}, "затраты на заказ (запуск партии) K: «1e400» - слишком большое число"},
        {{"D=1e-300", "K=1e-300", "h=1e300", "L=5"}, "оптимальный размер заказа y = √(2·K·D/h) = 1,4142135623731E-450"},
        {{"D=1e-200", "K=1e-200", "h=1e-260", "L=0"}, "затраты за период TCU = "},
        {{"D=1000", "K=50", "h=2", "L=1e300"}, "заказов в пути n = ⌊L/t0⌋ = 4,47213595499958E300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments{"--model", "eoq"};
        arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
        const auto plain = RunCall(arguments);
        EXPECT_EQ(plain.status, 1);
        EXPECT_EQ(plain.out, "");
        EXPECT_EQ(plain.err.rfind(c.message, 0), 0U) << plain.err;
        std::vector<std::string> checked = arguments;
        checked.insert(checked.end(), {"--check", "y=1"});
        const auto check = RunCall(checked);
        EXPECT_EQ(check.status, 1);
        EXPECT_EQ(check.out, "");
        EXPECT_EQ(check.err, plain.err);
        arguments.emplace_back("--json");
        const auto json = RunCall(arguments);
        EXPECT_EQ(json.status, 1);
        const std::string message = plain.err.substr(0, plain.err.size() - 1);
        const nlohmann::json object = nlohmann::json::parse(json.out);
        EXPECT_EQ(object.size(), 2U) << json.out;
        EXPECT_EQ(object["model"], "eoq");
        EXPECT_EQ(object["error"], message);
        std::string header, row;
        for (const std::string& input : c.inputs) {
            header += (header.empty() ? "" : ";") + input.substr(0, input.find('='));
            row += (row.empty() ? "" : ";") + input.substr(input.find('=') + 1);
        }
        const auto batch = RunCall({"--model", "eoq", "--batch", "-"}, ",", header + "\n100;10;1;2\n" + row + "\n");
        EXPECT_EQ(batch.status, 1);
        const std::vector<std::string> lines = Lines(batch.out);
        ASSERT_EQ(lines.size(), 3U);
        EXPECT_EQ(lines[1].back(), ';') << lines[1];
        EXPECT_EQ(lines[2].rfind(row + ";;;;;;;;;;", 0), 0U) << lines[2];
        EXPECT_NE(lines[2].find(message), std::string::npos) << lines[2];
    }
}

// The words agree with their numbers (a period after a whole number of
// them, working days), and the working's last line says the case's own
// reorder rule, its formula as its step has it.
TEST(EoqCall, TheWordsAgreeAndTheReorderRuleIsTheCases) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;  // each among the output's
    } cases[] = {
        {{"D=100", "K=50", "h=1", "L=5", "--period", "год", "--days-per-period", "250", "--explain"},
         {"заказы следуют друг за другом через 250 раб. дн. (1 год);",
          // Bought, not produced: no tp to speak of.
          "N = 250 рабочих дней в периоде: t0 и Le - в днях, как L",
          "Точка заказа R - запас, при котором делается заказ:",
          "за Le до поступления заказа запас убывает со скоростью D до 0, поэтому R = D·Le/N."}},
        // Imax = y: its value once, not its six digits then all of them.
        {{"D=1000", "K=100", "h=2", "L=3", "--explain"}, {"Imax = y = 316,227766016838 л - наибольший запас"}},
        {{"D=10", "K=125", "h=0,1", "L=5", "--period", "год", "--days-per-period", "250", "--digits", "0"},
         {"заказы следуют друг за другом через 3953 раб. дн. (16 лет);"}},
        {{"D=50", "K=200", "h=0,4", "p=1,2", "a=120", "L=19", "--period", "месяц", "--days-per-period", "21",
          "--explain"},
         {"N = 21 рабочий день в периоде: t0, tp и Le - в днях, как L",
          "за Le до поступления заказа запас убывает со скоростью D до −w, поэтому R = D·Le/N − w."}},
        {{"D=50", "K=200", "h=0,4", "p=1,2", "a=120", "L=19", "--explain"},
         {"Точка заказа R - чистый запас (запас минус невыполненные заказы), при котором делается заказ:",
          "за Le до начала следующей партии идёт выпуск текущей, и запас растёт от −w со скоростью a − D, поэтому "
          "R = (a − D)·(t0 − Le) − w."}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--model", "eoq"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const std::vector<std::string> lines = Lines(RunCall(arguments).out);
        for (const std::string& line : c.lines) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
    }
}

// A lead time of whole cycles leaves no time and no stock: 0, not the last
// bits of L − n·t0 (25 working days of 300 a year is 1/12 of a year, as is
// the cycle, each rounded its own way).
TEST(EoqCall, ALeadTimeOfWholeCyclesLeavesNothing) {
    const struct {
        std::vector<std::string> arguments;
        int orders;
    } cases[] = {
        {{"D=12000", "K=50", "h=2", "a=30000", "L=25", "--period", "год", "--days-per-period", "300"}, 1},
        {{"D=12000", "K=50", "h=2", "a=30000", "L=75", "--period", "год", "--days-per-period", "300"}, 3},
        {{"D=100", "K=50", "h=1", "L=3"}, 3},
        {{"D=3", "K=1", "h=54", "L=1"}, 9},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--model", "eoq", "--json"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto call = RunCall(arguments);
        ASSERT_EQ(call.status, 0) << call.err;
        const nlohmann::json json = nlohmann::json::parse(call.out);
        EXPECT_EQ(json["ordersInTransit"], c.orders) << c.arguments[4];
        EXPECT_EQ(json["effectiveLeadTime"], 0) << c.arguments[4];
        EXPECT_EQ(json["reorderPoint"], 0) << c.arguments[4];
    }
}

// --model names today's two calls too; another name is a bad call.
TEST(EoqCall, ModelNamesTheWindowAndTheSchedule) {
    EXPECT_EQ(RunCall({"--model", "window"}).out, RunCall({}).out);
    const std::vector<std::string> schedule{"--schedule", "0:3 200:2,8", "Label_D=100"};
    std::vector<std::string> named = schedule;
    named.insert(named.begin(), {"--model", "schedule"});
    EXPECT_EQ(RunCall(named).out, RunCall(schedule).out);
    EXPECT_EQ(RunCall({"--model", "schedule"}).status, 2);
    EXPECT_EQ(RunCall({"--model", "window", "--schedule", "0:3"}).status, 2);
    const auto unknown = RunCall({"--model", "lot"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("модель - window, schedule, eoq, а не «lot»"), std::string::npos) << unknown.err;
}

// --batch: the columns named by the symbols, a row's answer or its message.
TEST(EoqCall, Batch) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvel-eoq-batch.csv";
    std::ofstream(path) << "D;K;h;p;a;L\n100;100;0,02;;;12\n100;10;1;;50;2\n";
    const auto call = RunCall({"--model", "eoq", "--batch", path.string()});
    std::filesystem::remove(path);
    EXPECT_EQ(call.status, 1);
    const std::vector<std::string> lines = Lines(call.out);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].rfind("D;K;h;p;a;L;orderQuantity;cycleLength;", 0), 0U) << lines[0];
    EXPECT_EQ(lines[1].rfind("100;100;0,02;;;12;1000;10;1000;0;;20;1;2;200;", 0), 0U) << lines[1];
    EXPECT_NE(lines[2].find("запас не накапливается"), std::string::npos) << lines[2];
    // From standard input, a comma-separated table: its answers with the point.
    const auto piped = RunCall({"--model", "eoq", "--batch", "-"}, ",",
                               "D,K,h,L,period,days_per_period\n"
                               "1000,100,2,3,,\n"
                               "12000,50,2,20,год,250\n");
    EXPECT_EQ(piped.status, 0) << piped.out;
    const std::vector<std::string> rows = Lines(piped.out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[1].rfind("1000,100,2,3,,,316.227766016838,", 0), 0U) << rows[1];
    EXPECT_EQ(rows[2].rfind("12000,50,2,20,год,250,774.596669241483,16.1374306091976,", 0), 0U) << rows[2];
}

// --chart FILE.svg: both plots with their marks, in the problem's numbers.
TEST(EoqCall, ChartFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvel-eoq-chart.svg";
    const auto call =
        RunCall({"--model", "eoq", "D=50", "K=200", "h=0,4", "p=1,2", "a=120", "L=9", "--chart", path.string()});
    EXPECT_EQ(call.status, 0) << call.err;
    std::ifstream file(path);
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(svg.rfind("<svg", 0), 0U) << svg.substr(0, 80);
    for (const char* mark :
         {"Imax = 147,902", "w = 49,3007", "R = 62,6376", "минимум: y* = 338,062 л, TCU = 59,1608 $ в сутки"}) {
        EXPECT_NE(svg.find(mark), std::string::npos) << mark;
    }
    EXPECT_EQ(RunCall({"--model", "eoq", "D=1", "K=1", "h=1", "L=1", "--chart", "x.gif"}).status, 2);
}

// --check on the eoq method's steps: each typical mistake of the method
// named where a student makes it, the slip's value computed here from the
// slip's own definition (not the program's rule), each step alone.
namespace check {

std::string Written(double value) { return FormatNumber(Extended(value), DecimalSeparator::Comma()); }

// The production model with shortages, a day its period (N = 1): the order
// falls while a run is under way (L = 19 is 2 cycles and 5,48 days).
constexpr double D = 50, K = 200, h = 0.4, p = 1.2, a = 120, L = 19;
const double k = 1 - D / a;
const double y = std::sqrt(2 * K * D * (h + p) / (h * p * k)), w = y * k * h / (h + p), stock = y * k - w;
const double t0 = y / D, lead = L - 2 * t0;
const std::vector<std::string> kProduced{"--model", "eoq", "D=50", "K=200", "h=0,4", "p=1,2", "a=120", "L=19"};
// The classic model of a year of 250 working days, L = 20 days.
const double yYear = std::sqrt(2 * 50 * 12000 / 2.0), t0Year = yYear / 12000 * 250;
const std::vector<std::string> kYear{"--model",  "eoq", "D=12000",           "K=50", "h=2", "L=20",
                                     "--period", "год", "--days-per-period", "250"};
// A monthly demand with the holding of a year (24 a year is 2 a month).
const std::vector<std::string> kMonthly{"--model",  "eoq",   "D=1000",           "K=50", "h=24", "L=3",
                                        "--period", "месяц", "--holding-period", "год"};

}  // namespace check

TEST(EoqCheck, EachMistakeOfTheMethodIsNamedAtItsStep) {
    using namespace check;
    const struct {
        const std::vector<std::string>& problem;
        std::string extra;  // another input, or none
        std::string step;
        double value;
        std::string mistake;
    } cases[] = {
        {kProduced, "", "y", std::sqrt(2 * K * D * (h + p) / (h * p)), "k = 1 − D/a не учтён"},
        {kProduced, "", "y", std::sqrt(2 * K * D / (h * k)), "формула без дефицита, хотя дефицит допускается"},
        {kMonthly, "", "y", std::sqrt(2 * 50 * 1000 / 24.0), "h не переведено в период спроса"},
        {kMonthly, "p=36", "y", std::sqrt(2 * 50 * 1000 * (24 + 36) / (24.0 * 36)),
         "h и p не переведены в период спроса"},
        {kProduced, "", "w", y * k * p / (h + p), "h/(h + p) и p/(h + p) перепутаны"},
        {kProduced, "", "w", y * h / (h + p), "k = 1 − D/a не учтён"},
        {kProduced, "", "Imax", y - w, "k = 1 − D/a не учтён"},
        {kProduced, "", "Imax", y * k, "дефицит w не вычтен"},
        {kProduced, "", "t0", D / y, "t0 = D/y вместо y/D"},
        {kYear, "", "t0", yYear / 12000, "t0 в периодах, а не в днях"},
        {kProduced, "", "TCU", K * D / y + h * stock * stock / (2 * y * k), "затраты от дефицита не учтены"},
        {kProduced, "", "TCU", K * D / y + h * stock * stock / (2 * y) + p * w * w / (2 * y), "k = 1 − D/a не учтён"},
        {kYear, "", "n", std::floor(20 / (yYear / 12000)), "t0 в периодах, а L в днях"},
        {kYear, "", "Le", 20 - std::floor(20 / t0Year) * yYear / 12000, "t0 в периодах, а L в днях"},
        {kProduced, "", "R", D * L, "R = D·L: эффективный срок Le не учтён"},
        {kProduced, "", "R", D * lead, "дефицит w не вычтен"},
    };
    // Every rule of the method has its case here.
    for (const MistakeRule& rule : EoqMistakeRules()) {
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const auto& c) { return c.step == rule.step && c.mistake == rule.name; }))
            << rule.step << ": " << rule.name;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step + ": " + c.mistake);
        std::vector<std::string> arguments = c.problem;
        if (!c.extra.empty()) arguments.push_back(c.extra);
        const std::string written = Written(c.value);
        arguments.insert(arguments.end(), {"--check", c.step + "=" + written});
        const auto call = RunCall(arguments);
        EXPECT_EQ(call.status, 1);
        EXPECT_EQ(call.err, "");
        ASSERT_EQ(Lines(call.out).size(), 1U) << call.out;
        EXPECT_EQ(Lines(call.out)[0].rfind(c.step + " = " + written + ": неверно: ", 0), 0U) << call.out;
        EXPECT_NE(call.out.find(c.mistake), std::string::npos) << call.out;
    }
}

// The steps right, a slip and the later steps on the student's own
// numbers, the hint with their numbers, the value revealed, an unreadable
// number and a step the problem does not have: as the window's check says them.
TEST(EoqCheck, LaterStepsAreJudgedOnTheStudentsOwnNumbers) {
    using namespace check;
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string steps;
        std::vector<std::string> lines;
        std::string err;
        int status;
    } cases[] = {
        {"all right",
         {},
         "k=0,58 y=338,06 w=49,3 Imax=147,9 t0=6,76 tp=2,82 TCU=59,16 n=2 Le=5,48 R=40,56",
         {"k = 0,58: верно", "y = 338,06: верно", "w = 49,3: верно", "Imax = 147,9: верно", "t0 = 6,76: верно",
          "tp = 2,82: верно", "TCU = 59,16: верно", "n = 2: верно", "Le = 5,48: верно", "R = 40,56: верно"},
         "",
         0},
        // y = 300: w = 300·k·h/(h + p) = 43,75, Imax = 175 − 43,75, t0 = 6,
        // n = ⌊19/6⌋ = 3, Le = 1, R = 70·(6 − 1) − 43,75.
        {"one slip costs one step",
         {},
         "y=300 w=43,75 Imax=131,25 t0=6 n=3 Le=1 R=306,25",
         {"y = 300: неверно", "w = 43,75: верно при вашем y = 300", "Imax = 131,25: верно при ваших y = 300, w = 43,75",
          "t0 = 6: верно при вашем y = 300", "n = 3: верно при вашем t0 = 6", "Le = 1: верно при ваших t0 = 6, n = 3",
          // R rests on the Le given, not on the n beneath it.
          "R = 306,25: верно при ваших w = 43,75, t0 = 6, Le = 1"},
         "",
         1},
        {"a hint with the student's numbers, the value revealed",
         {"--hint", "--reveal"},
         "y=300 w=40",
         {"y = 300: неверно (показано: y = 338,061701891407)",
          "  подсказка: y = √(2·K·D·(h + p)/(h·p·k)); с вашими числами: y = √(2·200·50·(0,4 + 1,2)/(0,4·1,2·0,583333))",
          "w = 40: неверно (показано: w = 49,3006648591635)",
          "  подсказка: w = y·k·h/(h + p); с вашими числами: w = 300·0,583333·0,4/(0,4 + 1,2)"},
         "",
         1},
        {"an unreadable number and an unknown step",
         {},
         "y=338,06 Le=abc q=500",
         {"y = 338,06: верно", "Le = abc: не прочитано: «abc» - не число"},
         "tarvel-report: --check: нет шага «q», он не проверен: шаги - k, y, w, Imax, t0, tp, TCU, n, Le, R\n",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = kProduced;
        arguments.insert(arguments.end(), {"--check", c.steps});
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto call = RunCall(arguments);
        EXPECT_EQ(Lines(call.out), c.lines);
        EXPECT_EQ(call.err, c.err);
        EXPECT_EQ(call.status, c.status);
    }
}

// --model eoq --help: the call with --check, and each input with what is valid.
TEST(EoqCheck, TheHelpNamesTheInputsAndTheCheck) {
    const auto call = RunCall({"--model", "eoq", "--help"});
    EXPECT_EQ(call.status, 0);
    const std::vector<std::string> lines = Lines(call.out);
    for (const char* line : {"                     [--check ШАГИ [--hint] [--reveal]] | --batch ФАЙЛ",
                             "  a   темп производства a: больше спроса D (без производства a не задаётся)",
                             "  i   доля цены за хранение i: больше 0 и меньше 1 (или процент: 20%)"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// --json: the verdicts as values; the bad calls and a refusal as for the
// window's check.
TEST(EoqCheck, JsonAndBadCalls) {
    using namespace check;
    std::vector<std::string> arguments = kProduced;
    arguments.insert(arguments.end(), {"--check", "y=300 w=43,75 zz=1", "--json"});
    const auto call = RunCall(arguments);
    EXPECT_EQ(call.status, 1);
    const nlohmann::json json = nlohmann::json::parse(call.out);
    ASSERT_EQ(json["steps"].size(), 2U);
    EXPECT_EQ(json["steps"][0]["verdict"], "wrong");
    EXPECT_EQ(json["steps"][1]["verdict"], "rightOnYours");
    EXPECT_EQ(json["steps"][1]["yours"], nlohmann::json::array({"y"}));
    EXPECT_EQ(json["steps"][1]["hint"], "w = y·k·h/(h + p); с вашими числами: w = 300·0,583333·0,4/(0,4 + 1,2)");
    EXPECT_EQ(json["unknown"].size(), 1U);
    EXPECT_EQ(json["allRight"], false);
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    } cases[] = {
        {{"--hint"}, 2, "--hint относится к --check"},
        {{"--reveal"}, 2, "--reveal относится к --check"},
        {{"--check", "y=1", "--batch", "x.csv"}, 2, "не сочетается с --batch"},
        {{"--check", "y=1", "--explain"}, 2, "не сочетается с --explain и --chart"},
        {{"--check", "y=1", "--chart", "x.svg"}, 2, "не сочетается с --explain и --chart"},
        {{"--check", "y=1 Y=2"}, 2, "шаг y дан дважды"},
        {{"--check", "500"}, 2, "нет ни одного шага"},
        {{"--check", "y=1", "--json", "a=40"}, 1, "при a ≤ D запас не накапливается"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> bad{"--model", "eoq", "D=50", "K=200", "h=0,4", "L=19"};
        bad.insert(bad.end(), c.arguments.begin(), c.arguments.end());
        const auto outcome = RunCall(bad);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace tarvel
