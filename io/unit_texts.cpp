/*
 * Turns the texts of a problem's units into ProblemUnits and back, refusing a bad text with the
 * option at fault and a Russian message. ReadUnits goes in a fixed order, because the holding's
 * period and the working days are judged against the period read before them. Start-up values are
 * stored as empty, and UnitTextsOf writes only what differs from them. The period names, keys and
 * refusals come from UnitOptions, not from the whole option table.
 */
#include "io/unit_texts.h"

#include <cstdint>
#include <optional>
#include <string>

#include "io/options.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// A period among --period's choices (the holding's period takes the same).
std::optional<Period> PeriodNamed(std::string_view text) {
    // The index is cast straight to Period, which holds only while the list keeps the enum's
    // order.
    const std::optional<std::size_t> at = ChoiceIndex(UnitOptions().periods, text);
    return at ? std::optional(static_cast<Period>(*at)) : std::nullopt;
}
std::string_view NameOf(Period period) { return UnitOptions().periods[static_cast<std::size_t>(period)]; }

// The longest a period's working days may be: its calendar's.
constexpr int kPeriodLength[] = {1, 7, 31, 92, kMostDaysPerPeriod};
// Both limits are compared with Characters, so a Cyrillic unit is not cut short for its two-byte
// letters.
constexpr std::size_t kLongestUnit = 20;      // characters
constexpr std::size_t kLongestCurrency = 10;  // characters

// The holding's period and the money: the holding's period kept only where
// it is not the problem's.
std::optional<UnitFault> ReadHoldingAndMoney(const UnitTexts& texts, ProblemUnits& units) {
    // An absent text leaves the field as the caller had it.
    if (texts.holdingPeriod) {
        const std::optional<Period> period = PeriodNamed(*texts.holdingPeriod);
        if (!period) {
            return UnitFault{Option::HoldingPeriod,
                             Refused(UnitOptions().holdingPeriodRefused, UnitOptions().periods, *texts.holdingPeriod)};
        }
        // units.period must already be final here. With "месяц" for both, nothing is stored; with
        // "год" against "месяц", Year is.
        units.holdingPeriod = *period == units.period ? std::nullopt : period;
    }
    if (texts.currency) {
        // No character other than a space is found in an empty text or in one of spaces alone, so
        // both are refused.
        if (texts.currency->find_first_not_of(' ') == std::string::npos ||
            Characters(*texts.currency) > kLongestCurrency) {
            return UnitFault{Option::Currency, "валюта - короткий текст, до " + std::to_string(kLongestCurrency) +
                                                   " знаков (руб., у.е.), а не " + Quoted(*texts.currency)};
        }
        // "$" is the start-up's currency and is kept as empty, so UnitTextsOf leaves it out again.
        units.currency = *texts.currency == "$" ? "" : *texts.currency;
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first fault. Fields read before it are already changed in `units`, so after a fault
// the result is not to be used as a whole.
std::optional<UnitFault> ReadUnits(const UnitTexts& texts, ProblemUnits& units) {
    if (texts.unit) {
        if (texts.unit->empty() || Characters(*texts.unit) > kLongestUnit) {
            return UnitFault{Option::Unit, "единица - короткий текст, до " + std::to_string(kLongestUnit) +
                                               " знаков, а не " + Quoted(*texts.unit)};
        }
        units.unit = *texts.unit == ProblemUnits::kLitres ? "" : *texts.unit;
    }
    if (texts.period) {
        const std::optional<Period> period = PeriodNamed(*texts.period);
        if (!period)
            return UnitFault{Option::Period,
                             Refused(UnitOptions().periodRefused, UnitOptions().periods, *texts.period)};
        units.period = *period;
    }
    if (std::optional<UnitFault> fault = ReadHoldingAndMoney(texts, units)) return fault;
    // Set even when no days are given, so a count left from an earlier period does not survive.
    units.daysPerPeriod = StartDaysPerPeriod(units.period);
    if (!texts.days) return std::nullopt;
    const int most = kPeriodLength[static_cast<std::size_t>(units.period)];
    // Refuses the option itself, whatever its text, even "1".
    if (units.period == Period::Day) {
        return UnitFault{Option::DaysPerPeriod, "рабочие дни задаются только для периода длиннее дня"};
    }
    const std::string& days = *texts.days;
    // Three characters at most, so "0030" is refused though its value would fit.
    const std::optional<std::uint64_t> value =
        days.size() <= 3 ? WholeNumber(days, static_cast<std::uint64_t>(most)) : std::nullopt;
    // WholeNumber accepts 0, hence the lower bound. For "месяц", "31" passes and "32" gives none.
    if (!value || *value < 1) {
        return UnitFault{Option::DaysPerPeriod, "рабочих дней в периоде «" + std::string(NameOf(units.period)) +
                                                    "» - целое от 1 до " + std::to_string(most) + ", а не " +
                                                    Quoted(days)};
    }
    units.daysPerPeriod = static_cast<int>(*value);
    return std::nullopt;
}

std::optional<std::string> ReadDigits(const std::string& text, std::optional<int>& digits) {
    // Two digits at most: "015" is not how a person writes 15.
    const std::optional<std::uint64_t> value = text.size() <= 2 ? WholeNumber(text, kMostDigits) : std::nullopt;
    // `digits` is left unchanged when the text is refused.
    if (!value) {
        return "знаков после запятой - целое от 0 до " + std::to_string(kMostDigits) + ", а не " + Quoted(text);
    }
    digits = static_cast<int>(*value);
    return std::nullopt;
}

UnitTexts UnitTextsOf(const ProblemUnits& units) {
    UnitTexts texts;
    if (!units.unit.empty()) texts.unit = units.unit;
    if (units.period != Period::Day) texts.period = std::string(NameOf(units.period));
    // Compared with the start value of this very period: 30 for a month is left out, and ReadUnits
    // puts it back.
    if (units.daysPerPeriod != StartDaysPerPeriod(units.period)) texts.days = std::to_string(units.daysPerPeriod);
    if (units.holdingPeriod) texts.holdingPeriod = std::string(NameOf(*units.holdingPeriod));
    if (!units.currency.empty()) texts.currency = units.currency;
    return texts;
}

}  // namespace tarvel
