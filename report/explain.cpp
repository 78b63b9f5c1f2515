#include "explain.h"

#include <optional>
#include <string>

#include "error.h"
#include "number.h"
#include "price_break.h"

namespace tarvel {

namespace {

class Explanation {
public:
    Explanation(const InputSet& inputs, std::string_view separator, LineSink& sink)
        : model_(inputs, std::string(separator)), separator_(separator), sink_(sink) {}

    void Write() {
        sink_.Append("");
        sink_.Append("ХОД РЕШЕНИЯ");

        const auto d = Step([&] { return model_.Read(Field::Label_D); });
        if (d) sink_.Append("D = " + N(*d) + " л в сутки");

        const auto ym = d ? Step([&] { return model_.EconomicQuantity(); }) : std::nullopt;
        if (ym) {
            sink_.Append("ym = √(2·K·D/h) = √(2·" + N(model_.Read(Field::Label_K)) + "·" + N(*d) + "/" +
                         N(model_.Read(Field::Label_h)) + ") = " + N(*ym) + " л");
        }

        const auto tcu1 = ym ? Step([&] { return model_.CostAtEconomicQuantity(); }) : std::nullopt;
        if (tcu1) {
            sink_.Append("TCU1 = c1·D + K·D/ym + h·ym/2 = " + N(*tcu1) + " $ в сутки (цена c1 = " +
                         N(model_.Read(Field::Label_c1)) + " при заказе ym)");
        }

        const auto limit = tcu1 ? Step([&] { return model_.ZoneLimitSteps(); }) : std::nullopt;
        if (limit) {
            sink_.Append("c2·D + K·D/Q + h·Q/2 = TCU1, то есть Q² + b·Q + c = 0: b = " + N(limit->b) +
                         ", c = " + N(limit->c) + ", b² − 4c = " + N(limit->discriminant));
            const bool plus = !(*ym >= limit->rootPlus);  // the model's choice between the roots
            sink_.Append("корни: r⁺ = " + N(limit->rootPlus) + ", r⁻ = " + N(limit->rootMinus) + "; Q = " +
                         (plus ? "r⁺, так как ym < r⁺" : "r⁻, так как ym ≥ r⁺") + ": Q = " + N(limit->limit) + " л");
            std::string zones = "зоны: 1 зона — 0 ≤ q < " + N(*ym);
            if (limit->limit > *ym) zones += "; 2 зона — " + N(*ym) + " ≤ q < " + N(limit->limit);
            sink_.Append(zones + "; 3 зона — остальные q");
        }

        // q as the model takes it, rounded to double; the zone needs Q unless q < ym.
        const auto q = ym ? Step([&] { return ext::ToDouble(model_.Read(Field::Label_q)); }) : std::nullopt;
        const bool zoneKnowable = q && (limit || *ym > *q);
        const auto zone = zoneKnowable ? Step([&] { return model_.ZoneName(); }) : std::nullopt;
        if (zone) sink_.Append("q = " + N(*q) + " л: " + *zone);

        const auto interval = zone ? Step([&] { return model_.OrderIntervalSteps(); }) : std::nullopt;
        if (interval) {
            sink_.Append("y = " + N(interval->quantity) + " л; R = D·L = " + N(*d) + "·" +
                         N(model_.Read(Field::Label_L)) + " = " + N(interval->reorderPoint) + " л");
            sink_.Append("t = round((y − R)/D) = round(" + N(interval->days) + ") = " + N(interval->interval) +
                         " сут");
            const double y = interval->quantity;
            const Field price = y >= *q ? Field::Label_c2 : Field::Label_c1;
            const auto cost = Step([&] { return model_.DailyCost(y, price); });
            if (cost) {
                sink_.Append(std::string("затраты при заказе y = ") + N(y) + " л по цене " +
                             (price == Field::Label_c2 ? "c2 = " : "c1 = ") + N(model_.Read(price)) +
                             ": c·D + K·D/y + h·y/2 = " + N(*cost) + " $ в сутки");
            }
        }
    }

private:
    // Runs a step; on an error, writes it and gives nothing.
    template <typename Compute>
    auto Step(Compute compute) -> std::optional<decltype(compute())> {
        try {
            return compute();
        } catch (const Error& error) {
            sink_.Append("ошибка: " + DisplayedMessage(error.Message()));
            return std::nullopt;
        }
    }

    std::string N(Extended value) const { return FormatNumber(value, separator_); }

    PriceBreakModel model_;
    std::string_view separator_;
    LineSink& sink_;
};

}  // namespace

void WriteExplanation(const InputSet& inputs, std::string_view separator, LineSink& sink) {
    Explanation(inputs, separator, sink).Write();
}

}  // namespace tarvel
