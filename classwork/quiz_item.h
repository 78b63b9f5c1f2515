// One variant as a class's papers give it, whatever its method: its
// statement, the numbers its card asks with their right values, its typical
// mistakes' values with their names, the worked solution and the address of
// its own check. The cards, the Moodle quiz and the page's cards are only
// formatted from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "methods/method.h"
#include "report/report.h"

namespace tarvel {

// A number a card asks, and its right value.
struct QuizNumber {
    std::string name;  // the blank's letter: "y"
    std::string unit;  // "л", "сут.", "$", "" (none)
    int decimals = 2;  // asked rounded to so many decimals
    std::optional<AnswerNumber> right;
};

struct QuizItem {
    std::string title;  // "Вариант 07"
    std::vector<std::string> statement;
    std::vector<QuizNumber> asked;
    std::vector<WrongValue> wrong;     // by the asked numbers' letters
    std::vector<std::string> working;  // its first line a heading
    std::string address;               // the card's own check
};

// A set's items, with what they share: the seed, and the rule the cards
// state for rounding and writing the answers.
struct Quiz {
    std::uint64_t seed = 0;
    std::string rule;
    std::vector<QuizItem> items;
};

}  // namespace tarvel
