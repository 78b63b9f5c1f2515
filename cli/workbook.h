// A teacher's own workbook (.xlsx from Excel or LibreOffice, .ods), read
// with liborcus: its first sheet as the CSV text the tables' readers take,
// so that --batch, --grade and --key read a workbook as they read its CSV.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// Whether a file's bytes are a workbook: a zip (.xlsx and .ods are).
bool IsWorkbook(std::string_view bytes);

// The first sheet of a workbook as UTF-8 CSV with a byte-order mark, ";"
// between cells: a title above the table (rows of fewer than two cells) left
// out, the header and every row after it to the last that holds something;
// a number as the program writes numbers, with the comma; a formula as its
// result. Nothing, with the reason in `problem`, for a file liborcus cannot
// read as .xlsx or .ods.
std::optional<std::string> WorkbookAsCsv(std::string_view bytes, std::string& problem);

}  // namespace tarvel
