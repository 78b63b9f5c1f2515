// The main window: the exercise's fields, the OK button and the text area.
#pragma once

#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "model/input_set.h"
#include "model/price_break.h"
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

// The window's fields as the model's input set.
class FormInputSet : public InputSet {
public:
    explicit FormInputSet(const std::array<QLineEdit*, kAllFields.size()>& edits) : edits_(edits) {}
    std::string Text(Field field) const override;

private:
    const std::array<QLineEdit*, kAllFields.size()>& edits_;
};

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

    // Event handlers. They may throw tarvel::Error; the window runs each one
    // through Guarded(), which shows the error.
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

    // The model's operations on the window's current texts.
    double EconomicQuantity() const { return Model().EconomicQuantity(); }
    double CostAtEconomicQuantity() const { return Model().CostAtEconomicQuantity(); }
    double ZoneLimit() const { return Model().ZoneLimit(); }
    std::string ZoneName() const { return Model().ZoneName(); }
    double OrderQuantity() const { return Model().OrderQuantity(); }
    double ReorderPoint() const { return Model().ReorderPoint(); }
    double OrderInterval() const { return Model().OrderInterval(); }

    const tarvel::InputSet& Inputs() const { return inputs_; }
    QLineEdit* Edit(tarvel::Field field) const;

    // Replaces the error display (the window keeps using it until replaced;
    // it must outlive the window or be replaced first).
    void SetErrorDisplay(tarvel::ErrorDisplay* display);

    // Runs a handler; an error it raises goes to the error display.
    template <typename Handler>
    void Guarded(Handler&& handler);

signals:
    // The window was closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using KeyPressHandler = void (TForm1::*)(char16_t&);
    using ChangeHandler = void (TForm1::*)();

    // The change handler of a source field of Label_D.
    static ChangeHandler ChangeHandlerOf(tarvel::Field field);

    tarvel::PriceBreakModel Model() const { return tarvel::PriceBreakModel(inputs_, separator_); }
    void UpdateDailyConsumption(tarvel::Field changed);
    void ReportError(const QString& message);
    bool FilterKeyPress(QLineEdit* edit, QKeyEvent* event);
    KeyPressHandler KeyPressHandlerOf(const QObject* edit) const;

    std::string separator_;
    char16_t separatorKey_ = u',';  // the separator as a typed character
    std::array<QLineEdit*, tarvel::kAllFields.size()> edits_{};
    tarvel::FormInputSet inputs_{edits_};
    tarvel::MessageBoxErrorDisplay messageBox_;
    tarvel::ErrorDisplay* errorDisplay_ = &messageBox_;
    bool startingUp_ = true;
    QString startUpError_;
};

template <typename Handler>
void TForm1::Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const tarvel::Error& error) {
        ReportError(QString::fromStdString(tarvel::DisplayedMessage(error.Message())));
    } catch (const std::exception& error) {
        ReportError(QString::fromStdString(tarvel::DisplayedMessage(error.what())));
    }
}
