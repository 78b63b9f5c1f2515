// The economic order quantity model with one price break.
//
// Daily demand D is met from stock; an order costs K, holding a litre for a
// day costs h, a litre costs c1, or c2 when the order is at least q litres.
// The daily cost of ordering y litres at price c is c*D + K*D/y + h*y/2.
//
// Every operation reads the field texts it needs, in a fixed order, at the
// moment it needs them. What a text reads as, and what the model computed
// from the texts (ym, TCU1, Q), it keeps while the texts stay as they were:
// a changed text is read anew and the quantities computed again, so that
// the numbers and the errors, and which error comes first, are those of
// reading every text anew. On texts read once (ReadFields) it takes each
// field's value, or raises what reading it raised, in the same order. Any
// operation may throw Error (a text that is not a number, or an arithmetic
// fault), which ends it and every operation that called it.
#pragma once

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/extended.h"
#include "model/input_set.h"

namespace tarvel {

// The zones of the discount threshold q.
enum class Zone { One = 1, Two = 2, Three = 3 };

// The one rule that places q: zone 1 for 0 <= q < ym, zone 2 for
// ym <= q < Q, zone 3 for every other q (a negative one among them). Q is
// needed only where q is at least ym: there, without it, nothing.
std::optional<Zone> ClassifyThreshold(double q, double ym, std::optional<double> limit);

// The quadratic whose larger root is the zone limit Q, with its roots.
struct ZoneLimitWorking {
    double b = 0;                 // linear coefficient (the leading one is 1)
    double c = 0;                 // constant term, 2KD/h
    double discriminant = 0;      // b^2 - 4c
    double rootPlus = 0;          // (sqrt(discriminant) - b) / 2
    double rootMinus = 0;         // (-b - sqrt(discriminant)) / 2
    double economicQuantity = 0;  // ym, against which the root is chosen
    bool limitIsRootPlus = true;  // Q is rootPlus, unless ym >= rootPlus
    double limit = 0;             // Q
};

// Where the zones of the threshold q lie: zone 1 from 0 to ym, zone 2 from
// ym to Q (only where Q lies above ym), zone 3 every other q.
struct Zones {
    double economicQuantity = 0;  // ym
    double limit = 0;             // Q
    bool HasZone2() const { return limit > economicQuantity; }
    double Zone2End() const { return HasZone2() ? limit : economicQuantity; }
};

// A tier of a price schedule: from this order size on, this price a litre.
struct PriceTier {
    double from = 0;  // litres
    Extended price;   // $ a litre, as read (not rounded to double)
};

// Prices by order size, the first tier first.
struct PriceSchedule {
    std::vector<PriceTier> tiers;
    // The tier an order of y litres pays: the last that starts at or below
    // y, the first where none does. Only the tiers' starts are looked at.
    std::size_t TierOf(double y) const;
};

// The one-break exercise's tiers: the full price c1 from 0, the discounted
// price c2 from the threshold q.
inline constexpr std::size_t kFullPriceTier = 0;
inline constexpr std::size_t kDiscountTier = 1;

// The daily cost of an order of y litres at the price paid for it.
struct CostPaid {
    std::size_t tier = kFullPriceTier;
    Extended price;  // the tier's price
    double cost = 0;
};

// The order interval with the value it rounds.
struct OrderIntervalWorking {
    double quantity = 0;      // y
    double reorderPoint = 0;  // R
    Extended days = 0;        // (y - R) / D, before rounding
    double interval = 0;      // t: days rounded to the nearest whole number, ties to even
};

// A step of the working: reached and done (its value), reached and failed
// (the message as shown), or not reached (neither).
template <typename T>
struct WorkingStep {
    std::optional<T> value;
    std::optional<std::string> error;
};

// The working behind the answer, step by step, as a student computes it;
// every number is the model's own. A step that needs another's result is
// reached only where that one was done.
struct PriceBreakWorking {
    struct Economic {
        Extended k, h;  // as read
        double ym = 0;
    };
    struct FullCost {
        Extended c1;  // as read
        double tcu1 = 0;
    };
    struct Interval {
        Extended l;  // as read
        OrderIntervalWorking steps;
    };
    WorkingStep<Extended> d;              // D, as read
    WorkingStep<Economic> economic;       // ym, with D
    WorkingStep<FullCost> fullCost;       // TCU1, with ym
    WorkingStep<ZoneLimitWorking> limit;  // Q, with TCU1
    WorkingStep<double> q;                // q rounded to double, with ym
    // Where q lies among the limits found: without Q, only below ym.
    std::optional<Zone> zone;
    WorkingStep<Interval> interval;  // y, R and t, with the zone
    WorkingStep<CostPaid> paid;      // the daily cost at y, with t
};

// A student's own numbers for steps of the working, each taken in place of
// the model's wherever a later step needs it: a later step is then
// computed on them (D in place of Label_D's value, ym, TCU1, Q, the zone,
// y, R).
struct AssumedSteps {
    std::optional<double> d, ym, tcu1, limit, y, r;
    std::optional<Zone> zone;
};

// The fields' texts read once: each field's value, or what reading its
// text raised (kept to be raised again where the model reads it).
class ReadFields {
public:
    ReadFields(const InputSet& inputs, const DecimalSeparator& separator);
    // The field's value; raises what reading its text raised.
    Extended Value(Field field) const;

private:
    std::array<Extended, kAllFields.size()> values_{};
    std::array<std::exception_ptr, kAllFields.size()> errors_{};
};

class PriceBreakModel {
public:
    PriceBreakModel(const InputSet& inputs, const DecimalSeparator& separator, const AssumedSteps& assumed = {});
    // On texts read once (`fields` outlives the model): the same numbers and
    // the same errors, each quantity computed once.
    explicit PriceBreakModel(const ReadFields& fields, const AssumedSteps& assumed = {});
    // ... taking from `known` (on the same fields) what it computed that
    // the assumed values leave as it is: ym where D is assumed alike, TCU1
    // where D and ym are, Q where D, ym and TCU1 are.
    PriceBreakModel(const ReadFields& fields, const AssumedSteps& assumed, const PriceBreakModel& known);

    // ym = sqrt(2KD/h), the economic quantity at one price.
    double EconomicQuantity() const;
    // TCU1 = c1*D + K*D/ym + h*ym/2, the daily cost at ym at the full price.
    double CostAtEconomicQuantity() const;
    // Q, the larger order size at which the discounted cost equals TCU1.
    double ZoneLimit() const;
    // The same computation with its intermediate values.
    ZoneLimitWorking ZoneLimitSteps() const;
    // ym and Q, the limits of the zones.
    Zones ZoneLimits() const;
    // The zone of q (ClassifyThreshold): reads q, computes ym, and Q only
    // where q is at least ym.
    Zone ThresholdZone() const;
    // y: q in zone 2, ym otherwise.
    double OrderQuantity() const;
    // R = D*L, the stock level at which to order.
    double ReorderPoint() const;
    // t = round((y - R)/D), ties to even, a whole number of days.
    double OrderInterval() const;
    // The same computation with its intermediate values.
    OrderIntervalWorking OrderIntervalSteps() const;

    // The prices as a schedule: (0, c1) and (q, c2), whatever q and the
    // prices are; reads q, then c2, then c1, as the answer first needs them.
    PriceSchedule Schedule() const;
    // The tier an order of y litres pays (reads q alone).
    std::size_t TierPaid(double y) const;
    // A tier's price (reads c1 or c2 alone).
    Extended TierPrice(std::size_t tier) const;
    // The daily cost c*D + K*D/y + h*y/2 of ordering y litres at `price`.
    double DailyCost(double y, const Extended& price) const;
    // The same at each of `ys` (a curve), the fields read once.
    std::vector<double> DailyCosts(const std::vector<double>& ys, const Extended& price) const;
    // The daily cost of ordering y litres at the price paid for y: reads q,
    // then that tier's price.
    CostPaid DailyCostPaid(double y) const;

    // The working, every step tried that can be; never throws.
    PriceBreakWorking Working() const;

    // Reads a field and converts it (the value is not rounded to double).
    Extended Read(Field field) const;
    // The same, at each call: an operand of model/cost.h.
    struct FieldReader {
        const PriceBreakModel* model;
        Field field;
        Extended operator()() const { return model->Read(field); }
    };
    FieldReader Reader(Field field) const { return {this, field}; }

private:
    double EconomicQuantityOnce() const;
    // Whether what has been computed still holds: on texts, the texts are
    // as they were when it was (else it is dropped).
    bool Kept() const;
    double CostAtEconomicQuantitySteps() const;
    ZoneLimitWorking ZoneLimitComputation() const;

    const InputSet* inputs_ = nullptr;
    const ReadFields* fields_ = nullptr;
    std::optional<DecimalSeparator> separator_;  // the texts'
    AssumedSteps assumed_;
    // What has been computed (a computation that failed is tried again,
    // and fails the same way), and on texts the texts it was computed on.
    mutable std::optional<double> economicQuantity_, costAtEconomicQuantity_;
    mutable std::optional<ZoneLimitWorking> zoneLimit_;
    mutable std::optional<std::array<std::string, kAllFields.size()>> computedOn_;
    // On texts, each field's text as last read, with what it read as: made
    // at the first read (a model on texts read once has none to make, copy
    // or move), copied with the model.
    struct TextRead {
        std::string text;
        Extended value;
        std::exception_ptr error;
    };
    using TextReads = std::array<std::optional<TextRead>, kAllFields.size()>;
    struct TextReadsHeld {
        std::unique_ptr<TextReads> reads;
        TextReadsHeld() = default;
        TextReadsHeld(const TextReadsHeld& other)
            : reads(other.reads ? std::make_unique<TextReads>(*other.reads) : nullptr) {}
        TextReadsHeld& operator=(const TextReadsHeld& other) {
            reads = other.reads ? std::make_unique<TextReads>(*other.reads) : nullptr;
            return *this;
        }
        TextReadsHeld(TextReadsHeld&&) noexcept = default;
        TextReadsHeld& operator=(TextReadsHeld&&) noexcept = default;
        ~TextReadsHeld() = default;
    };
    mutable TextReadsHeld read_;
};

}  // namespace tarvel
