// Reading a Moodle XML quiz back as Moodle's importer and grader do: each
// question's sub-answers, and the alternative an answer meets.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/extended.h"
#include "model/number.h"

namespace tarvel::testing {

// A sub-answer's alternative as Moodle's importer reads it.
struct Alternative {
    std::string text;
    double value = 0, tolerance = 0;
    std::string feedback;
};

// Each question's sub-answers, in the order of the asked numbers.
inline std::vector<std::vector<std::vector<Alternative>>> QuizSubAnswers(const std::string& quiz) {
    const DecimalSeparator point = DecimalSeparator::Accept(".");
    std::vector<std::vector<std::vector<Alternative>>> questions;
    for (std::size_t at = quiz.find("<question type=\"cloze\">"); at != std::string::npos;
         at = quiz.find("<question type=\"cloze\">", at + 1)) {
        auto& parts = questions.emplace_back();
        const std::size_t end = quiz.find("</questiontext>", at);
        for (std::size_t open = quiz.find("{1:NUMERICAL:", at); open < end;
             open = quiz.find("{1:NUMERICAL:", open + 1)) {
            const std::size_t close = quiz.find('}', open);
            std::string body = quiz.substr(open + 13, close - open - 13);
            auto& alternatives = parts.emplace_back();
            for (std::size_t from = 0; from <= body.size();) {
                const std::size_t tilde = std::min(body.find('~', from), body.size());
                std::string alternative = body.substr(from, tilde - from);
                if (alternative.starts_with("=")) alternative.erase(0, 1);
                const std::size_t colon = alternative.find(':'), hash = alternative.find('#');
                const std::string value = alternative.substr(0, colon);
                alternatives.push_back(
                    {value, ext::ToDouble(ParseNumber(value, point)),
                     ext::ToDouble(ParseNumber(alternative.substr(colon + 1, hash - colon - 1), point)),
                     alternative.substr(hash + 1)});
                from = tilde + 1;
            }
        }
    }
    return questions;
}

// Moodle's numerical grader: the first alternative whose range holds the
// answer (its tolerance and 1e-14 of the value, both ends in).
inline const Alternative* MoodleMatch(const std::vector<Alternative>& alternatives, double answer) {
    for (const Alternative& a : alternatives) {
        if (std::abs(answer - a.value) <= a.tolerance + 1e-14 * std::max(1.0, std::abs(a.value))) return &a;
    }
    return nullptr;
}

}  // namespace tarvel::testing
