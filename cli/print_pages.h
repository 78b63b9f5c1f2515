// What the printed files share (the cards and the key's PDF): text and
// fonts for Qt's painter, and an A4 writer whose unit is the point.
// Needs Qt's application object.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>
#include <string>

namespace tarvel {

QString PrintText(const std::string& text);

// DejaVu Sans (embedded as a subset), at `points`.
QFont PrintFont(double points, bool bold = false);
// DejaVu Sans Mono (its 1, l, I, 0 and O unlike), at `points`: what a reader types.
QFont PrintMonoFont(double points);

// Sets `writer` to A4 pages without margins, a unit a point, with its
// document title, made by tarvel-report.
void SetUpA4(QPdfWriter& writer, QPageLayout::Orientation orientation, const std::string& title);

}  // namespace tarvel
