// A teacher's workbook read as the CSV of its first sheet: the files of
// tests/workbooks/ as LibreOffice, openpyxl and other writers make them
// (tests/workbooks/make_workbooks.py says how each was made), their typed
// cells, repeated rows and cells, far addresses, and the rule of a date's text.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/workbook.h"
#include "cli_runner.h"
#include "tables/csv.h"

namespace tarvel {
namespace {

using testing::RunCall;

const std::string kFolder = std::string(TARVEL_SOURCE_DIR) + "/tests/workbooks/";

std::string Bytes(const std::string& file) {
    std::ifstream in(kFolder + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A workbook's first sheet as read, the CSV's rows and cells.
std::vector<CsvRow> SheetOf(const std::string& file) {
    std::string problem;
    const std::optional<std::string> csv = WorkbookAsCsv(Bytes(file), problem);
    EXPECT_TRUE(csv) << file << ": " << problem;
    if (!csv) return {};
    EXPECT_EQ(csv->substr(0, 3), "\xEF\xBB\xBF");
    bool given = false;
    CsvReader reader([&](std::string& text) {
        if (given) return false;
        text += csv->substr(3);
        return given = true;
    });
    reader.SetDelimiter(';');
    std::vector<CsvRow> rows;
    while (const std::optional<CsvRecord> record = reader.Next()) rows.push_back(record->cells);
    return rows;
}

// The cell at an A1 address of a sheet whose table starts at row `first`.
std::string At(const std::vector<CsvRow>& rows, std::string_view address, int first) {
    const int column = address[0] - 'A';
    const int row = std::stoi(std::string(address.substr(1))) - first;
    if (row < 0 || row >= static_cast<int>(rows.size())) return "<no row>";
    const CsvRow& cells = rows[static_cast<std::size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : "";
}

struct CellCase {
    const char* address;
    const char* calculated;  // as LibreOffice saved it, in .ods and .xlsx
    const char* openpyxl;    // as openpyxl wrote it, its formulas never calculated
};

// Each typed cell as the sheet shows it (a date by its format, in the
// program's order), rows from the 10th to the 100th in their places, the
// cells of a repeated run each read; the same in both locales.
// A zip whose directory counts its parts two ways (this disk's, all) and
// whose part past the smaller count claims to unpack to 4 GB is refused
// with a reason, not allocated (the fuzzer's finding: the reader takes this
// disk's count).
TEST(Workbook, APartClaimingGigabytesIsRefusedWhateverTheDirectorysCount) {
    std::string bytes = Bytes("answers_openpyxl.xlsx");
    const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    const auto le = [&](std::size_t at, int count) {
        std::uint32_t value = 0;
        for (int k = count - 1; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    const std::uint32_t parts = le(end + 10, 2);
    ASSERT_GE(parts, 2U);
    // The last part's unpacked size in the directory: 0xFC000013.
    std::size_t at = le(end + 16, 4);
    for (std::uint32_t part = 0; part + 1 < parts; ++part) at += 46 + le(at + 28, 2) + le(at + 30, 2) + le(at + 32, 2);
    bytes.replace(at + 24, 4, std::string("\x13\x00\x00\xFC", 4));
    // All parts: one fewer than this disk's.
    bytes[end + 10] = static_cast<char>(parts - 1);
    std::string problem;
    EXPECT_EQ(WorkbookAsCsv(bytes, problem), std::nullopt);
    EXPECT_NE(problem.find("размерами, которых не может быть"), std::string::npos) << problem;
}

TEST(Workbook, TypedCellsReadAsTheSheetShowsThem) {
    const CellCase cases[] = {
        {"A2", "Отметка времени", "Отметка времени"},
        {"A3", "18.12.2026 10:00:00", "18.12.2026 10:00:00"},
        {"B3", "18.12.2026", "18.12.2026"},
        {"C3", "10:31:49", "10:31:49"},  // HH:MM: the time kept to the second
        {"D3", "ИСТИНА", "ИСТИНА"},
        {"E3", "0,15", "0,15"},  // 15 %
        {"F3", "432", "432"},    // 432,00 ₽
        {"G3", "1", "1"},
        {"H3", "#DIV/0!", "'=1/0"},
        {"I3", "#VALUE!", "'=\"a\"+1"},
        {"J3", "4", "4"},
        {"A4", "19.12.2026 08:00:00", "19.12.2026 08:00:00"},
        {"B4", "", ""},
        {"D4", "ЛОЖЬ", "ЛОЖЬ"},
        {"E4", "0,5", "0,5"},
        {"F4", "12,5", "12,5"},
        {"H4", "5", "5"},
        {"I9", "5", "5"},
        {"A10", "19.12.2026 08:00:00", "19.12.2026 08:00:00"},
        {"J10", "5", "5"},
        {"A11", "одиннадцатая", "одиннадцатая"},
        {"C11", "36:00:00", "36:00:00"},  // [HH]:MM:SS
        {"H11", "893,87", "893,87"},
        {"I11", "", ""},
        {"A12", "", ""},
        {"B20", "20.12.2026", "20.12.2026"},
        {"G20", "20", "20"},
        {"A100", "последняя", "последняя"},
        {"G100", "3", "3"},
        {"J100", "100", "100"},
    };
    for (const char* locale : {"C.UTF-8", "ru_RU.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale)) continue;
        for (const char* file : {"typed_cells.ods", "typed_cells.xlsx", "typed_cells_openpyxl.xlsx"}) {
            SCOPED_TRACE(std::string(file) + " " + locale);
            const bool openpyxl = std::string_view(file).find("openpyxl") != std::string_view::npos;
            const std::vector<CsvRow> rows = SheetOf(file);
            ASSERT_EQ(rows.size(), 99U);  // the title of row 1 left out, to row 100
            for (const CellCase& cell : cases) {
                EXPECT_EQ(At(rows, cell.address, 2), openpyxl ? cell.openpyxl : cell.calculated) << cell.address;
            }
            for (const CsvRow& row : rows) EXPECT_LE(row.size(), 10U);
        }
    }
    std::setlocale(LC_ALL, "C");
}

// Dates counted from 1904 (Excel for the Mac) and dates written as ISO
// text (openpyxl's iso_dates, a time alone too) read as those from 1900 do.
TEST(Workbook, DatesFrom1904AndAsTextReadAlike) {
    for (const char* file : {"dates_1904_openpyxl.xlsx", "dates_iso_openpyxl.xlsx"}) {
        const std::vector<CsvRow> rows = SheetOf(file);
        EXPECT_EQ(rows, (std::vector<CsvRow>{{"Отметка времени", "Дата", "Время"},
                                             {"18.12.2026 10:00:00", "18.12.2026", "10:31:49"}}))
            << file;
    }
}

// Rows and cells repeated as OpenDocument writes them: each repetition in
// its place, none past its run, the sheet's last empty rows not read.
TEST(Workbook, RepeatedRowsAndCellsReadAsWritten) {
    std::string problem;
    std::string expected = "\xEF\xBB\xBFВариант;y;R;t\n";
    for (int row = 0; row < 7; ++row) expected += "2;5;5;5\n";
    expected += "3;;;\n\n\n\n4;4;;6\n";
    EXPECT_EQ(WorkbookAsCsv(Bytes("repeated_rows.ods"), problem), expected) << problem;
}

// The marks of a graded table's rows: the cells under «…: оценка», «балл»
// and «процент».
std::vector<std::vector<std::string>> MarksOf(const std::string& graded, char delimiter) {
    std::vector<std::vector<std::string>> marks;
    std::vector<std::size_t> columns;
    bool given = false;
    CsvReader reader([&](std::string& text) {
        if (given) return false;
        text += graded.starts_with("\xEF\xBB\xBF") ? graded.substr(3) : graded;
        return given = true;
    });
    reader.SetDelimiter(delimiter);
    for (std::optional<CsvRecord> record = reader.Next(); record && !record->cells.empty() && !record->emptyLine;
         record = reader.Next()) {
        const CsvRow& cells = record->cells;
        if (columns.empty()) {
            for (std::size_t at = 0; at < cells.size(); ++at) {
                if (cells[at].ends_with(": оценка") || cells[at] == "балл" || cells[at] == "процент")
                    columns.push_back(at);
            }
            continue;
        }
        marks.emplace_back();
        for (const std::size_t at : columns) marks.back().push_back(at < cells.size() ? cells[at] : "");
    }
    return marks;
}

// A formula's error and a formula never calculated reach the grading as
// answers it cannot read, not as empty cells.
TEST(Workbook, AnErrorResultIsAnUnreadableAnswer) {
    for (const char* file : {"typed_cells.ods", "typed_cells.xlsx", "typed_cells_openpyxl.xlsx"}) {
        const testing::Outcome graded = RunCall({"--grade", kFolder + file, "--generate", "3", "--seed", "7"});
        const std::vector<std::vector<std::string>> marks = MarksOf(graded.out, ';');
        ASSERT_FALSE(marks.empty()) << file << graded.err;
        ASSERT_EQ(marks[0].size(), 5U) << file;
        EXPECT_TRUE(marks[0][0].starts_with("не прочитано: «")) << file << ": " << marks[0][0];  // y
        EXPECT_TRUE(marks[0][1].starts_with("не прочитано: «")) << file << ": " << marks[0][1];  // R
        EXPECT_EQ(marks[0][2], "неверно") << file;                                               // t
    }
}

// A form's export (its timestamp column) saved by LibreOffice as .ods and
// .xlsx grades as its CSV does, the timestamp as the form wrote it.
TEST(Workbook, AFormsExportGradesAsItsCsv) {
    const std::vector<std::string> key = {"--generate", "30", "--seed", "4242"};
    const auto grade = [&](const std::string& file, const std::string& in = "") {
        std::vector<std::string> call = {"--grade", file};
        call.insert(call.end(), key.begin(), key.end());
        return RunCall(call, ",", in);
    };
    const testing::Outcome csv =
        grade("-", "Отметка времени,Вариант,y,R,t\n18.12.2026 10:00:00,1,\"1993,59\",\"432,00\",4\n");
    const testing::Outcome typed =
        grade("-", "\xEF\xBB\xBFОтметка времени;Вариант;y;R;t\n18.12.2026 10:00:00;1;1993,59;432;4\n");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(MarksOf(csv.out, ','), (std::vector<std::vector<std::string>>{{"верно", "верно", "верно", "3", "100"}}));
    for (const char* book : {"form_export.ods", "form_export.xlsx"}) {
        const testing::Outcome graded = grade(kFolder + book);
        EXPECT_EQ(graded.status, 0) << book << graded.err;
        EXPECT_EQ(graded.out, typed.out) << book;
        EXPECT_EQ(MarksOf(graded.out, ';'), MarksOf(csv.out, ',')) << book;
    }
}

// A date format's parts, by its code and by Excel's built-in numbers.
TEST(Workbook, ADateFormatsParts) {
    struct Case {
        const char* code;
        bool date, time, elapsed;
    };
    const Case cases[] = {
        {"DD.MM.YYYY HH:MM:SS", true, true, false},
        {"dd/mm/yyyy\\ hh:mm:ss", true, true, false},
        {"DD.MM.YYYY", true, false, false},
        {"yyyy-mm-dd;@", true, false, false},
        {"MMMM YYYY", true, false, false},
        {"MMM", true, false, false},
        {"[$-F800]dddd, mmmm dd, yyyy", true, false, false},
        {"HH:MM", false, true, false},
        {"mm:ss", false, true, false},
        {"h:mm AM/PM", false, true, false},
        {"[HH]:MM:SS", false, true, true},
        {"[mm]:ss", false, true, false},
        {"General", false, false, false},
        {"0%", false, false, false},
        {"0.00E+00", false, false, false},
        {"#,##0.00\\ [$₽-419]", false, false, false},
        {"#,##0.00 \"₽\"", false, false, false},
        {"\"d\"0", false, false, false},
        {"0\\d", false, false, false},
        {"[Red]0.00;[Blue]-0.00", false, false, false},
        {"0;\"дней\" hh", false, false, false},
        {"@", false, false, false},
    };
    for (const Case& c : cases) {
        const DateTimeParts parts = DateTimePartsOf(c.code);
        EXPECT_EQ(parts.date, c.date) << c.code;
        EXPECT_EQ(parts.time, c.time) << c.code;
        EXPECT_EQ(parts.elapsedHours, c.elapsed) << c.code;
    }
    const Case builtIn[] = {{"14", true, false, false}, {"22", true, true, false},  {"20", false, true, false},
                            {"46", false, true, true},  {"0", false, false, false}, {"9", false, false, false},
                            {"49", false, false, false}};
    for (const Case& c : builtIn) {
        const DateTimeParts parts = DateTimePartsOfBuiltIn(std::stoi(c.code));
        EXPECT_EQ(parts.date, c.date) << c.code;
        EXPECT_EQ(parts.time, c.time) << c.code;
        EXPECT_EQ(parts.elapsedHours, c.elapsed) << c.code;
    }
}

// A date-time value's text: the date in the program's order, the time to
// the second, hours past a day only where the format counts them.
TEST(Workbook, ADateTimesText) {
    const DateTimeParts date{true, false, false}, time{false, true, false}, both{true, true, false},
        elapsed{false, true, true};
    struct Case {
        long long seconds;
        DateTimeParts parts;
        std::optional<std::string> text;
    };
    const long long day = 86400;
    const long long serial = 46374 * day + 37909;  // 46374,4387615741 as a spreadsheet keeps it
    const Case cases[] = {
        {serial, both, "18.12.2026 10:31:49"},
        {serial, date, "18.12.2026"},
        {serial, time, "10:31:49"},
        {0, both, "30.12.1899 00:00:00"},
        {day + 1, date, "31.12.1899"},
        {36 * 3600, elapsed, "36:00:00"},
        {36 * 3600, time, "12:00:00"},
        {-3600, elapsed, "-01:00:00"},
        {-3600, both, "29.12.1899 23:00:00"},
        {2958465 * day, date, "31.12.9999"},
        {2958466 * day, date, std::nullopt},
        {-693593 * day, date, "01.01.0001"},
        {-693594 * day, date, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeText(c.seconds, c.parts), c.text) << c.seconds;
}

}  // namespace
}  // namespace tarvel
