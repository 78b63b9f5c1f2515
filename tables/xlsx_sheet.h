// An .xlsx workbook's first sheet read from its parts' XML (the package's
// and the workbook's relationships, the shared strings, the styles' number
// formats, the sheet's cells), each cell's text as tables/cell_text.h says.
#pragma once

#include "tables/workbook_sheet.h"

namespace tarvel {

// An .xlsx package's first sheet into `grid`; false for a package that
// holds no workbook.
bool ReadXlsx(const WorkbookParts& package, SheetGrid& grid);

}  // namespace tarvel
