// tarvel-report for scripts and teachers: --json against the plain output,
// --batch against one call a variant, and the CSV the batch reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/report_command.h"
#include "cli_runner.h"
#include "form/variant_run.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {
namespace {

using Json = nlohmann::json;

using testing::Outcome;
using testing::RunCall;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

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
            const OkResult ok = RunVariant(separator, assignments).ok;
            const auto heading = std::find(ok.lines.begin(), ok.lines.end(), "ОТВЕТ");
            ASSERT_NE(heading, ok.lines.end());
            const std::vector<std::string> tail(heading + 1, ok.lines.end());
            EXPECT_EQ(ok.answer.lines, tail);
            EXPECT_EQ(ok.answer.zone.has_value(), !tail.empty());
            const std::optional<AnswerNumber> numbers[] = {ok.answer.orderQuantity, ok.answer.reorderPoint,
                                                           ok.answer.interval};
            for (std::size_t i = 0; i < std::size(numbers); ++i) {
                EXPECT_EQ(numbers[i].has_value(), tail.size() > i + 1);
                if (!numbers[i]) continue;
                EXPECT_EQ(numbers[i]->text, FormatNumber(numbers[i]->value, separator));
                EXPECT_NE(tail[i + 1].find(" " + numbers[i]->text + " "), std::string::npos) << tail[i + 1];
            }
        }
    }
}

// The manual pages list the fields as the program's table has them: in its
// order, each with its initial text.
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

// One call of tarvel-report a variant: the cells the batch adds.
std::vector<std::string> SingleCall(const std::vector<std::string>& arguments, const std::string& separator) {
    std::vector<std::string> json_arguments = arguments;
    json_arguments.insert(json_arguments.begin(), "--json");
    const Json answer = Json::parse(RunCall(json_arguments, separator).out);
    const auto text = [&](const char* name) { return answer[name].is_null() ? "" : answer[name].dump(); };
    return {answer["fields"]["Label_D"],
            text("zone"),
            text("orderQuantity"),
            text("reorderPoint"),
            text("interval"),
            answer["error"].is_null() ? "" : answer["error"].get<std::string>()};
}

TEST(ReportBatch, AnswersEachRowAsOneCallDoes) {
    const char* variants[][3] = {
        {"500", "2,5", "150"}, {"1000", "3,1", "125"}, {"10565", "2,5", ""}, {"612,372435695794", "2,5", "150"},
        {"", "2,5", "125"},    {"-5", "4", "1E4000"},
    };
    std::string table = "Label_q;Label_c2;LabeledEdit2\n";
    for (const auto& row : variants) table += std::string(row[0]) + ";" + row[1] + ";" + row[2] + "\n";
    const Outcome batch = RunCall({"--batch", "-"}, ",", table);
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, "");
    std::istringstream out(batch.out);
    CsvReader reader(out, ';');
    EXPECT_EQ(*reader.Next(), (CsvRow{"Label_q", "Label_c2", "LabeledEdit2", "Label_D", "zone", "order_quantity",
                                      "reorder_point", "interval", "error"}));
    for (const auto& row : variants) {
        SCOPED_TRACE(row[0]);
        const CsvRow answered = *reader.Next();
        ASSERT_EQ(answered.size(), 9u);
        EXPECT_EQ(CsvRow(answered.begin(), answered.begin() + 3), (CsvRow{row[0], row[1], row[2]}));
        const std::vector<std::string> single =
            SingleCall({std::string("Label_q=") + row[0], std::string("Label_c2=") + row[1],
                        std::string("LabeledEdit2=") + row[2]},
                       ",");
        EXPECT_EQ(answered[3], single[0]);  // Label_D
        for (std::size_t i = 4; i < 8; ++i) {
            // The batch writes the report's digits; the JSON has the same numbers.
            std::string digits = answered[i];
            if (const auto at = digits.find(','); at != std::string::npos) digits[at] = '.';
            EXPECT_EQ(digits.empty() ? "" : Json::parse(digits).dump(), single[i - 3]) << i;
        }
        EXPECT_EQ(answered[8], single[5]);
    }
    EXPECT_FALSE(reader.Next());
}

TEST(ReportBatch, ReadsCsvAsSpreadsheetsWriteIt) {
    const struct {
        const char* name;
        std::string separator;
        std::string input;
        std::string output;
        int status;
    } cases[] = {
        {"semicolons, a quoted cell, CRLF, a byte-order mark", ",", "\xEF\xBB\xBFLabel_q;Label_D\r\n\"500\";187,5\r\n",
         "Label_q;Label_D;zone;order_quantity;reorder_point;interval;error\r\n"
         "500;187,5;1;612,372435695794;375;1;\r\n",
         0},
        {"commas where the separator is the point", ".", "Label_D,Label_q\n187.5,500\n",
         "Label_D,Label_q,zone,order_quantity,reorder_point,interval,error\n187.5,500,1,612.372435695794,375,1,\n", 0},
        {"one column: the regional delimiter, the absent columns keep their initial texts", ",", "Label_K\n20\n",
         "Label_K;Label_D;zone;order_quantity;reorder_point;interval;error\n20;156,25;2;1000;312,5;4;\n", 0},
        {"tabs", ",", "Label_q\tLabel_L\n500\t2\n",
         "Label_q\tLabel_L\tLabel_D\tzone\torder_quantity\treorder_point\tinterval\terror\n"
         "500\t2\t156,25\t1\t559,016994374947\t312,5\t2\t\n",
         0},
        {"a cell with the delimiter, a quote and a line break is quoted back", ",",
         "Label_c1;Label_q\n\"3;\"\"x\"\"\n\";500\n",
         "Label_c1;Label_q;Label_D;zone;order_quantity;reorder_point;interval;error\n"
         "\"3;\"\"x\"\"\n\";500;156,25;1;559,016994374947;312,5;2;\n",
         0},
        {"a short row between good ones", ",", "Label_q;Label_L\n500;2\n1000\n500;0\n",
         "Label_q;Label_L;Label_D;zone;order_quantity;reorder_point;interval;error\n"
         "500;2;156,25;1;559,016994374947;312,5;2;\n"
         "1000;;;;;;;в строке 1 ячеек, в заголовке 2.\n"
         "500;0;156,25;1;559,016994374947;0;4;\n",
         1},
        {"an error row: empty cells from where it stopped", ",", "Label_q;Label_L\n500;2,,\n",
         "Label_q;Label_L;Label_D;zone;order_quantity;reorder_point;interval;error\n"
         "500;2,,;156,25;1;559,016994374947;;;'2,,' is not a valid floating point value.\n",
         1},
        {"an empty cell is an empty field", ",", "Label_h;Label_q\n;500\n",
         "Label_h;Label_q;Label_D;zone;order_quantity;reorder_point;interval;error\n"
         ";500;156,25;;;;;'' is not a valid floating point value.\n",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunCall({"--batch", "-"}, c.separator, c.input);
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "");
    }
}

TEST(ReportBatch, BadCallsPrintNothing) {
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char* reason;
    } cases[] = {
        {{"--batch", "-"}, "Label_q;Label_x\n1;2\n", "неизвестное поле «Label_x»"},
        {{"--batch", "-"}, "", "нет строки заголовка"},
        {{"--batch", ::testing::TempDir() + "no-such-file.csv"}, "", "не удалось прочитать"},
        {{"--batch", ::testing::TempDir()}, "", "папка"},
        {{"--batch", "-", "Label_q=1"}, "", "не сочетается"},
        {{"--batch"}, "", "без имени файла"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const Outcome run = RunCall(c.arguments, ",", c.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tarvel
