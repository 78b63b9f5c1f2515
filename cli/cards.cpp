#include "cli/cards.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QString>

#include "cli/print_pages.h"

namespace tarvel {

namespace {

constexpr double kPageWidth = 595.2756;  // A4 in points
constexpr double kPageHeight = 841.8898;
constexpr double kMargin = 20;  // inside a card, points
constexpr double kMark = 10;    // a cut mark's length

// Draws text wrapped at words within `width` from `top`; gives the top of
// what follows.
double Paragraph(QPainter& painter, const QString& text, double left, double top, double width, const QFont& font) {
    painter.setFont(font);
    QRectF used;
    painter.drawText(QRectF(left, top, width, 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text, &used);
    return top + used.height();
}

void DrawCard(QPainter& painter, const Variant& variant, const VariantSet& set, const DecimalSeparator& separator,
              const CardPlace& place, std::string_view site) {
    const double left = place.x + kMargin, width = place.width - 2 * kMargin;
    double top = place.y + kMargin;
    top = Paragraph(painter, PrintText(VariantTitle(variant, set)), left, top, width, PrintFont(13, true)) + 6;
    for (const std::string& line : variant.statement) {
        top = Paragraph(painter, PrintText(line), left, top, width, PrintFont(8.8)) + 2;
    }
    top += 14;
    for (const AskedNumber& asked : AskedNumbers(set.settings.kind, set.settings.units)) {
        std::string blank = std::string(asked.name) + " = ________________";
        if (!asked.unit.empty()) blank += " " + std::string(asked.unit);
        top = Paragraph(painter, PrintText(blank), left, top, width, PrintFont(11)) + 11;
    }
    top += 2;
    Paragraph(painter, PrintText("Ответ: " + AnswerRule(set.settings.kind, separator) + "."), left, top, width,
              PrintFont(7.5));
    const std::string footer = "зерно " + SeedText(set.settings.seed) + " · " + VariantTitle(variant, set);
    // The card's own check, just above the footer: what the student types or follows.
    const QFont small = PrintFont(6.5);
    painter.setFont(small);
    const QString check = PrintText("Проверить себя: " + CheckAddress(set, variant, site));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
    const QRectF needed = painter.boundingRect(QRectF(left, 0, width, 1000), flags, check);
    painter.drawText(QRectF(left, place.y + place.height - kMargin - 12 - needed.height(), width, needed.height()),
                     flags, check);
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

bool WriteCards(const VariantSet& set, const DecimalSeparator& separator, const std::string& path,
                std::string_view site) {
    QPdfWriter writer(PrintText(path));
    SetUpA4(writer, QPageLayout::Portrait, "Tarvel: карточки вариантов, зерно " + SeedText(set.settings.seed));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (std::size_t i = 0; i < set.variants.size(); ++i) {
        const int onPage = static_cast<int>(i % kCardsPerPage);
        if (i > 0 && onPage == 0) writer.newPage();
        if (onPage == 0) DrawCutMarks(painter);
        painter.setPen(Qt::black);
        DrawCard(painter, set.variants[i], set, separator, CardPlaceOf(onPage), site);
    }
    return painter.end();
}

}  // namespace tarvel
