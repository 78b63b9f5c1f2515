#include "classwork/written.h"

#include "model/number.h"

namespace tarvel {

namespace {

// The units a student may write after a number.
constexpr std::string_view kUnits[] = {"суток", "сутки",  "сут.",  "сут",  "дней", "дня", "день",
                                       "дн.",   "литров", "литра", "литр", "л.",   "л",   "$"};

}  // namespace

std::string_view WithoutUnit(std::string_view text, std::string_view own) {
    const auto trim = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        return t;
    };
    text = trim(text);
    if (!own.empty() && text.size() > own.size() && text.substr(text.size() - own.size()) == own) {
        return trim(text.substr(0, text.size() - own.size()));
    }
    for (std::string_view unit : kUnits) {
        if (text.size() >= unit.size() && text.substr(text.size() - unit.size()) == unit) {
            return trim(text.substr(0, text.size() - unit.size()));
        }
    }
    return text;
}

std::optional<WrittenNumber> ReadWrittenNumber(std::string_view text, std::string_view unit) {
    const std::string_view number = WithoutUnit(text, unit);
    if (number.empty()) return std::nullopt;
    const NumberScan reading = ScanNumber(number, NumberSyntax::Table());
    const std::optional<double> read = DoubleValue(reading);
    if (!read || !reading.number->exponent.empty()) return std::nullopt;
    return WrittenNumber{*read, static_cast<int>(reading.number->fraction.size())};
}

}  // namespace tarvel
