// Variants of the exercise for a whole class, drawn from a seed: each a
// full exercise the model answers without a message, the set covering every
// case of the method by quota, and none whose answer is close to another
// branch's (see GenerateVariants). The command line, the teacher's page and
// the tests all make them here; the loop is the generator's, each model's
// draws, cases and margins its drawer's (methods/variant_drawer.h, in the
// model's folder).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classwork/quiz_item.h"
#include "io/variant_settings.h"
#include "methods/asked.h"
#include "methods/method.h"
// The drawers' interface, and each drawer's margins (the tests read them).
#include "methods/price_break/variants_drawer.h"
#include "methods/schedule/variants_drawer.h"
#include "methods/variant_drawer.h"
#include "model/exercise.h"
#include "model/number.h"
#include "model/schedule.h"
#include "report/report.h"

namespace tarvel {

struct Variant {
    int number = 1;  // from 1
    Exercise exercise;
    VariantCase covers;
    std::vector<std::string> statement;  // the report's lines before its answer: the card's text
    Answer answer;                       // the model's, as the report prints it
    int draws = 0;                       // the draws it took, the rejected ones among them
};

struct VariantSet {
    VariantSettings settings;
    std::vector<Variant> variants;
    std::vector<CoverageRow> coverage;
    std::int64_t draws = 0;  // all variants' draws
};

// Draws the set by the settings' drawer (DrawerOf): variant i's draws come
// from (seed, i, kind and its options) alone, and the earlier variants can
// only send one of them back (a repeat), so a longer set starts with a
// shorter one. Each is drawn again until the model answers it without a
// message, it covers the case its quota asks for, and it is not ambiguous:
// - its branch is not close, and rounding its answer as the cards ask
//   (AnswerRule) keeps the branch, by the drawer's margins (the window's in
//   methods/price_break/variants_drawer.h, a schedule's in
//   methods/schedule/variants_drawer.h);
// - every typical mistake's value of an asked number (MistakesOf) lies more
//   than twice the number's tolerance from the answer;
// - no earlier variant has the same exercise, or the same y, R and t to
//   three significant digits.
// A case no draw reaches in many tries is given up as the drawer says.
// The settings must be as ReadVariantSettings gives them.
VariantSet GenerateVariants(const VariantSettings& settings, const DecimalSeparator& separator);

std::vector<AskedNumber> AskedNumbers(ExerciseKind kind, const std::optional<ProblemUnits>& units = std::nullopt);

// The address of a card's own check on the pages: `site` (where the teacher
// serves them; none: the page's name alone), the exercise's page, and the
// card's short query (CardQuery) that makes the variant again from its
// settings and number and opens «Проверить себя»: "index.html?v=5&s=7" (a
// unit in its own letters, as a card prints it).
std::string CheckAddress(const VariantSet& set, const Variant& variant, std::string_view site);
// Half the last decimal of a number written to `decimals` ("3,3": 0,05;
// "7": 0,5).
double HalfLastDecimal(int decimals);
// Whether `value` lies within `tolerance` of `target`, or no further than
// the last of its printed digits (SameValueSlack).
inline bool Within(double value, double target, double tolerance) {
    return std::abs(value - target) <= tolerance + SameValueSlack(target);
}

// How far from the value an answer rounded as asked to `decimals` may lie:
// half its last decimal (0 for a whole number). The quiz accepts within it.
double AskedTolerance(int decimals);
double Tolerance(const AskedNumber& number);
// The decimals a value of a number asked to `decimals` is written to: those,
// or the hundredth where a whole number is asked and the value is not whole
// (t before its rounding).
int WrittenDecimals(int decimals, double value);

// An answer judged by the card's rule for a number asked to `decimals`,
// whatever digits the student wrote ("2" for R asked to 0,01 is 2,00, not
// anything from 1,5 to 2,5): the grading, the check and the quiz judge
// alike here.
// Whether it is the number's right value: within half the last decimal
// asked, exactly for a whole number.
inline bool IsRightAnswer(double answer, double right, int decimals) {
    return Within(answer, right, AskedTolerance(decimals));
}
// Whether it is a mistake's value: so too, and an answer that is not whole
// where a whole number is asked (an unrounded t) to the hundredth.
inline bool MeetsMistake(double answer, double mistake, int decimals) {
    return Within(answer, mistake, AskedTolerance(WrittenDecimals(decimals, answer)));
}

// The typical mistakes of an exercise, computed by its method from the same
// exercise run once (WrongValuesOf in methods/solved.h, which takes a run
// already made; each method's folder has its catalogue): the branches not
// taken (ym for q, q for ym, another tier's candidate, R = D·L without the
// orders in transit) and the wrong steps (R without D, t as y/D or
// unrounded, the other discount, ...). Only values other than the answer's
// own are given; none where the exercise has no answer.
std::vector<WrongValue> MistakesOf(const Exercise& exercise, const DecimalSeparator& separator);

// The rule a card states for its answers: how each asked number is
// rounded and written ("y и R - с точностью до 0,01; ...").
std::string AnswerRule(ExerciseKind kind, const DecimalSeparator& separator);
// ... of the numbers asked to the hundredth ("y и R") and the whole one, if
// any ("t", "целое число суток"; empty: none).
std::string AnswerRule(std::string_view hundredths, std::string_view whole, std::string_view wholeRule,
                       const DecimalSeparator& separator);

// The set's items as its cards and its quiz give them, each card's check at `site`.
Quiz QuizOf(const VariantSet& set, const DecimalSeparator& separator, std::string_view site);

// "Вариант 07": the number with at least as many digits as the set's last.
std::string VariantTitle(const Variant& variant, const VariantSet& set);
// ... and of the variant `number` of a set of `setSize`.
std::string VariantTitle(int number, std::size_t setSize);

// An asked number as the card asks for it: the printed digits rounded half
// up to `decimals` ("612,372435695794" to 2: "612,37"; 3,5 to 0: "4").
std::string RoundedAnswer(const AnswerNumber& number, int decimals, const DecimalSeparator& separator);

// The teacher's key as a table: a row a variant (its case, each asked
// number rounded as the card asks and in full digits), then the coverage.
// The .xlsx, the .pdf and the page show it.
struct KeyCell {
    std::string text;
    std::optional<double> number;  // where the cell is a number (a spreadsheet keeps it one)
    int decimals = -1;             // the decimals it was rounded to and shows; -1: all its digits
    std::string shown{};           // in a page's words where a program reads `text` back («на весь заказ»)
};
struct KeyTable {
    std::string title;  // "Ключ: 30 вариантов, зерно 7, задача окна"
    std::vector<std::string> headings;
    std::vector<std::vector<KeyCell>> rows;
    std::vector<CoverageRow> coverage;
    // Each variant's data, as --batch names its columns (the first, the
    // variant's number), where the key is to be read alone or read back;
    // the same headings in Russian, for a page («машин в день», «D»).
    std::vector<std::string> dataHeadings;
    std::vector<std::string> dataTitles;
    std::vector<std::vector<KeyCell>> dataRows;
};
KeyTable KeyOf(const VariantSet& set, const DecimalSeparator& separator);
// An asked number's cell in a key: rounded as the card asks, a number too.
KeyCell RoundedCell(const AnswerNumber& value, int decimals, const DecimalSeparator& separator);
// A key's title: "Ключ: 30 вариантов, зерно 7" and what the set is (", задача окна").
std::string KeyTitle(std::size_t variants, std::uint64_t seed, std::string_view what);

}  // namespace tarvel
