// The EOQ family's typical mistakes, each at its step: the value a
// student's slip gives in a world (the model's numbers, or the student's
// own carried forward).
#include <cmath>

#include "methods/eoq/eoq.h"

namespace tarvel {

namespace {

using Value = std::optional<double>;

// Recomputes single steps of the solution the way a student might get them wrong. Each rule looks
// its numbers up by symbol through `at` and gives the mistaken value, or nothing where a number is
// missing or the case leaves no room for the slip. Quantity and Cost hold the formulas several
// rules share, with k or the shortage switched off by argument. Or supplies the neutral value of
// an absent symbol: 1 for the factors k and N, 0 for the terms w and c.
double Or(const At& at, std::string_view symbol, double otherwise) { return at(symbol).value_or(otherwise); }

// y by the formula of the case, on h and p given and k as stated.
Value Quantity(const At& at, Value h, Value p, double k) {
    const Value D = at("D"), K = at("K");
    if (!D || !K || !h) return std::nullopt;
    // K = 50, D = 1000, h = 10 and k = 1 give 10000, so y = 100; with p = 10 the factor (h + p)/p
    // doubles it and y is about 141.4.
    const double classic = 2 * *K * *D / (*h * k);
    return std::sqrt(p ? classic * (*h + *p) / *p : classic);
}

Value NoK(const At& at, const std::string&) {
    // Without a, k is 1 anyway and the slip would give the right y.
    if (!at("a")) return std::nullopt;
    return Quantity(at, at("h"), at("p"), 1);
}
Value ClassicWithShortages(const At& at, const std::string&) {
    if (!at("p")) return std::nullopt;
    return Quantity(at, at("h"), std::nullopt, Or(at, "k", 1));
}
Value HoldingNotConverted(const At& at, const std::string&) {
    // With p the slip belongs to CostsNotConverted, which leaves both costs unconverted, so at
    // most one of the two rules applies.
    if (!at("hg") || at("p")) return std::nullopt;
    return Quantity(at, at("hg"), std::nullopt, Or(at, "k", 1));
}
Value CostsNotConverted(const At& at, const std::string&) {
    if (!at("hg") || !at("p")) return std::nullopt;
    return Quantity(at, at("hg"), at("pg"), Or(at, "k", 1));
}
Value ShortageSwapped(const At& at, const std::string&) {
    const Value y = at("y"), h = at("h"), p = at("p");
    if (!y || !h || !p) return std::nullopt;
    // For y = 100, k = 1, h = 2 and p = 8 the step gives w = 20, this 80.
    return *y * Or(at, "k", 1) * *p / (*h + *p);
}
Value ShortageNoK(const At& at, const std::string&) {
    const Value y = at("y"), h = at("h"), p = at("p");
    if (!y || !h || !p || !at("a")) return std::nullopt;
    return *y * *h / (*h + *p);
}
Value StockNoK(const At& at, const std::string&) {
    const Value y = at("y");
    if (!y || !at("a")) return std::nullopt;
    return *y - Or(at, "w", 0);
}
Value StockWithShortage(const At& at, const std::string&) {
    const Value y = at("y");
    if (!y || !at("p")) return std::nullopt;
    return *y * Or(at, "k", 1);
}
Value CycleInverted(const At& at, const std::string&) {
    const Value y = at("y"), D = at("D");
    if (!y || !D) return std::nullopt;
    // With D = 1000, y = 100 and N = 250 the step is 25 days, this 2500.
    return *D / *y * Or(at, "N", 1);
}
Value CycleInPeriods(const At& at, const std::string&) {
    const Value y = at("y"), D = at("D");
    // At N = 1 the value in periods is already the right one, so there is no slip to name.
    if (!y || !D || Or(at, "N", 1) == 1) return std::nullopt;
    return *y / *D;
}
// TCU without its shortage term (or without k), the rest as the case has it.
Value Cost(const At& at, bool shortageTerm, double k) {
    const Value y = at("y"), D = at("D"), K = at("K"), h = at("h"), stock = at("Imax");
    if (!y || !D || !K || !h || !stock) return std::nullopt;
    // Imax stays as the world has it, so a k of 1 passed in alters only the divisors here and in
    // the shortage term.
    double cost = *K * *D / *y + *h * *stock * *stock / (2 * *y * k);
    if (shortageTerm && at("p")) cost += *at("p") * Or(at, "w", 0) * Or(at, "w", 0) / (2 * *y * k);
    return cost + Or(at, "c", 0) * *D;
}
Value CostNoShortage(const At& at, const std::string&) {
    if (!at("p")) return std::nullopt;
    return Cost(at, false, Or(at, "k", 1));
}
Value CostNoK(const At& at, const std::string&) {
    if (!at("a")) return std::nullopt;
    return Cost(at, true, 1);
}
// n and Le with t0 in periods against L in days.
Value OrdersPeriodMixed(const At& at, const std::string&) {
    const Value t0 = at("t0"), L = at("L");
    const double N = Or(at, "N", 1);
    // t0 may be a student's number, hence the guard against dividing by zero or less.
    if (!t0 || !L || N == 1 || *t0 <= 0) return std::nullopt;
    // t0 = 50, N = 200 and L = 60 give ⌊60/0.25⌋ = 240 where the step gives 1.
    return std::floor(*L / (*t0 / N));
}
Value LeadPeriodMixed(const At& at, const std::string&) {
    const Value t0 = at("t0"), L = at("L"), n = at("n");
    const double N = Or(at, "N", 1);
    if (!t0 || !L || !n || N == 1) return std::nullopt;
    return *L - *n * *t0 / N;
}
// Only where orders are in transit: with none, Le is L itself.
Value ReorderWholeLead(const At& at, const std::string&) {
    const Value D = at("D"), L = at("L"), n = at("n");
    if (!D || !L || !n || *n < 1) return std::nullopt;
    // N brings L from days to D's period; w is not subtracted either.
    return *D * *L / Or(at, "N", 1);
}
Value ReorderNoShortage(const At& at, const std::string&) {
    const Value D = at("D"), Le = at("Le");
    if (!D || !Le || !at("p")) return std::nullopt;
    return *D * *Le / Or(at, "N", 1);
}

// The symbol ties a slip to its step. Several rules of one step can give a value in the same
// world: with both a and p, NoK and ClassicWithShortages each do.
constexpr MistakeRule kRules[] = {
    {"y", false, "k = 1 − D/a не учтён", NoK},
    {"y", false, "формула без дефицита, хотя дефицит допускается", ClassicWithShortages},
    {"y", false, "h не переведено в период спроса", HoldingNotConverted},
    {"y", false, "h и p не переведены в период спроса", CostsNotConverted},
    {"w", false, "h/(h + p) и p/(h + p) перепутаны", ShortageSwapped},
    {"w", false, "k = 1 − D/a не учтён", ShortageNoK},
    {"Imax", false, "k = 1 − D/a не учтён", StockNoK},
    {"Imax", false, "дефицит w не вычтен", StockWithShortage},
    {"t0", false, "t0 = D/y вместо y/D", CycleInverted},
    {"t0", false, "t0 в периодах, а не в днях", CycleInPeriods},
    {"TCU", false, "затраты от дефицита не учтены", CostNoShortage},
    {"TCU", false, "k = 1 − D/a не учтён", CostNoK},
    {"n", false, "t0 в периодах, а L в днях", OrdersPeriodMixed},
    {"Le", false, "t0 в периодах, а L в днях", LeadPeriodMixed},
    {"R", false, "R = D·L: эффективный срок Le не учтён", ReorderWholeLead},
    {"R", false, "дефицит w не вычтен", ReorderNoShortage},
};

}  // namespace

std::span<const MistakeRule> EoqMistakeRules() { return kRules; }

}  // namespace tarvel
