// The rule of a workbook cell's text, by what the cell holds, for both
// formats' readers (tables/xlsx_sheet.h, tables/ods_sheet.h):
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

// A whole number written with digits only; nothing for another text or one
// of more than 15 digits.
std::optional<long long> WholeOfDigits(std::string_view text);

// A day in seconds, as a serial counts days.
inline constexpr long long kDaySeconds = 86400;

// A number's cell: the value of its text in the format's own syntax, as the
// program writes numbers; the text itself where it is none.
std::string NumberCellText(std::string_view text);
// A yes/no cell: «ИСТИНА» or «ЛОЖЬ».
const char* YesNoText(bool value);

// An ISO 8601 date ("2026-12-18", "2026-12-18T10:00:00.5", a zone after it
// left as it is) as seconds from the origin, and whether it gives a time.
struct Moment {
    long long seconds = 0;
    bool hasTime = false;
};
// An ISO 8601 date, date and time, or time alone (as openpyxl writes a time).
std::optional<Moment> IsoMoment(std::string_view text);
// An ISO 8601 duration ("PT10H31M49S", "-P1DT2H") in seconds.
std::optional<long long> IsoDuration(std::string_view text);

}  // namespace tarvel
