#include "report/russian.h"

#include <cstdint>

namespace tarvel {

std::string_view Agreeing(std::string_view number, const NounForms& noun) {
    if (number.find_first_of(",.") != std::string_view::npos) return noun.fraction;
    if (number.find_first_of("Ee") != std::string_view::npos) return noun.many;  // 1E3: thousands and more
    std::int64_t lastTwo = 0;
    for (char c : number) {
        if (c >= '0' && c <= '9') lastTwo = (lastTwo * 10 + (c - '0')) % 100;
    }
    if (lastTwo >= 11 && lastTwo <= 14) return noun.many;
    if (lastTwo % 10 == 1) return noun.one;
    if (lastTwo % 10 >= 2 && lastTwo % 10 <= 4) return noun.few;
    return noun.many;
}

std::string Counted(std::string_view number, const NounForms& noun) {
    return std::string(number) + std::string(kNoBreak) + std::string(Agreeing(number, noun));
}

}  // namespace tarvel
