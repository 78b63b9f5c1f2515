// ParseNumber and FormatNumber: exact values and exact texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "error.h"
#include "number.h"

namespace tarvel {
namespace {

// Bit-exact comparison of two extended values (the 80 significant bits).
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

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
        {"1,25", 1.25L},
        {"0,02", 2.0L / 100},  // rounded once
        {"187,5", 187.5L},
        {",", 0},
        {"1,", 1},
        {",5", 0.5L},
        {" 12 ", 12},
        {"+3", 3},
        {"-2,5", -2.5L},
        {"-,5e+1", -5},
        {"1e", 1},
        {"1E+", 1},
        {"2,5E-3", 25.0L / 10000},
        {"0,1", 1.0L / 10},
        {"0,001", 1.0L / 1000},
        {"12345678901234567890", 12345678901234567890.0L},
        {"1,234567890123456789E27", 1234567890123456789.0L * 1e9L},
        {"1E-4999", 0},  // underflows silently
        {"00000000000000000000000000001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Extended value = ParseNumber(c.text, ",");
        EXPECT_TRUE(SameBits(value, c.expected)) << static_cast<double>(value);
    }
}

TEST(ParseNumber, RejectsEverythingElseQuotingTheText) {
    const char* const cases[] = {
        "", " ", "-", "+", "E5", "1,2,3", "1.5", "1 000", "\t1", "1\t", "1 e5", "1e5x", "1e5,",
        "1E5000", "1E4999", "--1", "1-", "٣", "１",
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
    EXPECT_NEAR(static_cast<double>(ParseNumber(smallButFinite, ",")), 0.001111111111, 1e-12);

    // Powers beyond 10^27 are rounded products: close, not always exact.
    EXPECT_NEAR(static_cast<double>(ParseNumber("1E400", ",") / 1e400L), 1, 1e-17);
    EXPECT_NEAR(static_cast<double>(ParseNumber("1E-400", ",") / 1e-400L), 1, 1e-17);

    const std::string million = std::string(1'000'000, '0') + "7";
    EXPECT_EQ(ParseNumber(million, ","), 7);
}

TEST(ParseNumber, UsesTheGivenSeparator) {
    EXPECT_EQ(ParseNumber("1.5", "."), 1.5L);
    EXPECT_EQ(ParseError("1,5", "."), "'1,5' is not a valid floating point value");
    EXPECT_EQ(ParseNumber("1٫5", "٫"), 1.5L);  // Arabic decimal separator, two UTF-8 bytes
    EXPECT_EQ(ParseError("1\xd9", "٫"), "'1\xd9' is not a valid floating point value");
}

TEST(FormatNumber, WritesFifteenSignificantDigits) {
    const struct {
        Extended value;
        const char* expected;
    } cases[] = {
        {187.5L, "187,5"},
        {1000, "1000"},
        {3, "3"},
        {0, "0"},
        {-0.0L, "0"},
        {-2.5L, "-2,5"},
        {static_cast<double>(std::sqrt(375000.0L)), "612,372435695794"},
        {1e-5L, "1E-5"},
        {1.5e-5L, "1,5E-5"},
        {1e15L, "1E15"},
        {0.0001L, "0,0001"},
        {0.05L, "0,05"},
        {156.25L, "156,25"},
        {0.1, "0,1"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {123456789012345.0L, "123456789012345"},
        {999999999999999.9L, "1E15"},          // the carry reaches a new digit
        {0.00009999999999999999L, "0,0001"},   // and moves it into the positional range
        {1234567890123456.0L, "1,23456789012346E15"},
        {1.234567890123445L, "1,23456789012345"},  // the sixteenth digit rounds half up
        {1e4000L, "1E4000"},
        {-1e-300, "-1E-300"},
        {10, "10"},
        {1e14L, "100000000000000"},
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
    EXPECT_EQ(FormatNumber(1000000000000004995.0L, ","), "1,00000000000001E18");
    EXPECT_EQ(FormatNumber(1000000000000004994.0L, ","), "1E18");
    // An extended value that is not a double keeps all its digits.
    EXPECT_EQ(FormatNumber(0.1L, ","), "0,1");
    EXPECT_EQ(FormatNumber(1.0L + std::ldexp(1.0L, -40), ","), "1,00000000000091");
}

TEST(FormatNumber, UsesTheGivenSeparator) {
    EXPECT_EQ(FormatNumber(187.5L, "."), "187.5");
    EXPECT_EQ(FormatNumber(1.5e-5L, "٫"), "1٫5E-5");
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
}  // namespace tarvel
