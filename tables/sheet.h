// A sheet's cells as the CSV text the tables' readers take: the command
// line's workbook reader (its zip by liborcus, its XML by expat) and the teacher's page's (the browser's
// own unzip and XML parser) both end here, so that a workbook is read alike.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace tarvel {

// A sheet's cells' texts, by row and column from 0; a cell the sheet holds
// (an empty text among them) is in it, an empty one is not.
using SheetCells = std::map<int, std::map<int, std::string>>;

// The cells as UTF-8 CSV with a byte-order mark, ";" between cells, "\n"
// after each row: from the first row of two cells or more that hold
// something (a title above the table left out) to the last row that holds
// something, each row as wide as the widest from that first row on.
std::string SheetCsv(const SheetCells& cells);
// How many cells that CSV has (its rows times its width), for a reader to
// refuse a table too large before it is written out.
std::size_t SheetCsvCells(const SheetCells& cells);

}  // namespace tarvel
