// tarvel-report --model eoq: the answer's text, the working, --json, --digits,
// --batch, the refusals' exit status, and --model naming the window's and
// the schedule's calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/cli_runner.h"

namespace tarvel {
namespace {

using testing::Lines;
using testing::RunCall;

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
        {{"p=0"}, 1, "потери от дефицита единицы за период p: должно быть больше 0"},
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
    const auto missing = RunCall({"--model", "eoq", "D=100", "K=10", "h=1"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("срок выполнения заказа L: значение не задано"), std::string::npos);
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
    for (const char* mark : {"Imax = 147,902", "w = 49,3007", "R = 62,6376", "минимум: y* = 338,062"}) {
        EXPECT_NE(svg.find(mark), std::string::npos) << mark;
    }
    EXPECT_EQ(RunCall({"--model", "eoq", "D=1", "K=1", "h=1", "L=1", "--chart", "x.gif"}).status, 2);
}

}  // namespace
}  // namespace tarvel
