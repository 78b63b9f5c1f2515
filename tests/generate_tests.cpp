// tarvel-report --generate: the table is the batch's own, bad calls say why
// and leave no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace tarvel {
namespace {

using testing::Lines;
using testing::Outcome;
using testing::RunCall;

// The first `count` cells of a ;-line (the generated cells hold no quotes).
std::string FirstCells(const std::string& line, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) at = line.find(';', at) + 1;
    return line.substr(0, at - 1);
}

TEST(Generate, TheTableIsWhatTheBatchWritesForItsExercises) {
    const std::vector<std::vector<std::string>> calls = {
        {"--generate", "30", "--seed", "7"},
        {"--generate", "30", "--seed", "7", "--kind", "schedule", "--discount", "mixed", "--holding", "mixed",
         "--tiers", "2-5"},
        {"--generate", "30", "--seed", "7", "--kind", "schedule", "--unit", "шт.", "--period", "год",
         "--days-per-period", "250"},
        {"--generate", "30", "--seed", "7", "--kind", "schedule", "--holding", "mixed", "--period", "месяц",
         "--holding-period", "год", "--currency", "руб."},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.size());
        const Outcome generated = RunCall(call);
        ASSERT_EQ(generated.status, 0) << generated.err;
        const std::vector<std::string> lines = Lines(generated.out);
        ASSERT_EQ(lines.size(), 31U);
        // A period's set has the column of t0 as its cards ask it, in working days.
        const bool inPeriods = std::find(call.begin(), call.end(), "--period") != call.end();
        EXPECT_EQ(lines[0].find(";cycle;cycle_days;") != std::string::npos, inPeriods) << lines[0];
        EXPECT_EQ(lines[0].find("cycle_days") != std::string::npos, inPeriods) << lines[0];
        // A holding for its own period in its column, each row's.
        const bool holdingPeriod = std::find(call.begin(), call.end(), "--holding-period") != call.end();
        EXPECT_EQ(lines[0].find(";holding_period;") != std::string::npos, holdingPeriod) << lines[0];
        if (holdingPeriod) {
            EXPECT_NE(lines[1].find(";месяц;;год;руб.;"), std::string::npos) << lines[1];
        }
        // The exercise's columns alone, through --batch: the same table, byte for byte.
        const std::string header = lines[0];
        const std::size_t exerciseColumns =
            static_cast<std::size_t>(std::count(
                header.begin(), header.begin() + static_cast<std::ptrdiff_t>(header.find(";demand;")), ';')) +
            1;
        std::string exercises;
        for (const std::string& line : lines) exercises += FirstCells(line, exerciseColumns) + "\n";
        const Outcome batch = RunCall({"--batch", "-"}, ",", exercises);
        EXPECT_EQ(batch.status, 0) << batch.err;
        EXPECT_EQ(batch.out, generated.out);
        // The same call, the same table; another seed, another.
        EXPECT_EQ(RunCall(call).out, generated.out);
        std::vector<std::string> other = call;
        other[3] = "8";
        EXPECT_NE(RunCall(other).out, generated.out);
    }
}

TEST(Generate, WithoutASeedOneIsPickedAndSaid) {
    const Outcome first = RunCall({"--generate", "3"});
    ASSERT_EQ(first.status, 0);
    const std::string said = "зерно ";
    const std::size_t at = first.err.find(said);
    ASSERT_NE(at, std::string::npos) << first.err;
    const std::string seed =
        first.err.substr(at + said.size(), first.err.find(' ', at + said.size()) - at - said.size());
    EXPECT_EQ(RunCall({"--generate", "3", "--seed", seed}).out, first.out);
}

TEST(Generate, BadCallsSayWhyPrintNothingAndLeaveNoFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvel-generate-tests";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string missing = (dir / "no-such-folder" / "quiz.xml").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--generate"}, "--generate без числа вариантов"},
        {{"--generate", "0"}, "число вариантов - целое от 1 до 500, а не «0»"},
        {{"--generate", "501"}, "число вариантов - целое от 1 до 500, а не «501»"},
        {{"--generate", "30", "--seed", "7,5"}, "зерно - целое число от 0 до 18446744073709551615, а не «7,5»"},
        {{"--generate", "30", "--kind", "exam"}, "вид вариантов - window или schedule, а не «exam»"},
        {{"--generate", "30", "--kind", "schedule", "--tiers", "2-9"}, "ступеней - от 2 до 5"},
        {{"--generate", "30", "--discount", "mixed"}, "только для вариантов с расписанием цен"},
        {{"--cards", "c.pdf"}, "--cards относится к --generate"},
        {{"--key", "k.csv"}, "--key относится к --generate"},
        {{"--moodle", "m.xml"}, "--moodle относится к --generate"},
        {{"--seed", "7"}, "--seed относится к --generate"},
        {{"--generate", "30", "Label_K=5"}, "--generate составляет поля сам и не сочетается с другими аргументами"},
        {{"--generate", "30", "--json"}, "--generate составляет поля сам и не сочетается с другими аргументами"},
        {{"--generate", "3", "--key", "key.txt"}, "ключ пишется в файл .csv, .xlsx или .pdf: «key.txt»"},
        {{"--generate", "3", "--moodle", "quiz.gift"}, "тест Moodle пишется в файл .xml: «quiz.gift»"},
        {{"--generate", "3", "--cards", "cards.png"}, "карточки пишутся в файл .pdf: «cards.png»"},
        // A file's kind is refused as it is read, before the settings are.
        {{"--generate", "0", "--cards", "cards.png"}, "tarvel-report: карточки пишутся в файл .pdf"},
        {{"--generate", "3", "--seed", "1", "--moodle", missing}, "не удалось записать «" + missing + "»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome outcome = RunCall(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

TEST(Generate, TheKeyAsCsvIsTheTable) {
    const std::filesystem::path key = std::filesystem::temp_directory_path() / "tarvel-generate-key.csv";
    const Outcome outcome = RunCall({"--generate", "12", "--seed", "3", "--key", key.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::ifstream file(key, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, outcome.out);
    EXPECT_FALSE(std::filesystem::exists(key.string() + ".part"));
    std::filesystem::remove(key);
}

}  // namespace
}  // namespace tarvel
