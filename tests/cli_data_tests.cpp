// tarvel-report for scripts and teachers: --json against the plain output,
// --batch against one call a variant, and the CSV the batch reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/report_command.h"
#include "cli_runner.h"
#include "io/batch.h"
#include "io/options.h"
#include "methods/exercise_run.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {
namespace {

using Json = nlohmann::json;

using testing::Lines;
using testing::Outcome;
using testing::RunCall;

// The number a report line ends its figure with: the text between `before`
// and `after`, read as JSON reads a number (the separator made a point).
Json Printed(const std::vector<std::string>& lines, const std::string& before, const std::string& after,
             const std::string& separator) {
    for (const std::string& line : lines) {
        if (line.rfind(before, 0) != 0) continue;
        std::string digits = line.substr(before.size(), line.size() - before.size() - after.size());
        if (const auto at = digits.find(separator); at != std::string::npos) digits.replace(at, separator.size(), ".");
        return Json::parse(digits);
    }
    return nullptr;
}

// The report cases that every face answers alike.
std::vector<std::vector<std::string>> ReportCases() {
    std::ifstream file(TARVEL_REPORT_CASES);
    std::vector<std::vector<std::string>> cases;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("tarvel-report", 0) != 0) continue;
        std::istringstream words(line.substr(std::string("tarvel-report").size()));
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) arguments.push_back(word);
        cases.push_back(arguments);
    }
    return cases;
}

TEST(ReportJson, SaysWhatThePlainOutputSays) {
    const auto cases = ReportCases();
    ASSERT_GE(cases.size(), 30u);
    for (const std::string separator : {",", "."}) {
        for (std::vector<std::string> arguments : cases) {
            if (separator == ".") {
                for (std::string& argument : arguments) {
                    for (char& c : argument) c = c == ',' ? '.' : c;
                }
            }
            SCOPED_TRACE(separator + ::testing::PrintToString(arguments));
            const Outcome plain = RunCall(arguments, separator);
            arguments.insert(arguments.begin(), "--json");
            const Outcome json = RunCall(arguments, separator);
            EXPECT_EQ(json.status, plain.status);
            EXPECT_EQ(json.err, plain.err);
            const Json answer = Json::parse(json.out);
            const std::vector<std::string> lines = Lines(plain.out);
            EXPECT_EQ(answer["lines"].get<std::vector<std::string>>(), lines);
            const std::vector<std::string> messages = Lines(plain.err);
            EXPECT_EQ(answer["error"], messages.empty() ? Json(nullptr) : Json(messages.front()));
            const Json zone = Printed(lines, "q попадает в следующую зону - ", " зона", separator);
            EXPECT_EQ(answer["zone"], zone);
            EXPECT_EQ(answer["orderQuantity"], Printed(lines, "Необходимо заказывать ", " л. масла,", separator));
            EXPECT_EQ(answer["reorderPoint"], Printed(lines, "когда уровень запаса понижается до ", " л.", separator));
            EXPECT_EQ(answer["interval"],
                      Printed(lines, "Таким образом, необходимо заказывать масло, через ", " суток", separator));
            EXPECT_EQ(answer["fields"].size(), 9u);
            EXPECT_FALSE(answer.contains("working"));
        }
    }
}

// The answer as a value says what the report's lines say: its own lines,
// and each number with the text printed from it.
TEST(Answer, TheValueIsWhatTheReportPrints) {
    for (const DecimalSeparator& separator : {DecimalSeparator::Comma(), DecimalSeparator::Accept(".")}) {
        for (const std::vector<std::string>& arguments : ReportCases()) {
            SCOPED_TRACE(separator.Text() + ::testing::PrintToString(arguments));
            Assignments assignments;
            for (const std::string& argument : arguments) {
                const auto equals = argument.find('=');
                std::string text = argument.substr(equals + 1);
                for (char& c : text) c = c == ',' ? separator.Text()[0] : c;
                assignments.emplace_back(*FieldByName(argument.substr(0, equals)), text);
            }
            const OkResult ok = RunExercise(separator, assignments).ok;
            const auto heading = std::find(ok.lines.begin(), ok.lines.end(), "ОТВЕТ");
            ASSERT_NE(heading, ok.lines.end());
            const std::vector<std::string> tail(heading + 1, ok.lines.end());
            EXPECT_EQ(ok.answer.lines, tail);
            EXPECT_EQ(ok.answer.kind, ExerciseKind::Window);
            const std::optional<AnswerNumber> numbers[] = {ok.answer.zone, ok.answer.orderQuantity,
                                                           ok.answer.reorderPoint, ok.answer.interval};
            for (std::size_t i = 0; i < std::size(numbers); ++i) {
                EXPECT_EQ(numbers[i].has_value(), tail.size() > i);
                if (!numbers[i]) continue;
                EXPECT_EQ(numbers[i]->text, FormatNumber(numbers[i]->value, separator));
                EXPECT_NE(tail[i].find(" " + numbers[i]->text + " "), std::string::npos) << tail[i];
            }
            for (const AnswerColumn& column : AnswerColumns()) {
                if (!column.Of(ExerciseKind::Window)) {
                    EXPECT_FALSE(ok.answer.*column.value) << column.jsonName;
                }
            }
        }
    }
}

// A schedule's answer has its method's columns, each the printed text of
// its value, and none of the window's; after an error, none at all. JSON
// writes each column with the printed digits.
TEST(Answer, AScheduleAnswerHasItsOwnColumns) {
    Exercise exercise{{{Field::Label_L, "8"}},
                      ScheduleTerms{"0:3 200:2,8 1000:2,7 2000:2,68", DiscountKind::AllUnits, std::nullopt, {}, {}}};
    const Answer answer = RunExercise(DecimalSeparator::Comma(), exercise).ok.answer;
    EXPECT_EQ(answer.kind, ExerciseKind::Schedule);
    std::map<std::string, std::string> texts;
    for (const AnswerColumn& column : AnswerColumns()) {
        const std::optional<AnswerNumber>& number = answer.*column.value;
        EXPECT_EQ(number.has_value(), column.Of(ExerciseKind::Schedule)) << column.jsonName;
        if (number) texts[std::string(column.jsonName)] = number->text + " " + JsonNumberText(*number);
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"orderQuantity", "1000 1000"},
                                                         {"price", "2,7 2.7"},
                                                         {"tier", "3 3"},
                                                         {"dailyCost", "435 435"},
                                                         {"reorderPoint", "250 250"},
                                                         {"cycle", "6,4 6.4"}}));
    exercise.schedule->tiers = "0:3 abc";
    const Answer failed = RunExercise(DecimalSeparator::Comma(), exercise).ok.answer;
    EXPECT_EQ(failed.kind, ExerciseKind::Schedule);
    for (const AnswerColumn& column : AnswerColumns()) EXPECT_FALSE(failed.*column.value) << column.jsonName;
}

// The manual pages list the fields as the program's table has them: in its
// order, each with its initial text.
// Both manual pages describe the options of tarvel-report's table, in its
// order, each under its name (and its alias), and nothing else, an option
// of choices with its choices; the help lists every option that has a help
// text, an option of choices with its choices.
TEST(ManualPages, DescribeTheOptionsOfTheTable) {
    std::vector<std::string> expected, expectedValues;
    for (const OptionSpec& option : Options()) {
        expected.push_back(std::string(option.name) + (option.alias.empty() ? "" : " " + std::string(option.alias)));
        // "window|schedule": the choices where the table gives no other name.
        expectedValues.push_back(TakesValue(option) && option.valueName.empty() ? ValueName(option) : "");
    }
    for (const char* page : {"/packaging/man/tarvel-report.1", "/packaging/man/ru/tarvel-report.1"}) {
        SCOPED_TRACE(page);
        std::ifstream file(std::string(TARVEL_SOURCE_DIR) + page);
        std::vector<std::string> entries, values;
        bool inOptions = false;
        for (std::string line, previous; std::getline(file, line); previous = line) {
            if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS" || line == ".SH ПАРАМЕТРЫ";
            if (!inOptions || previous != ".TP") continue;
            // ".B \-\-name", ".BI \-\-name ...", ".BR \-\-help \", \" \-h": the names.
            std::string names;
            std::istringstream words(line.substr(line.find(' ') + 1));
            for (std::string word; words >> word;) {
                if (word.rfind("\\-", 0) != 0) continue;
                for (std::size_t at; (at = word.find("\\-")) != std::string::npos;) word.erase(at, 1);
                if (word.find('=') != std::string::npos) continue;  // "--chart=FILE" repeats the name
                names += (names.empty() ? "" : " ") + word;
            }
            entries.push_back(names);
            const std::size_t value = entries.size() - 1;
            const bool listed = value < expectedValues.size() && !expectedValues[value].empty() &&
                                line.find(expectedValues[value]) != std::string::npos;
            values.push_back(listed ? expectedValues[value] : "");
        }
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(values, expectedValues);
    }
    const std::string help = RunCall({"--help"}).out;
    for (const OptionSpec& option : Options()) {
        if (!option.help.empty()) {
            const std::string value = TakesValue(option) ? " " + ValueName(option) : "";
            EXPECT_NE(help.find("  " + std::string(option.name) + value + " "), std::string::npos) << option.name;
        }
    }
}

// The help's options in two columns: each option's text from column 16
// (or two spaces after a longer name), its further lines under it.
TEST(Help, OptionsInTwoColumns) {
    const auto width = [](std::string_view text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    const std::string help = RunCall({"--help"}).out;
    for (const OptionSpec& option : Options()) {
        if (option.help.empty()) continue;
        SCOPED_TRACE(option.name);
        const std::string prefix =
            "  " + std::string(option.name) + (TakesValue(option) ? " " + ValueName(option) : "");
        const std::size_t at = help.find("\n" + prefix + " ");
        ASSERT_NE(at, std::string::npos);
        std::istringstream lines(help.substr(at + 1));
        std::string line;
        std::getline(lines, line);
        const std::size_t text = line.find_first_not_of(' ', prefix.size());
        EXPECT_EQ(width(line.substr(0, text)), width(prefix) < 16 ? 16 : width(prefix) + 2) << line;
        const std::size_t more = static_cast<std::size_t>(std::count(option.help.begin(), option.help.end(), '\n'));
        for (std::size_t i = 0; i < more && std::getline(lines, line); ++i) {
            EXPECT_EQ(line.find_first_not_of(' '), 16U) << line;
        }
    }
}

// Every option of the table has its place in a form of the call: in the
// help's usage lines and in both manual pages' synopsis.
TEST(ManualPages, TheUsageAndTheSynopsisNameEveryOption) {
    const std::string help = RunCall({"--help"}).out;
    const std::string usage = help.substr(0, help.find("\n\n"));
    std::vector<std::string> synopses;
    for (const char* page : {"/packaging/man/tarvel-report.1", "/packaging/man/ru/tarvel-report.1"}) {
        std::ifstream file(std::string(TARVEL_SOURCE_DIR) + page);
        std::string synopsis;
        bool in = false;
        for (std::string line; std::getline(file, line);) {
            if (line.rfind(".SH", 0) == 0) in = line == ".SH SYNOPSIS" || line == ".SH СИНТАКСИС";
            if (in) synopsis += line + "\n";
        }
        synopses.push_back(synopsis);
    }
    for (const OptionSpec& option : Options()) {
        const std::string name(option.name);
        EXPECT_NE(usage.find(name + (TakesValue(option) ? " " : "")), std::string::npos) << name << "\n" << usage;
        std::string roff;
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        for (const std::string& synopsis : synopses) EXPECT_NE(synopsis.find(roff), std::string::npos) << name;
    }
    // Each form of the call opens its own line.
    for (const char* form : {"--schedule", "--batch", "--check", "--generate", "--grade", "--help"}) {
        const std::string line = "tarvel-report " + std::string(form);
        EXPECT_TRUE(usage.find(line + " ") != std::string::npos ||
                    (usage + "\n").find(line + "\n") != std::string::npos)
            << form;
    }
}

TEST(ManualPages, ListTheFieldsOfTheTable) {
    for (const char* page : {"/packaging/man/tarvel-report.1", "/packaging/man/ru/tarvel-report.1"}) {
        SCOPED_TRACE(page);
        std::ifstream file(std::string(TARVEL_SOURCE_DIR) + page);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        std::vector<std::string> names, initial;
        for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
            if (lines[i] != ".TP" || lines[i + 1].rfind(".B ", 0) != 0) continue;
            const std::string name = lines[i + 1].substr(3);
            if (!FieldByName(name)) continue;
            names.push_back(name);
            const std::string& entry = lines[i + 2];
            const auto open = entry.rfind('(');
            if (name == "Label_D") {  // the product of the two initial texts
                initial.push_back(entry.substr(entry.find("1,25")));
            } else {
                initial.push_back(open == std::string::npos ? "" : entry.substr(open + 1, entry.rfind(')') - open - 1));
            }
        }
        std::vector<std::string> expectedNames, expectedInitial;
        for (Field field : kAllFields) {
            expectedNames.emplace_back(FieldName(field));
            const DecimalSeparator comma = DecimalSeparator::Comma();
            expectedInitial.push_back(field == Field::Label_D
                                          ? DefaultText(Field::LabeledEdit1, comma) + " \\(mu " +
                                                DefaultText(Field::LabeledEdit2, comma) + " = 156,25."
                                          : DefaultText(field, comma));
        }
        EXPECT_EQ(names, expectedNames);
        EXPECT_EQ(initial, expectedInitial);
    }
}

TEST(ReportJson, FieldsAsTheWindowHoldsThemAndTheWorking) {
    const Outcome run = RunCall({"--json", "--explain", "LabeledEdit2=150", "Label_q=500"});
    EXPECT_EQ(run.status, 0);
    const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(answer["fields"].dump(),
              R"({"LabeledEdit2":"150","LabeledEdit1":"1,25","Label_D":"187,5","Label_h":"0,02","Label_K":"20",)"
              R"("Label_L":"2","Label_c1":"3","Label_c2":"2,5","Label_q":"500"})");
    EXPECT_EQ(answer["zone"], 1);
    EXPECT_EQ(answer["orderQuantity"].get<double>(), 612.372435695794);
    EXPECT_EQ(answer["working"].front(), "ХОД РЕШЕНИЯ");
    EXPECT_EQ(answer["working"].back(),
              "затраты при заказе y = 612,372435695794 л по цене c2 = 2,5: c·D + K·D/y + h·y/2 = 480,997448713916 $ в "
              "сутки");

    // The daily rule's error is the error; the answer still comes.
    const Json rule = Json::parse(RunCall({"--json", "LabeledEdit1=1,2,"}).out);
    EXPECT_EQ(rule["error"], "'1,2,' is not a valid floating point value.");
    EXPECT_EQ(rule["fields"]["Label_D"], "156,25");
    EXPECT_EQ(rule["interval"], 4);
    // Bytes that are not UTF-8 are replaced, not refused.
    EXPECT_EQ(Json::parse(RunCall({"--json", "Label_c1=\xff"}).out)["fields"]["Label_c1"], "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarvel
