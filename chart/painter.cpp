#include "chart/painter.h"

#include <QPainter>
#include <QPainterPath>
#include <variant>

namespace tarvel {

namespace {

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

QFont ChartFont() {
    QFont font;
    font.setPixelSize(static_cast<int>(kChartFontPixels));
    return font;
}

void PaintChartScene(const ChartScene& scene, QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(ChartFont());
    const ScenePainter paint{painter, RectF(scene.plot)};
    for (const ChartShape& shape : scene.shapes) std::visit(paint, shape);
}

}  // namespace tarvel
