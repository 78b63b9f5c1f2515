#include "ui/error_display.h"

#include <QApplication>
#include <QMessageBox>

namespace tarvel {

QString MessageBoxErrorDisplay::ShortText(const QString& message) {
    if (message.size() <= kShownCharacters) return message;
    qsizetype cut = kShownCharacters;
    if (message.at(cut - 1).isHighSurrogate()) --cut;  // keep a pair whole
    return message.left(cut) + QStringLiteral("…");
}

void MessageBoxErrorDisplay::ShowError(QWidget* owner, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), ShortText(message), QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);
    if (message.size() > kShownCharacters) box.setDetailedText(message);
    box.exec();
}

}  // namespace tarvel
