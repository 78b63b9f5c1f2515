// A teacher's own workbook (.xlsx from Excel, LibreOffice or Python's
// writers, .ods), its first sheet as the CSV text the tables' readers take,
// so that --batch, --grade and --key read a workbook as they read its CSV.
//
// The zip is read with liborcus, its parts' XML with expat (liborcus's own
// spreadsheet readers drop inline strings, times, yes/no, percent and
// currency cells and error results, and its XML parser reads past the end of
// a damaged part); the sheet's cells by tables/workbook_sheet.h, whose rule
// (what a cell's text is) the teacher's page reads its workbooks by too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/workbook_sheet.h"

namespace tarvel {

// Whether a file's bytes are a workbook: a zip (.xlsx and .ods are).
bool IsWorkbook(std::string_view bytes);

// The first sheet of a workbook as UTF-8 CSV with a byte-order mark, ";"
// between cells: a title above the table (rows of fewer than two cells) left
// out, the header and every row after it to the last that holds something,
// each cell's text as tables/workbook_sheet.h says. Nothing, with the reason in `problem`, for a
// file that is not an .xlsx or .ods workbook or cannot be read, or one of
// more than 2 000 000 filled cells, 20 000 000 cells in its table or a part
// of more than 128 MiB unpacked.
std::optional<std::string> WorkbookAsCsv(std::string_view bytes, std::string& problem);

}  // namespace tarvel
