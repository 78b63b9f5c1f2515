#include "chart/cost_chart.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QtMath>
#include <type_traits>

#include "chart/chart_svg.h"
#include "model/error.h"

namespace tarvel {

namespace {

QFont ChartFont() {
    QFont font;
    font.setPixelSize(static_cast<int>(ChartScene::kFontPixels));
    return font;
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QColor Colour(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }
QRectF RectF(const ChartRect& r) { return QRectF(r.x, r.y, r.width, r.height); }
QPointF PointF(const ChartPoint& p) { return QPointF(p.x, p.y); }

QPen QtPen(const Pen& pen) {
    return QPen(Colour(pen.color), pen.width, pen.dashed ? Qt::DashLine : Qt::SolidLine,
                pen.roundCap ? Qt::RoundCap : Qt::SquareCap);
}

Qt::Alignment Alignment(const Text& text) {
    Qt::Alignment alignment = text.vAlign == VAlign::Top ? Qt::AlignTop : Qt::AlignVCenter;
    switch (text.hAlign) {
        case HAlign::Left:
            return alignment | Qt::AlignLeft;
        case HAlign::Center:
            return alignment | Qt::AlignHCenter;
        case HAlign::Right:
            return alignment | Qt::AlignRight;
    }
    return alignment;
}

struct ScenePainter {
    QPainter& painter;
    const QRectF plot;

    void operator()(const FilledRect& shape) const { painter.fillRect(RectF(shape.rect), Colour(shape.color)); }
    void operator()(const Frame& shape) const {
        painter.setPen(QtPen(shape.pen));
        painter.setBrush(shape.filled ? QBrush(Colour(shape.fill)) : QBrush(Qt::NoBrush));
        painter.drawRect(RectF(shape.rect));
    }
    void operator()(const Segment& shape) const {
        painter.setPen(QtPen(shape.pen));
        painter.drawLine(PointF(shape.from), PointF(shape.to));
    }
    void operator()(const Polyline& shape) const {
        QPainterPath line(PointF(shape.points.front()));
        for (std::size_t i = 1; i < shape.points.size(); ++i) line.lineTo(PointF(shape.points[i]));
        painter.save();
        painter.setClipRect(plot);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QtPen(shape.pen));
        painter.drawPath(line);
        painter.restore();
    }
    void operator()(const Dot& shape) const {
        painter.setPen(QtPen(shape.pen));
        painter.setBrush(Colour(shape.fill));
        painter.drawEllipse(PointF(shape.center), shape.radius, shape.radius);
    }
    void operator()(const Text& shape) const {
        painter.save();
        painter.translate(PointF(shape.origin));
        painter.rotate(shape.rotation);
        painter.setPen(Colour(shape.color));
        painter.drawText(RectF(shape.box), static_cast<int>(Alignment(shape)), Utf8(shape.text));
        painter.restore();
    }
};

}  // namespace

void PaintChartScene(const ChartScene& scene, QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(ChartFont());
    const ScenePainter paint{painter, RectF(scene.plot)};
    for (const ChartShape& shape : scene.shapes) std::visit(paint, shape);
}

namespace {

QString Suffix(const std::string& path) { return QFileInfo(QString::fromStdString(path)).suffix().toLower(); }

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
