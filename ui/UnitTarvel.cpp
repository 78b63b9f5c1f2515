#include "UnitTarvel.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QIcon>
#include <QTimer>

#include "consumption.h"
#include "key_filter.h"
#include "report.h"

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

std::string FormInputSet::Text(Field field) const {
    return FieldTextToUtf8(edits_[static_cast<std::size_t>(field)]->text());
}

}  // namespace tarvel

namespace {

// The text area as the report's line sink.
class MemoSink : public tarvel::LineSink {
public:
    explicit MemoSink(QPlainTextEdit* memo) : memo_(memo) {}
    void Clear() override { memo_->clear(); }
    void Append(const std::string& line) override {
        memo_->appendPlainText(QString::fromStdString(line));
    }

private:
    QPlainTextEdit* memo_;
};

// The exercise as the text area shows it at start-up.
const char* const kInitialMemoLines[] = {
    "Автомобильная мастерская специализируется на быстрой замене масла в ",
    "автомобилях. Мастерская покупает масло в большом количестве по 3 доллара ",
    "за литр.",
    "Цена может быть снижена до 2,50 долларов за литр при условии, что ",
    "мастерская покупает более 1000 литров.",
    "За день в мастерской обслуживается около 125 автомобилей, и на каждый из ",
    "них для замены требуется 1,25 л масла.",
    "Мастерская хранит на складе большие объёмы масла, что обходится в 0,02 ",
    "доллара в день за 1 литр.",
    "Стоимость размещения заказа на большой объём масла равна 20 долларов.",
    "Срок выполнения заказа - 2 дня. ",
    "Требуется определить оптимальную стратегию управления запасами.",
};

// Tahoma, 11 pixels high (8 points at 96 pixels per inch). Where Tahoma is
// not installed, Wine's metric-compatible Tahoma is used if it is there;
// otherwise the system substitutes a font.
QFont WindowFont() {
    static const bool loaded = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return true;
        const QString wineTahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        return QFile::exists(wineTahoma) && QFontDatabase::addApplicationFont(wineTahoma) >= 0;
    }();
    (void)loaded;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

// The OK glyph the Qt styles draw on an OK button where the icon theme has
// none, taken from Qt's own resources: asking the style would search the
// desktop's icon themes first, a tenth of the time to the first paint.
QIcon OkGlyph() {
    QIcon glyph;
    for (int size : {16, 32, 128}) {
        glyph.addFile(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-%1.png").arg(size),
                      QSize(size, size));
    }
    return glyph;
}

// Sky blue: red 166, green 202, blue 240.
const QColor kSkyBlue(166, 202, 240);

constexpr int kLabelSpacing = 3;  // between a caption and its field

struct EditLayout {
    Field field;
    int left, top;
    const char* caption;
};

// The edit fields: position (width 177, height 21) and caption.
constexpr EditLayout kEditLayout[] = {
    {Field::LabeledEdit2, 16, 19, "Количество обслуживаемых машин, штук"},
    {Field::LabeledEdit1, 240, 19, "Количество масла для обслуживания 1 машины, л."},
    {Field::Label_D, 16, 59, "Дневное потребление масла, л."},
    {Field::Label_h, 16, 99, "Стоимость хранения 1 л., $/день"},
    {Field::Label_K, 16, 139, "Стоимость размещения заказа, $"},
    {Field::Label_L, 16, 179, "Срок выполнения заказа в сутках"},
    {Field::Label_c1, 16, 219, "Стоимость 1 л. без скидки, $"},
    {Field::Label_c2, 16, 259, "Стоимость 1 л. со скидкой, $"},
    {Field::Label_q, 16, 299, "Порог получения скидки, л."},
};
constexpr int kEditWidth = 177;
constexpr int kEditHeight = 21;
// The longest text a field takes, as in a Windows edit field: a longer paste
// is cut here. The report quotes field texts, and laying out a word-wrapped
// line of one unbroken megabyte takes minutes; 32767 characters take a tenth
// of a second.
constexpr int kMaxFieldLength = 32767;

}  // namespace

TForm1::TForm1(std::string separator, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      separator_(std::move(separator)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Управление запасами"));
    setFont(WindowFont());
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, kSkyBlue);
    setPalette(windowPalette);
    setAutoFillBackground(true);
    setFixedSize(677, 410);
    move(366, 200);

    for (const EditLayout& layout : kEditLayout) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(tarvel::FieldName(layout.field)));
        edit->setGeometry(layout.left, layout.top, kEditWidth, kEditHeight);
        edit->setMaxLength(kMaxFieldLength);
        edit->setText(QString::fromUtf8(tarvel::DefaultText(layout.field)));
        edits_[static_cast<std::size_t>(layout.field)] = edit;

        auto* caption = new QLabel(QString::fromUtf8(layout.caption), this);
        caption->setObjectName(edit->objectName() + QStringLiteral("Label"));
        caption->setBuddy(edit);
        caption->adjustSize();
        caption->move(layout.left, layout.top - caption->height() - kLabelSpacing);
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

    Button_OK = new QPushButton(OkGlyph(), QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setGeometry(16, 339, 177, 25);
    Button_OK->setDefault(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(240, 59, 417, 305);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    QStringList lines;
    for (const char* line : kInitialMemoLines) lines << QString::fromUtf8(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    // Tab order; the disabled Label_D never takes the focus.
    QWidget* const tabOrder[] = {Label_h,  Label_K,   Label_L,      Label_c1,     Label_c2,
                                 Label_q,  Button_OK, LabeledEdit1, LabeledEdit2, Memo1};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }
    Label_h->setFocus();

    // Handlers are attached once the initial texts are in place.
    for (QLineEdit* edit : edits_) {
        if (edit != Label_D) edit->installEventFilter(this);
    }
    connect(Button_OK, &QPushButton::clicked, this, [this] { Guarded([this] { Button_OKClick(); }); });
    connect(LabeledEdit1, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { LabeledEdit1Change(); }); });
    connect(LabeledEdit2, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { LabeledEdit2Change(); }); });

    // Label_D follows the texts it is derived from from the start. An error
    // here waits until the window is shown.
    Guarded([this] { LabeledEdit2Change(); });
    startingUp_ = false;
}

TForm1::~TForm1() = default;

QLineEdit* TForm1::Edit(Field field) const { return edits_[static_cast<std::size_t>(field)]; }

void TForm1::SetErrorDisplay(tarvel::ErrorDisplay* display) {
    errorDisplay_ = display ? display : &messageBox_;
}

void TForm1::ReportError(const QString& message) {
    if (startingUp_) {
        startUpError_ = message;
        return;
    }
    errorDisplay_->ShowError(this, message);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!startUpError_.isEmpty()) {
        QTimer::singleShot(0, this, [this, message = std::exchange(startUpError_, QString())] {
            ReportError(message);
        });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit closed();
}

// --- OK -------------------------------------------------------------------

void TForm1::Button_OKClick() {
    MemoSink sink(Memo1);
    tarvel::WriteReport(inputs_, separator_, sink);
}

// --- Daily consumption ------------------------------------------------------

void TForm1::UpdateDailyConsumption(Field changed) {
    if (auto derived = tarvel::DailyConsumption(inputs_, changed, separator_)) {
        Label_D->setText(QString::fromStdString(*derived));
    }
}

void TForm1::LabeledEdit1Change() { UpdateDailyConsumption(Field::LabeledEdit1); }
void TForm1::LabeledEdit2Change() { UpdateDailyConsumption(Field::LabeledEdit2); }

// --- Key filters --------------------------------------------------------------

void TForm1::LabeledEdit1KeyPress(char16_t& key) { tarvel::DecimalFilter(key); }
void TForm1::LabeledEdit2KeyPress(char16_t& key) { tarvel::WholeNumberFilter(key); }
void TForm1::Label_hKeyPress(char16_t& key) { tarvel::DecimalFilter(key); }
void TForm1::Label_KKeyPress(char16_t& key) { tarvel::DecimalFilter(key); }
void TForm1::Label_LKeyPress(char16_t& key) { tarvel::DecimalFilter(key); }
void TForm1::Label_c1KeyPress(char16_t& key) { tarvel::DecimalFilter(key); }
void TForm1::Label_c2KeyPress(char16_t& key) { tarvel::DecimalFilter(key); }
void TForm1::Label_qKeyPress(char16_t& key) { tarvel::DecimalFilter(key); }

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

// Enter (main or keypad) without Shift, Ctrl or Alt runs OK; any other key
// that types characters goes through the field's filter, and is swallowed
// if the filter rejects one of them.
bool TForm1::FilterKeyPress(QLineEdit* edit, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        Guarded([this] { Button_OKClick(); });
        return true;
    }
    const KeyPressHandler handler = KeyPressHandlerOf(edit);
    if (!handler) return false;
    for (char16_t key : tarvel::TypedCharacters(*event)) {
        (this->*handler)(key);
        if (key == 0) return true;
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
        const KeyPressHandler handler = KeyPressHandlerOf(edit);
        if (handler && !input->commitString().isEmpty()) {
            QString kept;
            for (QChar c : input->commitString()) {
                char16_t key = c.unicode();
                (this->*handler)(key);
                if (key != 0) kept += QChar(key);
            }
            input->setCommitString(kept, input->replacementStart(), input->replacementLength());
        }
    }
    return QWidget::eventFilter(watched, event);
}
