// libtarvel-documents.so: the documents part's table (cli/documents.h), on
// the functions themselves, and Qt's application object for those that
// paint, made at the first of them.
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <memory>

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

// Qt's messages as it writes them, but its note that XDG_RUNTIME_DIR is
// not set: a document painted without a display never uses that
// directory, and a teacher's terminal often has none.
QtMessageHandler& QtHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (QtHandler()) {
        QtHandler()(type, context, message);
        return;
    }
    std::fputs((qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

void StartPainting() {
    if (QGuiApplication::instance()) return;
    QtHandler() = qInstallMessageHandler(QtMessage);
    static int argc = 3;
    static char program[] = "tarvel-report", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {program, platform, offscreen, nullptr};
    Application() = std::make_unique<QGuiApplication>(argc, argv);
}

TextWidth ChartTextWidth(const std::string& path) {
    if (ChartWriter::Paints(path)) StartPainting();
    return ChartWriter::TextWidthFor(path);
}

std::optional<std::string> WriteChart(const ChartScene& scene, const std::string& path) {
    if (ChartWriter::Paints(path)) StartPainting();
    return RaisedMessage([&] { ChartWriter().Write(scene, path); });
}

bool PaintCards(const VariantSet& set, const DecimalSeparator& separator, const std::string& path,
                std::string_view site) {
    StartPainting();
    return WriteCards(set, separator, path, site);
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
    .finish = [] { Application().reset(); },
};

}  // namespace

}  // namespace tarvel

extern "C" __attribute__((visibility("default"))) const tarvel::DocumentsPart* tarvel_documents_part() {
    return &tarvel::kPart;
}
