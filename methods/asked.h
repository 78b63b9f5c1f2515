// The numbers a card asks of a method's exercise, and the wrong values its
// typical mistakes give them, kept where they differ from the answer's
// own. Standard C++20.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "methods/method.h"
#include "report/report.h"

namespace tarvel {

// An asked number of a card: y, R, t (the window's interval or a schedule's
// cycle), and a schedule's price and tier.
// A schedule in its own unit asks y and R in it; in a period longer than a
// day, t0 in working days (the column cycle_days), as its answer gives them.
struct AskedNumber {
    std::string_view name;    // "y", "R", "t", "c", "j": the blank's letter
    std::string unit;         // "л", "сут.", "$", "", or the problem's own
    std::string_view column;  // the answer's column in the key (AnswerColumn's csvName, or cycle_days)
    int decimals = 2;         // the card asks it rounded to so many decimals
    std::optional<AnswerNumber> Answer::*value;
};

// How far a value may be from `value` and still be the same value (the last
// of fifteen printed digits): the mistakes, the grading and the key's check
// of its own answers all compare so.
inline double SameValueSlack(double value) { return 1e-9 * std::max(1.0, std::abs(value)); }

// A method's catalogue of wrong values as it is filled: a value is kept
// for an asked number (each asked by a letter of its own) unless it is the
// answer's own; t0 comes in periods, and goes in working days where those
// are asked.
class WrongValueCatalogue {
public:
    // `asked`: the method's asked numbers, kept while the catalogue is filled.
    WrongValueCatalogue(const Answer& answer, std::span<const AskedNumber> asked) : answer_(answer), asked_(asked) {
        mistakes_.reserve(kUsualSize);
    }

    void Add(std::string_view number, double value, std::string name);
    std::vector<WrongValue> Take() { return std::move(mistakes_); }

private:
    static constexpr std::size_t kUsualSize = 16;  // a method's catalogue, as the window's and a schedule's are
    const Answer& answer_;
    std::span<const AskedNumber> asked_;
    std::vector<WrongValue> mistakes_;
};

// A value a mistake's rule scales, where there is one.
inline std::optional<double> Times(std::optional<double> a, double b) {
    if (!a) return std::nullopt;
    return *a * b;
}

}  // namespace tarvel
