#include "report/explain.h"

#include <optional>
#include <string>
#include <string_view>

#include "model/number.h"
#include "model/price_break.h"
#include "model/steps.h"

namespace tarvel {

namespace {

// Writes the model's working record as lines, each step's formula as the
// steps define it (model/steps.h); computes nothing.
class Explanation {
public:
    Explanation(const DecimalSeparator& separator, LineSink& sink) : separator_(separator), sink_(sink) {}

    void Write(const PriceBreakWorking& w) {
        sink_.Append("ХОД РЕШЕНИЯ");
        const Extended* d = Done(w.d);
        if (d) sink_.Append("D = " + Number(*d) + " л в сутки");
        if (const auto* e = Done(w.economic)) {
            sink_.Append(Formula("ym") + " = √(2·" + Number(e->k) + "·" + Number(*d) + "/" + Number(e->h) +
                         ") = " + Number(e->ym) + " л");
        }
        if (const auto* f = Done(w.fullCost)) {
            sink_.Append(Formula("TCU1") + " = " + Number(f->tcu1) + " $ в сутки (цена c1 = " + Number(f->c1) +
                         " при заказе ym)");
        }
        if (const ZoneLimitWorking* limit = Done(w.limit)) WriteLimit(*limit);
        const double* q = Done(w.q);
        if (w.zone) sink_.Append("q = " + Number(*q) + " л: " + Name(*w.zone));
        if (const auto* i = Done(w.interval)) {
            const OrderIntervalWorking& s = i->steps;
            sink_.Append("y = " + Number(s.quantity) + " л; " + Formula("R") + " = " + Number(*d) + "·" + Number(i->l) +
                         " = " + Number(s.reorderPoint) + " л");
            sink_.Append(Formula("t") + " = round(" + Number(s.days) + ") = " + Number(s.interval) + " сут");
        }
        if (const CostPaid* paid = Done(w.paid)) {
            sink_.Append("затраты при заказе y = " + Number(w.interval.value->steps.quantity) + " л по цене " +
                         (paid->tier == kDiscountTier ? "c2 = " : "c1 = ") + Number(paid->price) +
                         ": c·D + K·D/y + h·y/2 = " + Number(paid->cost) + " $ в сутки");
        }
    }

private:
    // A step's value where it was done; its error as a line where it failed.
    template <typename T>
    const T* Done(const WorkingStep<T>& step) {
        if (step.error) sink_.Append("ошибка: " + *step.error);
        return step.value ? &*step.value : nullptr;
    }

    void WriteLimit(const ZoneLimitWorking& limit) {
        sink_.Append("c2·D + K·D/Q + h·Q/2 = TCU1, то есть Q² + b·Q + c = 0: b = " + Number(limit.b) +
                     ", c = " + Number(limit.c) + ", b² − 4c = " + Number(limit.discriminant));
        const bool plus = limit.limitIsRootPlus;
        sink_.Append("корни: r⁺ = " + Number(limit.rootPlus) + ", r⁻ = " + Number(limit.rootMinus) + "; Q = " +
                     (plus ? "r⁺, так как ym < r⁺" : "r⁻, так как ym ≥ r⁺") + ": Q = " + Number(limit.limit) + " л");
        const Zones zones{limit.economicQuantity, limit.limit};
        std::string text = "зоны: " + Name(Zone::One) + " — 0 ≤ q < " + Number(zones.economicQuantity);
        if (zones.HasZone2()) {
            text += "; " + Name(Zone::Two) + " — " + Number(zones.economicQuantity) + " ≤ q < " + Number(zones.limit);
        }
        sink_.Append(text + "; " + Name(Zone::Three) + " — остальные q");
    }

    static std::string Name(Zone zone) { return std::string(ZoneName(zone)); }
    // A step's formula as the check's steps have it: "ym = √(2·K·D/h)".
    static std::string Formula(std::string_view symbol) {
        return tarvel::Formula(DefinitionOf(WindowStepDefinitions(), symbol));
    }
    std::string Number(Extended value) const { return FormatNumber(value, separator_); }

    const DecimalSeparator& separator_;
    LineSink& sink_;
};

}  // namespace

void WriteExplanation(const InputSet& inputs, const DecimalSeparator& separator, LineSink& sink) {
    Explanation(separator, sink).Write(PriceBreakModel(inputs, separator).Working());
}

}  // namespace tarvel
