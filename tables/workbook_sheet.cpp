#include "tables/workbook_sheet.h"

#include <optional>
#include <string>

#include "tables/ods_sheet.h"
#include "tables/sheet.h"
#include "tables/xlsx_sheet.h"

namespace tarvel {

SheetUnreadable DamagedWorkbook(const std::string& what) {
    return SheetUnreadable("таблицу .xlsx или .ods не удалось прочитать: " + what);
}

std::optional<std::string> WorkbookPartsCsv(const WorkbookParts& package, std::string& problem) {
    try {
        SheetGrid grid;
        const bool ods = IsOds(package);
        if (ods ? !ReadOds(package, grid) : !ReadXlsx(package, grid)) {
            problem = ods ? kNoSheet : kNotAWorkbook;
            return std::nullopt;
        }
        if (SheetCsvCells(grid.All()) > kMostTableCells)
            throw SheetUnreadable("в таблице книги больше 20 000 000 ячеек");
        return SheetCsv(grid.All());
    } catch (const SheetUnreadable& error) {
        problem = error.what();
    }
    return std::nullopt;
}

}  // namespace tarvel
