// How the window meets a desktop: its icon and names as the platform sees
// them, its captions with a substitute font, its colours under a dark
// theme, Qt's own texts in Russian, what screen readers and keyboard users
// are told. Offscreen.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "form/layout.h"
#include "ui/UnitTarvel.h"
#include "ui/application.h"
#include "window_test_support.h"

using tarvel::testing::RecordingDisplay;

namespace {

// WCAG 2 contrast ratio of two colours.
double Luminance(const QColor& c) {
    // Undoes the sRGB curve: a channel from 0 to 255 is scaled to 0 to 1, then made linear, with a
    // straight piece near black and a power above it.
    const auto channel = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The lighter colour goes on top whichever way round the two are passed, so the ratio runs from 1
// for equal luminance to 1.05 / 0.05 = 21 for black on white.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Finds the caption through the buddy link, the same link that ties a label's shortcut to its
// field, and not by name or position. The result is null when no label has this edit as its buddy.
QLabel* CaptionOf(const TForm1& form, QLineEdit* edit) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->buddy() == edit) return label;
    }
    return nullptr;
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), text(238, 238, 236), base(36, 36, 36);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    // The calls above set a role for every colour group, the disabled one included. The disabled
    // colours therefore have to come after them, or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    }
    dark.setColor(QPalette::Disabled, QPalette::Base, window);
    return dark;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, in one process with one
// application. Font and palette belong to that application, so a test that changes them puts the
// old value back for those that follow.
class WindowDesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The application's names, icon and
    // translations checked below rest on this call.
    void initTestCase() { tarvel::SetUpApplication(*qApp); }

    void theApplicationNamesItsDesktopEntryAndIcon() {
        // The name has no ".desktop" suffix, as Qt expects; desktops use it to match the window
        // with its entry and icon.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("ru.tarvel.Tarvel"));
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Управление запасами"));
        const QIcon icon = QApplication::windowIcon();
        std::vector<int> sizes;
        for (const tarvel::PixelTable& table : tarvel::kWindowIcons) sizes.push_back(table.width);
        // Fixes both the set of sizes and their order, smallest first.
        QCOMPARE(sizes, (std::vector<int>{16, 24, 32, 48, 64}));
        for (int size : sizes) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            // QIcon does not enlarge a pixmap, so a missing size could come back smaller than
            // asked for; the returned size is checked as well as the list.
            QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
        }
        // 16 pixels is drawn for that size, not the large drawing scaled down.
        const QImage small = icon.pixmap(QSize(16, 16)).toImage();
        const QImage scaled =
            icon.pixmap(QSize(64, 64)).toImage().scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Images in different formats compare as unequal whatever their pixels. Both are brought
        // to one format, so that a difference here means a different drawing.
        QVERIFY(small.convertToFormat(QImage::Format_ARGB32) != scaled.convertToFormat(QImage::Format_ARGB32));

        TForm1 form(",");
        form.show();
        // The native window behind windowHandle() exists once the form has been shown, so the
        // checks on it come after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowHandle()->icon().availableSizes().size(), 5);
        QCOMPARE(form.windowType(), Qt::Window);
        // The window neither stays above others nor offers a maximize button, and below it has no
        // parent window to follow: it is an ordinary window of its own.
        QVERIFY(!(form.windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form.windowHandle()->transientParent(), nullptr);
    }

    // The images built in as tables of pixels are the pixels Qt reads from
    // their PNGs: the icon rendered at each size, Qt's own OK glyph.
    void thePixelTablesAreTheImagesPixels() {
        // The build passes the paths in one string, separated by '|'. They are matched to the
        // tables by index alone, so the list has to name the icons first and the OK glyphs after
        // them, in the tables' order.
        const QStringList images = QStringLiteral(TARVEL_PIXEL_TABLE_IMAGES).split(u'|');
        std::vector<tarvel::PixelTable> tables(tarvel::kWindowIcons.begin(), tarvel::kWindowIcons.end());
        tables.insert(tables.end(), tarvel::kOkGlyphs.begin(), tarvel::kOkGlyphs.end());
        // Equal counts keep images[i] in range below and leave no image without a table.
        QCOMPARE(tables.size(), static_cast<std::size_t>(images.size()));
        for (std::size_t i = 0; i < tables.size(); ++i) {
            // The PNG goes through a QPixmap because the table does too; both then carry the
            // pixmap's own format and can be compared directly.
            const QImage read = QPixmap(images[static_cast<qsizetype>(i)]).toImage();
            QVERIFY2(!read.isNull(), qPrintable(images[static_cast<qsizetype>(i)]));
            QCOMPARE(tarvel::PixmapOf(tables[i]).toImage(), read);
        }
    }

    // The window's controls are all in the window's font; the application's
    // (menus, message boxes) stays the desktop's.
    void theControlsTakeTheWindowsFontAndTheDesktopKeepsItsOwn() {
        const QFont before = QApplication::font();
        QFont desktop = before;
        desktop.setPointSize(14);  // a user's larger text
        QApplication::setFont(desktop);
        {
            // The form lives in an inner block, so it is gone before the application's font is put
            // back.
            TForm1 form(",");
            QCOMPARE(QApplication::font(), desktop);
            QCOMPARE(form.font().pixelSize(), 11);
            for (QWidget* control : form.findChildren<QWidget*>()) {
                // Compares the complete font, not just its size, so a control that kept the 14
                // point desktop font fails under its object name.
                QVERIFY2(control->font() == form.font(), qPrintable(control->objectName()));
            }
        }
        QApplication::setFont(before);
    }

    void captionsFitWithASubstituteFont() {
        // A family that no machine has: the window gets the system's
        // substitute (DejaVu Sans here), wider than Tahoma.
        TForm1 form(",", nullptr, QStringLiteral("Tarvel Test No Such Font"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The size may shrink from 11 pixels to make wider letters fit, but not below 8, where
        // captions would be too small to read.
        QVERIFY(form.font().pixelSize() <= 11);
        QVERIFY(form.font().pixelSize() >= 8);
        // Each within the room the layout table gives it.
        for (const tarvel::EditLayout& layout : tarvel::kEditLayout) {
            QLineEdit* edit = form.Edit(layout.field);
            QLabel* caption = CaptionOf(form, edit);
            QVERIFY(caption);
            // Measures where the text itself ends, not the label's edge, since a label can be
            // wider than its text. The check on the label's width below covers the opposite case,
            // a label so narrow that it clips its text.
            const int textRight = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
            const int limit = layout.box.left + tarvel::CaptionRoom(layout);
            QVERIFY2(textRight <= limit,
                     qPrintable(caption->text() + QStringLiteral(" ends at ") + QString::number(textRight)));
            QVERIFY(caption->width() >= caption->fontMetrics().horizontalAdvance(caption->text()));
        }
        // With Tahoma itself the size stays 11.
        TForm1 tahoma(",");
        QCOMPARE(tahoma.font().pixelSize(), 11);
    }

    void colorsStayReadableUnderADarkTheme() {
        const QPalette original = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        {
            TForm1 form(",");
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // The window keeps its own light blue under the dark palette. Its text colours
            // therefore cannot come from the desktop, whose near-white text would be lost on it.
            QCOMPARE(form.palette().color(QPalette::Window), QColor(166, 202, 240));
            QLabel* caption = CaptionOf(form, form.Label_q);
            const QPalette captions = caption->palette();
            // 4.5 is the WCAG AA minimum for text of normal size.
            QVERIFY(Contrast(captions.color(QPalette::WindowText), captions.color(QPalette::Window)) >= 4.5);
            // The casts give the list one element type, as the two fields are of different widget
            // classes.
            for (QWidget* field : {static_cast<QWidget*>(form.Label_q), static_cast<QWidget*>(form.Memo1)}) {
                const QPalette p = field->palette();
                QVERIFY(Contrast(p.color(QPalette::Text), p.color(QPalette::Base)) >= 4.5);
            }
            const QPalette disabled = form.Label_D->palette();
            // The disabled group is named outright, so the result does not depend on the state the
            // field is in. The bar is lower here, 3, since WCAG sets no minimum for inactive
            // controls.
            QVERIFY(Contrast(disabled.color(QPalette::Disabled, QPalette::Text),
                             disabled.color(QPalette::Disabled, QPalette::Base)) >= 3);
            // The same text is measured against the window's blue as well, so it stays readable on
            // either ground.
            QVERIFY(Contrast(disabled.color(QPalette::Disabled, QPalette::Text), QColor(166, 202, 240)) >= 3);
            const QPalette button = form.Button_OK->palette();
            QVERIFY(Contrast(button.color(QPalette::ButtonText), button.color(QPalette::Button)) >= 4.5);
        }
        QApplication::setPalette(original);
    }

    void qtsOwnTextsAreRussian() {
        QVERIFY(tarvel::QtTranslationsLoaded());
        TForm1 form(",");
        // createStandardContextMenu() hands the menu over to the caller, so the pointer has to
        // delete it.
        std::unique_ptr<QMenu> menu(form.Label_q->createStandardContextMenu());
        QStringList texts;
        // An action's text can hold a mnemonic and, after a tab, a shortcut, as in
        // "&Paste\tCtrl+V". Both are stripped so that the bare word can be compared.
        for (QAction* action : menu->actions())
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("Вставить")), qPrintable(texts.join(QStringLiteral(", "))));
        // The Russian word alone would not rule out an English entry beside it.
        QVERIFY(!texts.contains(QStringLiteral("Paste")));
    }

    void screenReadersAndKeyboardUsers() {
        TForm1 form(",");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form.Memo1);
        QVERIFY(memo);
        // A text box has no caption of its own to read out, so a screen reader announces it by
        // this name.
        QCOMPARE(memo->text(QAccessible::Name), QStringLiteral("Задача и ответ"));

        // Tab from Label_q onto OK: the button shows that it has the focus.
        form.activateWindow();
        form.Label_q->setFocus();
        // The button is drawn before the focus moves. grab() renders the widget itself, so this
        // works without a screen.
        const QImage before = form.Button_OK->grab().toImage();
        QTest::keyClick(form.Label_q, Qt::Key_Tab);
        // Confirms that Tab really reached the button; otherwise the comparison of the two
        // pictures would say nothing about focus.
        QCOMPARE(QApplication::focusWidget(), form.Button_OK);
        const QImage focused = form.Button_OK->grab().toImage();
        QVERIFY(before != focused);
    }
};

QTEST_MAIN(WindowDesktopTest)
#include "window_desktop_tests.moc"
