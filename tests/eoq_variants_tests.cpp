// The EOQ family's variants for a class, through the generator that any
// method of the table draws by: every case by quota, each clear of its
// boundaries and of its typical mistakes, the same bytes from a seed on
// every target, and the quiz naming each mistake a student can make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "classwork/grade.h"
#include "classwork/grade_mark.h"
#include "classwork/method_variants.h"
#include "classwork/moodle.h"
#include "methods/eoq/eoq.h"
#include "model/number.h"
#include "tests/moodle_reading.h"

namespace tarvel {
namespace {

using testing::Alternative;
using testing::MoodleMatch;
using testing::QuizSubAnswers;

const DecimalSeparator kComma = DecimalSeparator::Comma();
const Method& Eoq() { return *MethodNamed("eoq"); }

std::uint64_t Digest(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ULL;
    return hash;
}

std::string TextOf(const MethodTexts& texts, std::string_view symbol) {
    for (const auto& [given, text] : texts.inputs) {
        if (given == symbol) return text;
    }
    return {};
}

double NumberOf(const SolvedRun& run, std::string_view name) {
    for (const MethodNumber& number : run.numbers) {
        if (number.jsonName == name) return number.value.value_or(NAN);
    }
    return NAN;
}

// Every case by quota, each variant of its case's model (p and a given
// as the case says) and lead-time regime, L's share of a cycle well away
// from a whole number of cycles, and the variant read and solved again
// from its texts giving the same answer.
TEST(EoqVariants, EachCaseByQuotaClearOfItsBoundaries) {
    const MethodVariantSet set = GenerateMethodVariants(Eoq(), 40, 7, {}, kComma);
    ASSERT_EQ(set.variants.size(), 40U);
    ASSERT_EQ(set.coverage.size(), 8U);
    for (const CoverageRow& row : set.coverage) EXPECT_EQ(row.count, 5) << row.name;
    for (const MethodVariant& variant : set.variants) {
        SCOPED_TRACE(variant.number);
        const std::size_t target = static_cast<std::size_t>(variant.number - 1) % 8;
        EXPECT_EQ(variant.covers, target);
        EXPECT_EQ(!TextOf(variant.texts, "p").empty(), target % 2 == 1);
        EXPECT_EQ(!TextOf(variant.texts, "a").empty(), target % 4 >= 2);
        const double lead = NumberOf(variant.run, "effectiveLeadTime");
        const double inTransit = NumberOf(variant.run, "ordersInTransit");
        EXPECT_EQ(inTransit > 0, target >= 4);
        const double share = NumberOf(variant.run, "ordersInTransit") + lead / NumberOf(variant.run, "cycleLength");
        EXPECT_GT(share - std::floor(share), 0.15);
        EXPECT_LT(share - std::floor(share), 0.85);
        const SolvedRun again = Eoq().solve(Eoq().read(variant.texts, kComma), kComma);
        EXPECT_EQ(again.answer, variant.run.answer);
    }
}

// A seed gives the same set, byte for byte, on every target (the digests
// below are the x86-64 build's; arm64 and WebAssembly run this test too);
// variant i does not depend on how many are asked for; another seed gives
// another set.
TEST(EoqVariants, ASeedGivesTheSameBytesEverywhere) {
    const std::string table = MethodVariantsTable(GenerateMethodVariants(Eoq(), 24, 7, {}, kComma), kComma);
    const std::string quiz = MoodleQuiz(MethodQuiz(GenerateMethodVariants(Eoq(), 24, 7, {}, kComma), kComma, ""));
    EXPECT_EQ(Digest(table), 14888668936325982560ULL) << table;
    EXPECT_EQ(Digest(quiz), 1332472249136844950ULL);
    const std::string shorter = MethodVariantsTable(GenerateMethodVariants(Eoq(), 10, 7, {}, kComma), kComma);
    const std::size_t eleventh = table.find("\n11;");
    ASSERT_NE(eleventh, std::string::npos);
    EXPECT_EQ(shorter, table.substr(0, eleventh + 1));
    EXPECT_NE(MethodVariantsTable(GenerateMethodVariants(Eoq(), 24, 8, {}, kComma), kComma), table);
}

// No two variants alike, and every typical mistake's value of an asked
// number more than twice the card's rounding from the answer.
TEST(EoqVariants, NoVariantRepeatsOrLiesNearAMistake) {
    const MethodVariantSet set = GenerateMethodVariants(Eoq(), 120, 2027, {}, kComma);
    std::set<std::string> texts;
    for (const MethodVariant& variant : set.variants) {
        std::string key;
        for (const auto& [symbol, text] : variant.texts.inputs) key += symbol + "=" + text + ";";
        EXPECT_TRUE(texts.insert(key).second) << key;
        for (const WrongValue& wrong : variant.run.steps.wrongValues) {
            const std::string_view name = wrong.number == "y"     ? "orderQuantity"
                                          : wrong.number == "t0"  ? "cycleLength"
                                          : wrong.number == "TCU" ? "costPerPeriod"
                                                                  : "reorderPoint";
            EXPECT_GT(std::abs(wrong.value - NumberOf(variant.run, name)), 2 * 0.005)
                << variant.number << " " << wrong.name;
        }
    }
}

// The quiz: each asked number's right value as the card asks it, over a
// range that holds its rounding; each typical mistake's value, as a student
// writes it to the card's rule, meets an alternative of its own number
// that names it; no two ranges meet. Over a set, every mistake of an asked
// number that a problem in days can show fires somewhere. The grading
// marks each such answer as the quiz's feedback does.
void ExpectTheQuizNamesEachMistake(const ProblemUnits& units, const std::vector<std::string>& canFire) {
    const MethodVariantSet set = GenerateMethodVariants(Eoq(), 64, 11, units, kComma);
    const Quiz quiz = MethodQuiz(set, kComma, "");
    const GradingKey key = MethodGradingKey(set);
    const auto questions = QuizSubAnswers(MoodleQuiz(quiz));
    ASSERT_EQ(questions.size(), set.variants.size());
    std::set<std::string> fired;
    for (std::size_t v = 0; v < quiz.items.size(); ++v) {
        const QuizItem& item = quiz.items[v];
        ASSERT_EQ(questions[v].size(), item.asked.size());
        for (std::size_t n = 0; n < item.asked.size(); ++n) {
            const QuizNumber& asked = item.asked[n];
            SCOPED_TRACE(item.title + " " + asked.name);
            const std::vector<Alternative>& alternatives = questions[v][n];
            ASSERT_TRUE(asked.right);
            EXPECT_EQ(alternatives[0].text, RoundedAnswer(*asked.right, 2, DecimalSeparator::Accept(".")));
            EXPECT_EQ(alternatives[0].feedback, "верно");
            for (const double edge : {asked.right->value - 0.005, asked.right->value + 0.005})
                EXPECT_EQ(MoodleMatch(alternatives, edge), &alternatives[0]) << edge;
            for (const WrongValue& wrong : item.wrong) {
                if (wrong.number != asked.name || wrong.value < 0) continue;
                const std::string written = RoundedAnswer({wrong.value, FormatNumber(wrong.value, kComma)}, 2, kComma);
                const Alternative* met = MoodleMatch(alternatives, ext::ToDouble(ParseNumber(written, kComma)));
                ASSERT_NE(met, nullptr) << written;
                EXPECT_NE(met->feedback.find(wrong.name), std::string::npos) << written << " " << met->feedback;
                EXPECT_EQ(met->feedback, GradeAnswer(written, key.variants[v].asked[n], key.variants[v]).text);
                fired.insert(asked.name + ": " + wrong.name);
            }
            for (std::size_t i = 0; i < alternatives.size(); ++i) {
                for (std::size_t j = i + 1; j < alternatives.size(); ++j) {
                    EXPECT_GT(std::abs(alternatives[i].value - alternatives[j].value),
                              alternatives[i].tolerance + alternatives[j].tolerance);
                }
            }
        }
    }
    for (const std::string& mistake : canFire) EXPECT_TRUE(fired.contains(mistake)) << mistake;
}

TEST(EoqVariants, TheQuizNamesEachMistakeAStudentCanMake) {
    const std::vector<std::string> inDays = {
        "y: k = 1 − D/a не учтён",   "y: формула без дефицита, хотя дефицит допускается",
        "t0: t0 = D/y вместо y/D",   "TCU: затраты от дефицита не учтены",
        "TCU: k = 1 − D/a не учтён", "R: R = D·L: эффективный срок Le не учтён",
        "R: дефицит w не вычтен"};
    ExpectTheQuizNamesEachMistake({}, inDays);
    // A month's demand and a year's holding: the periods' mistakes too.
    std::vector<std::string> inPeriods = inDays;
    inPeriods.insert(inPeriods.end(), {"y: h не переведено в период спроса", "y: h и p не переведены в период спроса",
                                       "t0: t0 в периодах, а не в днях"});
    ExpectTheQuizNamesEachMistake({"", Period::Month, 30, Period::Year}, inPeriods);
}

// A set in a month of 21 working days, holding a year: its table gives the
// periods as --batch reads them, its statement states them, its key read
// back has the same answers.
TEST(EoqVariants, ASetInItsOwnPeriods) {
    const ProblemUnits units{"шт.", Period::Month, 21, Period::Year, "руб."};
    const MethodVariantSet set = GenerateMethodVariants(Eoq(), 8, 7, units, kComma);
    const std::string table = MethodVariantsTable(set, kComma);
    EXPECT_TRUE(table.starts_with("variant;seed;D;K;h;p;a;L;unit;period;days_per_period;holding_period;currency;"))
        << table;
    const GradingKey key = ReadGradingKey(table);
    ASSERT_FALSE(key.problem) << *key.problem;
    ASSERT_EQ(key.variants.size(), set.variants.size());
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        EXPECT_EQ(key.variants[v].rights, MethodGradingKey(set).variants[v].rights);
        EXPECT_TRUE(key.variants[v].disagreements.empty());
    }
    const Quiz quiz = MethodQuiz(set, kComma, "");
    EXPECT_TRUE(quiz.items[0].statement[0].ends_with("шт. в месяц, равномерно; 21 рабочий день в месяц."))
        << quiz.items[0].statement[0];
    EXPECT_TRUE(quiz.items[0].statement[2].ends_with("руб. в год.")) << quiz.items[0].statement[2];
    EXPECT_EQ(quiz.items[0].asked[1].unit, "раб. дн.");
    EXPECT_TRUE(
        quiz.items[0].address.ends_with("&unit=шт.&period=месяц&days_per_period=21&holding_period=год"
                                        "&currency=руб."))
        << quiz.items[0].address;
    EXPECT_EQ(quiz.items[0].asked[2].unit, "руб.");
}

// A class's answers graded by the set's key, whether made again from the
// seed or read from the key's table: right answers right, a typical
// mistake named, a cost right on the student's own wrong y carried.
TEST(EoqVariants, AClassIsGradedByItsKey) {
    const MethodVariantSet set = GenerateMethodVariants(Eoq(), 4, 7, {}, kComma);
    const SolvedRun& first = set.variants[0].run;  // bought, no shortage, L < t0
    ASSERT_TRUE(TextOf(set.variants[0].texts, "p").empty());
    const double demand = ext::ToDouble(ParseNumber(TextOf(set.variants[0].texts, "D"), kComma));
    const double order = ext::ToDouble(ParseNumber(TextOf(set.variants[0].texts, "K"), kComma));
    const double holding = ext::ToDouble(ParseNumber(TextOf(set.variants[0].texts, "h"), kComma));
    const double y = NumberOf(first, "orderQuantity"), theirs = std::round(y * 1.1);
    const auto rounded = [](double value) { return RoundedAnswer({value, FormatNumber(value, kComma)}, 2, kComma); };
    const std::string hundredths = rounded(order * demand / theirs + holding * theirs / 2);
    const std::string answers =
        "variant;Ученик;y;t0;TCU;R\n1;Иванов;" + rounded(y) + ";" + rounded(NumberOf(first, "cycleLength")) + ";" +
        rounded(NumberOf(first, "costPerPeriod")) + ";" + rounded(NumberOf(first, "reorderPoint")) + "\n1;Петров;" +
        FormatNumber(theirs, kComma) + ";" + rounded(demand / y) + ";" + hundredths + ";\n";
    const std::string table = MethodVariantsTable(set, kComma);
    for (const GradingKey& key : {MethodGradingKey(set), ReadMethodGradingKey(Eoq(), table), ReadGradingKey(table)}) {
        ASSERT_FALSE(key.problem) << *key.problem;
        const GradedTable graded = GradeAnswersText(answers, key);
        ASSERT_FALSE(graded.problem) << *graded.problem;
        ASSERT_GE(graded.shown.size(), 3U);
        EXPECT_EQ(graded.shown[1], (CsvRow{"1", "Иванов", rounded(y), "верно", rounded(NumberOf(first, "cycleLength")),
                                           "верно", rounded(NumberOf(first, "costPerPeriod")), "верно",
                                           rounded(NumberOf(first, "reorderPoint")), "верно", "4", "100", ""}));
        EXPECT_EQ(graded.shown[2][3], "неверно");
        EXPECT_EQ(graded.shown[2][5], "неверно: t0 = D/y вместо y/D");
        EXPECT_EQ(graded.shown[2][7], "верно при вашем y");
        EXPECT_EQ(graded.shown[2][9], "нет ответа");
    }
    // A key whose own answer disagrees with its data is graded by the data, and says so.
    std::string wrongKey = table;
    const std::string y2 = FormatNumber(NumberOf(set.variants[1].run, "orderQuantity"), kComma);
    wrongKey.replace(wrongKey.find(y2), y2.size(), "1");
    EXPECT_EQ(ReadMethodGradingKey(Eoq(), wrongKey).variants[1].disagreements,
              (std::vector<std::string>{"y = «1», по данным варианта " + y2}));
}

// A card's statement gives every input of its variant, in the words of its
// case, and its check's address carries the problem to the method's page.
TEST(EoqVariants, ACardStatesItsProblemAndItsCheckCarriesIt) {
    const MethodVariantSet set = GenerateMethodVariants(Eoq(), 8, 7, {}, kComma);
    const Quiz quiz = MethodQuiz(set, kComma, "https://school.example/tarvel");
    for (std::size_t v = 0; v < set.variants.size(); ++v) {
        const QuizItem& item = quiz.items[v];
        std::string statement;
        for (const std::string& line : item.statement) statement += line + "\n";
        std::string query;
        for (const auto& [symbol, text] : set.variants[v].texts.inputs) {
            EXPECT_NE(statement.find(" " + text + " "), std::string::npos) << symbol << " " << statement;
            query += (query.empty() ? "" : "&") + symbol + "=" + text;
        }
        EXPECT_EQ(item.address, "https://school.example/tarvel/eoq.html?v=" + std::to_string(v + 1) + "&" + query);
        EXPECT_EQ(statement.find("Дефицит допускается") != std::string::npos, v % 2 == 1) << statement;
        EXPECT_EQ(statement.find("с темпом") != std::string::npos, v % 4 >= 2) << statement;
    }
    EXPECT_EQ(quiz.rule,
              "y, t0, TCU и R\u00A0— с точностью до 0,01; десятичная запятая (в Moodle на английском "
              "языке\u00A0— точка), без пробелов и единиц");
}

}  // namespace
}  // namespace tarvel
