// The economic order quantity model with one price break.
//
// Daily demand D is met from stock; an order costs K, holding a litre for a
// day costs h, a litre costs c1, or c2 when the order is at least q litres.
// The daily cost of ordering y litres at price c is c*D + K*D/y + h*y/2.
//
// The model keeps nothing: every operation reads the field texts it needs,
// in a fixed order, at the moment it needs them, and converts them anew.
// Any operation may throw Error (a text that is not a number, or an
// arithmetic fault), which ends it and every operation that called it.
#pragma once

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

// The price paid for an order of y litres: c2 from the threshold q on, c1
// below it.
Field PricePaid(double y, double q);

// The daily cost of an order of y litres at the price paid for it.
struct CostPaid {
    Field price = Field::Label_c1;  // Label_c1 or Label_c2
    double cost = 0;
};

// The order interval with the value it rounds.
struct OrderIntervalWorking {
    double quantity = 0;      // y
    double reorderPoint = 0;  // R
    Extended days = 0;        // (y - R) / D, before rounding
    double interval = 0;      // t: days rounded to the nearest whole number, ties to even
};

class PriceBreakModel {
public:
    // The separator is the decimal separator of the regional settings.
    PriceBreakModel(const InputSet& inputs, std::string separator);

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
    // The daily cost c*D + K*D/y + h*y/2 of ordering y litres at the price
    // read from `price` (Label_c1 or Label_c2).
    double DailyCost(double y, Field price) const;
    // The same at each of `ys` (a curve), the fields read once.
    std::vector<double> DailyCosts(const std::vector<double>& ys, Field price) const;
    // The daily cost of ordering y litres at the price paid for y (reads q).
    CostPaid DailyCostPaid(double y) const;

    // Reads a field and converts it (the value is not rounded to double).
    Extended Read(Field field) const;

private:
    const InputSet& inputs_;
    std::string separator_;
};

}  // namespace tarvel
