// What a method gives the generator of a class's variants: its drawer, one
// row of a small table (DrawerOf) that the generator loops over without
// naming a model. A drawer sets each variant's case by quota, draws one
// candidate from the variant's seeded draws, runs it once and says whether
// it is well-posed and far from its cases' boundaries (each drawer's
// margins are named in its folder), gives the wrong values of that run,
// and counts its cases' coverage; the key takes its case's column and the
// card its rule from here too. Also the settings a set is drawn by, and the
// draws every variant shares. Standard C++20.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "methods/method.h"
#include "methods/random.h"
#include "model/exercise.h"
#include "model/number.h"
#include "model/schedule.h"
#include "report/report.h"

namespace tarvel {

enum class DiscountChoice { AllUnits, Incremental, Mixed };
enum class HoldingChoice { Constant, Rate, Mixed };

inline constexpr int kMostVariants = 500;
inline constexpr int kFewestTiers = 2;
inline constexpr int kMostTiers = 5;

// The settings of a class's variants (io/variant_settings.h reads them).
struct VariantSettings {
    int count = 30;  // 1 to kMostVariants
    std::uint64_t seed = 0;
    ExerciseKind kind = ExerciseKind::Window;
    DiscountChoice discount = DiscountChoice::AllUnits;
    HoldingChoice holding = HoldingChoice::Constant;
    int minTiers = kFewestTiers, maxTiers = 4;  // a schedule's tiers
    ProblemUnits units;                         // a schedule's unit, period and working days
    bool operator==(const VariantSettings&) const = default;
};

// Where a schedule's answer lies: its tier among the schedule's.
enum class TierPosition { First, Middle, Last };

// The case of the method a variant covers.
struct VariantCase {
    int zone = 0;  // the window: q's zone, 1 to 3
    // A schedule:
    TierPosition position = TierPosition::First;
    bool atBreak = false;    // the answer is a tier's break, not its EOQ
    bool inTransit = false;  // L >= t0: orders are in transit when one is placed
    DiscountKind discount = DiscountKind::AllUnits;
    bool holdingRate = false;
    bool operator==(const VariantCase&) const = default;
};

// One row of the coverage table: a case and how many variants cover it.
struct CoverageRow {
    std::string name;  // Russian, "q в зоне 1", "ответ на точке разрыва", ...
    int count = 0;
    bool operator==(const CoverageRow&) const = default;
};

// A candidate drawn, run once and found clear.
struct DrawnVariant {
    Exercise exercise;
    VariantCase covers;
    std::vector<std::string> statement;  // the card's text
    Answer answer;
    std::string exerciseKey;        // the exercise's texts: two the same are one exercise
    std::string answerKey;          // y, R and t to three digits
    std::vector<WrongValue> wrong;  // its typical mistakes' values, from the run that answered it
};

// A variant's case in the key's column: a text, and a number where it is one.
struct CaseCell {
    std::string text;
    std::optional<double> number;
};

struct VariantDrawer {
    ExerciseKind kind;  // the exercises it draws
    // The draws' purpose, from the settings that shape the draws: a set of
    // other settings draws other numbers.
    std::uint64_t (*purpose)(const VariantSettings& settings);
    // The case variant `index` (from 0) covers by quota.
    VariantCase (*quota)(const VariantSettings& settings, int index);
    // A case no draw reaches in `tries` draws given up for the nearest one
    // that can be reached (or left as it is).
    void (*relax)(VariantCase& target, int tries);
    // One candidate for the case from the variant's draws: none where it
    // is not clear of its boundaries or the model answers it with a message.
    std::optional<DrawnVariant> (*draw)(RandomStream& random, const VariantSettings& settings,
                                        const VariantCase& target, const DecimalSeparator& separator);
    // The coverage table of a set's cases, the rows the settings allow.
    std::vector<CoverageRow> (*coverage)(const VariantSettings& settings, const std::vector<VariantCase>& cases);
    // The key: its title's words for the exercise, its case column's heading and cell.
    std::string_view keyTitle;     // ", задача окна"
    std::string_view caseHeading;  // "Зона"
    CaseCell (*caseCell)(const VariantCase& covers);
    // The card's rule: the numbers asked to the hundredth ("y и R"), the
    // whole one and what it is ("t", "целое число суток").
    std::string_view hundredths;
    std::string_view whole;
    std::string_view wholeRule;
    std::string_view page;  // the exercise's page, where a card's check opens: "index.html"
};

// The drawer of a kind's variants, from the drawers' table.
const VariantDrawer& DrawerOf(ExerciseKind kind);

// --- What the drawers share ----------------------------------------------------------

// n/100 as a student types it: "3,45", "2,5", "3".
std::string Hundredths(std::int64_t n, const DecimalSeparator& separator);
// n/1000, as above: "0,005", "0,01".
std::string Thousandths(std::int64_t n, const DecimalSeparator& separator);
// A value rounded to 0, 1 or 2 decimals, half to even.
double RoundedTo(double value, int decimals);
double Fraction(double value);

// The assignments' texts in order, as a key of an exercise.
std::string AssignmentsKey(const Assignments& assignments);

// The numbers every variant has, as the exercise writes them: cars a day
// (whole), litres a car (to 0,05), K (whole dollars) and L (whole days).
struct CommonDraw {
    std::int64_t cars = 0, litresCents = 0, orderCost = 0, lead = 0;
};
CommonDraw DrawCommon(RandomStream& random);
// The cars a day and the litres a car as the exercise's assignments.
Assignments CommonAssignments(const CommonDraw& draw, const DecimalSeparator& separator);

// A number's printed text to three significant digits, rounded half up on
// the fourth ("612,372435695794" and "612,4" give one key): two variants whose
// y, R and t have the same keys are too alike to be in one set.
std::string ThreeDigits(std::string_view printed);

}  // namespace tarvel
