#include "cli/cards.h"

#include <qrencode.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/print_pages.h"
#include "io/variant_settings.h"

namespace tarvel {

namespace {

constexpr double kPageWidth = 595.2756;  // A4 in points
constexpr double kPageHeight = 841.8898;
constexpr double kMargin = 20;        // inside a card, points
constexpr double kMark = 10;          // a cut mark's length
constexpr double kCodeSize = 64;      // a card's QR code with its quiet zone, points, at the least
constexpr double kLeastModule = 1.6;  // a module's side, points: a long address's code grows to keep it

// Draws text wrapped at words within `width` from `top`; gives the top of
// what follows.
double Paragraph(QPainter& painter, const QString& text, double left, double top, double width, const QFont& font) {
    painter.setFont(font);
    QRectF used;
    painter.drawText(QRectF(left, top, width, 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    return top + used.height();
}

// The QR code of `text` (8-bit, UTF-8, error correction M), its quiet zone
// of four modules inside its square, as one filled path: no seam between
// modules. The square's top right corner at `corner`, its side kCodeSize
// or more: a code of many modules (a site's long address) keeps them at
// kLeastModule, which a page scanned at 150 dpi still reads.
void DrawCode(QPainter& painter, const std::string& text, QPointF corner) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M),
                                                               &QRcode_free);
    if (!code) return;
    constexpr int kQuiet = 4;
    const int width = code->width;
    const double module = std::max(kCodeSize / (width + 2 * kQuiet), kLeastModule);
    const QPointF at(corner.x() - module * (width + 2 * kQuiet), corner.y());
    QPainterPath dark;
    const auto isDark = [&](int row, int column) { return (code->data[row * width + column] & 1) != 0; };
    for (int row = 0; row < width; ++row) {
        // A row's dark modules side by side as one rectangle.
        for (int column = 0; column < width;) {
            if (!isDark(row, column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < width && isDark(row, column)) ++column;
            dark.addRect(QRectF(at.x() + (first + kQuiet) * module, at.y() + (row + kQuiet) * module,
                                (column - first) * module, module));
        }
    }
    dark.setFillRule(Qt::WindingFill);
    painter.fillPath(dark, Qt::black);
}

// An address in lines of `width`, each broken only after a «/» or before a
// «?» or «&»: no key or value parted.
std::vector<QString> AddressLines(const QString& address, const QFontMetricsF& metrics, double width) {
    std::vector<QString> pieces;
    QString piece;
    for (const QChar c : address) {
        if ((c == u'?' || c == u'&') && !piece.isEmpty()) pieces.push_back(std::exchange(piece, QString()));
        piece += c;
        if (c == u'/') pieces.push_back(std::exchange(piece, QString()));
    }
    if (!piece.isEmpty()) pieces.push_back(piece);
    std::vector<QString> lines;
    for (const QString& next : pieces) {
        if (!lines.empty() && metrics.horizontalAdvance(lines.back() + next) <= width) {
            lines.back() += next;
        } else {
            lines.push_back(next);
        }
    }
    return lines;
}

// The card's own check: its QR code at the right of the blanks, from
// `codeTop`, and the address to type above `bottom`, in a monospaced face
// whose 1, l, 0 and O differ.
void DrawCheck(QPainter& painter, const std::string& address, double left, double width, double codeTop,
               double bottom) {
    DrawCode(painter, address, QPointF(left + width, codeTop));
    const QFont mono = PrintMonoFont(7.5);
    const std::vector<QString> lines = AddressLines(PrintText(address), QFontMetricsF(mono, painter.device()), width);
    double y = bottom - 10 * static_cast<double>(lines.size()) - 9;
    painter.setFont(PrintFont(7));
    painter.drawText(QRectF(left, y, width, 10), Qt::AlignLeft | Qt::AlignTop,
                     PrintText("Проверить себя (код справа или адрес):"));
    painter.setFont(mono);
    for (const QString& line : lines) {
        y += 10;
        painter.drawText(QRectF(left, y - 1, width, 11), Qt::AlignLeft | Qt::AlignTop, line);
    }
}

void DrawCard(QPainter& painter, const QuizItem& item, const Quiz& quiz, const CardPlace& place) {
    const double left = place.x + kMargin, width = place.width - 2 * kMargin;
    double top = place.y + kMargin;
    top = Paragraph(painter, PrintText(item.title), left, top, width, PrintFont(13, true)) + 6;
    for (const std::string& line : item.statement) {
        top = Paragraph(painter, PrintText(line), left, top, width, PrintFont(8.8)) + 2;
    }
    top += 14;
    const double blanksTop = top;
    for (const QuizNumber& asked : item.asked) {
        std::string blank = asked.name + " = ________________";
        if (!asked.unit.empty()) blank += " " + asked.unit;
        top = Paragraph(painter, PrintText(blank), left, top, width, PrintFont(11)) + 11;
    }
    top += 2;
    Paragraph(painter, PrintText("Ответ: " + quiz.rule + "."), left, top, width, PrintFont(7.5));
    const std::string footer = "зерно " + SeedText(quiz.seed) + " · " + item.title;
    DrawCheck(painter, item.address, left, width, blanksTop - 8, place.y + place.height - kMargin - 12);
    painter.setFont(PrintFont(7));
    painter.drawText(QRectF(left, place.y + place.height - kMargin - 10, width, 12), Qt::AlignRight | Qt::AlignBottom,
                     PrintText(footer));
}

// Marks where to cut: the middle lines, short at the page's edges and crossed at its centre.
void DrawCutMarks(QPainter& painter) {
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    const double midX = kPageWidth / 2, midY = kPageHeight / 2;
    painter.drawLine(QPointF(midX, 0), QPointF(midX, kMark));
    painter.drawLine(QPointF(midX, kPageHeight - kMark), QPointF(midX, kPageHeight));
    painter.drawLine(QPointF(0, midY), QPointF(kMark, midY));
    painter.drawLine(QPointF(kPageWidth - kMark, midY), QPointF(kPageWidth, midY));
    painter.drawLine(QPointF(midX - kMark, midY), QPointF(midX + kMark, midY));
    painter.drawLine(QPointF(midX, midY - kMark), QPointF(midX, midY + kMark));
}

}  // namespace

CardPlace CardPlaceOf(int index) {
    const double width = kPageWidth / 2, height = kPageHeight / 2;
    return {(index % 2) * width, (index / 2 % 2) * height, width, height};
}

bool WriteCards(const Quiz& quiz, const std::string& path) {
    QPdfWriter writer(PrintText(path));
    SetUpA4(writer, QPageLayout::Portrait, "Tarvel: карточки вариантов, зерно " + SeedText(quiz.seed));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (std::size_t i = 0; i < quiz.items.size(); ++i) {
        const int onPage = static_cast<int>(i % kCardsPerPage);
        if (i > 0 && onPage == 0) writer.newPage();
        if (onPage == 0) DrawCutMarks(painter);
        painter.setPen(Qt::black);
        DrawCard(painter, quiz.items[i], quiz, CardPlaceOf(onPage));
    }
    return painter.end();
}

}  // namespace tarvel
