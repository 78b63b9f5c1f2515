// One answer of a class marked against its variant of the key: right,
// wrong with the mistake named where a typical one gives it, right on the
// student's own other answers, unanswered or unreadable. Standard C++20.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/grade_chart_scene.h"
#include "classwork/grading_key.h"
#include "classwork/variants.h"
#include "model/steps.h"

namespace tarvel {

struct Mark {
    MarkKind kind = MarkKind::Unanswered;
    std::string text;                // the cell: "верно", "неверно: ...", ...
    std::vector<std::string> names;  // the mistakes named
    std::optional<double> value;     // the number read, where the text is one
};

// A heading as compared, as teachers write them: folded, a unit after a
// comma left out («y, л», «t, сут.»), the variant's column by its Russian
// names too («Вариант», «Номер варианта»): "variant".
std::string HeadingName(std::string_view name);
// A variant's name as matched: its last run of digits without leading
// zeros ("Вариант 07" and "7" are one), else its heading's name.
std::string VariantName(std::string_view text);

// Grades one answer's text for an asked number of a variant.
Mark GradeAnswer(std::string_view text, const AskedNumber& asked, const KeyRow& variant);

// A wrong answer right on the student's own other answers becomes a
// carried one: «верно при ваших y и R». `given`: the row's answers read, by
// their steps' symbols; `number`: the answer's (none: not asked).
void CarryForwardMark(Mark& mark, const AskedNumber* number, const StepValues& given, const KeyRow& variant);

// Parts apart by "; " (a mark's mistakes, a row's problems).
std::string Joined(const std::vector<std::string>& parts);

}  // namespace tarvel
