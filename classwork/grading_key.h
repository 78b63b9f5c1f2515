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
#include "model/exercise.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

// A variant of the key: the name the answers give it ("7"), its exercise,
// its answer and its steps with its mistakes, solved once for all its rows.
struct KeyRow {
    std::string name;
    ExerciseKind kind = ExerciseKind::Window;
    Exercise exercise;
    DecimalSeparator separator = DecimalSeparator::Comma();  // its texts'
    Answer answer;
    std::vector<AskedNumber> asked;  // what its card asks (AskedNumbers of its kind and units)
    // What a carried answer is judged on, and the asked numbers' typical
    // mistakes (wrongValues) that a wrong answer is named by.
    SolvedSteps solved;
    // Where the key's own answer columns disagree with what its data give
    // ("y = 412, по данным варианта 411,89"): the grading goes by the data.
    std::vector<std::string> disagreements;
};

struct GradingKey {
    std::vector<KeyRow> variants;
    std::optional<std::string> problem;  // why the key cannot be read
};

// The key of a generated set.
GradingKey KeyOfSet(const VariantSet& set, const DecimalSeparator& separator);
// A key as --generate or --batch writes it (any encoding and delimiter the
// batch reads): each row's exercise is answered again; its variant is the
// `variant` column, or the row's number where the table has none.
GradingKey ReadGradingKey(std::string_view bytes);

}  // namespace tarvel
