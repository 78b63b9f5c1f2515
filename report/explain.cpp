#include "report/explain.h"

#include <optional>
#include <string>

#include "model/error.h"
#include "model/number.h"
#include "model/price_break.h"

namespace tarvel {

namespace {

class Explanation {
public:
    Explanation(const InputSet& inputs, std::string_view separator, LineSink& sink)
        : model_(inputs, std::string(separator)), separator_(separator), sink_(sink) {}

    void Write() {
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
            sink_.Append("TCU1 = c1·D + K·D/ym + h·ym/2 = " + N(*tcu1) +
                         " $ в сутки (цена c1 = " + N(model_.Read(Field::Label_c1)) + " при заказе ym)");
        }

        const auto limit = tcu1 ? Step([&] { return model_.ZoneLimitSteps(); }) : std::nullopt;
        if (limit) {
            sink_.Append("c2·D + K·D/Q + h·Q/2 = TCU1, то есть Q² + b·Q + c = 0: b = " + N(limit->b) +
                         ", c = " + N(limit->c) + ", b² − 4c = " + N(limit->discriminant));
            const bool plus = limit->limitIsRootPlus;
            sink_.Append("корни: r⁺ = " + N(limit->rootPlus) + ", r⁻ = " + N(limit->rootMinus) + "; Q = " +
                         (plus ? "r⁺, так как ym < r⁺" : "r⁻, так как ym ≥ r⁺") + ": Q = " + N(limit->limit) + " л");
            const Zones zones{limit->economicQuantity, limit->limit};
            std::string text = "зоны: " + Name(Zone::One) + " — 0 ≤ q < " + N(zones.economicQuantity);
            if (zones.HasZone2()) {
                text += "; " + Name(Zone::Two) + " — " + N(zones.economicQuantity) + " ≤ q < " + N(zones.limit);
            }
            sink_.Append(text + "; " + Name(Zone::Three) + " — остальные q");
        }

        // q as the model takes it, rounded to double, placed by the model's
        // rule among the limits found above: without Q, only below ym.
        const auto q = ym ? Step([&] { return ext::ToDouble(model_.Read(Field::Label_q)); }) : std::nullopt;
        const std::optional<Zone> zone =
            q ? ClassifyThreshold(*q, *ym, limit ? std::optional<double>(limit->limit) : std::nullopt) : std::nullopt;
        if (zone) sink_.Append("q = " + N(*q) + " л: " + Name(*zone));

        const auto interval = zone ? Step([&] { return model_.OrderIntervalSteps(); }) : std::nullopt;
        if (interval) {
            sink_.Append("y = " + N(interval->quantity) + " л; R = D·L = " + N(*d) + "·" +
                         N(model_.Read(Field::Label_L)) + " = " + N(interval->reorderPoint) + " л");
            sink_.Append("t = round((y − R)/D) = round(" + N(interval->days) + ") = " + N(interval->interval) + " сут");
            const double y = interval->quantity;
            const auto paid = Step([&] { return model_.DailyCostPaid(y); });
            if (paid) {
                sink_.Append(std::string("затраты при заказе y = ") + N(y) + " л по цене " +
                             (paid->price == Field::Label_c2 ? "c2 = " : "c1 = ") + N(model_.Read(paid->price)) +
                             ": c·D + K·D/y + h·y/2 = " + N(paid->cost) + " $ в сутки");
            }
        }
    }

private:
    // Runs a step; on an error, writes it and gives nothing.
    template <typename Compute>
    auto Step(Compute compute) -> std::optional<decltype(compute())> {
        std::optional<decltype(compute())> result;
        if (const auto error = DisplayedError([&] { result = compute(); })) sink_.Append("ошибка: " + *error);
        return result;
    }

    static std::string Name(Zone zone) { return std::string(ZoneName(zone)); }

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
