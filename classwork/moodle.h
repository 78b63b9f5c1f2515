// A set of variants as a Moodle XML quiz (of its items, whatever their
// method): a category named after the seed, then a cloze question a variant, its statement as HTML and a NUMERICAL
// sub-answer an asked number, accepted within the number's tolerance
// (variants.h), the values of the wrong branches given with their names as
// feedback at no mark.
#pragma once

#include <string>

#include "classwork/quiz_item.h"
#include "classwork/variants.h"
#include "model/number.h"

namespace tarvel {

std::string MoodleQuiz(const Quiz& quiz);
// ... of a set of the price models' variants (QuizOf).
std::string MoodleQuiz(const VariantSet& set, const DecimalSeparator& separator);

// A sub-answer's number as the importer reads it: the printed digits with
// a point ("612.372435695794", "1E-5").
std::string MoodleNumber(double value);

}  // namespace tarvel
