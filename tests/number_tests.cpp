// ParseNumber and FormatNumber: exact values and exact texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "model/error.h"
#include "model/number.h"
#include "model/utf8.h"
#include "same_bits.h"

namespace tarvel {
namespace {

using testing::SameBits;

// An extended value by its encoding (sign and exponent, significand): an
// exact literal for a value that no decimal text states exactly.
constexpr Extended X(std::uint16_t signExponent, std::uint64_t significand) {
    return Extended::FromBits(signExponent, significand);
}

std::string ParseError(std::string_view text, std::string_view separator = ",") {
    try {
        ParseNumber(text, separator);
    } catch (const Error& error) {
        return error.Message();
    }
    return "(no error)";
}

TEST(ParseNumber, ReadsTheFormsTheFieldsHold) {
    const struct {
        const char* text;
        Extended expected;
    } cases[] = {
        {"125", 125},
        {"1,25", 1.25},
        {"0,02", X(0x3ff9, 0xa3d70a3d70a3d70a)},  // 2/100 rounded once
        {"187,5", 187.5},
        {",", 0},
        {"1,", 1},
        {",5", 0.5},
        {" 12 ", 12},
        {"+3", 3},
        {"-2,5", -2.5},
        {"-,5e+1", -5},
        {"1e", 1},
        {"1E+", 1},
        {"2,5E-3", X(0x3ff6, 0xa3d70a3d70a3d70a)},  // 25/10000
        {"0,1", X(0x3ffb, 0xcccccccccccccccd)},
        {"0,001", X(0x3ff5, 0x83126e978d4fdf3b)},
        {"12345678901234567890", 12345678901234567890ULL},
        {"1,234567890123456789E27", X(0x4058, 0xff4d7adb5e5ea46f)},  // ...789 * 10^9, rounded
        {"1E-4999", 0},                                              // underflows silently
        {"00000000000000000000000000001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Extended value = ParseNumber(c.text, ",");
        EXPECT_TRUE(SameBits(value, c.expected)) << value.ToDouble();
    }
}

// Decimals past the exact powers of ten (10^27) still scale by their own
// power: 28 and 29 decimals of zeros read as 187,5 once rounded to double
// (a read past the power table gave 1,94E16).
TEST(ParseNumber, DecimalsPastTheExactPowers) {
    for (const char* text : {"187,5000000000000000000000000000", "187,50000000000000000000000000000"}) {
        EXPECT_EQ(ParseNumber(text, ",").ToDouble(), 187.5) << text;
    }
}

TEST(ParseNumber, RejectsEverythingElseQuotingTheText) {
    const char* const cases[] = {
        "",     " ",    "-",    "+",      "E5",     "1,2,3", "1.5", "1 000", "\t1", "1\t",
        "1 e5", "1e5x", "1e5,", "1E5000", "1E4999", "--1",   "1-",  "٣",     "１",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseError(text), "'" + std::string(text) + "' is not a valid floating point value");
    }
}

TEST(ParseNumber, TheMessageQuotesTextsWithNulBytesWhole) {
    const std::string text("1\0x", 3);
    EXPECT_EQ(ParseError(text), std::string("'1\0x' is not a valid floating point value", 41));
}

TEST(ParseNumber, LongTextsAreLinearAndOverflowIsInvalid) {
    const std::string manyDigits(5000, '9');
    EXPECT_EQ(ParseError(manyDigits), NotANumberMessage(manyDigits));

    // A long fraction is still a number: divided in steps.
    const std::string longFraction = "0," + std::string(6000, '0') + "1";
    EXPECT_EQ(ParseNumber(longFraction, ","), 0);
    const std::string smallButFinite = "0,00" + std::string(4932, '1');
    EXPECT_NEAR(ParseNumber(smallButFinite, ",").ToDouble(), 0.001111111111, 1e-12);

    // Powers beyond 10^27 are rounded products: close, not always exact.
    const Extended e400 = X(0x452f, 0xda763fc8cb9ff9e6), eMinus400 = X(0x3ace, 0x95fe7e07c91efafa);
    EXPECT_NEAR((ParseNumber("1E400", ",") / e400).ToDouble(), 1, 1e-17);
    EXPECT_NEAR((ParseNumber("1E-400", ",") / eMinus400).ToDouble(), 1, 1e-17);

    const std::string million = std::string(1'000'000, '0') + "7";
    EXPECT_EQ(ParseNumber(million, ","), 7);
}

TEST(ParseNumber, UsesTheGivenSeparator) {
    EXPECT_EQ(ParseNumber("1.5", "."), 1.5);
    EXPECT_EQ(ParseError("1,5", "."), "'1,5' is not a valid floating point value");
    EXPECT_EQ(ParseNumber("1٫5", "٫"), 1.5);  // Arabic decimal separator, two UTF-8 bytes
    EXPECT_EQ(ParseError("1\xd9", "٫"), "'1\xd9' is not a valid floating point value");
}

TEST(FormatNumber, WritesFifteenSignificantDigits) {
    const struct {
        Extended value;
        const char* expected;
    } cases[] = {
        {187.5, "187,5"},
        {1000, "1000"},
        {3, "3"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2,5"},
        {Extended(375000).Sqrt().ToDouble(), "612,372435695794"},
        {X(0x3fee, 0xa7c5ac471b478423), "1E-5"},
        {X(0x3fee, 0xfba8826aa8eb4635), "1,5E-5"},
        {1e15, "1E15"},
        {X(0x3ff1, 0xd1b71758e219652c), "0,0001"},
        {X(0x3ffa, 0xcccccccccccccccd), "0,05"},
        {156.25, "156,25"},
        {0.1, "0,1"},
        {X(0x3ffd, 0xaaaaaaaaaaaaaaab), "0,333333333333333"},  // 1/3
        {X(0x3ffe, 0xaaaaaaaaaaaaaaab), "0,666666666666667"},  // 2/3
        {123456789012345LL, "123456789012345"},
        {X(0x4030, 0xe35fa9319ffff99a), "1E15"},    // 999999999999999,9: the carry reaches a new digit
        {X(0x3ff1, 0xd1b71758e2195f45), "0,0001"},  // 0,00009999999999999999: into the positional range
        {1234567890123456LL, "1,23456789012346E15"},
        {X(0x3fff, 0x9e06521462ce32cf), "1,23456789012345"},  // 1,234567890123445: the sixteenth digit rounds half up
        {X(0x73e6, 0xd1ba8323fe558c61), "1E4000"},
        {-1e-300, "-1E-300"},
        {10, "10"},
        {1e14, "100000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatNumber(c.value, ","), c.expected);
    }
}

TEST(FormatNumber, RoundsToEighteenDigitsBeforeTheCut) {
    // 1000000000000004995 is exact in the extended format. Its 18-digit form
    // is a tie, 100000000000000499|5, rounded to ...500, whose sixteenth
    // digit then rounds the fifteenth up; cutting 19 digits straight to 15
    // would not.
    EXPECT_EQ(FormatNumber(1000000000000004995ULL, ","), "1,00000000000001E18");
    EXPECT_EQ(FormatNumber(1000000000000004994ULL, ","), "1E18");
    // An extended value that is not a double keeps all its digits.
    EXPECT_EQ(FormatNumber(X(0x3ffb, 0xcccccccccccccccd), ","), "0,1");
    EXPECT_EQ(FormatNumber(Extended(1) + Extended::Scaled(1, -40), ","), "1,00000000000091");
}

TEST(FormatNumber, UsesTheGivenSeparator) {
    EXPECT_EQ(FormatNumber(187.5, "."), "187.5");
    EXPECT_EQ(FormatNumber(X(0x3fee, 0xfba8826aa8eb4635), "٫"), "1٫5E-5");
}

TEST(DisplayedMessage, AddsAFinalPeriodAfterLettersOnly) {
    EXPECT_EQ(DisplayedMessage("'1,2,3' is not a valid floating point value"),
              "'1,2,3' is not a valid floating point value.");
    EXPECT_EQ(DisplayedMessage("done."), "done.");
    EXPECT_EQ(DisplayedMessage("wait "), "wait ");
    EXPECT_EQ(DisplayedMessage("stop!"), "stop!");
    EXPECT_EQ(DisplayedMessage("a,"), "a,");
    EXPECT_EQ(DisplayedMessage("a-"), "a-");
    EXPECT_EQ(DisplayedMessage("a/"), "a/.");
    EXPECT_EQ(DisplayedMessage("зона"), "зона.");
    EXPECT_EQ(DisplayedMessage(""), "");
}

}  // namespace
// What the program takes as its decimal separator from what a front end
// offers: one character of the Basic Multilingual Plane, else the comma.
// A table's numbers: either mark, digit groups split by spaces; written
// again as a field's text, or where the reading stopped.
TEST(ScanNumber, ReadsATablesNumbersOrSaysWhereItStopped) {
    const struct {
        const char* text;
        const char* field;      // with the comma; "" where the reading fails...
        std::size_t stoppedAt;  // ... at this byte
    } cases[] = {
        {"1 234 567,890", "1234567,890", 0},
        {"9 876 543 210.5", "9876543210,5", 0},
        {"-10\u00A0565", "-10565", 0},
        {"+10\u202F565.25E-3", "+10565,25E-3", 0},
        {"  42  ", "42", 0},
        {",5", ",5", 0},
        {"7.", "7,", 0},
        {"1e5000", "1e5000", 0},  // every exponent digit: the field's rule refuses it
        {"1234 567", "", 4},      // a first group of more than three digits
        {"12 34", "", 5},         // a group cut short
        {"1 2345", "", 5},
        {"1  234", "", 2},
        {",", "", 1},
        {"", "", 0},
        {"1,2,3", "", 3},
        {"x1", "", 0},
        {"  12 3x", "", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberScan scan = ScanNumber(c.text, NumberSyntax::Table());
        EXPECT_EQ(scan.number ? FieldText(*scan.number, DecimalSeparator::Comma()) : "", c.field);
        EXPECT_EQ(scan.number ? 0 : scan.stoppedAt, c.stoppedAt);
    }
}

// One grammar, two syntaxes: what a field reads and where its reading
// stops, beside a table's cell; the values are the same digits.
TEST(ScanNumber, AFieldsSyntaxIsTheWindowsRule) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    const struct {
        const char* text;
        std::optional<std::size_t> fieldStops, tableStops;  // nullopt: read
    } cases[] = {
        {"10 565", 2, std::nullopt},  // a space ends a field's number
        {"10.5", 2, std::nullopt},    // the other mark
        {",", std::nullopt, 1},       // a lone mark reads 0 in a field
        {"1,", std::nullopt, std::nullopt},
        {" -2,5E+3 ", std::nullopt, std::nullopt},
        {"1E5000", 5, std::nullopt},  // a field's exponent stops at 500
        {"1E500", std::nullopt, std::nullopt},
        {"2,,", 2, 2},
        {"-", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberScan field = ScanNumber(c.text, NumberSyntax::Field(comma));
        const NumberScan table = ScanNumber(c.text, NumberSyntax::Table());
        EXPECT_EQ(field.number ? std::nullopt : std::optional(field.stoppedAt), c.fieldStops);
        EXPECT_EQ(table.number ? std::nullopt : std::optional(table.stoppedAt), c.tableStops);
    }
    EXPECT_TRUE(SameBits(ParseNumber("10 565,25", NumberSyntax::Table()), ParseNumber("10565,25", comma)));
    EXPECT_TRUE(SameBits(ParseNumber("0.02", NumberSyntax::Table()), ParseNumber("0,02", comma)));
    EXPECT_EQ(ParseError("1 000"), "'1 000' is not a valid floating point value");
    // A separator of two bytes is the field's one mark.
    const NumberScan arabic = ScanNumber("1\u066B5", NumberSyntax::Field(DecimalSeparator::Accept("\u066B")));
    ASSERT_TRUE(arabic.number);
    EXPECT_EQ(arabic.number->fraction, "5");
    EXPECT_FALSE(ScanNumber("1\u066B5", NumberSyntax::Table()).number);
}

// A text quoted in a message is cut between characters, never inside one.
TEST(Quoted, CutsBetweenCharacters) {
    const struct {
        const char* text;
        std::size_t most;
        const char* quoted;
    } cases[] = {
        {"abc", 3, "«abc»"}, {"abcd", 3, "«abc…»"},
        {"жжж", 6, "«жжж»"}, {"жжж", 5, "«жж…»"},  // the third letter would not fit whole
        {"aж", 2, "«a…»"},   {"", 0, "«»"},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.text, c.most), c.quoted) << c.text << " " << c.most;
}

TEST(DecimalSeparator, AcceptsOneCharacterOfTheBasicPlane) {
    const struct {
        const char* offered;
        const char* text;
        char16_t key;
    } cases[] = {
        {",", ",", u','},
        {".", ".", u'.'},
        {"٫", "٫", u'٫'},                 // the Arabic decimal separator, two bytes
        {"\u2396", "\u2396", u'\u2396'},  // three bytes
        {"", ",", u','},
        {"::", ",", u','},            // several characters
        {"😀", ",", u','},             // outside the plane: no one key types it
        {"\xff", ",", u','},          // not UTF-8
        {"\xc2", ",", u','},          // a cut sequence
        {"\xef\xbf\xbd", ",", u','},  // the replacement character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        const DecimalSeparator separator = DecimalSeparator::Accept(c.offered);
        EXPECT_EQ(separator.Text(), c.text);
        EXPECT_EQ(separator.Key(), c.key);
    }
    EXPECT_EQ(DecimalSeparator::Comma(), DecimalSeparator::Accept(","));
    EXPECT_EQ(FormatNumber(1.5, DecimalSeparator::Accept("٫")), "1٫5");
    EXPECT_EQ(ParseNumber("1٫5", DecimalSeparator::Accept("٫")), Extended(1.5));
}

}  // namespace tarvel
