#include "cli/print_pages.h"

#include <QMarginsF>
#include <QPageSize>

namespace tarvel {

QString PrintText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont PrintFont(double points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont PrintMonoFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(points);
    return font;
}

void SetUpA4(QPdfWriter& writer, QPageLayout::Orientation orientation, const std::string& title) {
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(72);  // a unit a point
    writer.setTitle(PrintText(title));
    writer.setCreator(QStringLiteral("tarvel-report"));
}

}  // namespace tarvel
