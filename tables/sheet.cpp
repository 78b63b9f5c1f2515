#include "tables/sheet.h"

#include <algorithm>
#include <cstddef>

#include "tables/csv.h"

namespace tarvel {

std::string SheetCsv(const SheetCells& cells) {
    const auto holds = [](const auto& cell) { return !Folded(cell.second).empty(); };
    const auto header = std::find_if(cells.begin(), cells.end(), [&](const auto& row) {
        return std::count_if(row.second.begin(), row.second.end(), holds) >= 2;
    });
    std::string csv = "\xEF\xBB\xBF";
    if (header == cells.end()) return csv;
    int width = 0;
    int last = header->first;
    for (auto row = header; row != cells.end(); ++row) {
        if (!row->second.empty()) width = std::max(width, row->second.rbegin()->first + 1);
        if (std::any_of(row->second.begin(), row->second.end(), holds)) last = row->first;
    }
    for (int r = header->first; r <= last; ++r) {
        const auto row = cells.find(r);
        CsvRow line(row == cells.end() ? 0 : static_cast<std::size_t>(width));
        if (row != cells.end()) {
            for (const auto& [col, text] : row->second) line[static_cast<std::size_t>(col)] = text;
        }
        csv += CsvLine(line, ';', "\n");
    }
    return csv;
}

}  // namespace tarvel
