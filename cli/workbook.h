// A teacher's own workbook (.xlsx from Excel, LibreOffice or Python's
// writers, .ods), its first sheet as the CSV text the tables' readers take,
// so that --batch, --grade and --key read a workbook as they read its CSV.
//
// The cells are read from the workbook's own XML: its zip with liborcus,
// the XML with expat (liborcus's own spreadsheet readers drop inline
// strings, times, yes/no, percent and currency cells and error results, and
// its XML parser reads past the end of a damaged part). A cell's text is, by
// what the cell holds (the teacher's page reads its workbooks by the same
// rule):
// - text (shared, inline or a formula's): as written; ODS text paragraphs
//   joined by a line break;
// - a number (a percent, a currency amount, a formula's result too): its
//   value as the program writes numbers, with the comma, whatever the
//   format shows (15 % is 0,15; 432,00 ₽ is 432);
// - a date or a time (an .ods date or time cell; an .xlsx number whose
//   format shows a date or a time, DateTimePartsOf): DateTimeText;
// - yes/no: «ИСТИНА» or «ЛОЖЬ», as a Russian spreadsheet shows them;
// - a formula's error («#VALUE!», «Err:502»): the error as saved, which no
//   reader takes for a number, so a graded answer is «не прочитано»;
// - a formula with no saved result (a file no spreadsheet has recalculated):
//   «=» and its formula, unreadable for the same reason;
// - nothing: an empty cell. Repeated cells and rows (.ods) are each read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// Whether a file's bytes are a workbook: a zip (.xlsx and .ods are).
bool IsWorkbook(std::string_view bytes);

// What a date-time format shows of its value: the date, the time of day,
// or hours counted past a day ("[h]:mm").
struct DateTimeParts {
    bool date = false;
    bool time = false;
    bool elapsedHours = false;
    bool Any() const { return date || time; }
};

// An .xlsx number format's code read for its date and time parts, in its
// first section, without quoted text, escaped characters and bracketed
// colours, locales or conditions: "y" or "d" (or "m" with neither "h" nor
// "s") show the date, "h" or "s" the time, "[h]" hours past a day. Nothing
// for a number format ("0.00%", "# ##0,00 ₽", "General").
DateTimeParts DateTimePartsOf(std::string_view formatCode);
// Excel's built-in formats by their number (14-22, 27-36, 45-47, 50-58).
DateTimeParts DateTimePartsOfBuiltIn(int formatId);

// A date-time value, `seconds` from 30.12.1899 00:00 (an .xlsx serial
// times 86 400, rounded to the second), as this program writes dates
// whatever order the format gives: «ДД.ММ.ГГГГ» for the date, «ЧЧ:ММ:СС»
// for the time (to the second, even where the format shows minutes only:
// a form's timestamp keeps what it holds), both with a space between
// («18.12.2026 10:00:00»); the time of day, or all the hours with
// `elapsedHours` («36:00:00»). Nothing for a value outside 01.01.0001 -
// 31.12.9999 (the cell is then written as its number).
std::optional<std::string> DateTimeText(long long seconds, DateTimeParts parts);

// The first sheet of a workbook as UTF-8 CSV with a byte-order mark, ";"
// between cells: a title above the table (rows of fewer than two cells) left
// out, the header and every row after it to the last that holds something,
// each cell's text as above. Nothing, with the reason in `problem`, for a
// file that is not an .xlsx or .ods workbook or cannot be read, or one of
// more than 2 000 000 filled cells, 20 000 000 cells in its table or a part
// of more than 128 MiB unpacked.
std::optional<std::string> WorkbookAsCsv(std::string_view bytes, std::string& problem);

}  // namespace tarvel
