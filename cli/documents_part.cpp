// libtarvel-documents.so: the documents part's table (cli/documents.h), on
// the functions themselves, and Qt's application object for those that
// paint, made at the first of them.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "chart/chart_file.h"
#include "cli/cards.h"
#include "cli/documents.h"
#include "cli/key_files.h"
#include "cli/workbook.h"
#include "model/error.h"
#include "regional/regional.h"

namespace tarvel {

namespace {

// Painting needs Qt's application object: one without a display.
std::unique_ptr<QGuiApplication>& Application() {
    static std::unique_ptr<QGuiApplication> application;
    return application;
}

// Qt asks for the session's runtime folder, which a terminal without a
// login session (su, ssh as another user, a container, cron) lacks, and
// says so on stderr: a private folder of its own stands in, removed when
// the part finishes.
std::optional<QTemporaryDir>& RuntimeFolder() {
    static std::optional<QTemporaryDir> folder;
    return folder;
}

void StartPainting() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && RuntimeFolder().emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeFolder()->path()));
    static int argc = 3;
    static char program[] = "tarvel-report", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {program, platform, offscreen, nullptr};
    Application() = std::make_unique<QGuiApplication>(argc, argv);
}

void FinishPainting() {
    Application().reset();
    RuntimeFolder().reset();
}

TextWidth ChartTextWidth(const std::string& path) {
    if (ChartWriter::Paints(path)) StartPainting();
    return ChartWriter::TextWidthFor(path);
}

std::optional<std::string> WriteChart(const ChartScene& scene, const std::string& path) {
    if (ChartWriter::Paints(path)) StartPainting();
    return RaisedMessage([&] { ChartWriter().Write(scene, path); });
}

bool PaintCards(const Quiz& quiz, const std::string& path) {
    StartPainting();
    return WriteCards(quiz, path);
}

bool PaintKeyPdf(const KeyTable& key, const std::string& path) {
    StartPainting();
    return WriteKeyPdf(key, path);
}

const DocumentsPart kPart{
    .build = kDocumentsPartBuild,
    .knowsChartFormat = &ChartWriter::KnowsFormat,
    .paintsChart = &ChartWriter::Paints,
    .chartTextWidth = &ChartTextWidth,
    .writeChart = &WriteChart,
    .writeCards = &PaintCards,
    .writeKeyXlsx = &WriteKeyXlsx,
    .writeKeyPdf = &PaintKeyPdf,
    .workbookAsCsv = &WorkbookAsCsv,
    .regionalDecimalSeparator = &RegionalDecimalSeparator,
    .finish = &FinishPainting,
};

}  // namespace

}  // namespace tarvel

extern "C" __attribute__((visibility("default"))) const tarvel::DocumentsPart* tarvel_documents_part() {
    return &tarvel::kPart;
}
