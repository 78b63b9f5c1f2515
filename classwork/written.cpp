#include "classwork/written.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "model/number.h"

namespace tarvel {

namespace {

// The units a student may write after a number, glued to it or after a
// space: days (working days too), litres, pieces, the currencies.
constexpr std::string_view kUnits[] = {
    "суток",   "сутки",   "сут.",     "сут",     "рабочих дней", "рабочих дня", "раб. дней", "раб. дня", "раб. дн.",
    "раб.дн.", "раб. дн", "раб.дн",   "дней",    "дня",          "день",        "дн.",       "дн",       "литров",
    "литра",   "литр",    "л.",       "л",       "штук",         "штуки",       "штука",     "шт.",      "шт",
    "рублей",  "рубля",   "рубль",    "руб.",    "руб",          "р.",          "₽",       "у. е.",    "у.е.",
    "у.е",     "уе",      "долларов", "доллара", "доллар",       "долл.",       "$"};

// What a unit may be given per: a period ("$/год", "$ в год", "л за
// сутки") or an item ("$/шт.", "$ за литр").
constexpr std::string_view kPer[] = {"год",  "г.",  "сутки",  "сут.",  "сут",     "день",    "дн.",  "месяц",
                                     "мес.", "мес", "неделю", "нед.",  "квартал", "кв.",     "литр", "л.",
                                     "л",    "шт.", "шт",     "штуку", "ед.",     "единицу", "кг"};

// The words between a unit and what it is per.
constexpr std::string_view kPerWords[] = {"/", " в", " за"};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool EndsInDigit(std::string_view word) { return !word.empty() && IsDigit(word.back()); }
static_assert(std::none_of(std::begin(kUnits), std::end(kUnits), EndsInDigit) &&
                  std::none_of(std::begin(kPer), std::end(kPer), EndsInDigit),
              "a unit that ends in a digit: WithoutUnit's shortcut for a text ending in one no longer holds");

std::string_view Trim(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The text without "/год", " в год", " за шт." or "/" and `own` at its end.
std::string_view WithoutPer(std::string_view text, std::string_view own) {
    const auto without = [&](std::string_view per) -> std::optional<std::string_view> {
        if (per.empty() || !EndsWith(text, per)) return std::nullopt;
        const std::string_view before = Trim(text.substr(0, text.size() - per.size()));
        for (std::string_view word : kPerWords) {
            if (EndsWith(before, word) && before.size() > word.size())
                return Trim(before.substr(0, before.size() - word.size()));
        }
        return std::nullopt;
    };
    if (const auto stripped = without(own)) return *stripped;
    for (std::string_view per : kPer) {
        if (const auto stripped = without(per)) return *stripped;
    }
    return text;
}

// The text without the approximately sign before the number.
std::string_view WithoutApproximately(std::string_view text) {
    for (std::string_view sign : {std::string_view("≈"), std::string_view("~")}) {
        if (text.substr(0, sign.size()) == sign) return Trim(text.substr(sign.size()));
    }
    return text;
}

}  // namespace

std::string_view WithoutUnit(std::string_view text, std::string_view own) {
    text = Trim(text);
    // A text that ends in a digit has no unit to leave out (none ends in one).
    if (!text.empty() && IsDigit(text.back()) && (own.empty() || !IsDigit(own.back()))) {
        return WithoutApproximately(text);
    }
    text = WithoutPer(text, own);
    // The longest unit that ends the text ("раб. дн.", not "дн.").
    std::string_view longest;
    if (!own.empty() && EndsWith(text, own)) longest = own;
    for (std::string_view unit : kUnits) {
        if (unit.size() > longest.size() && EndsWith(text, unit)) longest = unit;
    }
    return WithoutApproximately(Trim(text.substr(0, text.size() - longest.size())));
}

std::optional<WrittenNumber> ReadWrittenNumber(std::string_view text, std::string_view unit) {
    std::string_view number = WithoutUnit(text, unit);
    if (number.empty()) return std::nullopt;
    // The typographic minus, as the working writes it and a student copies it ("−97,11").
    constexpr std::string_view kMinus = "\u2212";
    std::string minus;
    if (number.starts_with(kMinus)) {
        minus = "-" + std::string(number.substr(kMinus.size()));
        number = minus;
    }
    const NumberScan reading = ScanNumber(number, NumberSyntax::Table());
    const std::optional<double> read = DoubleValue(reading);
    if (!read || !reading.number->exponent.empty()) return std::nullopt;
    return WrittenNumber{*read, static_cast<int>(reading.number->fraction.size())};
}

}  // namespace tarvel
