// The economic order quantity with any price schedule solved: several price
// breaks, all-units or incremental discounts, a holding cost per litre or as
// a rate of the price, a minimum order (the problem and its reading:
// model/schedule_problem.h). Each tier's EOQ and where it lies, the
// candidates and their daily costs, the order chosen and the reorder point,
// in the program's 80-bit extended arithmetic, its faults raised at the
// operation (model/extended.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/cost.h"
#include "model/extended.h"
#include "model/schedule_problem.h"

namespace tarvel {

// Where a tier's economic quantity lies against the tier's range.
enum class Place { Below, Inside, Above };

// One tier's working.
struct TierWorking {
    double from = 0;              // b_j
    std::optional<double> to;     // b_{j+1}; none for the last tier
    Extended price;               // c_j
    Extended holding;             // h_j
    Extended fixedCost;           // F_j (incremental; 0 for all-units)
    double economicQuantity = 0;  // EOQ_j (NaN where not computed)
    Place place = Place::Inside;
};

// The daily cost of an order of y litres at a tier's price, as the
// solution computes it (the tier's F_j and h_j from its working), its
// parts each rounded to double: purchase c_j*D, ordering (K + F_j)*D/y,
// holding h_j*y/2 (with a rate and incremental, i*(F_j + c_j*y)/2).
DailyCostParts DailyCostAt(const ScheduleProblem& problem, const TierWorking& tier, double y);

// An order size the answer may take, and its daily cost.
struct Candidate {
    std::size_t tier = 0;
    double quantity = 0;
    Extended exactQuantity;     // the same before it was rounded to double (an EOQ's root)
    bool minimumOrder = false;  // b_0 of an incremental schedule
    DailyCostParts cost;
};

struct ScheduleSolution {
    std::vector<TierWorking> tiers;     // the first tiers, all of them unless AnswerOnly passed some over
    std::vector<Candidate> candidates;  // in the tiers' order
    std::size_t chosen = 0;             // among the candidates
    bool tieDecided = false;            // another candidate cost the same, and the smaller order won
    bool clamped = false;               // no candidate lay in its tier: each tier's EOQ kept within it

    // The reorder point: t0 = y/D, n = floor(L/t0), Le = L - n*t0, R = Le*D,
    // from y before its rounding to double and each kept in 80 bits until
    // it is rounded for printing: where L/t0 lies just above a whole
    // number, Le is a small difference, and y's rounding would show in R.
    double cycle = 0;                  // t0, periods between orders (days for a day)
    double cycleDays = 0;              // t0 in working days
    std::int64_t ordersInTransit = 0;  // n
    double effectiveLead = 0;          // Le, periods
    double effectiveLeadDays = 0;      // Le in working days
    double reorderPoint = 0;           // R

    const Candidate& Chosen() const { return candidates[chosen]; }
};

// The reorder point of an order of `quantity` (before its rounding to
// double): t0 = y/D, n = floor(L/t0), Le = L - n*t0, R = Le*D, each kept in
// 80 bits. A student's own t0, n or Le, where given, is taken in place of
// the computed one (the later ones computed on it).
struct ReorderWorking {
    double cycle = 0, cycleDays = 0;
    std::int64_t ordersInTransit = 0;
    double effectiveLead = 0, effectiveLeadDays = 0;
    double reorderPoint = 0;
};
ReorderWorking ReorderPointOf(const ScheduleProblem& problem, const Extended& quantity,
                              std::optional<Extended> cycleGiven = std::nullopt,
                              std::optional<std::int64_t> ordersGiven = std::nullopt,
                              std::optional<Extended> effectiveGiven = std::nullopt);

// How much of the working a solution keeps. Full: every tier's EOQ and
// place, every candidate with its cost (the working and the chart show
// them). AnswerOnly: the same answer, sooner on a long schedule: a tier's
// EOQ is computed only where squares cannot tell where it lies (else NaN),
// and the tiers from the first whose every order would cost more than a
// candidate already found are neither solved nor kept.
enum class Working { Full, AnswerOnly };

// Solves a problem (CheckProblem first). Throws Error for an arithmetic
// fault, at the operation.
ScheduleSolution SolveSchedule(const ScheduleProblem& problem, Working working = Working::Full);

}  // namespace tarvel
