// The teacher's key as files: a spreadsheet (.xlsx, numbers as numbers,
// Russian headings) and a PDF (the table to the page's width, a page after
// another, its headings on each; the coverage at the end).
#pragma once

#include <string>

#include "classwork/variants.h"

namespace tarvel {

// Each writes `path`; false where it could not be written.
bool WriteKeyXlsx(const KeyTable& key, const std::string& path);
// Needs Qt's application object (it draws text).
bool WriteKeyPdf(const KeyTable& key, const std::string& path);

}  // namespace tarvel
