// The daily cost of an order and the economic order quantity: one formula
// each for the one-break model and any price schedule, operation by
// operation, so that both give the same bits for the same numbers.
//
// Each operand is a function, called at the moment the operation needs it:
// the one-break model reads its fields then (its order of reading decides
// which error a user sees first, and the window's rules fix it), a schedule
// passes values it has already read (Value).
#pragma once

#include "model/extended.h"

namespace tarvel {

// An operand already known.
inline auto Value(Extended value) {
    return [value] { return value; };
}

// The daily cost's parts before rounding: purchase c*D, ordering K*D/y,
// holding held/2 (held: y*h, or what a holding rate makes of it), and the
// total holding + (purchase + ordering).
struct DailyCostTerms {
    Extended purchase, ordering, holding, total;
};

// The same parts, each rounded to double (the total rounded once from its
// 80-bit sum).
struct DailyCostParts {
    double purchase = 0, ordering = 0, holding = 0, total = 0;
};

// c*D + K*D/y + held/2, in this order: c, D and their product; K, D, their
// product, y and the quotient; the purchase and ordering summed; then the
// holding, and the total.
template <typename Price, typename Demand, typename OrderCost, typename Quantity, typename Held>
DailyCostTerms DailyCostOf(Price price, Demand demand, OrderCost orderCost, Quantity quantity, Held held) {
    DailyCostTerms t;
    const Extended c = price();
    t.purchase = ext::Mul(demand(), c);
    const Extended k = orderCost();
    t.ordering = ext::Mul(demand(), k);
    t.ordering = ext::Div(t.ordering, quantity());
    const Extended bought = ext::Add(t.purchase, t.ordering);
    t.holding = ext::Div(held(), 2);
    t.total = ext::Add(t.holding, bought);
    return t;
}

inline DailyCostParts Rounded(const DailyCostTerms& t) {
    return {ext::ToDouble(t.purchase), ext::ToDouble(t.ordering), ext::ToDouble(t.holding), ext::ToDouble(t.total)};
}

// 2*K*D/h, the square of the economic order quantity: K doubled, times D,
// over h.
template <typename OrderCost, typename Demand, typename Holding>
Extended EconomicSquare(OrderCost orderCost, Demand demand, Holding holding) {
    Extended x = ext::Mul(orderCost(), 2);
    x = ext::Mul(demand(), x);
    return ext::Div(x, holding());
}

}  // namespace tarvel
