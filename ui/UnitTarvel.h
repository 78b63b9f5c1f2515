// The main window: the exercise's fields, the OK button and the text area.
#pragma once

#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "form/window_core.h"
#include "model/input_set.h"
#include "ui/error_display.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvel {

// A field's text as the model reads it: UTF-8. UTF-8 has no form for a lone
// surrogate (pasted text may hold one): it becomes U+FFFD, the replacement
// character, rather than the "?" of QString::toStdString.
std::string FieldTextToUtf8(QString text);

// The caption font: `font` at Tahoma's 11 pixels, or smaller where a
// substitute for Tahoma is wider, so that every caption fits its width (at
// least 8 pixels high; form/layout.h, CaptionPixelSize).
QFont CaptionFont(QFont font, const QList<std::pair<QString, int>>& captionsAndWidths);

// The window's colours: black text on sky blue, white fields with black
// text, whatever the desktop's theme.
QPalette WindowPalette(QPalette palette);

}  // namespace tarvel

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `separator` is the decimal separator of the regional settings; errors go
    // to a message box unless another display is given. The font is Tahoma
    // (another family only to try the window with a substitute font).
    explicit TForm1(std::string separator, QWidget* parent = nullptr,
                    const QString& fontFamily = QStringLiteral("Tahoma"));
    ~TForm1() override;

    // The controls, owned by the window.
    QLineEdit* Label_D;
    QLineEdit* Label_h;
    QLineEdit* Label_K;
    QLineEdit* Label_L;
    QLineEdit* Label_c1;
    QLineEdit* Label_c2;
    QLineEdit* Label_q;
    QPushButton* Button_OK;
    QLineEdit* LabeledEdit1;
    QLineEdit* LabeledEdit2;
    QPlainTextEdit* Memo1;

    // Event handlers: each a call into the window's core (form/window_core.h),
    // whose errors go to the error display.
    void Button_OKClick();
    void LabeledEdit1Change();
    void LabeledEdit2Change();
    void LabeledEdit1KeyPress(char16_t& key);
    void LabeledEdit2KeyPress(char16_t& key);
    void Label_hKeyPress(char16_t& key);
    void Label_KKeyPress(char16_t& key);
    void Label_LKeyPress(char16_t& key);
    void Label_c1KeyPress(char16_t& key);
    void Label_c2KeyPress(char16_t& key);
    void Label_qKeyPress(char16_t& key);

    // The texts as the core holds them: the fields' own, as the model reads them.
    const tarvel::InputSet& Inputs() const { return core_.Inputs(); }
    QLineEdit* Edit(tarvel::Field field) const;

    // Replaces the error display (the window keeps using it until replaced;
    // it must outlive the window or be replaced first).
    void SetErrorDisplay(tarvel::ErrorDisplay* display);

signals:
    // The window was closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using KeyPressHandler = void (TForm1::*)(char16_t&);

    // The constructor's steps.
    void SetUpWindow(const QString& fontFamily);
    void CreateFields();
    void CreateButtonAndMemo();
    void SetTabOrder();
    void AttachHandlers();

    // A field's text changed: the core's change rule, and what it did.
    void FieldChanged(tarvel::Field field, const QString& text);
    void ShowChange(const tarvel::FieldChange& change);
    void ReportError(const std::optional<std::string>& message);
    bool FilterKeyPress(QLineEdit* edit, QKeyEvent* event);
    KeyPressHandler KeyPressHandlerOf(const QObject* edit) const;
    // The field's key-press handler as the key rules' per-character rule;
    // empty for a control without one.
    tarvel::CharacterRule RuleOf(const QObject* edit);

    tarvel::WindowCore core_;
    std::array<QLineEdit*, tarvel::kAllFields.size()> edits_{};
    tarvel::MessageBoxErrorDisplay messageBox_;
    tarvel::ErrorDisplay* errorDisplay_ = &messageBox_;
    QString startUpError_;  // shown once the window is
};
