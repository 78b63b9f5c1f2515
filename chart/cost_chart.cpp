#include "chart/cost_chart.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "model/error.h"
#include "model/number.h"

namespace tarvel {

namespace {

const QColor kCurveC1(52, 101, 164);  // blue
const QColor kCurveC2(206, 92, 0);    // orange
const QColor kPaid(30, 30, 30);
const QColor kMarker(122, 31, 92);  // the vertical markers at ym, q and Q
const QColor kZone[3] = {QColor(226, 240, 217), QColor(255, 242, 204), QColor(244, 221, 221)};
const QColor kGrid(225, 225, 225);

constexpr int kSamples = 400;

// A round step for about `count` ticks over `range`: 1, 2 or 5 times a power of ten.
double TickStep(double range, int count) {
    const double raw = range / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power) return factor * power;
    }
    return 10 * power;
}

}  // namespace

namespace {

constexpr const char* kNoChart = "графика нет: ";

// Runs a computation of the model's; its error becomes the reason there is
// no chart.
template <typename Compute>
auto OrNoChart(Compute compute) -> decltype(compute()) {
    try {
        return compute();
    } catch (const Error& error) {
        throw Error(kNoChart + DisplayedMessage(error.Message()));
    }
}

}  // namespace

ChartData ChartDataFor(const InputSet& inputs, const std::string& separator) {
    const PriceBreakModel model(inputs, separator);
    ChartData data;
    OrNoChart([&] {
        data.d = ext::ToDouble(model.Read(Field::Label_D));
        data.h = ext::ToDouble(model.Read(Field::Label_h));
        data.k = ext::ToDouble(model.Read(Field::Label_K));
    });
    if (!(data.d > 0 && data.h > 0 && data.k > 0))
        throw Error(kNoChart + std::string("D, h и K должны быть больше нуля"));
    OrNoChart([&] {
        data.zones = model.ZoneLimits();
        data.c1 = ext::ToDouble(model.Read(Field::Label_c1));
        data.c2 = ext::ToDouble(model.Read(Field::Label_c2));
        data.q = ext::ToDouble(model.Read(Field::Label_q));
        model.ZoneName();  // fails as the answer's zone does
        data.quantity = model.OrderQuantity();
    });
    return data;
}

namespace {

// Whether a label may go at `candidate`: inside the chart, clear of the
// labels placed and of every other marker's line.
bool IsFree(const QRectF& candidate, std::size_t index, const std::vector<MarkerLabel>& markers,
            const std::vector<QRectF>& placed, double chartWidth) {
    if (candidate.left() < 0 || candidate.right() > chartWidth) return false;
    for (const QRectF& other : placed) {
        if (candidate.intersects(other.adjusted(-4, 0, 4, 0))) return false;
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double line = markers[i].x;
        if (i != index && line >= candidate.left() - 2 && line <= candidate.right() + 2) return false;
    }
    return true;
}

}  // namespace

std::vector<QRectF> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth) {
    constexpr double kRowTop[2] = {8, 30};
    constexpr double kHeight = 18;
    std::vector<QRectF> placed;
    for (std::size_t index = 0; index < markers.size(); ++index) {
        const MarkerLabel& marker = markers[index];
        QRectF label;
        for (int place = 0; place < 4 && label.isNull(); ++place) {  // right of the line, then left; two rows
            const double left = place % 2 == 0 ? marker.x + 4 : marker.x - 4 - marker.width;
            const QRectF candidate(left, kRowTop[place / 2], marker.width, kHeight);
            if (IsFree(candidate, index, markers, placed, chartWidth)) label = candidate;
        }
        if (label.isNull()) {
            label = QRectF(std::min(marker.x + 4, chartWidth - marker.width), kRowTop[1], marker.width, kHeight);
        }
        placed.push_back(label);
    }
    return placed;
}

CostChart::CostChart(const InputSet& inputs, std::string separator, ChartData data)
    : model_(inputs, separator), separator_(std::move(separator)), data_(std::move(data)) {
    plot_ = QRectF(90, 62, kSize.width() - 90 - 30, kSize.height() - 62 - 92);

    // Litres: from 0 to past the largest of ym, q and Q that is positive.
    const double ym = data_.zones.economicQuantity;
    double right = ym;
    if (data_.q > 0) right = std::max(right, data_.q);
    if (data_.zones.limit > 0) right = std::max(right, data_.zones.limit);
    xMax_ = right * 1.15;

    // Dollars: the curves from a tenth of ym on, where they are not yet steep.
    const double left = std::min(ym * 0.1, xMax_ / kSamples * 4);
    for (int i = 0; i <= kSamples; ++i) {
        const double x = left + (xMax_ - left) * i / kSamples;
        curve_.x.push_back(x);
        curve_.c1.push_back(model_.DailyCost(x, Field::Label_c1));
        curve_.c2.push_back(model_.DailyCost(x, Field::Label_c2));
    }
    const auto [lowC1, highC1] = std::minmax_element(curve_.c1.begin(), curve_.c1.end());
    const auto [lowC2, highC2] = std::minmax_element(curve_.c2.begin(), curve_.c2.end());
    const double low = std::min(*lowC1, *lowC2);
    // The top: where the curves leave the chart on the right, or the cost at
    // ym, whichever is higher; the steep start runs off the top.
    const double high = std::max({curve_.c1.back(), curve_.c2.back(), model_.DailyCost(ym, Field::Label_c1),
                                  model_.DailyCost(ym, Field::Label_c2)});
    // Below the lowest cost, a band that no curve enters, for the zones' names.
    const double margin = std::max((high - low) * 0.08, std::abs(high) * 1e-6 + 1e-9);
    yMin_ = low - 2.5 * margin;
    yMax_ = high + margin;
    chosenCost_ = model_.DailyCostPaid(data_.quantity).cost;
}

double CostChart::XPixel(double litres) const { return plot_.left() + plot_.width() * litres / xMax_; }

double CostChart::YPixel(double dollars) const {
    return plot_.bottom() - plot_.height() * (dollars - yMin_) / (yMax_ - yMin_);
}

std::string CostChart::Number(double value) const { return FormatNumber(value, separator_); }

QString CostChart::Rounded(double value) const {
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::abs(value) + 1e-300)));
    return QString::fromStdString(Number(std::round(value * scale) / scale));
}

void CostChart::Paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(kSize)), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());

    PaintZones(painter, metrics);
    PaintGrid(painter);
    PaintCurves(painter);
    PaintMarkers(painter, metrics);
    PaintChosenQuantity(painter, metrics);
    PaintLegend(painter, metrics);
}

// The zones, from left to right, each with its name along the bottom, or
// upwards where the zone is narrow; an empty zone 2 is not drawn.
void CostChart::PaintZones(QPainter& painter, const QFontMetricsF& metrics) const {
    const Zones& zones = data_.zones;
    const double bounds[3][2] = {
        {0, zones.economicQuantity}, {zones.economicQuantity, zones.Zone2End()}, {zones.Zone2End(), xMax_}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double from = XPixel(std::clamp(bounds[i][0], 0.0, xMax_));
        const double to = XPixel(std::clamp(bounds[i][1], 0.0, xMax_));
        if (to - from < 1) continue;
        painter.fillRect(QRectF(from, plot_.top(), to - from, plot_.height()), kZone[i]);
        const QString name = QString::fromUtf8(kZoneNames[i].data(), static_cast<qsizetype>(kZoneNames[i].size()));
        const double nameWidth = metrics.horizontalAdvance(name) + 8;
        painter.setPen(QColor(90, 90, 90));
        if (nameWidth < to - from) {
            painter.drawText(QRectF(from, plot_.bottom() - 24, to - from, 20), Qt::AlignCenter, name);
        } else if (to - from >= 18) {
            painter.save();
            painter.translate((from + to) / 2, plot_.bottom() - 6);
            painter.rotate(-90);
            painter.drawText(QRectF(0, -10, nameWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
            painter.restore();
        }
    }
}

// The grid, with the tick numbers in the regional format.
void CostChart::PaintGrid(QPainter& painter) const {
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    painter.setPen(QPen(kGrid, 1));
    const double xStep = TickStep(xMax_, 8), yStep = TickStep(yMax_ - yMin_, 6);
    for (double x = 0; x <= xMax_ + xStep * 1e-9; x += xStep) {
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(XPixel(x), plot_.top()), QPointF(XPixel(x), plot_.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(XPixel(x) - 50, plot_.bottom() + 4, 100, 18), Qt::AlignHCenter | Qt::AlignTop,
                         text(Number(x)));
    }
    for (double y = std::ceil(yMin_ / yStep) * yStep; y <= yMax_; y += yStep) {
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(plot_.left(), YPixel(y)), QPointF(plot_.right(), YPixel(y)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, YPixel(y) - 9, plot_.left() - 6, 18), Qt::AlignRight | Qt::AlignVCenter,
                         text(Number(std::round(y / yStep) * yStep)));
    }
}

// Both curves clipped to the plot, the cost paid bold (c1 below q, c2 from
// q on), and the plot's frame over them.
void CostChart::PaintCurves(QPainter& painter) const {
    painter.save();
    painter.setClipRect(plot_);
    const auto path = [&](const std::vector<double>& cost, double from, double to) {
        QPainterPath line;
        bool started = false;
        for (std::size_t i = 0; i < curve_.x.size(); ++i) {
            if (curve_.x[i] < from || curve_.x[i] > to) continue;
            const QPointF point(XPixel(curve_.x[i]), YPixel(cost[i]));
            if (started) {
                line.lineTo(point);
            } else {
                line.moveTo(point);
            }
            started = true;
        }
        return line;
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kCurveC1, 1.5));
    painter.drawPath(path(curve_.c1, 0, xMax_));
    painter.setPen(QPen(kCurveC2, 1.5));
    painter.drawPath(path(curve_.c2, 0, xMax_));
    painter.setPen(QPen(kPaid, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path(curve_.c1, 0, data_.q));
    painter.drawPath(path(curve_.c2, std::max(data_.q, 0.0), xMax_));
    painter.restore();

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot_);
}

// The markers at ym, q and Q (those inside the range), each a dashed line
// from above the plot down through it, with its label beside it.
void CostChart::PaintMarkers(QPainter& painter, const QFontMetricsF& metrics) const {
    std::vector<QString> labels;
    std::vector<MarkerLabel> markers;
    const auto add = [&](double x, const char* name) {
        if (x < 0 || x > xMax_) return;
        labels.push_back(QString::fromUtf8(name) + QStringLiteral(" = ") + Rounded(x));
        markers.push_back({XPixel(x), metrics.horizontalAdvance(labels.back()) + 2});
    };
    add(data_.zones.economicQuantity, "ym");
    add(data_.q, "q");
    add(data_.zones.limit, "Q");
    const std::vector<QRectF> placed = PlaceMarkerLabels(markers, kSize.width());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        painter.setPen(QPen(kMarker, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(markers[i].x, 8), QPointF(markers[i].x, plot_.bottom()));
        painter.setPen(kMarker);
        painter.drawText(placed[i], Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    }
}

// The quantity to order, y, as a dot on the cost paid, with its value.
void CostChart::PaintChosenQuantity(QPainter& painter, const QFontMetricsF& metrics) const {
    const QPointF at(XPixel(data_.quantity), YPixel(chosenCost_));
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(kPaid);
    painter.drawEllipse(at, 7, 7);
    const QString chosen = QStringLiteral("y = ") + Rounded(data_.quantity) + QStringLiteral(" л");
    const double chosenWidth = metrics.horizontalAdvance(chosen) + 10;
    QRectF box(at.x() + 10, at.y() + 10, chosenWidth, 20);
    if (box.right() > plot_.right()) box.moveRight(at.x() - 10);
    if (box.bottom() > plot_.bottom() - 26) box.moveBottom(at.y() - 10);
    painter.setPen(QPen(kPaid, 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, chosen);
}

// The axes' titles, and the legend below the plot.
void CostChart::PaintLegend(QPainter& painter, const QFontMetricsF& metrics) const {
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot_.left(), plot_.bottom() + 24, plot_.width(), 20), Qt::AlignCenter,
                     QStringLiteral("Размер заказа, л"));
    painter.save();
    painter.translate(20, plot_.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot_.height() / 2, -10, plot_.height(), 20), Qt::AlignCenter,
                     QStringLiteral("Затраты в день, $"));
    painter.restore();

    const struct {
        QColor color;
        double width;
        QString label;
    } legend[] = {
        {kCurveC1, 1.5, QStringLiteral("без скидки, c1 = ") + text(Number(data_.c1)) + QStringLiteral(" $/л")},
        {kCurveC2, 1.5, QStringLiteral("со скидкой, c2 = ") + text(Number(data_.c2)) + QStringLiteral(" $/л")},
        {kPaid, 4, QStringLiteral("затраты при пороге q")},
    };
    double x = plot_.left();
    const double y = plot_.bottom() + 56;
    for (const auto& item : legend) {
        painter.setPen(QPen(item.color, item.width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, y + 9), QPointF(x + 28, y + 9));
        painter.setPen(Qt::black);
        const double width = metrics.horizontalAdvance(item.label);
        painter.drawText(QRectF(x + 34, y, width + 4, 18), Qt::AlignLeft | Qt::AlignVCenter, item.label);
        x += 34 + width + 28;
    }
}

// --- Writing ------------------------------------------------------------------

bool ChartWriter::KnowsFormat(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    return suffix == QLatin1String("svg") || suffix == QLatin1String("png");
}

void ChartWriter::Write(const InputSet& inputs, const std::string& separator, const std::string& path) const {
    const QString file = QString::fromStdString(path);
    if (!KnowsFormat(path)) throw Error("график пишется только в файл .svg или .png");
    ChartData data = ChartDataFor(inputs, separator);
    const CostChart chart = OrNoChart([&] { return CostChart(inputs, separator, std::move(data)); });

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        throw Error("не удалось записать " + path + ": " + out.errorString().toStdString());
    }
    if (QFileInfo(file).suffix().toLower() == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(CostChart::kSize);
        svg.setViewBox(QRect(QPoint(0, 0), CostChart::kSize));
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Затраты в день"));
        QPainter painter(&svg);
        chart.Paint(painter);
    } else {
        QImage image(CostChart::kSize, QImage::Format_RGB32);
        QPainter painter(&image);
        chart.Paint(painter);
        painter.end();
        if (!image.save(&out, "PNG")) {
            out.cancelWriting();
            throw Error("не удалось записать " + path);
        }
    }
    if (!out.commit()) throw Error("не удалось записать " + path + ": " + out.errorString().toStdString());
}

}  // namespace tarvel
