// A price schedule's problem: its terms as values (the demand, the order's
// cost, the lead time, the holding cost, the discount, the tiers, the
// problem's own units), read from their texts and checked. Solving it:
// model/schedule.h.
//
// Daily demand D is met from stock; an order costs K and takes L days to
// arrive. Tier j of the schedule covers order sizes from b_j up to b_{j+1};
// b_0 > 0 is a minimum order. All arithmetic is the program's 80-bit
// extended arithmetic, its faults raised at the operation (model/extended.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/extended.h"
#include "model/number.h"
#include "model/price_break.h"

namespace tarvel {

// All-units: an order of y litres in tier j costs c_j*y. Incremental: the
// first b_1 - b_0 litres at c_0, the next at c_1, and so on.
enum class DiscountKind { AllUnits, Incremental };

// Holding a litre for a day: a constant h, or a rate i of the litre's price
// (h_j = i*c_j).
struct HoldingCost {
    bool isRate = false;
    Extended value;  // h or i, for the problem's period
    // h or i as the problem states it, for the holding's own period, where
    // that is not the problem's (value is it converted).
    std::optional<Extended> given{};
};

// The period that D, h (or i) and the costs are given for.
enum class Period { Day, Week, Month, Quarter, Year };
inline constexpr int kMostDaysPerPeriod = 366;
inline constexpr int kMostDigits = 15;  // an answer's decimals asked for
// The working days a period has where the problem does not say: a week's
// 7, a month's 30, a quarter's 90, a year's 365 (a day's 1).
int StartDaysPerPeriod(Period period);
// What a cost or a demand is per, in the messages and the report: "в сутки", "в неделю", ... "в год".
std::string_view PerPeriod(Period period);
// How many of a period a year has, as a holding cost is converted from one
// period to another: 365 days, 52 weeks, 12 months, 4 quarters, 1 year.
int PeriodsPerYear(Period period);
// A holding cost (h or i) for a period `from` as one for `to`: value·a/b,
// a = PeriodsPerYear(from), b = PeriodsPerYear(to), in 80 bits (the value
// itself where the periods are the same).
Extended HoldingInPeriod(const Extended& value, Period from, Period to);

// A problem's own words: the item's unit, the period of demand, holding and
// cost, and the working days in it (the lead time L is in days), the
// holding's own period where it is another, and the money's sign.
struct ProblemUnits {
    std::string unit;  // "шт.", "кг", ...; empty: the garage's litres of oil
    Period period = Period::Day;
    int daysPerPeriod = 1;
    std::optional<Period> holdingPeriod{};  // h's (or i's) period; none: the problem's
    std::string currency{};                 // "руб.", "у.е.", ...; empty: "$"
    bool operator==(const ProblemUnits&) const = default;
    bool Garage() const { return unit.empty() && period == Period::Day; }
    Period HoldingPeriod() const { return holdingPeriod.value_or(period); }
    std::string Money() const { return currency.empty() ? std::string("$") : currency; }
    // The garage's unit, which an empty unit stands for: "л", litres of oil.
    static constexpr std::string_view kLitres = "л";
    // The item's unit as the texts write it: the problem's own, or "л".
    std::string UnitWord() const { return unit.empty() ? std::string(kLitres) : unit; }
    // What a discount is on: "скидка на литры сверх порога", or "на единицы".
    std::string Items() const { return unit.empty() ? std::string("литры") : std::string("единицы"); }
};

struct ScheduleProblem {
    Extended demand;       // D, units a period (litres a day)
    Extended orderCost;    // K, $ an order
    Extended leadTime;     // L, days
    Extended leadPeriods;  // L in periods: L over the working days in a period
    HoldingCost holding;
    DiscountKind discount = DiscountKind::AllUnits;
    PriceSchedule schedule;
    ProblemUnits units;
    std::optional<int> digits;  // the answer printed to so many decimals; none: all its digits
};

// The most tiers a schedule may have.
inline constexpr std::size_t kMaxTiers = 10000;

// A tier's text in a schedule's text: FROM:PRICE, split at its first colon.
struct TierText {
    std::size_t at = 0;            // where it starts in the schedule's text
    std::string_view whole;        // the tier's text
    std::string_view from, price;  // before and after its first colon (the whole and nothing where it has none)
    bool colon = false;
};

// Calls visit(TierText) for each tier of a schedule's text, the pieces
// between spaces, in order, while visit gives true. The one reading of a
// schedule's text into tiers: the model's, the batch's and the page's.
template <typename Visit>
void ForEachTier(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', at), text.size());
        TierText tier{at, text.substr(at, end - at), {}, {}, false};
        const std::size_t colon = tier.whole.find(':');
        tier.colon = colon != std::string_view::npos;
        tier.from = tier.whole.substr(0, colon);
        if (tier.colon) tier.price = tier.whole.substr(colon + 1);
        if (!visit(tier)) return;
        at = end;
    }
}

// A tier's FROM and PRICE texts, as a table of tiers holds them.
using TierTexts = std::pair<std::string, std::string>;

// The schedule's text of tiers, as ForEachTier reads it back: FROM:PRICE,
// spaced, in order ("0:3 200:2,8").
std::string ScheduleText(const std::vector<TierTexts>& tiers);
// The first cell of such a table that is no number, as the program's
// message names it («цена ступени 2: «2 5» - не число: ...»); none where
// every cell is one (a space in a cell would part its tier in the text).
std::optional<std::string> TierCellFault(const std::vector<TierTexts>& tiers, const DecimalSeparator& separator);

// Reads a schedule's text: tiers separated by spaces, each FROM:PRICE in the
// program's decimal separator, the first tier first ("0:3 200:2,8").
// Throws Error naming the tier that cannot be read. The order sizes are
// rounded to double, the prices kept as read.
PriceSchedule ParseSchedule(std::string_view text, const DecimalSeparator& separator);

// A holding rate's text as a person writes it: a fraction of the price
// ("0,3") or a percent of it ("30%", "30 %", "30 процентов"): the number's
// text, and whether a percent's sign or word (and the spaces before it)
// followed it.
struct RateText {
    std::string_view number;
    bool percent = false;
};
RateText SplitRate(std::string_view text);

// Reads a holding rate: a fraction as it is, a percent divided by 100. A
// fraction of 1 or more is refused, with how it reads as a percent and how
// to write the percent meant ("доля i = 30 - это 3000 % цены ...").
// `units`: the words of the message (the price of a litre a day, or the problem's).
Extended ReadRate(std::string_view text, const DecimalSeparator& separator, const ProblemUnits& units = {});

// Throws Error saying what is wrong with the problem's data: D, K, h or i
// or a price not above 0, a negative L, no tiers or more than kMaxTiers,
// breaks not strictly increasing, a negative first break, a price that
// rises at a break.
void CheckProblem(const ScheduleProblem& problem);

// A problem as texts: D, K, L and h (or i) as the window's fields hold
// them, and the schedule's text.
struct ScheduleTexts {
    std::string demand, orderCost, leadTime, holding;
    bool holdingIsRate = false;
    DiscountKind discount = DiscountKind::AllUnits;
    std::string tiers;
    ProblemUnits units;
    std::optional<int> digits;  // how the answer is printed: its decimals; none: all its digits
};

// Reads D, K, L, h (or i) and the tiers, in that order, then checks the
// problem (CheckProblem); throws Error at the first text that cannot be read
// or the first thing wrong.
ScheduleProblem ReadScheduleProblem(const ScheduleTexts& texts, const DecimalSeparator& separator);

}  // namespace tarvel
