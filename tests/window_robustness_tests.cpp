// The window against hostile input: a seeded keyboard monkey and a table of
// hostile texts in every field. Offscreen; errors are recorded.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "model/consumption.h"
#include "report/report.h"
#include "ui/UnitTarvel.h"
#include "ui/error_display.h"
#include "window_test_support.h"

using tarvel::Field;
using tarvel::testing::LibraryReport;
using tarvel::testing::MemoLines;
using tarvel::testing::RecordingDisplay;

namespace {

// Drives a TForm1 with input drawn at random or from tables, and checks it against answers worked
// out apart from the window. The monkey picks a control and an action per step, predicts through
// the rule library what Label_D, the text area and the error messages must hold, and stops at the
// first step that differs. The fields' texts, the clipboard and the characters pasted so far carry
// over from step to step. The table test puts one text into one field of a fresh window and clicks
// OK, while the last test lets the real message box open and closes it from a timer.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;  // as X11 delivers it
};

// Repeated entries are weights: the draw is uniform over the entries, so comma, Backspace and
// Space each come up twice as often as, say, Delete. The list is built on the first call and then
// shared by reference.
const QList<Key>& MonkeyKeys() {
    static const QList<Key> keys = [] {
        QList<Key> k;
        for (char c = '0'; c <= '9'; ++c) k.append({Qt::Key(Qt::Key_0 + (c - '0')), Qt::NoModifier, QString(QChar(c))});
        k.append({Qt::Key_Comma, Qt::NoModifier, ","});
        k.append({Qt::Key_Comma, Qt::NoModifier, ","});
        k.append({Qt::Key_Period, Qt::NoModifier, "."});
        k.append({Qt::Key_Minus, Qt::NoModifier, "-"});
        k.append({Qt::Key_Space, Qt::NoModifier, " "});
        k.append({Qt::Key_E, Qt::NoModifier, "e"});
        k.append({Qt::Key_E, Qt::ShiftModifier, "E"});
        k.append({Qt::Key(0x0416), Qt::NoModifier, QStringLiteral("ж")});
        k.append({Qt::Key_Backspace, Qt::NoModifier, "\b"});
        k.append({Qt::Key_Backspace, Qt::NoModifier, "\b"});
        k.append({Qt::Key_Delete, Qt::NoModifier, "\x7f"});
        k.append({Qt::Key_Left, Qt::NoModifier, ""});
        k.append({Qt::Key_Right, Qt::NoModifier, ""});
        k.append({Qt::Key_Home, Qt::NoModifier, ""});
        k.append({Qt::Key_End, Qt::NoModifier, ""});
        k.append({Qt::Key_Left, Qt::ShiftModifier, ""});
        k.append({Qt::Key_Home, Qt::ShiftModifier, ""});
        // With Control held the text is a control character whose code is the letter's place in
        // the alphabet: V is the 22nd letter, hence 0x16, and Z the 26th, hence 0x1a.
        k.append({Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16))});
        k.append({Qt::Key_A, Qt::ControlModifier, QString(QChar(0x01))});
        k.append({Qt::Key_Z, Qt::ControlModifier, QString(QChar(0x1a))});
        k.append({Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18))});
        k.append({Qt::Key_Insert, Qt::ShiftModifier, ""});  // pastes: an unfiltered way in
        k.append({Qt::Key_Return, Qt::NoModifier, "\r"});
        k.append({Qt::Key_Enter, Qt::KeypadModifier, "\r"});
        k.append({Qt::Key_Return, Qt::ShiftModifier, "\r"});
        k.append({Qt::Key_Escape, Qt::NoModifier, "\x1b"});
        k.append({Qt::Key_Space, Qt::NoModifier, " "});  // on the button: a click
        return k;
    }();
    return keys;
}

// No entry holds a line break, but the clipboard can still get one when the monkey cuts lines out
// of the text area, so the checks cannot assume that pasted text comes from this list.
const QStringList& PasteTexts() {
    static const QStringList texts = {
        "",
        "7",
        "1,5",
        "0",
        ",",
        "1,2,3",
        "1.5",
        "-3",
        " 12 ",
        "1E400",
        "1E-4999",
        "abc",
        "<b>x</b>",
        "%s%n",
        "٣",
        "１２",
        "\t1",
        "1e5",
        QString(QChar(0xD800)),
        QString(2000, QLatin1Char('9')),
    };
    return texts;
}

}  // namespace

// QTest runs each private slot as a test; a slot whose name ends in _data fills the table whose
// rows the slot of the same name fetches.
class WindowRobustnessTest : public QObject {
    Q_OBJECT

private slots:
    // Each step performs one action and then checks the field contents, Label_D, the text area if
    // OK ran, and last the messages. The order matters, because the Label_D and OK checks build
    // the list of messages that the final check expects.
    void keyboardMonkey() {
        const quint32 seed = qEnvironmentVariableIsSet("TARVEL_MONKEY_SEED")
                                 ? qEnvironmentVariable("TARVEL_MONKEY_SEED").toUInt()
                                 : QRandomGenerator::global()->generate();
        // The step count only bounds the loop and takes no part in the random draws, so a shorter
        // run with the same seed replays the beginning of a longer one.
        const int steps = qEnvironmentVariableIsSet("TARVEL_MONKEY_STEPS")
                              ? qEnvironmentVariableIntValue("TARVEL_MONKEY_STEPS")
                              : 30000;
        // Printed before the first step, so the seed is known even if the run ends in a crash.
        std::printf("keyboard monkey: seed %u (TARVEL_MONKEY_SEED=%u repeats it), %d steps\n", seed, seed, steps);
        QRandomGenerator random(seed);

        // Declared before the form and therefore destroyed after it, since the form is given a
        // pointer to it.
        RecordingDisplay display;
        TForm1 form(",");
        form.SetErrorDisplay(&display);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QList<QWidget*> controls = {form.LabeledEdit2, form.LabeledEdit1, form.Label_D,  form.Label_h,
                                          form.Label_K,      form.Label_L,      form.Label_c1, form.Label_c2,
                                          form.Label_q,      form.Button_OK,    form.Memo1};
        // Characters that reached each field by pasting, which the key filters do not see. The
        // sets only grow, because a pasted character can stay in its field for many later steps.
        QHash<QLineEdit*, QSet<QChar>> pasted;
        // The spies record each text the two source fields of Label_D took during a step, which
        // reading the fields afterwards would not show.
        QSignalSpy oilChanges(form.LabeledEdit1, &QLineEdit::textChanged);
        QSignalSpy carsChanges(form.LabeledEdit2, &QLineEdit::textChanged);
        int oks = 0, errors = 0, pastes = 0;

        for (int step = 0; step < steps; ++step) {
            QWidget* target = controls[random.bounded(controls.size())];
            auto* edit = qobject_cast<QLineEdit*>(target);
            const QString labelDBefore = form.Label_D->text();
            const QString oil = form.LabeledEdit1->text(), cars = form.LabeledEdit2->text();  // for messages
            // Marks where this step's messages begin in the display's running list.
            const qsizetype messagesBefore = display.messages.size();
            // Set from the action alone, before looking at the window, so an OK that runs
            // unexpectedly or fails to run shows up in the checks below.
            bool okRuns = false;
            QString what;

            // Out of 100 values, 0 to 7 paste, 8 to 10 click OK, and the other 89 send a key.
            const int action = random.bounded(100);
            if (action < 8) {  // paste, as the context menu does
                const QString text = PasteTexts()[random.bounded(PasteTexts().size())];
                QApplication::clipboard()->setText(text);
                if (edit && edit->isEnabled()) {
                    // Half of the pastes replace the whole text and the rest go in at the cursor
                    // or over the current selection, so fields both start afresh and build up
                    // mixed texts.
                    if (random.bounded(2)) edit->selectAll();
                    edit->paste();
                    for (QChar c : text) pasted[edit].insert(c);
                } else if (target == form.Memo1) {
                    form.Memo1->paste();
                }
                ++pastes;
                what = QStringLiteral("paste «%1»").arg(text.left(20));
            } else if (action < 11) {
                QTest::mouseClick(form.Button_OK, Qt::LeftButton);
                okRuns = true;
                what = QStringLiteral("click OK");
            } else {
                const Key& key = MonkeyKeys()[random.bounded(MonkeyKeys().size())];
                // Shift+Insert pastes whatever the clipboard holds now, which may come from an
                // earlier step, so its characters are noted before the key is sent.
                if (key.key == Qt::Key_Insert && edit) {
                    for (QChar c : QApplication::clipboard()->text()) pasted[edit].insert(c);
                }
                // The event goes straight to the target whether or not it has the focus, with the
                // table's text instead of one QTest would derive from the key.
                QTest::sendKeyEvent(QTest::KeyAction::Click, target, key.key, key.text, key.modifiers);
                const bool enter = key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
                // KeypadModifier is left out of the mask on purpose: the keypad's Enter counts as
                // plain and runs OK, while Shift+Return in a field does not.
                const bool plain = !(key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
                // In a field only a plain Enter counts, and Label_D is ruled out because it is
                // disabled. On the button Enter counts with any modifier from the table, and so
                // does Space.
                okRuns = (edit && edit->isEnabled() && enter && plain) ||
                         (target == form.Button_OK && (enter || key.key == Qt::Key_Space));
                what = QStringLiteral("key %1 (modifiers %2) to %3")
                           .arg(key.key, 0, 16)
                           .arg(static_cast<int>(key.modifiers), 0, 16)
                           .arg(target->objectName());
            }
            const QByteArray context = QStringLiteral("step %1: %2").arg(step).arg(what).toUtf8();

            // The filters: only what they let through, or what was pasted.
            for (QLineEdit* field : form.findChildren<QLineEdit*>()) {
                // Label_D is filled by the consumption rule and not by keys, so the filters have
                // no say in its characters.
                if (field == form.Label_D) continue;
                // LabeledEdit2 takes whole numbers only, hence no comma. A point is in neither
                // set, because with a comma separator a typed point goes in as a comma.
                const QString allowed =
                    field == form.LabeledEdit2 ? QStringLiteral("0123456789") : QStringLiteral("0123456789,");
                for (QChar c : field->text()) {
                    QVERIFY2(allowed.contains(c) || pasted[field].contains(c), context.constData());
                }
            }

            // Label_D: the rule's result after each change of a source field
            // (an edit that leaves the same text is a change too), else as it was.
            QStringList expectedMessages;
            // Starts from the text before the action, so a step that changes no source field must
            // leave Label_D alone.
            QString expectedD = labelDBefore;
            // One action reaches one control, so at most one source field can have changed. The
            // replay below relies on this when it takes the other field's text as it is now.
            QVERIFY2(oilChanges.isEmpty() || carsChanges.isEmpty(), context.constData());
            // With no change at all this names LabeledEdit2, which does no harm: its list is empty
            // and the loop below does not run.
            const Field changed = oilChanges.isEmpty() ? Field::LabeledEdit2 : Field::LabeledEdit1;
            QSignalSpy& changes = oilChanges.isEmpty() ? carsChanges : oilChanges;
            tarvel::TextInputSet texts(tarvel::DecimalSeparator::Comma());
            for (Field f : tarvel::kAllFields) texts.SetText(f, form.Inputs().Text(f));
            // Replays the changes in order with the text each signal carried, because an
            // intermediate text may already have raised an error or set Label_D even if the final
            // text does not.
            for (const QList<QVariant>& change : changes) {
                texts.SetText(changed, tarvel::FieldTextToUtf8(change.at(0).toString()));
                try {
                    const auto derived = tarvel::DailyConsumption(texts, changed, tarvel::DecimalSeparator::Comma());
                    // No result means that Label_D keeps its text, and so does an error, which
                    // adds a message instead.
                    if (derived) expectedD = QString::fromStdString(*derived);
                } catch (const tarvel::Error& error) {
                    expectedMessages << QString::fromStdString(tarvel::DisplayedMessage(error.Message()));
                }
            }
            // Emptied here so that the next step sees only its own changes.
            oilChanges.clear();
            carsChanges.clear();
            QVERIFY2(form.Label_D->text() == expectedD,
                     (context + " Label_D «" + form.Label_D->text().toUtf8() + "», expected «" + expectedD.toUtf8() +
                      "» for «" + form.LabeledEdit1->text().left(30).toUtf8() + "» x «" +
                      form.LabeledEdit2->text().left(30).toUtf8() + "»")
                         .constData());

            // After OK: the library's lines for the current texts.
            if (okRuns) {
                // Run on the texts as they stand after the action, the same ones OK has just read.
                const auto library = LibraryReport(form);
                // A pasted line break is kept in a field, and splits its
                // quoting line in the text area: compare the whole text.
                const QString memo = form.Memo1->toPlainText(), expected = library.lines.join(QLatin1Char('\n'));
                QVERIFY2(memo == expected, (context + " text area «" + memo.right(300).toUtf8() + "» expected «" +
                                            expected.right(300).toUtf8() + "»")
                                               .constData());
                // An error from the report follows the errors of the consumption rule, the order
                // in which the display must have received them.
                expectedMessages += library.messages;
                ++oks;
            }

            // Every error went to the one display, once.
            QVERIFY2(
                display.messages.mid(messagesBefore) == expectedMessages,
                (context + " LE1 «" + form.LabeledEdit1->text().left(40).toUtf8() + "» was «" + oil.left(40).toUtf8() +
                 "» LE2 «" + form.LabeledEdit2->text().left(40).toUtf8() + "» was «" + cars.left(40).toUtf8() +
                 "» shown «" + display.messages.mid(messagesBefore).join(" | ").left(200).toUtf8() + "», expected «" +
                 expectedMessages.join(" | ").left(200).toUtf8() + "»")
                    .constData());
            // At this point the expected list equals the messages shown, so its size counts the
            // real errors.
            errors += static_cast<int>(expectedMessages.size());
        }
        std::printf("keyboard monkey: %d steps, %d OK actions, %d pastes, %d errors shown\n", steps, oks, pastes,
                    errors);
    }

    void hostileTextsInEveryField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");  // as the message quotes it
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("tab") << QStringLiteral("\t1") << QStringLiteral("\t1");
        QTest::newRow("point") << QStringLiteral("1.5") << QStringLiteral("1.5");
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << QStringLiteral("1,2,3");
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("٣") << QStringLiteral("٣");
        QTest::newRow("full-width digits") << QStringLiteral("１２") << QStringLiteral("１２");
        QTest::newRow("exponent beyond range") << QStringLiteral("1E4999") << QStringLiteral("1E4999");
        // A lone surrogate has no UTF-8 form, so the message, which passes through UTF-8, quotes
        // the replacement character while the field itself keeps the surrogate.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar::ReplacementCharacter);
        QTest::newRow("markup") << QStringLiteral("<img src=x>") << QStringLiteral("<img src=x>");
        QTest::newRow("format directives") << QStringLiteral("%s%n") << QStringLiteral("%s%n");
        // A field takes 32767 characters; a longer paste is cut there.
        QTest::newRow("a million digits") << QString(1'000'000, QLatin1Char('1')) << QString(32767, QLatin1Char('1'));
    }

    // Every row is tried in every field, each time in a new window, so one field's bad text cannot
    // affect the result for the next.
    void hostileTextsInEveryField() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        const QString message = QStringLiteral("'%1' is not a valid floating point value.").arg(quoted);
        for (Field field : tarvel::kAllFields) {
            const QByteArray context = QByteArray(tarvel::FieldName(field).data());
            RecordingDisplay display;
            TForm1 form(",");
            form.SetErrorDisplay(&display);
            QLineEdit* edit = form.Edit(field);
            QStringList before;
            // Filled in the order of kAllFields and read back below by the enum's value, so that
            // order must match the values counted from zero.
            for (Field f : tarvel::kAllFields) before << form.Edit(f)->text();

            // As pasted: the text the clipboard gives the field is inserted
            // unfiltered (inserted directly here, since a clipboard may not
            // carry a lone surrogate). Label_D is read-only: set directly.
            if (field == Field::Label_D) {
                edit->setText(text);
            } else {
                // insert() sends no key events and so passes by the filters, yet it still emits
                // textChanged, which makes the consumption rule run for a source field.
                edit->selectAll();
                edit->insert(text);
            }
            QCOMPARE(edit->text(), text.left(32767));
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(form.Button_OK, Qt::LeftButton);
            // Only the click is timed, not the insertion; the longest text OK can meet is the
            // 32767 characters the field kept.
            QVERIFY2(timer.elapsed() < 2000, context.constData());

            // One message quoting the text: from the daily consumption rule for
            // its sources (OK then answers with D as it was; an emptied source
            // is no error), else from OK.
            const bool source = field == Field::LabeledEdit1 || field == Field::LabeledEdit2;
            QCOMPARE(display.messages, source && text.isEmpty() ? QStringList() : QStringList{message});
            const int lines = source ? 14 : field == Field::Label_L ? 12 : 10;
            QVERIFY2(MemoLines(form).size() == lines, context.constData());
            QCOMPARE(MemoLines(form), LibraryReport(form).lines);
            // An error must not alter any other field; for a bad source field this includes
            // Label_D, which keeps its starting value.
            for (Field f : tarvel::kAllFields) {
                const QString expected = f == field ? text.left(32767) : before[static_cast<int>(f)];
                QVERIFY2(form.Edit(f)->text() == expected, context.constData());
            }
        }
    }

    void aPastedMegabyteKeepsTheBoxShort() {
        TForm1 form(",");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // That is 1048576 eights and an x. The x lies beyond the field's limit, so the text that
        // fails is made of digits only.
        QApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('8')) + QStringLiteral("x"));
        form.Label_q->selectAll();
        form.Label_q->paste();

        // The -1 stays if the timer finds no box, and the comparisons below then fail.
        qsizetype shown = -1, details = -1;
        // Queued before the click, because the click does not return while the modal box is open;
        // the timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text().size();
                details = box->detailedText().size();
                box->accept();
            }
        });
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(form.Button_OK, Qt::LeftButton);  // the real message box
        std::printf("OK with a megabyte in Label_q, box shown and closed: %lld ms\n",
                    static_cast<long long>(timer.elapsed()));
        // The extra character is the ellipsis that marks the cut.
        QCOMPARE(shown, tarvel::MessageBoxErrorDisplay::kShownCharacters + 1);
        // The field took 32767 characters of it; the details hold the whole message.
        QCOMPARE(form.Label_q->text().size(), 32767);
        // The message is the field's 32767 characters inside a template of 39, quotes included,
        // which makes 32806.
        QCOMPARE(details, 32767 + qsizetype(std::string("'' is not a valid floating point value.").size()));
        QCOMPARE(MemoLines(form).size(), 10);
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(WindowRobustnessTest)
#include "window_robustness_tests.moc"
