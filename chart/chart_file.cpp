#include "chart/chart_file.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QtMath>

#include "chart/chart_svg.h"
#include "chart/painter.h"
#include "model/error.h"

namespace tarvel {

namespace {

QString Suffix(const std::string& path) { return QFileInfo(QString::fromStdString(path)).suffix().toLower(); }
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool ChartWriter::KnowsFormat(const std::string& path) {
    return Suffix(path) == QLatin1String("svg") || Suffix(path) == QLatin1String("png");
}

bool ChartWriter::Paints(const std::string& path) { return Suffix(path) == QLatin1String("png"); }

TextWidth ChartWriter::TextWidthFor(const std::string& path) {
    if (!Paints(path)) return EstimatedTextWidth;
    return
        [metrics = QFontMetricsF(ChartFont())](std::string_view text) { return metrics.horizontalAdvance(Utf8(text)); };
}

void ChartWriter::Write(const ChartScene& scene, const std::string& path) const {
    if (!KnowsFormat(path)) throw Error("график пишется только в файл .svg или .png");
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) {
        throw Error("не удалось записать " + path + ": " + out.errorString().toStdString());
    }
    if (Paints(path)) {
        QImage image(qCeil(scene.width), qCeil(scene.height), QImage::Format_RGB32);
        QPainter painter(&image);
        PaintChartScene(scene, painter);
        painter.end();
        if (!image.save(&out, "PNG")) {
            out.cancelWriting();
            throw Error("не удалось записать " + path);
        }
    } else {
        const std::string svg = ChartSvg(scene);
        if (out.write(svg.data(), static_cast<qint64>(svg.size())) != static_cast<qint64>(svg.size())) {
            out.cancelWriting();
            throw Error("не удалось записать " + path + ": " + out.errorString().toStdString());
        }
    }
    if (!out.commit()) throw Error("не удалось записать " + path + ": " + out.errorString().toStdString());
}

}  // namespace tarvel
