// The methods' table: each inventory model that the command line (and,
// later, every face) names with --model, in a folder of its own under
// methods/, given here as one row: its name, its title, its inputs (each
// with its symbol, its Russian name, its unit, whether it may be left out,
// whether a percent is taken, its batch column and its address key, and
// the rule it is held to), and its functions (read the inputs' texts into
// values, solve them into a solved run). The shared code below reads
// SYMBOL=VALUE pairs, a batch's columns and writes JSON by the table, and
// never names a model. Standard C++20.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/scene.h"
#include "methods/method.h"
#include "methods/random.h"
#include "model/extended.h"
#include "model/number.h"
#include "model/schedule.h"

namespace tarvel {

// What an input is measured in, as its value is read and its unit written.
enum class InputUnit {
    QuantityPerPeriod,   // units a period: D, a
    MoneyPerOrder,       // K
    MoneyPerUnitPeriod,  // h, p: a unit's cost a period (the holding's period)
    MoneyPerUnit,        // c
    Rate,                // i: a fraction of the price (a percent accepted)
    Days                 // L
};

// The rule an input's value is held to on its own; the rules between
// inputs (a > D, i with c) are the method's reading's.
enum class InputRule { Positive, NonNegative, Fraction };

// One input of a method.
struct MethodInput {
    std::string_view symbol;  // "D": SYMBOL=VALUE, the working's letter
    std::string_view name;    // "спрос за период D"
    InputUnit unit;
    bool optional = false;
    bool percent = false;          // "20%" read as 0,2
    std::string_view batchColumn;  // the batch's column
    std::string_view addressKey;   // the page's address key
    InputRule rule = InputRule::Positive;
    std::string_view valid;  // what the refusal says would be valid: "больше 0"
};

// A problem's inputs as texts, by symbol (as SYMBOL=VALUE gives them), and
// its unit, period and decimals as the face read them.
struct MethodTexts {
    std::vector<std::pair<std::string, std::string>> inputs;
    ProblemUnits units;
    std::optional<int> digits;
};

// A problem's inputs read: a value for each of the table's inputs given
// (none for one left out), in the table's order.
struct MethodValues {
    std::vector<std::optional<Extended>> values;
    ProblemUnits units;
    std::optional<int> digits;
};

// A number of the answer: its JSON name, its value and its text as the
// answer prints it (all its digits).
struct MethodNumber {
    std::string_view jsonName;
    std::optional<double> value;  // none: the case has no such number (JSON null)
    std::string text;
};

// A problem solved once: what every face shows of it.
struct SolvedRun {
    std::string_view method;
    MethodValues values;
    std::vector<MethodNumber> numbers;                       // the answer's numbers, in JSON's order
    std::vector<std::string> answer;                         // the answer's lines
    std::vector<std::string> working;                        // the working, a step a line
    SolvedSteps steps;                                       // what the check and the grading take
    DecimalSeparator separator = DecimalSeparator::Comma();  // its texts' (the chart's too)
};

// What an asked number is measured in: the problem's item, days, money.
enum class AskedUnit { Items, Days, Money };

// A number a class's card asks of a method's problem: one of its answer's.
struct MethodAsked {
    std::string_view symbol;    // the blank's letter, and its wrong values' (SolvedSteps::wrongValues)
    std::string_view jsonName;  // the answer's number it is (SolvedRun::numbers)
    AskedUnit unit;
    int decimals = 2;  // the card asks it rounded to so many decimals
};

// A method's variants for a class: the cases a set covers by quota (a
// variant's case is its number's place in `cases`, round and round), a
// candidate drawn for a case, and whether the candidate, solved, is clear
// of the case's boundaries (each method's margins in its folder); the
// card's statement and what it asks. The generator (classwork/) loops over
// these and never names a model.
struct MethodVariants {
    std::span<const MethodAsked> asked;
    std::span<const std::string_view> cases;  // Russian, the coverage's rows: "без дефицита, L < t0"
    std::string_view caseHeading;             // the key's column of the case: "Случай"
    std::string_view keyTitle;  // the key's title's words for the set: ", экономичный размер заказа"
    // A candidate for case `target` from the variant's draws, in the set's units.
    MethodTexts (*draw)(RandomStream& random, std::size_t target, const ProblemUnits& units,
                        const DecimalSeparator& separator);
    // Whether the candidate, solved, covers `target` well clear of its boundaries.
    bool (*clear)(const SolvedRun& run, std::size_t target);
    // The card's text: the problem as a student reads it.
    std::vector<std::string> (*statement)(const SolvedRun& run, const DecimalSeparator& separator);
    std::string_view page;  // the method's page, where a card's check opens: "eoq.html"
};

// An asked number's unit as a card writes it: "л" (the problem's own
// unit), "сут." (or "раб. дн." in a longer period), "$" (the problem's money).
std::string AskedUnitText(AskedUnit unit, const ProblemUnits& units);

// A chart as wide as its method draws it where no width is asked.
inline constexpr double kChartOwnWidth = 0;

// A method: a row of the table.
struct Method {
    std::string_view name;   // "eoq", as --model names it
    std::string_view title;  // Russian
    std::span<const MethodInput> inputs;
    // The answer's numbers by their JSON names, in SolvedRun::numbers' order
    // (the batch's answer columns).
    std::span<const std::string_view> numbers;
    // Reads the texts (ReadInputs, then the rules between inputs); throws
    // Error with the message of the first that is wrong.
    MethodValues (*read)(const MethodTexts& texts, const DecimalSeparator& separator);
    // Solves values `read` gave; throws Error for an arithmetic fault.
    SolvedRun (*solve)(const MethodValues& values, const DecimalSeparator& separator);
};

// Every method of the table, and the one named so (none for another name).
std::span<const Method> Methods();
const Method* MethodNamed(std::string_view name);

// A solved run's chart (ChartOf): its scene, its texts measured by `width`,
// `pixels` wide (a phone's page asks its own width; kChartOwnWidth: the
// method's own); none where its method draws none. A table of its own
// (methods/charts_table.cpp), so that a face that draws no chart (a
// method's page before its chart is asked for) links none of its code.
std::optional<ChartScene> ChartOf(const SolvedRun& run, const TextWidth& width, double pixels);

// A method's variants for a class; none where it draws none. A table of
// its own (methods/variants_table.cpp), so that a face that draws no
// variants (a method's page) links none of their code.
const MethodVariants* VariantsOf(const Method& method);

// The value of an input in values of its method: none where it was left out.
std::optional<Extended> InputValue(const Method& method, const MethodValues& values, std::string_view symbol);

// Reads the texts by the method's table, each input on its own: a symbol
// the table does not have, one given twice, a required one missing, a text
// that is no number (the comma or the point as the mark, digit groups
// split by spaces; a percent where the input takes one), a value against
// its rule, a value beyond the numbers an answer holds (RangeOf); throws
// Error with a Russian message that names the input and says what would be
// valid.
MethodValues ReadInputs(const Method& method, const MethodTexts& texts, const DecimalSeparator& separator);

// Where a value stands against the numbers an answer holds (doubles: its
// JSON, its batch's cells, the numbers the faces draw): within them, too
// large (its double an infinity) or too close to 0 (not 0, but its double 0).
enum class NumberRange { Within, TooLarge, TooSmall };
NumberRange RangeOf(Extended value);
// The bound a value out of range passes, as a message writes it: the
// largest double for one too large, the least above 0 for one too small.
std::string RangeBound(NumberRange range, std::string_view separator);

// SYMBOL=VALUE arguments split at their first "=": none where a text has
// none.
std::optional<std::pair<std::string, std::string>> SymbolPair(std::string_view text);

// The method's inputs given in a batch's row, by the table's columns: the
// header's cells and the row's; a cell left empty is an input left out.
std::vector<std::pair<std::string, std::string>> BatchInputs(const Method& method,
                                                             const std::vector<std::string>& header,
                                                             const std::vector<std::string>& row);

// A batch row's answer cells: each number of the run's answer in its text,
// empty where its case has none (or where there is no run: a row refused).
std::vector<std::string> BatchAnswerCells(const Method& method, const SolvedRun* run);

// The number as the answer prints it, rounded to `digits` decimals where given.
std::string ShownNumber(const std::string& text, const std::optional<int>& digits, const DecimalSeparator& separator);

}  // namespace tarvel
