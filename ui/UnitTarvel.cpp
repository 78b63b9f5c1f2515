#include "ui/UnitTarvel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "form/key_rules.h"
#include "form/layout.h"
#include "report/report.h"
#include "ui/application.h"
#include "ui/key_filter.h"

using tarvel::Field;

namespace tarvel {

std::string FieldTextToUtf8(QString text) {
    if (!text.isValidUtf16()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool pairStart = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (pairStart) {
                ++i;
            } else if (text[i].isSurrogate()) {
                text[i] = QChar::ReplacementCharacter;
            }
        }
    }
    return text.toStdString();
}

QFont CaptionFont(QFont font, const QList<std::pair<QString, int>>& captionsAndWidths) {
    font.setPixelSize(CaptionPixelSize([&](int size) {
        QFont sized = font;
        sized.setPixelSize(size);
        const QFontMetrics metrics(sized);
        for (const auto& [caption, width] : captionsAndWidths) {
            if (metrics.horizontalAdvance(caption) > width) return false;
        }
        return true;
    }));
    return font;
}

QPalette WindowPalette(QPalette palette) {
    const QColor black(0, 0, 0), white(255, 255, 255), grey(109, 109, 109), lightGrey(240, 240, 240);
    palette.setColor(QPalette::Window, QColor(166, 202, 240));  // sky blue
    palette.setColor(QPalette::WindowText, black);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, lightGrey);
    palette.setColor(QPalette::Text, black);
    palette.setColor(QPalette::PlaceholderText, grey);
    palette.setColor(QPalette::Button, lightGrey);
    palette.setColor(QPalette::ButtonText, black);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, black);
    // Disabled (Label_D): grey text on a light grey field.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, grey);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, lightGrey);
    return palette;
}

}  // namespace tarvel

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect Rect(const tarvel::Box& box) { return QRect(box.left, box.top, box.width, box.height); }

// Tahoma, 11 pixels high (8 points at 96 pixels per inch). Where Tahoma is
// not installed, Wine's metric-compatible Tahoma is used if it is there;
// otherwise the system substitutes a font.
QFont WindowFont(const QString& family) {
    static const bool loaded = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return true;
        const QString wineTahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        return QFile::exists(wineTahoma) && QFontDatabase::addApplicationFont(wineTahoma) >= 0;
    }();
    (void)loaded;
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

// A push button that shows when it has the keyboard focus, with a dotted
// rectangle inside its frame, as Windows draws it: the styles draw a default
// button the same with and without the focus.
class FocusShowingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
};

// The OK glyph the Qt styles draw on an OK button where the icon theme has
// none, as Qt's own resources hold it (a table of its pixels): asking the
// style would search the desktop's icon themes first, a tenth of the time to
// the first paint.
QIcon OkGlyph() { return tarvel::IconOf(tarvel::kOkGlyphs); }

}  // namespace

TForm1::TForm1(std::string separator, QWidget* parent, const QString& fontFamily)
    // A normal top-level window, so that it has its taskbar button and its
    // place in Alt+Tab; title and close button only.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      core_(tarvel::DecimalSeparator::Accept(separator)) {
    SetUpWindow(fontFamily);
    {
        // A QLineEdit lays out its text once in the application's font
        // before it takes its own: while the controls are made, the
        // application's font is the window's, so that no second font (the
        // desktop's) is loaded before the first paint. Menus and message
        // boxes keep the desktop's.
        const QFont desktopFont = QApplication::font();
        QApplication::setFont(font());
        CreateFields();
        CreateButtonAndMemo();
        QApplication::setFont(desktopFont);
    }
    SetTabOrder();
    AttachHandlers();
}

void TForm1::SetUpWindow(const QString& fontFamily) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(tarvel::kApplicationTitle));

    // Where Tahoma has a wider substitute, the captions shrink until each
    // ends before the next control: in the left column before the right
    // one, on the right before the window's edge.
    QList<std::pair<QString, int>> captions;
    for (const tarvel::EditLayout& layout : tarvel::kEditLayout) {
        captions.append({Utf8(layout.caption), tarvel::CaptionRoom(layout)});
    }
    setFont(tarvel::CaptionFont(WindowFont(fontFamily), captions));
    setPalette(tarvel::WindowPalette(palette()));
    setAutoFillBackground(true);
    setFixedSize(tarvel::kClientWidth, tarvel::kClientHeight);
    move(366, 200);
}

// The edit fields with their captions and initial texts; Label_D disabled.
void TForm1::CreateFields() {
    for (const tarvel::EditLayout& layout : tarvel::kEditLayout) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(tarvel::FieldName(layout.field)));
        edit->setGeometry(Rect(layout.box));
        edit->setMaxLength(tarvel::kMaxFieldLength);
        edit->setText(QString::fromStdString(core_.Text(layout.field)));
        edits_[static_cast<std::size_t>(layout.field)] = edit;

        auto* caption = new QLabel(Utf8(layout.caption), this);
        caption->setObjectName(edit->objectName() + QStringLiteral("Label"));
        caption->setBuddy(edit);
        caption->adjustSize();
        caption->move(layout.box.left, layout.box.top - caption->height() - tarvel::kLabelSpacing);
    }
    Label_D = Edit(Field::Label_D);
    Label_h = Edit(Field::Label_h);
    Label_K = Edit(Field::Label_K);
    Label_L = Edit(Field::Label_L);
    Label_c1 = Edit(Field::Label_c1);
    Label_c2 = Edit(Field::Label_c2);
    Label_q = Edit(Field::Label_q);
    LabeledEdit1 = Edit(Field::LabeledEdit1);
    LabeledEdit2 = Edit(Field::LabeledEdit2);

    Label_D->setEnabled(false);
    Label_D->setReadOnly(true);
}

void TForm1::CreateButtonAndMemo() {
    Button_OK = new FocusShowingButton(OkGlyph(), QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(Rect(tarvel::kButtonOkBox));
    Button_OK->setDefault(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Задача и ответ"));
    Memo1->setGeometry(Rect(tarvel::kMemoBox));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    QStringList lines;
    for (std::string_view line : tarvel::InitialMemoLines()) lines << Utf8(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

// The tab order of the layout; the disabled Label_D never takes the focus.
void TForm1::SetTabOrder() {
    const auto stop = [this](const tarvel::TabStop& at) -> QWidget* {
        switch (at.control) {
            case tarvel::Control::ButtonOk:
                return Button_OK;
            case tarvel::Control::Memo:
                return Memo1;
            case tarvel::Control::Field:
                break;
        }
        return Edit(at.field);
    };
    for (std::size_t i = 0; i + 1 < tarvel::kTabOrder.size(); ++i) {
        setTabOrder(stop(tarvel::kTabOrder[i]), stop(tarvel::kTabOrder[i + 1]));
    }
    Label_h->setFocus();
}

// Handlers are attached once the initial texts are in place: the core has
// run the start-up rule on them already. Its error waits until the window
// is shown.
void TForm1::AttachHandlers() {
    for (QLineEdit* edit : edits_) {
        if (edit != Label_D) edit->installEventFilter(this);
    }
    connect(Button_OK, &QPushButton::clicked, this, &TForm1::Button_OKClick);
    connect(LabeledEdit1, &QLineEdit::textChanged, this, &TForm1::LabeledEdit1Change);
    connect(LabeledEdit2, &QLineEdit::textChanged, this, &TForm1::LabeledEdit2Change);
    for (Field field : tarvel::kAllFields) {
        if (field == Field::LabeledEdit1 || field == Field::LabeledEdit2) continue;
        connect(Edit(field), &QLineEdit::textChanged, this,
                [this, field](const QString& text) { FieldChanged(field, text); });
    }
    if (const auto& error = core_.StartUp().error) startUpError_ = QString::fromStdString(*error);
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::Edit(Field field) const { return edits_[static_cast<std::size_t>(field)]; }

void TForm1::SetErrorDisplay(tarvel::ErrorDisplay* display) { errorDisplay_ = display ? display : &messageBox_; }

void TForm1::ReportError(const std::optional<std::string>& message) {
    if (message) errorDisplay_->ShowError(this, QString::fromStdString(*message));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!startUpError_.isEmpty()) {
        QTimer::singleShot(0, this, [this, message = std::exchange(startUpError_, QString())] {
            errorDisplay_->ShowError(this, message);
        });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

// --- OK -------------------------------------------------------------------

void TForm1::Button_OKClick() {
    const tarvel::OkResult result = core_.Ok();
    Memo1->clear();
    for (const std::string& line : result.lines) Memo1->appendPlainText(QString::fromStdString(line));
    ReportError(result.error);
}

// --- Changes of the fields ----------------------------------------------------

void TForm1::FieldChanged(Field field, const QString& text) {
    ShowChange(core_.SetText(field, tarvel::FieldTextToUtf8(text)));
}

void TForm1::ShowChange(const tarvel::FieldChange& change) {
    if (change.labelD) Label_D->setText(QString::fromStdString(*change.labelD));
    ReportError(change.error);
}

void TForm1::LabeledEdit1Change() { FieldChanged(Field::LabeledEdit1, LabeledEdit1->text()); }
void TForm1::LabeledEdit2Change() { FieldChanged(Field::LabeledEdit2, LabeledEdit2->text()); }

// --- Key filters --------------------------------------------------------------

void TForm1::LabeledEdit1KeyPress(char16_t& key) { core_.FilterKey(Field::LabeledEdit1, key); }
void TForm1::LabeledEdit2KeyPress(char16_t& key) { core_.FilterKey(Field::LabeledEdit2, key); }
void TForm1::Label_hKeyPress(char16_t& key) { core_.FilterKey(Field::Label_h, key); }
void TForm1::Label_KKeyPress(char16_t& key) { core_.FilterKey(Field::Label_K, key); }
void TForm1::Label_LKeyPress(char16_t& key) { core_.FilterKey(Field::Label_L, key); }
void TForm1::Label_c1KeyPress(char16_t& key) { core_.FilterKey(Field::Label_c1, key); }
void TForm1::Label_c2KeyPress(char16_t& key) { core_.FilterKey(Field::Label_c2, key); }
void TForm1::Label_qKeyPress(char16_t& key) { core_.FilterKey(Field::Label_q, key); }

TForm1::KeyPressHandler TForm1::KeyPressHandlerOf(const QObject* edit) const {
    if (edit == LabeledEdit1) return &TForm1::LabeledEdit1KeyPress;
    if (edit == LabeledEdit2) return &TForm1::LabeledEdit2KeyPress;
    if (edit == Label_h) return &TForm1::Label_hKeyPress;
    if (edit == Label_K) return &TForm1::Label_KKeyPress;
    if (edit == Label_L) return &TForm1::Label_LKeyPress;
    if (edit == Label_c1) return &TForm1::Label_c1KeyPress;
    if (edit == Label_c2) return &TForm1::Label_c2KeyPress;
    if (edit == Label_q) return &TForm1::Label_qKeyPress;
    return nullptr;
}

tarvel::CharacterRule TForm1::RuleOf(const QObject* edit) {
    const KeyPressHandler handler = KeyPressHandlerOf(edit);
    if (!handler) return {};
    return [this, handler](char16_t& key) { (this->*handler)(key); };
}

// The core's key loop with the field's key-press handler as its rule: Enter
// (main or keypad) runs OK; a key whose character the handler rejects is
// swallowed; one the handler turns into another (a point into the comma)
// types that one instead.
bool TForm1::FilterKeyPress(QLineEdit* edit, QKeyEvent* event) {
    const tarvel::CharacterRule rule = RuleOf(edit);
    if (!rule) return false;
    const tarvel::DescribedKey key(*event);
    const tarvel::KeyResult result = tarvel::ResultOfKey(key.Press(), rule, tarvel::KeyHost::Desktop);
    switch (result.action) {
        case tarvel::KeyAction::RunOk:
            Button_OKClick();
            return true;
        case tarvel::KeyAction::Drop:
            return true;
        case tarvel::KeyAction::Replace:
            edit->insert(QString::fromStdString(result.text));
            return true;
        case tarvel::KeyAction::Pass:
            break;
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        return FilterKeyPress(edit, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::InputMethod) {
        // Text composed by an input method is typed too: keep what passes.
        auto* input = static_cast<QInputMethodEvent*>(event);
        const tarvel::CharacterRule rule = RuleOf(edit);
        if (rule && !input->commitString().isEmpty()) {
            const std::string kept = tarvel::KeepTypedText(tarvel::FieldTextToUtf8(input->commitString()), rule);
            input->setCommitString(QString::fromStdString(kept), input->replacementStart(), input->replacementLength());
        }
    }
    return QWidget::eventFilter(watched, event);
}
