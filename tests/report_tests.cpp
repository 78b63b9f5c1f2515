// The OK action's report: exact lines, and what stays after a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/error.h"
#include "report/report.h"
#include "report/russian.h"
#include "test_inputs.h"

namespace tarvel {
namespace {

using testing::Inputs;
using testing::kComma;
using testing::kPoint;
using F = Field;

// The tests below rely on these positions: 0-7 are the statement, 8 the blank line, 9 the heading,
// 10 the zone, 11 the quantity, 12 the reorder level and 13 the interval. Adding or removing a
// line here shifts the literal indexes and sizes used further down.
const std::vector<std::string> kDefaultReport = {
    "Автомобильная мастерская специализируется на быстрой замене масла в автомобилях.",
    "Мастерская покупает масло в большом количестве по 3 доллара за литр.",
    "Цена может быть снижена до 2,5 долларов за литр при условии, что мастерская покупает более 1000 литров.",
    "За день в мастерской обслуживается около 125 автомобилей, и на каждый из них для замены требуется 1,25 л масла.",
    "Мастерская хранит на складе большие объёмы масла, что обходится в 0,02 доллара в день за 1 литр.",
    "Стоимость размещения заказа на большой объём масла равна 20 долларов.",
    "Срок выполнения заказа - 2 дня.",
    "Требуется определить оптимальную стратегию управления запасами.",
    "",
    "ОТВЕТ",
    "q попадает в следующую зону - 2 зона",
    "Необходимо заказывать 1000 л. масла,",
    "когда уровень запаса понижается до 375 л.",
    "Таким образом, необходимо заказывать масло, через 3 суток",
};

// The default q of 1000 lies above the economic quantity of 612.37, so the order is raised to q
// and the zone is 2. The reorder level is the demand over the lead time: 2 · 187.5 = 375.
TEST(Report, WorkedExample) {
    LineList sink;
    // The sink starts out non-empty because a leftover line would shift the whole comparison and
    // so give away a missing clear.
    sink.lines = {"text typed into the area before OK"};
    WriteReport(Inputs{}, kComma, sink);
    EXPECT_EQ(sink.lines, kDefaultReport);

    WriteReport(Inputs{}, kComma, sink);  // the area is cleared first
    EXPECT_EQ(sink.lines, kDefaultReport);
}

TEST(Report, ZoneOneAnswer) {
    LineList sink;
    // The economic quantity sqrt(2·20·187.5/0.02) = 612.37 is already past a break at 500, so it
    // is ordered as it stands. It lasts 612.37/187.5 = 3.27 days; less the 2 days of lead time
    // that leaves 1.27, reported as 1.
    WriteReport(Inputs{{F::Label_q, "500"}}, kComma, sink);
    ASSERT_EQ(sink.lines.size(), 14u);
    EXPECT_EQ(sink.lines[2],
              "Цена может быть снижена до 2,5 долларов за литр при условии, что мастерская покупает более 500 литров.");
    EXPECT_EQ(sink.lines[10], "q попадает в следующую зону - 1 зона");
    EXPECT_EQ(sink.lines[11], "Необходимо заказывать 612,372435695794 л. масла,");
    EXPECT_EQ(sink.lines[12], "когда уровень запаса понижается до 375 л.");
    EXPECT_EQ(sink.lines[13], "Таким образом, необходимо заказывать масло, через 1 суток");
}

TEST(Report, StatementQuotesTheTextsVerbatim) {
    // Outer spaces, markup, printf directives, a tab, a byte that is not valid UTF-8 and an empty
    // text: the statement must copy each one unchanged, without trimming, escaping or treating it
    // as a format string.
    const Inputs inputs{{F::Label_c1, " три "},    {F::Label_c2, "<b>2</b>"}, {F::Label_q, "%s%n"},
                        {F::LabeledEdit2, "1\t2"}, {F::LabeledEdit1, "\xff"}, {F::Label_h, ""},
                        {F::Label_K, "1.5"},       {F::Label_L, "2,,"}};
    LineList sink;
    // The statement goes out before the answer's numbers are read, so an unreadable field costs
    // only the answer: eight sentences, the blank line and the heading are already in the sink
    // when the error is thrown.
    EXPECT_THROW(WriteReport(inputs, kComma, sink), Error);
    ASSERT_EQ(sink.lines.size(), 10u);
    EXPECT_EQ(sink.lines[1], "Мастерская покупает масло в большом количестве по  три  доллара за литр.");
    EXPECT_EQ(
        sink.lines[2],
        "Цена может быть снижена до <b>2</b> долларов за литр при условии, что мастерская покупает более %s%n литров.");
    EXPECT_EQ(sink.lines[3],
              "За день в мастерской обслуживается около 1\t2 автомобилей, и на каждый из них для замены требуется \xff "
              "л масла.");
    EXPECT_EQ(sink.lines[4],
              "Мастерская хранит на складе большие объёмы масла, что обходится в  доллара в день за 1 литр.");
    EXPECT_EQ(sink.lines[5], "Стоимость размещения заказа на большой объём масла равна 1.5 долларов.");
    EXPECT_EQ(sink.lines[6], "Срок выполнения заказа - 2,, дня.");
}

// A card states the window's exercise with each number agreeing with its
// noun by Russian rules, never parted from it: 1, 21 -> день; 2, 22 -> дня;
// 5, 11 -> дней; a fraction -> дня; and so for the dollars, litres and cars
// in each sentence's case. The window's own report keeps its texts.
TEST(Report, ACardsNumbersAgreeWithTheirNouns) {
    // The UTF-8 bytes of the no-break space U+00A0, which keeps a number and its noun on one line.
    const std::string nb = "\xC2\xA0";
    const struct {
        const char* number;
        const char* days;      // Срок выполнения заказа — N ...
        const char* dollars;   // ... — N ... (K)
        // Genitive, so 2 already takes the plural (до 2 долларов) where the nominative has
        // доллара; a fraction takes the genitive singular.
        const char* upTo;      // до N ... за литр
        // Dative for numbers ending in one (по 1 доллару), but 2 and 5 keep доллара and долларов.
        const char* perLitre;  // по N ... за литр
        // The accusative of this noun equals its nominative, so the column repeats `dollars`.
        const char* costsIn;   // обходится в N ...
        const char* moreThan;  // более N ...
        const char* about;     // около N ...
    } cases[] = {
        {"1", "день", "доллар", "доллара", "доллару", "доллар", "литра", "автомобиля"},
        {"2", "дня", "доллара", "долларов", "доллара", "доллара", "литров", "автомобилей"},
        {"5", "дней", "долларов", "долларов", "долларов", "долларов", "литров", "автомобилей"},
        {"11", "дней", "долларов", "долларов", "долларов", "долларов", "литров", "автомобилей"},
        {"21", "день", "доллар", "доллара", "доллару", "доллар", "литра", "автомобиля"},
        {"22", "дня", "доллара", "долларов", "доллара", "доллара", "литров", "автомобилей"},
        {"1,5", "дня", "доллара", "доллара", "доллара", "доллара", "литра", "автомобиля"},
        {"112", "дней", "долларов", "долларов", "долларов", "долларов", "литров", "автомобилей"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string n = c.number;
        Inputs inputs;
        // One text goes into seven fields, so a single row of the table checks every case form at
        // once. LabeledEdit1 keeps its default.
        for (Field field : {F::Label_c1, F::Label_c2, F::Label_q, F::LabeledEdit2, F::Label_h, F::Label_K, F::Label_L})
            inputs.SetText(field, n);
        const std::vector<std::string> card = CardStatement(inputs);
        // A card holds the eight statement sentences alone, without the blank line, heading or
        // answer of the full report.
        ASSERT_EQ(card.size(), 8U);
        EXPECT_EQ(card[1], "Мастерская покупает масло в большом количестве по " + n + nb + c.perLitre + " за литр.");
        EXPECT_EQ(card[2], "Цена может быть снижена до " + n + nb + c.upTo +
                               " за литр при условии, что мастерская покупает более " + n + nb + c.moreThan + ".");
        // Compared by its beginning because the rest of the sentence depends on LabeledEdit1,
        // which the table does not vary.
        EXPECT_TRUE(card[3].starts_with("За день в мастерской обслуживается около " + n + nb + c.about + ", "))
            << card[3];
        // The literal "1 литр" is held together by no-break spaces as well, both before and after
        // the digit.
        EXPECT_TRUE(card[4].ends_with("обходится в " + n + nb + c.costsIn + " в день за" + nb + "1" + nb + "литр."));
        EXPECT_EQ(card[5], "Стоимость размещения заказа на большой объём масла" + nb + "— " + n + nb + c.dollars + ".");
        EXPECT_EQ(card[6], "Срок выполнения заказа" + nb + "— " + n + nb + c.days + ".");
    }
    // The window's report as it was.
    LineList sink;
    // The same L of 1 that a card turns into "1 день" must still read "1 дня" here, with a plain
    // hyphen instead of the dash.
    WriteStatement(Inputs{{F::Label_L, "1"}}, sink);
    EXPECT_EQ(sink.lines[6], "Срок выполнения заказа - 1 дня.");
}

// A noun agrees with the number before it by its last two digits: 1 (not
// 11) the singular, 2-4 (not 12-14) the few, the rest and 11-14 the many; a
// fraction its own form; a number in powers of ten the many.
TEST(Report, ANounAgreesWithEveryNumber) {
    const NounForms forms{"one", "few", "many", "fraction"};
    // The rule restated arithmetically, as a check independent of Agreeing. The tens digit has to
    // be tested first: 11 has units 1 and would otherwise come out as "one".
    const auto expected = [](long long n) -> std::string {
        const long long units = n % 10, tens = n / 10 % 10;
        if (tens == 1) return "many";  // 10-19 of every hundred
        if (units == 1) return "one";
        return units >= 2 && units <= 4 ? "few" : "many";
    };
    // Running to 200 covers two full hundreds, so 111-119 are checked as well as 11-19, and 0
    // counts as "many".
    for (long long n = 0; n <= 200; ++n) EXPECT_EQ(Agreeing(std::to_string(n), forms), expected(n)) << n;
    // The number is judged as text: 12345678901234567894 is above the largest signed 64-bit value
    // yet still ends in 94, and "14,0" takes the fraction form although its value is whole.
    const struct {
        const char* number;
        const char* form;
    } cases[] = {
        {"1", "one"},        {"4", "few"},         {"11", "many"},
        {"12", "many"},      {"13", "many"},       {"14", "many"},
        {"21", "one"},       {"111", "many"},      {"114", "many"},
        {"1001", "one"},     {"1014", "many"},     {"1022", "few"},
        {"1000000", "many"}, {"2000001", "one"},   {"12345678901234567894", "few"},
        {"1,5", "fraction"}, {"14,0", "fraction"}, {"1E3", "many"},
    };
    for (const auto& c : cases) EXPECT_EQ(Agreeing(c.number, forms), c.form) << c.number;
    // «около 14 автомобилей», never «автомобиля».
    constexpr NounForms kAboutCars{"автомобиля", "автомобилей", "автомобилей", "автомобиля"};
    // The escape ends after A0 because the next letter is a Cyrillic а. A Latin a would be read as
    // one more hex digit.
    EXPECT_EQ(Counted("14", kAboutCars), "14\xC2\xA0автомобилей");
}

// Each case breaks a different step of the answer. An empty q, a negative discriminant or a zero h
// fails before the zone line (10 lines kept), a bad L fails at the reorder level (12), and an
// oversized interval fails at the last line (13).
TEST(Report, AFailureKeepsTheLinesWrittenBeforeIt) {
    const struct {
        const char* name;
        Inputs inputs;
        std::size_t lines;
        const char* message;
    } cases[] = {
        {"empty q", {{F::Label_q, ""}}, 10, "'' is not a valid floating point value"},
        {"unreadable L", {{F::Label_L, "2,,"}}, 12, "'2,,' is not a valid floating point value"},
        {"negative discriminant", {{F::Label_c2, "3,1"}}, 10, "Invalid floating point operation"},
        {"no holding cost", {{F::Label_h, "0"}}, 10, "Floating point division by zero"},
        {"interval beyond 64 bits", {{F::Label_L, "-1E30"}}, 13, "Invalid floating point operation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineList sink;
        try {
            WriteReport(c.inputs, kComma, sink);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        ASSERT_EQ(sink.lines.size(), c.lines);
        if (c.lines == 10) {
            // Only the quoted text differs from the default statement.
            for (std::size_t i : {0u, 1u, 7u, 8u, 9u}) EXPECT_EQ(sink.lines[i], kDefaultReport[i]);
        }
    }

    LineList sink;
    EXPECT_THROW(WriteReport(Inputs{{F::Label_L, "2,,"}}, kComma, sink), Error);
    // Skipping ten lines leaves just the answer's part: the zone and the quantity do not need L,
    // so both survive its failure.
    EXPECT_EQ(
        std::vector<std::string>(sink.lines.begin() + 10, sink.lines.end()),
        (std::vector<std::string>{"q попадает в следующую зону - 2 зона", "Необходимо заказывать 1000 л. масла,"}));
}

TEST(Report, UnreadablePricesDoNotMatterInZoneOne) {
    LineList sink;
    // A q of 500 is below the economic quantity of 612.37, which settles the zone without the
    // prices. A text of "?" would throw if it were parsed.
    WriteReport(Inputs{{F::Label_q, "500"}, {F::Label_c1, "?"}, {F::Label_c2, "?"}}, kComma, sink);
    EXPECT_EQ(sink.lines.size(), 14u);
}

TEST(Report, FormatsWithTheRegionalSeparator) {
    LineList sink;
    // These three fields have fractions, so they must be retyped with the point to be readable
    // under kPoint; the whole numbers in the other fields read the same either way. The reorder
    // level is then 2 · 156.25 = 312.5.
    const Inputs inputs{{F::Label_D, "156.25"}, {F::Label_h, "0.02"}, {F::Label_c2, "2.5"}};
    WriteReport(inputs, kPoint, sink);
    ASSERT_EQ(sink.lines.size(), 14u);
    EXPECT_EQ(sink.lines[12], "когда уровень запаса понижается до 312.5 л.");
}

}  // namespace
}  // namespace tarvel
