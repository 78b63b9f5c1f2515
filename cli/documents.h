// tarvel-report's documents part: what draws (PNG charts, the cards' and
// the key's PDF with Qt Gui), writes .xlsx (libxlsxwriter) and reads a
// teacher's workbook (liborcus), linked on its own as libtarvel-documents.so
// and loaded only by a call that needs it, so that a plain answer, --json,
// --check, --batch and --grade of CSV start with the C++ library alone.
//
// The program calls the part's functions by their own names (ChartWriter,
// WriteCards, WriteKeyXlsx, WriteKeyPdf, WorkbookAsCsv): tarvel-report links
// forwarders of them (documents_loader.cpp) that load the part at the first
// call; the part and the tests link the functions themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/scene.h"
#include "classwork/quiz_item.h"
#include "classwork/variants.h"
#include "model/number.h"

namespace tarvel {

// The part's functions, as it gives them to the program. No exception
// crosses between the two: what the part raises comes back as its message.
struct DocumentsPart {
    // kDocumentsPartBuild: the program and its part were built together.
    int build = 0;
    bool (*knowsChartFormat)(const std::string& path) = nullptr;
    bool (*paintsChart)(const std::string& path) = nullptr;
    TextWidth (*chartTextWidth)(const std::string& path) = nullptr;
    // ChartWriter::Write: the reason where nothing was written.
    std::optional<std::string> (*writeChart)(const ChartScene& scene, const std::string& path) = nullptr;
    bool (*writeCards)(const Quiz& quiz, const std::string& path) = nullptr;
    bool (*writeKeyXlsx)(const KeyTable& key, const std::string& path) = nullptr;
    bool (*writeKeyPdf)(const KeyTable& key, const std::string& path) = nullptr;
    std::optional<std::string> (*workbookAsCsv)(std::string_view bytes, std::string& problem) = nullptr;
    // The decimal separator by Qt's locale data, for a locale the C library has not installed.
    std::string (*regionalDecimalSeparator)() = nullptr;
    // Ends what the part started (Qt's application object), before the program ends.
    void (*finish)() = nullptr;
};

// Changes with the table: a part of another build is refused.
inline constexpr int kDocumentsPartBuild = 1000 + static_cast<int>(sizeof(DocumentsPart));

// The function the part exports, by this name: its table.
inline constexpr const char* kDocumentsPartEntry = "tarvel_documents_part";
using DocumentsPartEntry = const DocumentsPart* (*)();

// What tarvel-report itself calls (documents_loader.cpp).
// The regional decimal separator: the installed locale's, else the part's
// (Qt's locale data), else the comma where the part is not installed.
std::string CallDecimalSeparator();
// Ends the part's work where it was loaded; nothing otherwise.
void FinishDocuments();

}  // namespace tarvel
