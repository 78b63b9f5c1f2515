// What became of a student's number, one vocabulary for the check of their
// steps, the grading of a class's answers, the JSON, the pages and the
// graded class's bars, with the one table of the names they are written by.
// Standard C++20.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tarvel {

// Right: on the model's numbers. Carried: wrong, but right on the student's
// own earlier numbers (the check says so of a step). Mistake: wrong, a
// typical mistake named. Unread: not a number. Unanswered: none given (the
// check's step not written, with its hint). Unclear: right, but a typical
// mistake gives the same (the grading's; a right bar).
enum class Judgement {
    Right,
    Carried,
    Mistake,
    Wrong,
    Unread,
    Unanswered,
    Unclear,
    RightOnYours = Carried,  // the check's word for it
    Blank = Unanswered,      // ... and for a step not written
};

// A judgement's names: the check's (its JSON's "verdict" and the exercise
// pages' data-verdict) and the grading's (the teacher's page's mark-…
// style); empty where the one never gives it.
struct JudgementNames {
    Judgement judgement;
    std::string_view check;
    std::string_view mark;
};
inline constexpr JudgementNames kJudgementNames[] = {
    {Judgement::Right, "right", "right"},       {Judgement::Carried, "rightOnYours", "carried"},
    {Judgement::Mistake, "mistake", "mistake"}, {Judgement::Wrong, "wrong", "wrong"},
    {Judgement::Unread, "unread", "unread"},    {Judgement::Unanswered, "blank", "unanswered"},
    {Judgement::Unclear, "", "unclear"},
};

inline const JudgementNames& NamesOf(Judgement judgement) {
    return *std::find_if(std::begin(kJudgementNames), std::end(kJudgementNames),
                         [&](const JudgementNames& names) { return names.judgement == judgement; });
}

}  // namespace tarvel
