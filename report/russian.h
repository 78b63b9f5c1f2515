// Russian nouns that agree with the number before them, for the texts of
// the program's own design (the cards, the quiz, the pages' statements);
// the window's report keeps its texts as they are.
#pragma once

#include <string>
#include <string_view>

namespace tarvel {

// A noun's forms after a number, in the case its sentence puts it in: after
// a whole number ending in 1 (not 11), in 2-4 (not 12-14), in anything else,
// and after a fraction. Nominative «день»: {день, дня, дней, дня}; after
// «около», «до», «более» (genitive) «автомобиль»: {автомобиля, автомобилей,
// автомобилей, автомобиля}.
struct NounForms {
    std::string_view one, few, many, fraction;
};

// The form that agrees with a number as written ("21", "2,5", "1E3").
std::string_view Agreeing(std::string_view number, const NounForms& noun);

// The number, a no-break space, and the noun that agrees with it: the two
// never part at a line's end.
std::string Counted(std::string_view number, const NounForms& noun);

// A no-break space, for a unit after its number ("1,25 л", "27 $").
inline constexpr std::string_view kNoBreak = "\xC2\xA0";

// A dash between words, after a no-break space: a line never starts with it.
inline constexpr std::string_view kDash = "\xC2\xA0— ";

}  // namespace tarvel
