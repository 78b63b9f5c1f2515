// CSV as spreadsheets write it, for tarvel-report --batch: read a row at a
// time with libcsv (RFC 4180 quoting, CRLF or LF), written back with the
// same delimiter.
#pragma once

#include <csv.h>

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

using CsvRow = std::vector<std::string>;

// Reads rows from a stream as they are needed, a block at a time: a file
// of a million rows takes no more memory than one of a hundred. The
// delimiter is the header line's: a tab or ";" or "," where it holds one
// (in that order), else `fallback`. A UTF-8 byte-order mark is skipped;
// empty lines are not rows.
class CsvReader {
public:
    CsvReader(std::istream& in, char fallback);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    char Delimiter() const { return delimiter_; }
    // The line ending of the header line: "\r\n" or "\n".
    const char* LineEnd() const { return lineEnd_; }
    // The next row, or nothing at the end of the stream.
    std::optional<CsvRow> Next();

private:
    void Feed(std::string_view bytes);
    static void EndCell(void* cell, std::size_t size, void* self);
    static void EndRow(int terminator, void* self);

    std::istream& in_;
    csv_parser parser_{};
    char delimiter_ = ',';
    const char* lineEnd_ = "\n";
    bool finished_ = false;
    CsvRow row_;
    std::deque<CsvRow> ready_;
};

// A cell as RFC 4180 writes it: quoted where it holds the delimiter, a
// quote or a line break, its quotes doubled.
std::string CsvCell(std::string_view text, char delimiter);

// A whole row, with the line end.
std::string CsvLine(const CsvRow& cells, char delimiter, const char* lineEnd);

}  // namespace tarvel
