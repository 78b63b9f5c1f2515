// What the window tests share: a recording error display, and the report
// library's answer for the window's texts to compare the window with.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <string>

#include "report/report.h"
#include "ui/UnitTarvel.h"
#include "ui/error_display.h"

namespace tarvel::testing {

// Records every error instead of opening a modal box.
class RecordingDisplay : public ErrorDisplay {
public:
    void ShowError(QWidget* owner, const QString& message) override {
        owners << owner;
        messages << message;
    }
    QList<QWidget*> owners;
    QStringList messages;
};

inline QStringList MemoLines(const TForm1& form) { return form.Memo1->toPlainText().split(QLatin1Char('\n')); }

// The report library's lines for the window's current texts, and its error
// as the window shows it.
struct LibraryOutcome {
    QStringList lines;
    QStringList messages;
};

inline LibraryOutcome LibraryReport(const TForm1& form) {
    LineList sink;
    LibraryOutcome outcome;
    try {
        WriteReport(form.Inputs(), DecimalSeparator::Comma(), sink);
    } catch (const Error& error) {
        outcome.messages << QString::fromStdString(DisplayedMessage(error.Message()));
    }
    for (const std::string& line : sink.lines) outcome.lines << QString::fromStdString(line);
    return outcome;
}

}  // namespace tarvel::testing
