// The main window, offscreen, driven by real key and mouse events. Errors
// go to a recording display instead of a modal box.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "form/layout.h"
#include "report/report.h"
#include "ui/UnitTarvel.h"
#include "ui/error_display.h"
#include "window_test_support.h"

using tarvel::Field;
using tarvel::testing::LibraryReport;
using tarvel::testing::MemoLines;
using tarvel::testing::RecordingDisplay;

namespace {

// Checks what a user sees of a TForm1: its start-up state and layout, the OK report, the key
// filters, the live daily consumption and the error box. Each test gets a new window from init()
// whose errors go to the shared recording display, and cleanup() destroys the window again. Tests
// fill fields through ReplaceText, which inserts over the selection and so skips the key filters
// but still sets off the consumption rule, and they send key events where the filters matter.
// Reports are compared with the library's own answer or with literal lines, and the box test
// closes the real modal box from a timer.
void ReplaceText(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    // Owned here and replaced for each test, so no test sees texts or focus left by another.
    std::unique_ptr<TForm1> form;
    // Outlives each window within a test run; the window only holds a pointer to it.
    RecordingDisplay display;

    // The focus is set first, as it would be for a user; the defaults send a plain Return.
    void PressEnterIn(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::Key key = Qt::Key_Return) {
        widget->setFocus();
        QTest::keyClick(widget, key, modifiers);
    }

private slots:
    // QTest calls this before each test function, and for a table-driven one before each row.
    void init() {
        form = std::make_unique<TForm1>(",");
        form->SetErrorDisplay(&display);
        // Assigning a fresh value empties the lists but keeps the object's address, so the pointer
        // passed on the line above stays valid.
        display = RecordingDisplay();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The clipboard belongs to the application and not to the window, so text from an earlier
        // test would otherwise still be there.
        QApplication::clipboard()->clear();
    }
    // The window goes while the display still exists. Left to the members' own destruction it
    // would be the other way round, since display is declared after form and so destroyed first.
    void cleanup() { form.reset(); }

    // --- Start-up and layout -----------------------------------------------

    void startsWithTheExercise() {
        // The core's table of the controls (form/layout.h), applied.
        const std::map<Field, const char*> texts = {
            {Field::LabeledEdit2, "125"}, {Field::LabeledEdit1, "1,25"}, {Field::Label_D, "156,25"},
            {Field::Label_h, "0,02"},     {Field::Label_K, "20"},        {Field::Label_L, "2"},
            {Field::Label_c1, "3"},       {Field::Label_c2, "2,5"},      {Field::Label_q, "1000"},
        };
        // Turns the layout table's boxes into Qt rectangles, so both sides of the comparison are
        // left, top, width and height.
        const auto rect = [](const tarvel::Box& box) { return QRect(box.left, box.top, box.width, box.height); };
        for (const tarvel::EditLayout& layout : tarvel::kEditLayout) {
            QLineEdit* edit = form->Edit(layout.field);
            // The object name is also how keyFilters finds its field, so renaming a control breaks
            // that test too.
            QCOMPARE(edit->objectName(), QString::fromUtf8(tarvel::FieldName(layout.field)));
            QCOMPARE(edit->text(), QString::fromUtf8(texts.at(layout.field)));
            QCOMPARE(edit->geometry(), rect(layout.box));
            // A caption is tied to its field only as the label's buddy, so that is how it is
            // looked up; a field without one fails the check after the loop.
            QLabel* caption = nullptr;
            for (QLabel* label : form->findChildren<QLabel*>()) {
                if (label->buddy() == edit) caption = label;
            }
            QVERIFY(caption);
            QCOMPARE(caption->text(), QString::fromUtf8(layout.caption.data(), qsizetype(layout.caption.size())));
            // Directly above the field's left edge, and wide enough for its text.
            QCOMPARE(caption->x(), edit->x());
            // bottom() is the last row inside the rectangle, so a caption that ends right where
            // the field begins still passes.
            QVERIFY(caption->geometry().bottom() < edit->y());
            QVERIFY(caption->y() >= 0);
            // Measured with the caption's own font, so a font wider than the layout allows for
            // shows up as a clipped caption.
            QVERIFY(caption->width() >= caption->fontMetrics().horizontalAdvance(caption->text()));
        }
        // Disabled keeps Label_D out of the tab order, and read-only keeps typed text out of it;
        // the program still sets its text.
        QVERIFY(!form->Label_D->isEnabled());
        QVERIFY(form->Label_D->isReadOnly());

        QCOMPARE(form->Button_OK->text(), QStringLiteral("OK"));
        QCOMPARE(form->Button_OK->geometry(), rect(tarvel::kButtonOkBox));
        QVERIFY(!form->Button_OK->icon().isNull());
        QCOMPARE(form->Memo1->geometry(), rect(tarvel::kMemoBox));
        QCOMPARE(form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!form->Memo1->isReadOnly());

        // Before OK the area holds the 12 lines of the exercise; a full report has 14, which lets
        // other tests tell the two apart by size.
        const QStringList lines = MemoLines(*form);
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.first(), QStringLiteral("Автомобильная мастерская специализируется на быстрой замене масла в "));
        QCOMPARE(lines[3], QStringLiteral("Цена может быть снижена до 2,50 долларов за литр при условии, что "));
        QCOMPARE(lines[10], QStringLiteral("Срок выполнения заказа - 2 дня. "));
        QCOMPARE(lines.last(), QStringLiteral("Требуется определить оптимальную стратегию управления запасами."));
        QVERIFY(display.messages.isEmpty());
    }

    void windowIsAFixedNormalWindow() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Управление запасами"));
        QCOMPARE(form->size(), QSize(tarvel::kClientWidth, tarvel::kClientHeight));
        // Equal minimum and maximum sizes are what fix the window, as the resize at the end
        // confirms.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->pos(), QPoint(366, 200));
        QCOMPARE(form->windowType(), Qt::Window);  // a taskbar button, a place in Alt+Tab
        QVERIFY(form->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(166, 202, 240));
        QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form->font().pixelSize(), 11);
        // Qt clamps the request to the minimum and maximum size, so asking for 800 x 600 must
        // change nothing.
        form->resize(800, 600);
        QCOMPARE(form->size(), QSize(tarvel::kClientWidth, tarvel::kClientHeight));
    }

    void tabMovesThroughTheControlsInOrder() {
        // Label_h stands at both ends so that the loop also checks the wrap from the last control
        // to the first. Label_D is absent because a disabled field takes no focus.
        const QList<QWidget*> order = {form->Label_h,      form->Label_K, form->Label_L,   form->Label_c1,
                                       form->Label_c2,     form->Label_q, form->Button_OK, form->LabeledEdit1,
                                       form->LabeledEdit2, form->Memo1,   form->Label_h};
        // focusWidget() answers for the active window, so the window has to be active before the
        // focus is checked.
        form->activateWindow();
        form->Label_h->setFocus();
        QCOMPARE(QApplication::focusWidget(), form->Label_h);
        for (qsizetype i = 1; i < order.size(); ++i) {
            // Sent to whichever control has the focus, the text area included, where Tab must move
            // on and not insert a tab character.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // After the loop the focus is back on Label_h, so one step backwards must wrap round to
        // the text area.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form->Memo1);
    }

    void closingEndsTheProgram() {
        // The signal is counted, so closing must announce itself exactly once.
        QSignalSpy closed(form.get(), &TForm1::closed);
        QVERIFY(form->close());
        QCOMPARE(closed.count(), 1);
    }

    // --- OK --------------------------------------------------------------------

    void okByClickWritesTheLibrarysReport() {
        QTest::mouseClick(form->Button_OK, Qt::LeftButton);
        const QStringList lines = MemoLines(*form);
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines, LibraryReport(*form).lines);
        // The first ten lines are covered by the comparison with the library; the four after them
        // hold the results and are spelled out, so an error shared by window and library is caught
        // as well.
        QCOMPARE(lines[10], QStringLiteral("q попадает в следующую зону - 2 зона"));
        QCOMPARE(lines[11], QStringLiteral("Необходимо заказывать 1000 л. масла,"));
        // With D at 156,25 and L at 2, the level 312,5 is their product.
        QCOMPARE(lines[12], QStringLiteral("когда уровень запаса понижается до 312,5 л."));
        QCOMPARE(lines[13], QStringLiteral("Таким образом, необходимо заказывать масло, через 4 суток"));

        // The second report has to replace the first; if it were appended, the area would hold 28
        // lines.
        QTest::mouseClick(form->Button_OK, Qt::LeftButton);  // twice: still fourteen lines
        QCOMPARE(MemoLines(*form), lines);
        QVERIFY(display.messages.isEmpty());
    }

    void enterInAnEditFieldRunsOk() {
        // Return and the keypad's Enter run OK, while Shift, Control or Alt with Return must not.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool runsOk;
        } cases[] = {
            {Qt::Key_Return, Qt::NoModifier, true},     {Qt::Key_Enter, Qt::KeypadModifier, true},
            {Qt::Key_Return, Qt::ShiftModifier, false}, {Qt::Key_Return, Qt::ControlModifier, false},
            {Qt::Key_Return, Qt::AltModifier, false},
        };
        ReplaceText(form->Label_q, QStringLiteral("500"));
        for (const auto& c : cases) {
            // One line of placeholder text makes the outcome visible by size: 14 lines if OK ran,
            // 1 if it did not.
            form->Memo1->setPlainText(QStringLiteral("typed"));
            PressEnterIn(form->Label_q, c.modifiers, c.key);
            QCOMPARE(MemoLines(*form).size(), c.runsOk ? 14 : 1);
            // The key must not leave a carriage return behind in the field.
            QCOMPARE(form->Label_q->text(), QStringLiteral("500"));
        }
        // The last case does not run OK, so the placeholder is still there and the report checked
        // next can only come from the Enter that follows.
        QCOMPARE(MemoLines(*form).size(), 1);
        PressEnterIn(form->LabeledEdit2);
        // A q of 500 falls in zone 1, where the starting 1000 falls in zone 2, so the report is
        // seen to use the changed text.
        QCOMPARE(MemoLines(*form)[10], QStringLiteral("q попадает в следующую зону - 1 зона"));
    }

    void enterInTheTextAreaStartsANewLine() {
        form->Memo1->setPlainText(QStringLiteral("ab"));
        form->Memo1->setFocus();
        // setPlainText leaves the cursor at the start, where Return would give a line break before
        // the text and not after it.
        form->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClick(form->Memo1, Qt::Key_Return);
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("ab\n"));
    }

    void anErrorKeepsTheLinesWrittenBeforeIt() {
        // The line count depends on when the report reads the field: a bad q stops it after 10
        // lines, a bad L after 12.
        const struct {
            QLineEdit* edit;
            const char* text;
            int lines;
            const char* message;
        } cases[] = {
            {form->Label_q, "", 10, "'' is not a valid floating point value."},
            {form->Label_L, "2,,", 12, "'2,,' is not a valid floating point value."},
            {form->Label_q, "<img src=x>", 10, "'<img src=x>' is not a valid floating point value."},
        };
        for (const auto& c : cases) {
            const QString before = c.edit->text();
            ReplaceText(c.edit, QString::fromUtf8(c.text));
            // Only the messages are cleared and the owners stay, which is why the owner is checked
            // with last().
            display.messages.clear();
            QTest::mouseClick(form->Button_OK, Qt::LeftButton);
            QCOMPARE(display.messages, QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(display.owners.last(), form.get());
            QCOMPARE(MemoLines(*form).size(), c.lines);
            // The library stops at the same error, so the lines it had written by then must be the
            // ones left in the window.
            QCOMPARE(MemoLines(*form), LibraryReport(*form).lines);
            QCOMPARE(c.edit->text(), QString::fromUtf8(c.text));

            // Corrected, OK works again.
            ReplaceText(c.edit, before);
            PressEnterIn(c.edit);
            QCOMPARE(MemoLines(*form).size(), 14);
            // Still the one message from the failed attempt: neither the correction nor the second
            // OK adds another.
            QCOMPARE(display.messages.size(), 1);
        }
    }

    // --- Key filters -----------------------------------------------------------

    void keyFilters_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");      // the event's text ("" for QTest's own)
        QTest::addColumn<QString>("expected");  // the field's text after the key, from "12"

        const QStringList decimal = {"LabeledEdit1", "Label_h",  "Label_K", "Label_L",
                                     "Label_c1",     "Label_c2", "Label_q"};
        // Puts the field's name in front of the row's name, since the same cases repeat for each
        // field and a failure has to say which one it was.
        const auto add = [](const QString& field, const char* name, int key, int modifiers, const QString& text,
                            const QString& expected) {
            QTest::newRow(qPrintable(field + QStringLiteral(": ") + QString::fromUtf8(name)))
                << field << key << modifiers << text << expected;
        };
        const QString ctrlV = QString(QChar(0x16));
        for (const QString& field : decimal + QStringList{"LabeledEdit2"}) {
            // LabeledEdit2 takes whole numbers, so it refuses the comma, and the point as well,
            // which would turn into one.
            const bool whole = field == QStringLiteral("LabeledEdit2");
            add(field, "digit", Qt::Key_5, 0, "5", "125");
            add(field, "comma", Qt::Key_Comma, 0, ",", whole ? "12" : "12,");
            add(field, "letter", Qt::Key_A, 0, "a", "12");
            add(field, "point: the comma", Qt::Key_Period, 0, ".", whole ? "12" : "12,");
            add(field, "keypad point: the comma", Qt::Key_Period, Qt::KeypadModifier, ".", whole ? "12" : "12,");
            add(field, "minus", Qt::Key_Minus, 0, "-", "12");
            add(field, "space", Qt::Key_Space, 0, " ", "12");
            add(field, "Cyrillic", 0x0410, 0, "а", "12");
            add(field, "backspace", Qt::Key_Backspace, 0, "\b", "1");
            // The cursor stands at the end, so there is nothing behind it to delete.
            add(field, "delete", Qt::Key_Delete, 0, "\x7f", "12");
            add(field, "home", Qt::Key_Home, 0, "", "12");  // then "9" typed at the start, below
            add(field, "escape", Qt::Key_Escape, 0, "\x1b", "12");
            // If the shortcut pasted, the clipboard's x would turn 12 into 12x.
            add(field, "Ctrl+V from X11", Qt::Key_V, Qt::ControlModifier, ctrlV, "12");
            add(field, "Ctrl+V synthesized", Qt::Key_V, Qt::ControlModifier, "v", "12");
            // The field has just been filled, so an undo that got through would change the 12.
            add(field, "Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "z", "12");
            add(field, "Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, "", "12x");
            // No browser here: every Control+letter goes to the handler.
            add(field, "Ctrl+B", Qt::Key_B, Qt::ControlModifier, "\x02", "12");
            // Several characters in one event: each through the handler.
            add(field, "two digits in one event", Qt::Key_3, 0, "34", "1234");
            // The event is taken whole or not at all: the x is refused and the 3 goes with it. For
            // the point on the next line a decimal field accepts both characters and gives 123 and
            // a comma.
            add(field, "a digit and a letter in one event", Qt::Key_3, 0, "3x", "12");
            add(field, "a digit and a point in one event", Qt::Key_3, 0, "3.", whole ? "12" : "123,");
        }
    }

    // Text an input method commits goes through the field's handler too:
    // what passes stays, a point becomes the comma.
    void inputMethodTextKeepsWhatTheHandlerPasses() {
        // Unlike a key event, committed text is filtered one character at a time: in 1 500,5 the
        // whole-number field drops the space and the comma and keeps 15005.
        const struct {
            QLineEdit* edit;
            const char* committed;
            const char* expected;
        } cases[] = {
            {form->Label_q, "2.5 л", "2,5"},
            {form->LabeledEdit2, "1 500,5", "15005"},
            {form->Label_h, "٣x", ""},
        };
        for (const auto& c : cases) {
            // Starts from an empty field, so the text afterwards comes from the commit alone.
            ReplaceText(c.edit, QString());
            c.edit->setFocus();
            QInputMethodEvent event;
            event.setCommitString(QString::fromUtf8(c.committed));
            QApplication::sendEvent(c.edit, &event);
            QCOMPARE(c.edit->text(), QString::fromUtf8(c.expected));
        }
    }

    void keyFilters() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto* edit = form->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        ReplaceText(edit, QStringLiteral("12"));
        // insert() already leaves the cursor there; setting it fixes the starting point the
        // table's expectations depend on.
        edit->setCursorPosition(2);
        QApplication::clipboard()->setText(QStringLiteral("x"));
        display.messages.clear();

        // Delivered as the window system delivers it: with its text.
        QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        // Home changes no text, so its effect is read from the cursor, and a typed 9 must then
        // land in front and give 912.
        if (key == Qt::Key_Home) {
            QCOMPARE(edit->cursorPosition(), 0);
            QTest::keyClick(edit, Qt::Key_9);
            QCOMPARE(edit->text(), QStringLiteral("912"));
        } else {
            QCOMPARE(edit->text(), expected);
        }
    }

    void pastingFromTheMenuIsNotFiltered() {
        QApplication::clipboard()->setText(QStringLiteral("1.5 x"));
        form->Label_q->setFocus();
        form->Label_q->selectAll();
        form->Label_q->paste();  // what the context menu's Paste does
        // Label_q is not a source of D, so the bad text stays without a message until OK reads it.
        QCOMPARE(form->Label_q->text(), QStringLiteral("1.5 x"));

        // A pasted source of D runs the rule: the text fails to convert.
        form->LabeledEdit2->selectAll();
        form->LabeledEdit2->paste();
        QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("1.5 x"));
        QCOMPARE(display.messages, QStringList{QStringLiteral("'1.5 x' is not a valid floating point value.")});
        // The failed rule leaves the last good result in place.
        QCOMPARE(form->Label_D->text(), QStringLiteral("156,25"));
    }

    // --- Daily consumption -----------------------------------------------------

    void consumptionFollowsTypingAndDeleting() {
        form->LabeledEdit2->setFocus();
        form->LabeledEdit2->end(false);
        // Deleting from 125 leaves 12, then 1, then nothing: 12 x 1,25 = 15, 1 x 1,25 = 1,25, and
        // the empty field keeps 1,25 without an error.
        const QStringList whileDeleting = {"15", "1,25", "1,25"};
        for (const QString& expected : whileDeleting) {
            QTest::keyClick(form->LabeledEdit2, Qt::Key_Backspace);
            QCOMPARE(form->Label_D->text(), expected);
        }
        QCOMPARE(form->LabeledEdit2->text(), QString());
        // Typing 150 passes through 1, 15 and 150, which give 1,25, 18,75 and 187,5.
        const QStringList whileTyping = {"1,25", "18,75", "187,5"};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(form->LabeledEdit2, QStringLiteral("150").mid(i, 1));
            QCOMPARE(form->Label_D->text(), whileTyping[i]);
        }
        // Emptying the field on the way was not an error either.
        QVERIFY(display.messages.isEmpty());
    }

    void consumptionErrorsLeaveLabelD() {
        // Emptying a source field gives no new result, so D still shows its starting value.
        ReplaceText(form->LabeledEdit1, QString());
        QCOMPARE(form->Label_D->text(), QStringLiteral("156,25"));
        form->LabeledEdit1->setFocus();
        const struct {
            Qt::Key key;
            // A comma at the end still converts: both 1 and 1, give 1 x 125 = 125. Then 1,2 gives
            // 150, and the second comma makes the text invalid, so D stays at 150.
            const char* labelD;
        } typed[] = {{Qt::Key_1, "125"}, {Qt::Key_Comma, "125"}, {Qt::Key_2, "150"}, {Qt::Key_Comma, "150"}};
        for (const auto& t : typed) {
            QTest::keyClick(form->LabeledEdit1, t.key);
            QCOMPARE(form->Label_D->text(), QString::fromUtf8(t.labelD));
        }
        QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("1,2,"));
        // The list is compared whole, which shows that the texts typed before the last comma
        // raised nothing.
        QCOMPARE(display.messages, QStringList{QStringLiteral("'1,2,' is not a valid floating point value.")});

        // An empty other field fails at its read.
        display.messages.clear();
        // This empties the changed field, which is no error; the message comes from the 7 typed
        // into the other field, whose rule then has to read the empty one.
        ReplaceText(form->LabeledEdit1, QString());
        QTest::keyClick(form->LabeledEdit2, Qt::Key_7);
        QCOMPARE(display.messages, QStringList{QStringLiteral("'' is not a valid floating point value.")});
        QCOMPARE(form->Label_D->text(), QStringLiteral("150"));
    }

    void okRightAfterStartUseTheDerivedConsumption() {
        // Pressing OK at once answers for 1,25 x 125 = 156,25 litres a day.
        PressEnterIn(form->Label_h);
        // Skips the ten lines in front of the results.
        QCOMPARE(MemoLines(*form).mid(10),
                 (QStringList{"q попадает в следующую зону - 2 зона", "Необходимо заказывать 1000 л. масла,",
                              "когда уровень запаса понижается до 312,5 л.",
                              "Таким образом, необходимо заказывать масло, через 4 суток"}));
    }

    void aPointLocaleStartsWithPointTexts() {
        // A separate display, so messages from this window cannot mix with those of the window
        // made by init(). It is declared first and therefore outlives pointForm.
        RecordingDisplay pointDisplay;
        TForm1 pointForm(".");
        pointForm.SetErrorDisplay(&pointDisplay);
        pointForm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pointForm));
        const struct {
            QLineEdit* edit;
            const char* text;
        } fields[] = {{pointForm.LabeledEdit1, "1.25"}, {pointForm.Label_D, "156.25"},   {pointForm.Label_h, "0.02"},
                      {pointForm.Label_c2, "2.5"},      {pointForm.LabeledEdit2, "125"}, {pointForm.Label_q, "1000"}};
        for (const auto& f : fields) QCOMPARE(f.edit->text(), QString::fromUtf8(f.text));
        // The exercise in the text area is prose: its comma stays.
        QCOMPARE(MemoLines(pointForm)[6], QStringLiteral("них для замены требуется 1,25 л масла."));

        PressEnterIn(pointForm.Label_q);
        // Only the last two of the 14 lines are compared; the reorder level now has a point,
        // 312.5, although the exercise kept its comma.
        QCOMPARE(MemoLines(pointForm).mid(12),
                 (QStringList{"когда уровень запаса понижается до 312.5 л.",
                              "Таким образом, необходимо заказывать масло, через 4 суток"}));
        // The point can be typed, and so can the comma (which then fails).
        pointForm.Label_h->setFocus();
        pointForm.Label_h->end(false);
        QTest::keyClick(pointForm.Label_h, Qt::Key_Period);
        QTest::keyClick(pointForm.Label_h, Qt::Key_Comma);
        // Here the point is the separator and goes in as it is. Both characters pass the filter,
        // and the text can fail only when OK reads it.
        QCOMPARE(pointForm.Label_h->text(), QStringLiteral("0.02.,"));
        QVERIFY(pointDisplay.messages.isEmpty());
        pointForm.SetErrorDisplay(nullptr);
    }

    // --- The message box -------------------------------------------------------

    void theBoxShowsPlainTextAndStaysSmall() {
        // The markup stands at the very end, past the cut, so it appears in the details only. A
        // message that fits is shown whole and gets no details.
        const QString longMessage = QString(1'000'000, QLatin1Char('7')) + QStringLiteral("<b>");
        const struct {
            QString message;
            QString shown;
            QString details;
        } cases[] = {
            {QStringLiteral("'<img src=x>' is not a valid floating point value."),
             QStringLiteral("'<img src=x>' is not a valid floating point value."), QString()},
            {longMessage, longMessage.left(300) + QStringLiteral("…"), longMessage},
        };
        for (const auto& c : cases) {
            QString shown, details, title;
            // These starting values differ from the expected ones, so the comparisons fail if the
            // timer finds no box.
            Qt::TextFormat format = Qt::AutoText;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QWidget* parent = nullptr;
            QMessageBox::StandardButtons buttons;
            // Has to be queued before ShowError, which returns only once the box is closed; the
            // lambda then runs in the box's event loop and reads it while it is still open.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                shown = box->text();
                details = box->detailedText();
                title = box->windowTitle();
                format = box->textFormat();
                icon = box->icon();
                parent = box->parentWidget();
                buttons = box->standardButtons();
                // Closes the box so that ShowError can return; the values were copied out first.
                box->accept();
            });
            tarvel::MessageBoxErrorDisplay().ShowError(form.get(), c.message);
            // For the long message this is 300 characters and the ellipsis, out of 1000003.
            QCOMPARE(shown, c.shown);
            QCOMPARE(details, c.details);
            // Plain text keeps Qt from rendering markup in a message that quotes what was typed
            // into a field.
            QCOMPARE(format, Qt::PlainText);
            QCOMPARE(icon, QMessageBox::Critical);
            QCOMPARE(parent, form.get());
            QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(title, QApplication::applicationDisplayName());
        }
    }
};

// Builds main() around a QApplication, which has to exist before the first window is made.
QTEST_MAIN(WindowTest)
#include "window_tests.moc"
