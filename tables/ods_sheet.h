// An .ods workbook's first sheet read from its parts' XML (the styles'
// date and time formats, the table's repeated rows and cells, the text
// paragraphs), each cell's text as tables/cell_text.h says.
#pragma once

#include "tables/workbook_sheet.h"

namespace tarvel {

// Whether a package is an .ods one: its mimetype, or a content.xml without
// an .xlsx package's content types.
bool IsOds(const WorkbookParts& package);
// An .ods package's first sheet into `grid`; false where it has none.
bool ReadOds(const WorkbookParts& package, SheetGrid& grid);

}  // namespace tarvel
