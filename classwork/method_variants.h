// Variants for a class of any method of the methods' table that draws them
// (VariantsOf, methods/methods.h): the set drawn from a seed, its table as the method's
// --batch writes it, the teacher's key, and its items for the cards and the
// quiz. The loop and the formats are here; each method's cases, draws,
// margins and statement are its folder's. No model is named here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classwork/grading_key.h"
#include "classwork/quiz_item.h"
#include "classwork/variants.h"
#include "methods/methods.h"
#include "model/number.h"

namespace tarvel {

struct MethodVariant {
    int number = 1;  // from 1
    MethodTexts texts;
    SolvedRun run;           // solved once, when it was drawn
    std::size_t covers = 0;  // its case, a place in MethodVariants::cases
    int draws = 0;           // the draws it took, the rejected ones among them
};

struct MethodVariantSet {
    const Method* method = nullptr;
    std::uint64_t seed = 0;
    ProblemUnits units;  // every variant's unit and periods
    std::vector<MethodVariant> variants;
    std::vector<CoverageRow> coverage;
    std::int64_t draws = 0;
};

// Draws `count` variants of the method by its cases' quota: variant i's
// draws come from (seed, i, the method's name) alone, and the earlier
// variants can only send one back (a repeat), so a longer set starts with
// a shorter one. Each is drawn again until the method reads and solves it
// without a message, it covers its case clear of the case's boundaries
// (MethodVariants::clear), every typical mistake's value of an asked number
// lies more than twice the number's tolerance from the answer, and no
// earlier variant has the same texts or the same asked numbers to three
// significant digits. Throws Error where a case cannot be drawn.
MethodVariantSet GenerateMethodVariants(const Method& method, int count, std::uint64_t seed, const ProblemUnits& units,
                                        const DecimalSeparator& separator);

// The set as a table: the columns variant and seed, the inputs' columns as
// the method's --batch reads them (the unit's and the periods' where they
// are not the garage's litres a day), then its answer as --batch writes it.
std::string MethodVariantsTable(const MethodVariantSet& set, const DecimalSeparator& separator);

// The teacher's key: a row a variant (its case, each asked number rounded
// as the card asks and in full digits), the coverage, and each variant's data.
KeyTable MethodKey(const MethodVariantSet& set, const DecimalSeparator& separator);

// The set's items for its cards and its quiz, each card's check on the
// method's page at `site` with the problem in its address.
Quiz MethodQuiz(const MethodVariantSet& set, const DecimalSeparator& separator, std::string_view site);

// The key a class's answers to the set are graded by: each variant as it
// was solved when drawn.
GradingKey MethodGradingKey(const MethodVariantSet& set);

}  // namespace tarvel
