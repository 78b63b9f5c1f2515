#include "classwork/written.h"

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

// The periods a unit may be given per: "$/год", "$ в год", "л за сутки".
constexpr std::string_view kPeriods[] = {"год",   "г.",   "сутки", "сут.",   "сут",  "день",    "дн.",
                                         "месяц", "мес.", "мес",   "неделю", "нед.", "квартал", "кв."};

// The words between a unit and its period.
constexpr std::string_view kPer[] = {"/", " в", " за"};

std::string_view Trim(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The text without "/год", " в год" or " за сутки" at its end.
std::string_view WithoutPeriod(std::string_view text) {
    for (std::string_view period : kPeriods) {
        if (!EndsWith(text, period)) continue;
        const std::string_view before = Trim(text.substr(0, text.size() - period.size()));
        for (std::string_view per : kPer) {
            if (EndsWith(before, per) && before.size() > per.size())
                return Trim(before.substr(0, before.size() - per.size()));
        }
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
    text = WithoutPeriod(Trim(text));
    // The longest unit that ends the text ("раб. дн.", not "дн.").
    std::string_view longest;
    if (!own.empty() && EndsWith(text, own)) longest = own;
    for (std::string_view unit : kUnits) {
        if (unit.size() > longest.size() && EndsWith(text, unit)) longest = unit;
    }
    return WithoutApproximately(Trim(text.substr(0, text.size() - longest.size())));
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
