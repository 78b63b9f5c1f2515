// tarvel-report --batch, an answer key from a teacher's spreadsheet: each
// row answered as one call answers it, and a table of small CSV files, each
// showing one rule: either decimal mark under either locale, the teacher's
// own columns, the demand a row states, every line in its place, the
// encodings spreadsheets write, refusals, and errors that say where.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/report_command.h"
#include "cli_runner.h"
#include "io/batch.h"
#include "io/options.h"
#include "tables/csv.h"

namespace tarvel {
namespace {

using testing::Outcome;
using testing::RunCall;
using Json = nlohmann::json;

// The records of a key, as the batch reads them.
std::vector<CsvRow> Records(const std::string& text, char delimiter = ';') {
    CsvReader reader([&, done = false](std::string& into) mutable {
        if (done) return false;
        into += text;
        done = true;
        return true;
    });
    reader.SetDelimiter(delimiter);
    std::vector<CsvRow> rows;
    while (const auto record = reader.Next()) rows.push_back(record->cells);
    return rows;
}

// One call of tarvel-report a variant (the fields whose cells are not
// empty): the cells the batch adds.
std::vector<std::string> SingleCall(const std::vector<std::string>& assignments) {
    std::vector<std::string> arguments = {"--json"};
    for (const std::string& assignment : assignments) {
        if (assignment.back() != '=') arguments.push_back(assignment);
    }
    const Json answer = Json::parse(RunCall(arguments).out);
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
    const std::vector<CsvRow> rows = Records(batch.out);
    ASSERT_EQ(rows.size(), std::size(variants) + 1);
    EXPECT_EQ(rows[0], (CsvRow{"Label_q", "Label_c2", "LabeledEdit2", "demand", "zone", "order_quantity",
                               "reorder_point", "interval", "error", "error_at"}));
    for (std::size_t r = 0; r < std::size(variants); ++r) {
        const auto& row = variants[r];
        SCOPED_TRACE(row[0]);
        const CsvRow& answered = rows[r + 1];
        ASSERT_EQ(answered.size(), 10u);
        EXPECT_EQ(CsvRow(answered.begin(), answered.begin() + 3), (CsvRow{row[0], row[1], row[2]}));
        const std::vector<std::string> single =
            SingleCall({std::string("Label_q=") + row[0], std::string("Label_c2=") + row[1],
                        std::string("LabeledEdit2=") + row[2]});
        EXPECT_EQ(answered[3], single[0]);  // the demand answered
        for (std::size_t i = 4; i < 8; ++i) {
            // The batch writes the report's digits; the JSON has the same numbers.
            std::string digits = answered[i];
            if (const auto at = digits.find(','); at != std::string::npos) digits[at] = '.';
            EXPECT_EQ(digits.empty() ? "" : Json::parse(digits).dump(), single[i - 3]) << i;
        }
        EXPECT_EQ(answered[8], single[5]);
    }
    EXPECT_EQ(batch.err, "tarvel-report: --batch: ошибки в 2 из 6 строк, в строках 3, 7\n");
}

// The rows with errors agree with their numbers: one line or several, and
// the rows' count after «из».
TEST(Batch, TheRowsWithErrorsAgreeWithTheirNumbers) {
    const struct {
        std::vector<std::size_t> lines;
        std::size_t rows;
        std::string text;
    } cases[] = {
        {{3, 7}, 6, "ошибки в 2 из 6 строк, в строках 3, 7"},
        {{7}, 10, "ошибки в 1 из 10 строк, в строке 7"},
        {{4}, 21, "ошибки в 1 из 21 строки, в строке 4"},
        {{5}, 2, "ошибки в 1 из 2 строк, в строке 5"},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         12,
         "ошибки в 11 из 12 строк, в строках 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, …"},
    };
    for (const auto& c : cases) EXPECT_EQ(RowErrorsText(c.lines, c.rows), c.text);
}

std::string Utf16LE(const std::string& ascii) {
    std::string text = "\xFF\xFE";
    for (char c : ascii) text += std::string{c, '\0'};
    return text;
}

TEST(ReportBatch, ReadsATeachersSpreadsheet) {
    const std::string header = "demand;zone;order_quantity;reorder_point;interval;error;error_at";
    const struct {
        const char* name;
        std::string regional;  // what the regional settings offer
        std::vector<std::string> options;
        std::string input;
        std::string output;
        int status;
    } cases[] = {
        {"decimal commas under a point locale",
         ".",
         {},
         "Label_q;Label_L\n500;2,5\n",
         "Label_q;Label_L;" + header + "\n500;2,5;156,25;1;559,016994374947;390,625;1;;\n",
         0},
        {"decimal points under a comma locale",
         ",",
         {},
         "Label_q,Label_L\n500,2.5\n",
         "Label_q,Label_L," + header.substr(0, 0) +
             "demand,zone,order_quantity,reorder_point,interval,error,error_at\n"
             "500,2.5,156.25,1,559.016994374947,390.625,1,,\n",
         0},
        {"LibreOffice's default: commas between cells, decimal commas quoted",
         ".",
         {},
         "Label_q,Label_c2\n500,\"2,5\"\n",
         "Label_q,Label_c2,demand,zone,order_quantity,reorder_point,interval,error,error_at\n"
         "500,\"2,5\",\"156,25\",1,\"559,016994374947\",\"312,5\",2,,\n",
         0},
        {"no decimal mark anywhere: a semicolon means the comma",
         ".",
         {},
         "Label_q;Label_L\n500;2\n",
         "Label_q;Label_L;" + header + "\n500;2;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"--decimal-separator decides",
         ",",
         {"--decimal-separator", "."},
         "Label_q;Label_L\n500;2,5\n",
         "Label_q;Label_L;" + header + "\n500;2,5;156.25;1;559.016994374947;390.625;1;;\n",
         0},
        {"the teacher's columns, an unnamed one among them, pass through",
         ",",
         {},
         "Вариант;Имя;Label_q;\n7;Иван;500;заметка\n",
         "Вариант;Имя;Label_q;;" + header + "\n7;Иван;500;заметка;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"field names in any case, with spaces around",
         ",",
         {},
         " label_Q ;LABEL_L\n500;2\n",
         " label_Q ;LABEL_L;" + header + "\n500;2;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"Label_D before the cars field: the demand stated stands",
         ",",
         {},
         "Label_D;LabeledEdit2\n200;150\n",
         "Label_D;LabeledEdit2;" + header + "\n200;150;200;2;1000;400;3;;\n",
         0},
        {"Label_D after the cars field: the same",
         ",",
         {},
         "LabeledEdit2;Label_D\n150;200\n",
         "LabeledEdit2;Label_D;" + header + "\n150;200;200;2;1000;400;3;;\n",
         0},
        {"an empty cell keeps the field's initial text",
         ",",
         {},
         "Label_q;Label_h\n500;\n",
         "Label_q;Label_h;" + header + "\n500;;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"an empty line and a row of empty cells keep their places",
         ",",
         {},
         "Label_q;Label_L\n500;2\n\n;\n500;2\n",
         "Label_q;Label_L;" + header +
             "\n500;2;156,25;1;559,016994374947;312,5;2;;\n\n;;;;;;;;\n500;2;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"a short row's missing cells are empty; a long row's extra cells follow its answer",
         ",",
         {},
         "Label_q;Label_L\n500\n500;2;x;y\n",
         "Label_q;Label_L;" + header +
             "\n500;;156,25;1;559,016994374947;312,5;2;;\n500;2;156,25;1;559,016994374947;312,5;2;;;x;y\n",
         0},
        {"CRLF and a byte-order mark, kept",
         ",",
         {},
         "\xEF\xBB\xBFLabel_q\r\n500\r\n",
         "\xEF\xBB\xBFLabel_q;" + header + "\r\n500;156,25;1;559,016994374947;312,5;2;;\r\n",
         0},
        {"Excel's sep= line sets the delimiter and stays",
         ".",
         {},
         "sep=;\nLabel_q;Label_L\n500;2\n",
         "sep=;\nLabel_q;Label_L;" + header + "\n500;2;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"digit groups split by a no-break space",
         ",",
         {},
         "Label_q\n\"10\xC2\xA0"
         "565\"\n",
         "Label_q;" + header +
             "\n10\xC2\xA0"
             "565;156,25;3;559,016994374947;312,5;2;;\n",
         0},
        {"every digit through the normalising: groups and either mark",
         ".",
         {},
         "Label_D;Label_L\n\"1 234 567,890\";2\n\"9 876 543 210.5\";2\n",
         "Label_D;Label_L;" + header +
             "\n1 234 567,890;2;1234567,890;1;49690,399273904;2469135,78;-2;;"
             "\n9 876 543 210.5;2;9876543210,5;1;4444444,44458472;19753086421;-2;;\n",
         0},
        {"malformed digit groups are left unread",
         ",",
         {},
         "Label_D\n1234 567\n12 34\n",
         "Label_D;" + header +
             "\n1234 567;1234 567;;;;;'1234 567' is not a valid floating point value.;Label_D"
             "\n12 34;12 34;;;;;'12 34' is not a valid floating point value.;Label_D\n",
         1},
        {"the only decimal mark in a schedule's cell decides the key's",
         ",",
         {},
         "schedule;Label_L\n0:3 200:2.8 1000:2.7;8\n",
         "schedule;Label_L;demand;zone;order_quantity;price;tier;daily_cost;reorder_point;interval;cycle;error;"
         "error_at\n0:3 200:2.8 1000:2.7;8;156.25;;1000;2.7;3;435;250;;6.4;;\n",
         0},
        {"Windows-1251, its Cyrillic kept in the key",
         ",",
         {},
         "\xC8\xEC\xFF;Label_q\n\xC8\xE2\xE0\xED;500\n",
         "\xC8\xEC\xFF;Label_q;" + header + "\n\xC8\xE2\xE0\xED;500;156,25;1;559,016994374947;312,5;2;;\n",
         0},
        {"UTF-16 with its mark and tabs, as Excel's Unicode text",
         ",",
         {},
         Utf16LE("Label_q\tLabel_L\r\n500\t2\r\n"),
         Utf16LE("Label_q\tLabel_L\tdemand\tzone\torder_quantity\treorder_point\tinterval\terror\terror_at\r\n"
                 "500\t2\t156,25\t1\t559,016994374947\t312,5\t2\t\t\r\n"),
         0},
        {"an error says where: the field, or the quantity",
         ",",
         {},
         "Label_h;Label_L\n0;2\n0,02;2,,\n",
         "Label_h;Label_L;" + header +
             "\n0;2;156,25;;;;;Floating point division by zero.;ym\n"
             "0,02;2,,;156,25;2;1000;;;'2,,' is not a valid floating point value.;Label_L\n",
         1},
        {"an invisible character is shown",
         ",",
         {},
         "Label_h\n\"0,02\xC2\xA0\"\n",
         "Label_h;" + header +
             "\n0,02\xC2\xA0;156,25;;;;;'0,02<U+00A0>' is not a valid floating point value.;Label_h\n",
         1},
        {"an unclosed quote: its line an error, the lines after it read",
         ",",
         {},
         "Label_q;Label_L\n\"500;2\n500;2\n",
         "Label_q;Label_L;" + header +
             "\n\"\"\"500\";2;;;;;;кавычка, открытая в строке 2, не закрыта;\n"
             "500;2;156,25;1;559,016994374947;312,5;2;;\n",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"--batch", "-"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = RunCall(arguments, c.regional, c.input);
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.status, c.status) << run.err;
    }
}

// Each record the table reader gives: its cells, the line it starts on, and
// whether it is an empty line or a line whose quote never closed; the same
// when the text comes a byte at a time (a record split between blocks).
TEST(CsvReading, EachRecordSaysItsLineAndWhetherItsQuoteClosed) {
    struct Expected {
        CsvRow cells;
        std::size_t line;
        bool emptyLine, unclosedQuote;
    };
    const struct {
        const char* name;
        std::string text;
        std::vector<Expected> records;
    } cases[] = {
        {"plain rows", "a;b\n1;2", {{{"a", "b"}, 1, false, false}, {{"1", "2"}, 2, false, false}}},
        {"quoted cells: a delimiter, a doubled quote, a line break",
         "\"x;y\";\"say \"\"hi\"\"\"\n\"two\nlines\";3\r\nlast;\"\"\n",
         {{{"x;y", "say \"hi\""}, 1, false, false},
          {{"two\nlines", "3"}, 2, false, false},
          {{"last", ""}, 4, false, false}}},
        {"a quote inside a cell is a character", "5\" screen;a\"b\n", {{{"5\" screen", "a\"b"}, 1, false, false}}},
        {"an empty line keeps its place",
         "a\n\nb\n",
         {{{"a"}, 1, false, false}, {{""}, 2, true, false}, {{"b"}, 3, false, false}}},
        {"an unclosed quote: its line read plain, the lines after it on their own",
         "1;\"open\n2;3\n4;5\n",
         {{{"1", "\"open"}, 1, false, true}, {{"2", "3"}, 2, false, false}, {{"4", "5"}, 3, false, false}}},
        {"an unclosed quote on the last line",
         "1;2\n\"3;4",
         {{{"1", "2"}, 1, false, false}, {{"\"3", "4"}, 2, false, true}}},
    };
    for (const auto& c : cases) {
        for (const std::size_t block : {c.text.size(), std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + (block == 1 ? ", a byte at a time" : ""));
            CsvReader reader([&, at = std::size_t{0}](std::string& into) mutable {
                if (at >= c.text.size()) return false;
                into += c.text.substr(at, block);
                at += block;
                return true;
            });
            reader.SetDelimiter(';');
            std::vector<Expected> records;
            while (const auto record = reader.Next()) {
                records.push_back({record->cells, record->line, record->emptyLine, record->unclosedQuote});
            }
            ASSERT_EQ(records.size(), c.records.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(records[i].cells, c.records[i].cells);
                EXPECT_EQ(records[i].line, c.records[i].line);
                EXPECT_EQ(records[i].emptyLine, c.records[i].emptyLine);
                EXPECT_EQ(records[i].unclosedQuote, c.records[i].unclosedQuote);
            }
        }
    }
}

// A table longer than one read block: every row answered once, in its place.
// A cell a spreadsheet would take for a formula is written as text: with a
// leading apostrophe; a number, signed or not, stays a number.
TEST(CsvWriting, AFormulaLikeCellIsWrittenAsText) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"=HYPERLINK(\"http://example.com\";\"жми\")", "\"'=HYPERLINK(\"\"http://example.com\"\";\"\"жми\"\")\""},
        {"=1+1", "'=1+1"},
        {"+7 (900) 000-00-00", "'+7 (900) 000-00-00"},
        {"@SUM(1)", "'@SUM(1)"},
        {"-", "-"},
        {"-A1", "'-A1"},
        {"\tx", "'\tx"},
        {"\r=1", "\"'\r=1\""},
        {"-1,5", "-1,5"},
        {"+2.5", "+2.5"},
        {"-1 000,5", "-1 000,5"},
        {"Иванов", "Иванов"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvCell(c.text, ';'), c.written) << c.text;

    // Through the batch: a teacher's column copied to the key keeps its text, as text.
    const Outcome key = RunCall({"--batch", "-"}, ",", "Ученик;Label_q\n=1+1;500\n");
    EXPECT_EQ(key.status, 0) << key.err;
    EXPECT_TRUE(key.out.find("\n'=1+1;500;") != std::string::npos) << key.out;
}

TEST(ReportBatch, ATableLongerThanOneReadBlockIsAnsweredWhole) {
    std::string table = "Label_q;Label_L\n";
    const int rows = 12000;  // about 110 KB
    for (int i = 1; i <= rows; ++i) table += std::to_string(i) + ";2\n";
    ASSERT_GT(table.size(), 64u * 1024);
    const Outcome batch = RunCall({"--batch", "-"}, ",", table);
    EXPECT_EQ(batch.status, 0) << batch.err;
    const std::vector<CsvRow> records = Records(batch.out);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(rows) + 1);
    for (int i = 1; i <= rows; ++i) {
        const CsvRow& row = records[static_cast<std::size_t>(i)];
        ASSERT_EQ(row.size(), 9u) << i;
        ASSERT_EQ(row[0], std::to_string(i));
        ASSERT_NE(row[4], "") << i;  // answered
    }
}

// A table's rows made as they are read, a block at a time: what the batch
// had written when the last row was asked for.
class RowsOnDemand : public std::streambuf {
public:
    RowsOnDemand(int rows, const std::ostringstream& out) : rows_(rows), out_(out) {}
    std::string writtenBeforeLast;

protected:
    int_type underflow() override {
        if (next_ > rows_) return traits_type::eof();
        block_ = next_ == 0 ? "Label_q;Label_L\n" : "";
        for (int i = 0; i < 1000 && next_ < rows_; ++i) block_ += std::to_string(300 + ++next_ % 9000) + ";2\n";
        if (next_ == rows_) {
            writtenBeforeLast = out_.str();
            block_ += "777;3\n";  // the last row
            ++next_;
        }
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type(block_.front());
    }

private:
    int rows_, next_ = 0;
    const std::ostringstream& out_;
    std::string block_;
};

// The batch streams: a row's answer is written before the table's last row
// is read (a table of any length keeps to the same memory).
TEST(ReportBatch, TheFirstRowIsAnsweredBeforeTheLastIsRead) {
    std::ostringstream out, err;
    RowsOnDemand rows(200000, out);  // about 1,4 MB, past every block the reading takes
    std::istream in(&rows);
    ASSERT_EQ(RunReportCommand({"--batch", "-"}, ",", out, err, &in), 0) << err.str();
    const std::vector<std::string> before = testing::Lines(rows.writtenBeforeLast);
    ASSERT_GE(before.size(), 2u) << "nothing answered before the last row was read";
    EXPECT_EQ(before[0], "Label_q;Label_L;demand;zone;order_quantity;reorder_point;interval;error;error_at");
    EXPECT_EQ(before[1].rfind("301;2;156,25;", 0), 0u) << before[1];
    const std::vector<std::string> all = testing::Lines(out.str());
    ASSERT_EQ(all.size(), 200002u);
    EXPECT_EQ(all.back().rfind("777;3;156,25;", 0), 0u) << all.back();
}

// One exercise through each form tarvel-report reads: written as its
// arguments and read back, written as a batch row and read back, the same
// value; and the batch of those rows answers each as its single call does.
TEST(ExerciseForms, AnExerciseComesBackFromItsArgumentsAndItsBatchRow) {
    const std::vector<Exercise> exercises = {
        {},
        {{{Field::Label_q, "500"}}, std::nullopt},
        {{{Field::LabeledEdit2, "150"}, {Field::Label_h, "0,03"}, {Field::Label_D, "200"}}, std::nullopt},
        {{{Field::Label_L, "8"}}, ScheduleTerms{"0:3 200:2,8 1000:2,7", DiscountKind::AllUnits, std::nullopt, {}, {}}},
        {{{Field::Label_K, "100"}, {Field::Label_L, "0,5"}, {Field::Label_D, "2400"}},
         ScheduleTerms{"0:10 300:9,6", DiscountKind::Incremental, "0,25", {}, {}}},
    };
    const CsvRow header = BatchHeaderOf(exercises);
    EXPECT_EQ(header, (CsvRow{"LabeledEdit2", "Label_h", "Label_K", "Label_L", "Label_q", "Label_D", "schedule",
                              "discount", "holding_rate"}));
    std::vector<BatchColumn> columns;
    ASSERT_EQ(ReadBatchHeader(header, columns), std::nullopt);
    std::string table = CsvLine(header, ';', "\n");
    for (const Exercise& exercise : exercises) {
        SCOPED_TRACE(::testing::PrintToString(ArgumentsOf(exercise)));
        const ReportOptions options = ReadReportArguments(ArgumentsOf(exercise));
        EXPECT_EQ(options.problem, "");
        EXPECT_TRUE(options.exercise == exercise);
        const CsvRow row = BatchRowOf(exercise, header);
        const RowExercise read = ExerciseOfRow(columns, row, DecimalSeparator::Comma());
        EXPECT_EQ(read.error, std::nullopt);
        EXPECT_TRUE(read.exercise == exercise);
        table += CsvLine(row, ';', "\n");
    }
    const Outcome batch = RunCall({"--batch", "-"}, ",", table);
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::vector<CsvRow> rows = Records(batch.out);
    ASSERT_EQ(rows.size(), exercises.size() + 1);
    const auto quantity = std::find(rows[0].begin(), rows[0].end(), "order_quantity") - rows[0].begin();
    for (std::size_t i = 0; i < exercises.size(); ++i) {
        std::vector<std::string> arguments = ArgumentsOf(exercises[i]);
        arguments.insert(arguments.begin(), "--json");
        const Json single = Json::parse(RunCall(arguments).out);
        std::string cell = rows[i + 1][static_cast<std::size_t>(quantity)];
        if (cell.empty()) {  // a row of empty cells has an empty answer
            EXPECT_TRUE(exercises[i] == Exercise{});
            continue;
        }
        if (const auto comma = cell.find(','); comma != std::string::npos) cell[comma] = '.';
        EXPECT_EQ(Json::parse(cell), single["orderQuantity"]) << i;
    }
}

// The schedule page's address: an exercise with a schedule comes back from
// it, its fields in the address's order; keys it does not know are left,
// and a schedule is only where the address gives its tiers.
// The arguments are read once into the values a call runs on: the decimal
// mark, the generator's settings (a fault kept with them, for --generate
// to report), the grading's marks; a refused value is the call's problem.
TEST(ExerciseForms, ArgumentsAreReadOnceIntoValues) {
    const ReportOptions mark = ReadReportArguments({"--batch", "t.csv", "--decimal-separator", "."});
    EXPECT_EQ(mark.problem, "");
    EXPECT_EQ(mark.decimalSeparator, DecimalSeparator::Accept("."));
    EXPECT_EQ(ReadReportArguments({"--batch", "t.csv"}).decimalSeparator, std::nullopt);

    const ReportOptions made = ReadReportArguments({"--generate", "12", "--seed", "7", "--kind", "schedule",
                                                    "--discount", "mixed", "--holding=rate", "--tiers", "3-5"});
    ASSERT_TRUE(made.generate);
    EXPECT_EQ(made.generate->problem, std::nullopt);
    EXPECT_TRUE(made.generate->seedGiven);
    VariantSettings settings;
    settings.count = 12;
    settings.seed = 7;
    settings.kind = ExerciseKind::Schedule;
    settings.discount = DiscountChoice::Mixed;
    settings.holding = HoldingChoice::Rate;
    settings.minTiers = 3;
    settings.maxTiers = 5;
    EXPECT_EQ(made.generate->settings, settings);

    const ReportOptions unread = ReadReportArguments({"--generate", "12", "--kind", "exam"});
    EXPECT_EQ(unread.problem, "");
    ASSERT_TRUE(unread.generate);
    EXPECT_EQ(unread.generate->problem, "вид вариантов - window или schedule, а не «exam»");

    EXPECT_EQ(ReadReportArguments({"--grade", "a.csv", "--key", "k.csv", "--marks", "50,70,85"}).marks,
              (std::vector<int>{50, 70, 85}));
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } refused[] = {
        {{"--chart", "c.txt"}, "график пишется только в файл .svg или .png: «c.txt»"},
        {{"--generate", "3", "--key", "k.KEY"}, "ключ пишется в файл .csv, .xlsx или .pdf: «k.KEY»"},
        {{"--batch", "t.csv", "--decimal-separator", ";"}, "--decimal-separator - запятая или точка, а не «;»"},
        {{"--grade", "a.csv", "--marks", "70,50,85"},
         "--marks: три порога в процентах по возрастанию, от 0 до 100, например 50,70,85: «70,50,85»"},
        {{"--batch", "t.csv", "--json"}, "--batch читает поля из таблицы и не сочетается с другими аргументами"},
        {{"--generate", "3", "--key", "k.xlsx", "--key", "k.pdf"}, "--key указан дважды: «k.xlsx» и «k.pdf»"},
        {{"--generate", "3", "--seed", "1", "--seed=2"}, "--seed указан дважды: «1» и «2»"},
    };
    for (const auto& [arguments, problem] : refused) EXPECT_EQ(ReadReportArguments(arguments).problem, problem);
    // Upper case is a file's kind too.
    EXPECT_EQ(ReadReportArguments({"--chart", "C.SVG"}).problem, "");
}

TEST(ExerciseForms, AScheduleExerciseComesBackFromItsPageAddress) {
    const struct {
        Exercise exercise;
        AddressQuery address;
    } cases[] = {
        {{{{Field::Label_D, "2400"}, {Field::Label_K, "100"}, {Field::Label_L, "0,5"}, {Field::Label_h, "0,03"}},
          ScheduleTerms{"0:3 200:2,8", DiscountKind::AllUnits, std::nullopt, {}, {}}},
         {{"D", "2400"}, {"K", "100"}, {"L", "0,5"}, {"h", "0,03"}, {"tiers", "0:3 200:2,8"}}},
        {{{{Field::Label_K, "100"}, {Field::Label_L, "8"}},
          ScheduleTerms{"0:10 300:9,6", DiscountKind::Incremental, "0,25", {}, {}}},
         {{"K", "100"}, {"L", "8"}, {"rate", "0,25"}, {"discount", "incremental"}, {"tiers", "0:10 300:9,6"}}},
    };
    for (const auto& [exercise, address] : cases) {
        EXPECT_EQ(ScheduleAddressOf(exercise), address);
        EXPECT_TRUE(ExerciseOfScheduleAddress(address) == exercise);
        EXPECT_EQ(ReadReportArguments(ArgumentsOf(exercise)).problem, "");
    }
    // With a holding rate, h stays out of the address.
    const Exercise rated{{{Field::Label_h, "0,03"}}, ScheduleTerms{"0:3", DiscountKind::AllUnits, "0,01", {}, {}}};
    EXPECT_EQ(ScheduleAddressOf(rated), (AddressQuery{{"rate", "0,01"}, {"tiers", "0:3"}}));
    EXPECT_EQ(ScheduleAddressOf(Exercise{{{Field::Label_D, "1"}}, std::nullopt}), AddressQuery{});

    const Exercise read = ExerciseOfScheduleAddress(
        {{"h", "0,05"}, {"x", "1"}, {"D", "200"}, {"D", "300"}, {"discount", "other"}, {"tiers", ""}});
    EXPECT_TRUE(read == (Exercise{{{Field::Label_D, "200"}, {Field::Label_h, "0,05"}},
                                  ScheduleTerms{"", DiscountKind::AllUnits, std::nullopt, {}, {}}}));
    EXPECT_TRUE(ExerciseOfScheduleAddress({{"K", "5"}, {"rate", "0,01"}}) ==
                (Exercise{{{Field::Label_K, "5"}}, std::nullopt}));
}

// A holding rate's cell as a fraction or a percent, in the table's mark: the
// same answer; a rate of 1 or more without its percent, the row's error.
TEST(ReportBatch, ARateCellReadsAsAFractionOrAPercent) {
    const Outcome run = RunCall({"--batch", "-"}, ",",
                                "schedule,holding_rate,Label_K\n"
                                "0:3 500:2.5,0.3,20\n"
                                "0:3 500:2.5,30 %,20\n"
                                "0:3 500:2.5,0.125,20\n"
                                "0:3 500:2.5,12.5 процента,20\n"
                                "0:3 500:2.5,30,20\n");
    EXPECT_EQ(run.status, 1);
    const std::vector<CsvRow> rows = Records(run.out, ',');
    ASSERT_EQ(rows.size(), 6U);
    const auto y =
        static_cast<std::size_t>(std::find(rows[0].begin(), rows[0].end(), "order_quantity") - rows[0].begin());
    ASSERT_LT(y, rows[0].size());
    for (const CsvRow& row : rows) ASSERT_EQ(row.size(), rows[0].size());
    EXPECT_EQ(rows[1][y], "83.3333333333333");
    EXPECT_EQ(rows[2][y], rows[1][y]);
    EXPECT_EQ(rows[2][1], "30 %");
    EXPECT_EQ(rows[4][y], rows[3][y]);
    EXPECT_NE(rows[3][y], rows[1][y]);
    EXPECT_EQ(rows[5][y], "");
    EXPECT_NE(run.out.find("доля i = 30 - это 3000 % цены литра в сутки"), std::string::npos) << run.out;
}

TEST(ReportBatch, BadTablesAndCallsPrintNothing) {
    const struct {
        std::vector<std::string> arguments;
        std::string input;
        const char* reason;
    } cases[] = {
        {{"--batch", "-"},
         "Label_q;LabelK\n1;2\n",
         "столбец «LabelK» - не поле программы; возможно, имелось в виду Label_K"},
        {{"--batch", "-"}, "Label_c3\n1\n", "возможно, имелось в виду Label_c1"},
        // Two edits, both in its length, are near still.
        {{"--batch", "-"},
         "Label_DDD\n1\n",
         "столбец «Label_DDD» - не поле программы; возможно, имелось в виду Label_D"},
        {{"--batch", "-"}, "Label_q;label_q \n1;2\n", "столбец Label_q назван в заголовке дважды"},
        // Standard input is read as a workbook too, as --grade reads it.
        {{"--batch", "-"}, std::string("PK\x03\x04\x14\0\0\0", 8), "это не таблица .xlsx или .ods и не CSV"},
        {{"--batch", "-"}, std::string("Label_q\n1\0\n", 11), "это не CSV"},
        {{"--batch", "-"}, "", "нет строки заголовка"},
        {{"--batch", ::testing::TempDir() + "no-such-file.csv"}, "", "не удалось прочитать"},
        {{"--batch", ::testing::TempDir()}, "", "папка"},
        {{"--batch", "-", "Label_q=1"}, "", "не сочетается"},
        {{"--batch"}, "", "без имени файла"},
        {{"--batch", "-", "--decimal-separator", ";"}, "", "запятая или точка"},
        {{"--decimal-separator", ","}, "", "относится к --batch"},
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
