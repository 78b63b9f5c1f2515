// The EOQ family's inputs and their reading: each input's own rule by the
// table (methods/methods.h), then the rules between them.
#include <string>

#include "methods/eoq/eoq.h"
#include "model/error.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// Turns the texts of the eight inputs into a problem with every cost in the problem's period.
// ReadEoq reads each input by its row here, then refuses combinations that no single row can
// catch. EoqProblemOf relies on that: it dereferences D, K and L, and i and c where h is absent,
// with no check of its own, so values must pass through ReadEoq first. The rows' order is shared
// with Place.
constexpr MethodInput kInputs[] = {
    {"D", "спрос за период D", InputUnit::QuantityPerPeriod, false, false, "D", "D", InputRule::Positive, "больше 0"},
    {"K", "затраты на заказ (запуск партии) K", InputUnit::MoneyPerOrder, false, false, "K", "K", InputRule::Positive,
     "больше 0"},
    {"h", "затраты на хранение единицы за период h", InputUnit::MoneyPerUnitPeriod, true, false, "h", "h",
     InputRule::Positive, "больше 0"},
    {"p", "потери от дефицита единицы за период p", InputUnit::MoneyPerUnitPeriod, true, false, "p", "p",
     InputRule::Positive, "больше 0 (без дефицита p не задаётся)"},
    {"a", "темп производства a", InputUnit::QuantityPerPeriod, true, false, "a", "a", InputRule::Positive,
     "больше спроса D (без производства a не задаётся)"},
    {"L", "срок выполнения заказа L", InputUnit::Days, false, false, "L", "L", InputRule::NonNegative,
     "не меньше 0 (дней)"},
    {"c", "цена единицы c", InputUnit::MoneyPerUnit, true, false, "c", "c", InputRule::Positive, "больше 0"},
    {"i", "доля цены за хранение i", InputUnit::Rate, true, true, "i", "i", InputRule::Fraction,
     "больше 0 и меньше 1 (или процент: 20%)"},
};

// Positions in the values, one for each row of kInputs in the same order: a row added or moved
// there must be matched here, or a check reads another input.
enum Place { kD, kK, kH, kP, kA, kL, kC, kI };

}  // namespace

std::span<const MethodInput> EoqInputs() { return kInputs; }

MethodValues ReadEoq(const MethodTexts& texts, const DecimalSeparator& separator) {
    const Method& method = *MethodNamed("eoq");
    MethodValues values = ReadInputs(method, texts, separator);
    const auto& v = values.values;
    if (v[kH] && v[kI]) {
        throw Error("хранение задаётся одним способом: h или доля i цены c, а не обе величины сразу");
    }
    if (!v[kH] && !v[kI]) {
        throw Error(std::string(kInputs[kH].name) +
                    ": значение не задано - нужно h=ЧИСЛО, больше 0, или доля i=ЧИСЛО с ценой c=ЧИСЛО");
    }
    // A price without i passes: with h given, c enters only the cost, as c·D.
    if (v[kI] && !v[kC]) {
        throw Error(std::string(kInputs[kI].name) + " задана без цены: нужна и цена единицы c=ЧИСЛО, больше 0");
    }
    // Equality is refused too: a = D makes k = 1 − D/a zero, and y's formula divides by k.
    if (v[kA] && !(*v[kA] > *v[kD])) {
        throw Error(std::string(kInputs[kA].name) + ": должен быть больше спроса D (" +
                    FormatNumber(*v[kD], separator) + "), а не " + FormatNumber(*v[kA], separator) +
                    " - при a ≤ D запас не накапливается: всё выпущенное сразу расходуется");
    }
    return values;
}

EoqProblem EoqProblemOf(const MethodValues& values, const DecimalSeparator& separator) {
    const auto& v = values.values;
    EoqProblem problem;
    problem.mark = separator.Text();
    problem.units = values.units;
    problem.digits = values.digits;
    problem.demand = *v[kD];
    problem.orderCost = *v[kK];
    problem.price = v[kC];
    problem.rate = v[kI];
    problem.production = v[kA];
    problem.leadDays = *v[kL];
    const Period from = values.units.HoldingPeriod(), to = values.units.period;
    // A rate gives the cost in the holding's own period: i = 0.2 and c = 50 make h = 10, converted
    // only afterwards.
    const Extended holding = v[kH] ? *v[kH] : ext::Mul(*v[kI], *v[kC]);
    problem.holding = HoldingInPeriod(holding, from, to);
    if (v[kP]) problem.shortage = HoldingInPeriod(*v[kP], from, to);
    // Kept only where the periods differ, so their presence tells that a conversion took place;
    // holdingGiven is i·c where a rate was given.
    if (from != to) {
        problem.holdingGiven = holding;
        problem.shortageGiven = v[kP];
    }
    return problem;
}

}  // namespace tarvel
