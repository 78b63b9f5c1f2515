#include "tables/sheet.h"

#include <algorithm>
#include <cstddef>

#include "tables/csv.h"

namespace tarvel {

namespace {

bool Holds(const std::pair<const int, std::string>& cell) { return !Folded(cell.second).empty(); }

// The table's rows: from the first of two cells or more that hold something
// to the last that holds something, and its width.
struct TableSpan {
    SheetCells::const_iterator header;
    int last = 0;
    int width = 0;
};

TableSpan SpanOf(const SheetCells& cells) {
    TableSpan span{std::find_if(cells.begin(), cells.end(), [](const auto& row) {
        return std::count_if(row.second.begin(), row.second.end(), Holds) >= 2;
    })};
    if (span.header == cells.end()) return span;
    span.last = span.header->first;
    for (auto row = span.header; row != cells.end(); ++row) {
        if (!row->second.empty()) span.width = std::max(span.width, row->second.rbegin()->first + 1);
        if (std::any_of(row->second.begin(), row->second.end(), Holds)) span.last = row->first;
    }
    return span;
}

}  // namespace

std::size_t SheetCsvCells(const SheetCells& cells) {
    const TableSpan span = SpanOf(cells);
    if (span.header == cells.end()) return 0;
    return static_cast<std::size_t>(span.last - span.header->first + 1) * static_cast<std::size_t>(span.width);
}

std::string SheetCsv(const SheetCells& cells) {
    const TableSpan span = SpanOf(cells);
    std::string csv = "\xEF\xBB\xBF";
    if (span.header == cells.end()) return csv;
    for (int r = span.header->first; r <= span.last; ++r) {
        const auto row = cells.find(r);
        CsvRow line(row == cells.end() ? 0 : static_cast<std::size_t>(span.width));
        if (row != cells.end()) {
            for (const auto& [col, text] : row->second) line[static_cast<std::size_t>(col)] = text;
        }
        csv += CsvLine(line, ';', "\n");
    }
    return csv;
}

}  // namespace tarvel
