#include "report/rounding.h"

#include <algorithm>

namespace tarvel {

PrintedDigits ReadPrinted(std::string_view printed) {
    PrintedDigits read;
    const std::size_t e = printed.find('E');
    const std::string_view mantissa = printed.substr(0, e);
    int point = -1;  // digits before the separator
    for (const char c : mantissa) {
        if (c == '-') {
            read.negative = true;
        } else if (c >= '0' && c <= '9') {
            read.digits += c;
        } else if (point < 0) {
            point = static_cast<int>(read.digits.size());
        }
    }
    read.exponent = point < 0 ? static_cast<int>(read.digits.size()) : point;
    if (e != std::string_view::npos) {
        int power = 0;
        for (const char c : printed.substr(e + 1)) {
            if (c >= '0' && c <= '9') power = power * 10 + (c - '0');
        }
        read.exponent = 1 + (printed.find('-', e) != std::string_view::npos ? -power : power);
    }
    const std::size_t lead = std::min(read.digits.find_first_not_of('0'), read.digits.size());
    read.digits.erase(0, lead);
    read.exponent -= static_cast<int>(lead);
    return read;
}

std::string RoundedText(std::string_view printed, int decimals, const DecimalSeparator& separator, Zeros zeros) {
    PrintedDigits read = ReadPrinted(printed);
    // The digits kept: those before the point and `decimals` after it.
    const int keep = read.exponent + decimals;
    std::string kept;
    if (keep > 0) {
        kept = read.digits.substr(0, static_cast<std::size_t>(keep));
        kept.resize(static_cast<std::size_t>(keep), '0');
    }
    // Below half the last kept decimal (keep < 0) rounds to zero.
    if (keep >= 0 && read.digits.size() > kept.size() && read.digits[kept.size()] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(0, 1, '1');
        } else {
            ++kept[i - 1];
        }
    }
    const auto decimalsKept = static_cast<std::size_t>(decimals);
    if (kept.size() <= decimalsKept) kept.insert(0, decimalsKept + 1 - kept.size(), '0');
    std::string text = kept.substr(0, kept.size() - decimalsKept);
    std::string fraction = kept.substr(kept.size() - decimalsKept);
    if (zeros == Zeros::Dropped) fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
    if (!fraction.empty()) text += separator.Text() + fraction;
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (read.negative && !zero ? "-" : "") + text;
}

}  // namespace tarvel
