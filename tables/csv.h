// CSV as spreadsheets write it, for tarvel-report --batch: records read a
// line at a time with the number of the line each starts on, written back
// with the same delimiter and line end.
//
// The reader is the program's own, not libcsv's: an answer key must keep
// every line in its place, and libcsv passes over empty lines and tells no
// line numbers, so neither an empty line nor the line where an unclosed
// quote opened could be answered where it stands.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/text_encoding.h"

namespace tarvel {

using CsvRow = std::vector<std::string>;

// One record: its cells (RFC 4180 quoting; a quote inside an unquoted cell
// is a character of it), the line it starts on (from 1), and whether it is
// an empty line, or a line whose quote was never closed (its cells then
// read as if the quote were a character, and the lines after it are read on
// their own).
struct CsvRecord {
    CsvRow cells;
    std::size_t line = 0;
    bool emptyLine = false;
    bool unclosedQuote = false;
};

class CsvReader {
public:
    // `more(text)` appends the next block of the text (UTF-8) and says
    // whether there was one.
    explicit CsvReader(std::function<bool(std::string&)> more);

    // The first line as it is, without its line end, taken out of the
    // records (for a "sep=;" line); nothing at the end of the text.
    std::optional<std::string> TakeLine();
    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
    char Delimiter() const { return delimiter_; }
    // The line end of the first line read: "\r\n" or "\n".
    const char* LineEnd() const { return lineEnd_; }
    // The next record, or nothing at the end of the text.
    std::optional<CsvRecord> Next();

private:
    bool Fill();
    // The record at pos_, if the text holds all of it; `end` past its line end.
    std::optional<CsvRecord> Parse(std::size_t& end, bool& unclosed) const;
    void Consume(std::size_t end, std::size_t lines);
    void NoteLineEnd(std::size_t newline);

    std::function<bool(std::string&)> more_;
    std::string text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    bool ended_ = false;
    bool lineEndKnown_ = false;
    char delimiter_ = ',';
    const char* lineEnd_ = "\n";
    std::size_t width_ = 0;  // the cells of the last record read: room made for as many
};

// The delimiter of a header line: a tab, ";" or "," where it holds one (in
// that order), else `fallback`.
char DelimiterOf(std::string_view header, char fallback);

// A table's header. Where the text starts with Excel's "sep=;" line, the
// record after it, in the delimiter that line names; else the first line,
// in its own delimiter (DelimiterOf, `fallback`). No names at the end of
// the text.
struct CsvHeader {
    std::optional<std::string> sepLine;  // the "sep=;" line, to be written back
    std::optional<CsvRecord> names;
};
CsvHeader ReadCsvHeader(CsvReader& reader, char fallback);

// A cell as RFC 4180 writes it: quoted where it holds the delimiter, a
// quote or a line break, its quotes doubled. A text a spreadsheet would
// take for a formula (ReadAsFormula) gets a leading apostrophe, which makes
// it plain text there: a student's "=HYPERLINK(...)" in an answers file
// must not come back live in the teacher's graded table.
std::string CsvCell(std::string_view text, char delimiter);

// Whether a spreadsheet would read a cell as a formula: it starts with
// "=", "+", "-", "@", a tab or a carriage return and is neither a number
// nor a lone "-" or "+" (which a spreadsheet keeps as text).
bool ReadAsFormula(std::string_view text);

// A whole row, with the line end.
std::string CsvLine(const CsvRow& cells, char delimiter, const char* lineEnd);

// A heading or a word of a cell as compared: without the spaces around it
// (a no-break space among them), its Latin and Cyrillic letters in lower case.
std::string Folded(std::string_view name);

// A table read whole: its encoding, delimiter, line end, header and records.
struct CsvTable {
    TextKind kind;
    char delimiter = ';';
    std::string lineEnd = "\n";
    std::optional<std::string> sepLine;  // Excel's "sep=;" line, kept
    CsvRow header;
    std::vector<CsvRecord> records;
};

// A table's UTF-8 text read, its file's encoding `kind`; nothing for one
// without a header, the reason in `problem`.
std::optional<CsvTable> ReadCsvTableText(std::string_view text, TextKind kind, std::string& problem);
// A file's bytes: its encoding told and decoded, then read; nothing for
// bytes that are no text a spreadsheet writes (kNotCsv) or no table.
std::optional<CsvTable> ReadCsvTable(std::string_view bytes, std::string& problem);

// What a row whose quote never closed says, as every table's reader says it.
inline std::string UnclosedQuoteMessage(std::size_t line) {
    return "кавычка, открытая в строке " + std::to_string(line) + ", не закрыта";
}

// The message for a file that is not CSV, as every table's reader says it.
inline constexpr const char* kNotCsv = "это не CSV: сохраните таблицу как CSV (лучше в UTF-8)";

}  // namespace tarvel
