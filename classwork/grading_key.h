// The key a class is graded by: each variant's exercise with its answer,
// its mistakes and its steps, solved once for all the rows that name it; a
// generated set's, or a key table's rows answered again from their data.
// Standard C++20.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classwork/variants.h"
#include "methods/method.h"
#include "methods/methods.h"
#include "model/exercise.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

// A variant of the key: the name the answers give it ("7"), its exercise,
// its answer and its steps with its mistakes, solved once for all its rows.
struct KeyRow {
    std::string name;
    Exercise exercise;
    DecimalSeparator separator = DecimalSeparator::Comma();  // its texts'
    Answer answer;
    // The numbers its card asks, and their right values: the answer's
    // (AskedNumber::value), or, for a method of the table, in `rights` in
    // the same order (none: its case has no such number). What its answers
    // are graded by (RightOf).
    std::vector<AskedNumber> asked;
    std::vector<std::optional<AnswerNumber>> rights;
    // What a carried answer is judged on, and the asked numbers' typical
    // mistakes (wrongValues) that a wrong answer is named by.
    SolvedSteps solved;
    // Where the key's own answer columns disagree with what its data give
    // ("y = 412, по данным варианта 411,89"): the grading goes by the data.
    std::vector<std::string> disagreements;

    // The right value of an asked number, by its letter; none where the card does not ask it.
    const std::optional<AnswerNumber>& RightOf(const AskedNumber& number) const;
};

struct GradingKey {
    std::vector<KeyRow> variants;
    std::optional<std::string> problem;  // why the key cannot be read
};

// The key of a generated set.
GradingKey KeyOfSet(const VariantSet& set, const DecimalSeparator& separator);

// A variant of a method of the methods' table, solved once: its card's
// asked numbers (VariantsOf) with their right values, its typical
// mistakes and its steps.
KeyRow KeyRowOf(std::string name, const Method& method, const SolvedRun& run);
// A key of such a method as its --generate and --batch write it: each
// row's inputs by the method's columns, solved again.
GradingKey ReadMethodGradingKey(const Method& method, std::string_view bytes);
// A key as --generate or --batch writes it (any encoding and delimiter the
// batch reads): each row's exercise is answered again; its variant is the
// `variant` column, or the row's number where the table has none. A table
// with no column of the price models' exercise but every required input's
// of a method of the methods' table is that method's key.
GradingKey ReadGradingKey(std::string_view bytes);

}  // namespace tarvel
