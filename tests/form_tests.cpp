// The fields' key rules for keys described by name, as the web page hands
// them over, and for text typed without keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "form/key_rules.h"
#include "form/layout.h"
#include "report/report.h"

namespace tarvel {
namespace {

TEST(KeyRules, KeysByName) {
    const struct {
        const char* name;
        Field field;
        KeyPress press;
        char16_t separator;
        KeyAction expected;
    } cases[] = {
        {"a digit", Field::Label_h, {"7", "Digit7"}, u',', KeyAction::Pass},
        {"a letter", Field::Label_h, {"a", "KeyA"}, u',', KeyAction::Drop},
        {"a Cyrillic letter", Field::Label_q, {"ф", "KeyA"}, u',', KeyAction::Drop},
        {"the comma", Field::Label_c1, {",", "Comma"}, u',', KeyAction::Pass},
        {"the point under a comma locale types the comma", Field::Label_c1, {".", "Period"}, u',', KeyAction::Replace},
        {"so does the keypad's point", Field::Label_c1, {".", "NumpadDecimal"}, u',', KeyAction::Replace},
        {"the point in the cars field", Field::LabeledEdit2, {".", "Period"}, u',', KeyAction::Drop},
        {"the point under a point locale", Field::Label_c1, {".", "Period"}, u'.', KeyAction::Pass},
        {"the comma under a point locale", Field::Label_c1, {",", "Comma"}, u'.', KeyAction::Pass},
        {"the comma in the cars field", Field::LabeledEdit2, {",", "Comma"}, u',', KeyAction::Drop},
        {"a digit in the cars field", Field::LabeledEdit2, {"0", "Numpad0"}, u',', KeyAction::Pass},
        {"the minus", Field::Label_q, {"-", "Minus"}, u',', KeyAction::Drop},
        {"Backspace", Field::LabeledEdit2, {"Backspace", "Backspace"}, u',', KeyAction::Pass},
        {"Delete types nothing", Field::Label_h, {"Delete", "Delete"}, u',', KeyAction::Pass},
        {"Tab types nothing", Field::Label_h, {"Tab", "Tab"}, u',', KeyAction::Pass},
        {"a dead key types nothing yet", Field::Label_h, {"Dead", "Quote"}, u',', KeyAction::Pass},
        {"Enter runs OK", Field::Label_q, {"Enter", "Enter"}, u',', KeyAction::RunOk},
        {"keypad Enter runs OK", Field::LabeledEdit1, {"Enter", "NumpadEnter"}, u',', KeyAction::RunOk},
        {"Shift+Enter is a rejected character",
         Field::Label_q,
         {"Enter", "Enter", true, false, false, false},
         u',',
         KeyAction::Drop},
        {"Ctrl+Enter is the browser's",
         Field::Label_q,
         {"Enter", "Enter", false, true, false, false},
         u',',
         KeyAction::Pass},
        {"Escape", Field::Label_h, {"Escape", "Escape"}, u',', KeyAction::Drop},
        {"Ctrl+V types ^V", Field::Label_h, {"v", "KeyV", false, true, false, false}, u',', KeyAction::Drop},
        {"Ctrl+V on a Russian layout", Field::Label_h, {"м", "KeyV", false, true, false, false}, u',', KeyAction::Drop},
        {"Command+V on a Mac", Field::Label_h, {"v", "KeyV", false, false, false, true}, u',', KeyAction::Drop},
        {"Ctrl+A, C, X, Y, Z follow the rule too",
         Field::Label_h,
         {"z", "KeyZ", false, true, false, false},
         u',',
         KeyAction::Drop},
        // The browser's own commands are never cancelled.
        {"Ctrl+P prints", Field::Label_h, {"p", "KeyP", false, true, false, false}, u',', KeyAction::Pass},
        {"Ctrl+F finds", Field::Label_h, {"а", "KeyF", false, true, false, false}, u',', KeyAction::Pass},
        {"Ctrl+R reloads", Field::Label_h, {"r", "KeyR", false, true, false, false}, u',', KeyAction::Pass},
        {"Command+S", Field::Label_h, {"s", "KeyS", false, false, false, true}, u',', KeyAction::Pass},
        {"Ctrl and plus zooms", Field::Label_h, {"+", "Equal", true, true, false, false}, u',', KeyAction::Pass},
        {"Ctrl and minus", Field::Label_h, {"-", "Minus", false, true, false, false}, u',', KeyAction::Pass},
        {"F5", Field::Label_h, {"F5", "F5"}, u',', KeyAction::Pass},
        {"Ctrl+Alt+7 (AltGr) types its character",
         Field::Label_h,
         {"7", "Digit7", false, true, true, false},
         u',',
         KeyAction::Pass},
        {"Ctrl+Home types nothing", Field::Label_h, {"Home", "Home", false, true, false, false}, u',', KeyAction::Pass},
        {"Label_D takes nothing", Field::Label_D, {"7", "Digit7"}, u',', KeyAction::Drop},
        {"a character outside the BMP", Field::Label_h, {"😀", ""}, u',', KeyAction::Drop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultOfKey(c.press, RuleOf(c.field, c.separator), KeyHost::Browser).action, c.expected);
    }
    EXPECT_EQ(ResultOfKey({".", "Period"}, RuleOf(Field::Label_q, u','), KeyHost::Browser).text, ",");
    EXPECT_EQ(ResultOfKey({",", "Comma"}, RuleOf(Field::Label_q, u','), KeyHost::Browser).text, "");
}

// The key loop with any per-character rule (the desktop plugs in its
// handlers), and the desktop's keys: typed text however long, every
// control character to the rule.
TEST(KeyRules, TheLoopRunsTheRuleOnEveryTypedCharacter) {
    std::u16string seen;
    const CharacterRule digitsOnly = [&](char16_t& key) {
        seen += key;
        if (key < u'0' || key > u'9') key = 0;
    };
    const auto text = [](const char* typed) {
        KeyPress press{typed, ""};
        press.isText = true;
        return press;
    };
    EXPECT_EQ(ResultOfKey(text("12"), digitsOnly, KeyHost::Desktop).action, KeyAction::Pass);
    EXPECT_EQ(seen, u"12");
    seen.clear();
    EXPECT_EQ(ResultOfKey(text("1x2"), digitsOnly, KeyHost::Desktop).action, KeyAction::Drop);
    EXPECT_EQ(seen, u"1x");  // stops at the first rejected character
    // Typed text that reads like a key's name is text.
    EXPECT_EQ(ResultOfKey(text("Enter"), digitsOnly, KeyHost::Desktop).action, KeyAction::Drop);

    KeyPress controlB{"b", "KeyB"};
    controlB.control = true;
    EXPECT_EQ(ResultOfKey(controlB, digitsOnly, KeyHost::Browser).action, KeyAction::Pass);  // the browser's
    seen.clear();
    EXPECT_EQ(ResultOfKey(controlB, digitsOnly, KeyHost::Desktop).action, KeyAction::Drop);
    EXPECT_EQ(seen, u"\x02");

    const CharacterRule pointToComma = [](char16_t& key) { key = key == u'.' ? u',' : key; };
    EXPECT_EQ(ResultOfKey(text("1.5"), pointToComma, KeyHost::Desktop).text, "1,5");
    EXPECT_EQ(KeepTypedText("a.b", pointToComma), "a,b");
}

TEST(KeyRules, TypedTextKeepsWhatPasses) {
    const struct {
        Field field;
        const char* text;
        char16_t separator;
        const char* kept;
    } cases[] = {
        {Field::Label_h, "0,02", u',', "0,02"},
        {Field::Label_h, "1.5e3 $", u',', "1,53"},  // a typed point is the comma
        {Field::Label_h, "0.02", u',', "0,02"},
        {Field::LabeledEdit2, "1.5", u',', "15"},
        {Field::Label_h, "1.5", u'.', "1.5"},
        {Field::LabeledEdit2, "1,25", u',', "125"},
        {Field::Label_q, "٣٫5", u'٫', "٫5"},  // Arabic digits do not pass; its separator does
        // Not UTF-8: a bad byte, a cut sequence, overlong forms (of the comma
        // and of the Arabic separator), a five-byte form.
        {Field::Label_q,
         "\xff"
         "5\xe2\x82",
         u',', "5"},
        {Field::Label_q,
         "\xc0\xac"
         "1\xe0\x80\xac",
         u',', "1"},
        {Field::Label_q,
         "\xe0\x99\xab"
         "2",
         u'٫', "2"},
        {Field::Label_q,
         "\xf8\x88\x80\x80\x80"
         "3",
         u',', "3"},
        {Field::Label_D, "5", u',', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeepTypedText(c.text, RuleOf(c.field, c.separator)), c.kept);
    }
}

// Where a field keeps what its rule refuses (the schedule page), the typed
// text keeps it, and the field's message names the first such character, or
// a text of accepted characters that is no number.
TEST(KeyRules, AFieldThatKeepsWhatItRefusesSaysSo) {
    const DecimalSeparator comma = DecimalSeparator::Comma(), point = DecimalSeparator::Accept(".");
    EXPECT_EQ(TypedText("1o0.5", RuleOf(Field::Label_q, u',')), "1o0,5");
    EXPECT_EQ(TypedText("-1😀", RuleOf(Field::Label_q, u',')), "-1😀");
    const struct {
        const char* text;
        FieldKind kind;
        const DecimalSeparator* separator;
        bool percent;
        std::optional<std::string> message;
    } cases[] = {
        {"1000", FieldKind::Decimal, &comma, false, std::nullopt},
        {"", FieldKind::Decimal, &comma, false, std::nullopt},
        {"1o00", FieldKind::Decimal, &comma, false, "«o» не принимается: здесь только цифры и запятая"},
        {"-1", FieldKind::Decimal, &comma, false, "«-» не принимается: здесь только цифры и запятая"},
        {"1 000", FieldKind::Decimal, &comma, false, "пробел не принимается: здесь только цифры и запятая"},
        // The comma passes every decimal field's rule; with the point it is no number.
        {"2,5", FieldKind::Decimal, &point, false, "«2,5» - не число"},
        {"2a", FieldKind::Decimal, &point, false, "«a» не принимается: здесь только цифры и точка"},
        {"1,2,3", FieldKind::Decimal, &comma, false, "«1,2,3» - не число"},
        {"12a", FieldKind::WholeNumber, &comma, false, "«a» не принимается: здесь только цифры"},
        {"30 %", FieldKind::Decimal, &comma, true, std::nullopt},
        {"30 процентов", FieldKind::Decimal, &comma, true, std::nullopt},
        {"30 $", FieldKind::Decimal, &comma, true, "пробел не принимается: здесь только цифры, запятая и знак %"},
        {"30 %", FieldKind::Decimal, &comma, false, "пробел не принимается: здесь только цифры и запятая"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RefusedMessage(c.text, c.kind, *c.separator, c.percent), c.message);
    }
}

// The text area's start-up lines are the exercise the report restates,
// broken into the window's lines: the same words, with the texts the
// exercise is written with (its price "2,50").
TEST(Layout, TheInitialLinesAreTheReportsStatement) {
    const auto words = [](const auto& lines, std::size_t count) {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < count; ++i) {
            std::istringstream line{std::string(lines[i])};
            for (std::string word; line >> word;) all.push_back(word);
        }
        return all;
    };
    TextInputSet texts(DecimalSeparator::Comma());
    texts.SetText(Field::Label_c2, "2,50");
    LineList report;
    WriteReport(texts, DecimalSeparator::Comma(), report);
    const auto initial = InitialMemoLines();
    EXPECT_EQ(words(initial, initial.size()), words(report.lines, 8));
}

TEST(Layout, CaptionsFitWithinTheirRoomAtTheLargestSizeThatFits) {
    EXPECT_EQ(CaptionPixelSize([](int) { return true; }), 11);
    EXPECT_EQ(CaptionPixelSize([](int size) { return size <= 9; }), 9);
    EXPECT_EQ(CaptionPixelSize([](int) { return false; }), 8);
    for (const EditLayout& layout : kEditLayout) {
        const int right = layout.box.left + CaptionRoom(layout) + kCaptionGap;
        EXPECT_TRUE(right == kRightColumn || right == kClientWidth) << FieldName(layout.field);
    }
}

}  // namespace
}  // namespace tarvel
