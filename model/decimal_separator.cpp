#include "model/decimal_separator.h"

#include "model/utf8.h"

namespace tarvel {

DecimalSeparator DecimalSeparator::Accept(std::string_view offered) {
    std::string_view rest = offered;
    const char32_t point = rest.empty() ? U'\uFFFD' : PopCodePoint(rest);
    if (!rest.empty() || point == U'\uFFFD' || point >= 0x10000) return {",", u','};
    return {std::string(offered), static_cast<char16_t>(point)};
}

}  // namespace tarvel
