#include "model/price_break.h"

#include <algorithm>

#include "model/cost.h"
#include "model/error.h"
#include "model/number.h"

namespace tarvel {

using namespace ext;

ReadFields::ReadFields(const InputSet& inputs, const DecimalSeparator& separator) {
    for (const Field field : kAllFields) {
        const auto at = static_cast<std::size_t>(field);
        try {
            values_[at] = ParseNumber(inputs.Text(field), separator);
        } catch (...) {
            errors_[at] = std::current_exception();
        }
    }
}

Extended ReadFields::Value(Field field) const {
    const auto at = static_cast<std::size_t>(field);
    if (errors_[at]) std::rethrow_exception(errors_[at]);
    return values_[at];
}

PriceBreakModel::PriceBreakModel(const InputSet& inputs, const DecimalSeparator& separator, const AssumedSteps& assumed)
    : inputs_(&inputs), separator_(separator), assumed_(assumed) {}

PriceBreakModel::PriceBreakModel(const ReadFields& fields, const AssumedSteps& assumed)
    : fields_(&fields), assumed_(assumed) {}

PriceBreakModel::PriceBreakModel(const ReadFields& fields, const AssumedSteps& assumed, const PriceBreakModel& known)
    : PriceBreakModel(fields, assumed) {
    if (known.fields_ != &fields || known.assumed_.d != assumed.d) return;
    economicQuantity_ = known.economicQuantity_;
    if (known.assumed_.ym != assumed.ym) return;
    costAtEconomicQuantity_ = known.costAtEconomicQuantity_;
    if (known.assumed_.tcu1 != assumed.tcu1) return;
    zoneLimit_ = known.zoneLimit_;
}

Extended PriceBreakModel::Read(Field field) const {
    if (field == Field::Label_D && assumed_.d) return *assumed_.d;
    return Located(FieldName(field), [&] {
        if (fields_) return fields_->Value(field);
        std::string text = inputs_->Text(field);
        if (!read_.reads) read_.reads = std::make_unique<TextReads>();
        std::optional<TextRead>& read = (*read_.reads)[static_cast<std::size_t>(field)];
        if (!read || read->text != text) {
            read = TextRead{std::move(text), {}, {}};
            try {
                read->value = ParseNumber(read->text, *separator_);
            } catch (...) {
                read->error = std::current_exception();
            }
        }
        if (read->error) std::rethrow_exception(read->error);
        return read->value;
    });
}

bool PriceBreakModel::Kept() const {
    if (fields_) return true;
    const auto same = [&] {
        return std::all_of(kAllFields.begin(), kAllFields.end(), [&](Field field) {
            return inputs_->Text(field) == (*computedOn_)[static_cast<std::size_t>(field)];
        });
    };
    if (computedOn_ && same()) return true;
    economicQuantity_.reset();
    costAtEconomicQuantity_.reset();
    zoneLimit_.reset();
    computedOn_.emplace();
    for (const Field field : kAllFields) (*computedOn_)[static_cast<std::size_t>(field)] = inputs_->Text(field);
    return false;
}

namespace {

// q as the model takes it: its text read and rounded to double; a text
// too large for a double fails at q.
double Threshold(const PriceBreakModel& model) {
    return Located("Label_q", [&] { return ToDouble(model.Read(Field::Label_q)); });
}

}  // namespace

double PriceBreakModel::EconomicQuantity() const {
    if (assumed_.ym) return *assumed_.ym;
    if (!Kept() || !economicQuantity_) economicQuantity_ = EconomicQuantityOnce();
    return *economicQuantity_;
}

double PriceBreakModel::EconomicQuantityOnce() const {
    return Located("ym", [&] {
        return ToDouble(Sqrt(EconomicSquare(Reader(Field::Label_K), Reader(Field::Label_D), Reader(Field::Label_h))));
    });
}

double PriceBreakModel::CostAtEconomicQuantity() const {
    if (assumed_.tcu1) return *assumed_.tcu1;
    const auto compute = [&] { return Located("TCU1", [&] { return CostAtEconomicQuantitySteps(); }); };
    if (!Kept() || !costAtEconomicQuantity_) costAtEconomicQuantity_ = compute();
    return *costAtEconomicQuantity_;
}

// c1*D + K*D/ym + h*ym/2, each field read and ym computed anew where the
// formula needs it.
double PriceBreakModel::CostAtEconomicQuantitySteps() const {
    const auto ym = [&] { return Extended(EconomicQuantity()); };
    const auto held = [&] {
        const Extended h = Read(Field::Label_h);
        return Mul(ym(), h);
    };
    return ToDouble(
        DailyCostOf(Reader(Field::Label_c1), Reader(Field::Label_D), Reader(Field::Label_K), ym, held).total);
}

ZoneLimitWorking PriceBreakModel::ZoneLimitSteps() const {
    const auto compute = [&] { return Located("Q", [&] { return ZoneLimitComputation(); }); };
    if (!Kept() || !zoneLimit_) zoneLimit_ = compute();
    return *zoneLimit_;
}

ZoneLimitWorking PriceBreakModel::ZoneLimitComputation() const {
    ZoneLimitWorking r;
    const Extended a = 1;

    const Extended c2 = Read(Field::Label_c2);
    Extended u = Mul(Read(Field::Label_D), c2);
    u = Sub(u, CostAtEconomicQuantity());
    u = Mul(u, 2);
    r.b = ToDouble(Div(u, Read(Field::Label_h)));

    r.c = ToDouble(EconomicSquare(Reader(Field::Label_K), Reader(Field::Label_D), Reader(Field::Label_h)));

    const Extended bb = Mul(r.b, r.b);
    r.discriminant = ToDouble(Sub(bb, Mul(Mul(4, a), r.c)));

    const Extended minusB = -static_cast<Extended>(r.b);
    r.rootPlus = ToDouble(Div(Add(Sqrt(r.discriminant), minusB), Mul(2, a)));
    r.rootMinus = ToDouble(Div(Sub(minusB, Sqrt(r.discriminant)), Mul(2, a)));

    r.economicQuantity = EconomicQuantity();
    r.limitIsRootPlus = !(r.economicQuantity >= r.rootPlus);
    r.limit = r.limitIsRootPlus ? r.rootPlus : r.rootMinus;
    return r;
}

double PriceBreakModel::ZoneLimit() const { return assumed_.limit ? *assumed_.limit : ZoneLimitSteps().limit; }

Zones PriceBreakModel::ZoneLimits() const {
    const double ym = EconomicQuantity();
    return {ym, ZoneLimit()};
}

std::size_t PriceSchedule::TierOf(double y) const {
    for (std::size_t tier = tiers.size(); tier > 1; --tier) {
        if (y >= tiers[tier - 1].from) return tier - 1;
    }
    return 0;
}

PriceSchedule PriceBreakModel::Schedule() const {
    const double q = Threshold(*this);
    const Extended c2 = Read(Field::Label_c2);
    const Extended c1 = Read(Field::Label_c1);
    return {{{0, c1}, {q, c2}}};
}

std::size_t PriceBreakModel::TierPaid(double y) const {
    const double q = Threshold(*this);
    return PriceSchedule{{{0, {}}, {q, {}}}}.TierOf(y);
}

Extended PriceBreakModel::TierPrice(std::size_t tier) const {
    return Read(tier == kFullPriceTier ? Field::Label_c1 : Field::Label_c2);
}

CostPaid PriceBreakModel::DailyCostPaid(double y) const {
    const std::size_t tier = TierPaid(y);
    const Extended price = TierPrice(tier);
    return {tier, price, DailyCost(y, price)};
}

std::optional<Zone> ClassifyThreshold(double q, double ym, std::optional<double> limit) {
    if (ym > q) return q >= 0 ? Zone::One : Zone::Three;
    if (!limit) return std::nullopt;
    return *limit > q ? Zone::Two : Zone::Three;
}

Zone PriceBreakModel::ThresholdZone() const {
    if (assumed_.zone) return *assumed_.zone;
    const double q = Threshold(*this);
    const double ym = EconomicQuantity();
    if (const std::optional<Zone> zone = ClassifyThreshold(q, ym, std::nullopt)) return *zone;
    return *ClassifyThreshold(q, ym, ZoneLimit());
}

double PriceBreakModel::OrderQuantity() const {
    if (assumed_.y) return *assumed_.y;
    return Located("y", [&] {
        if (ThresholdZone() == Zone::Two) return Threshold(*this);
        return EconomicQuantity();
    });
}

double PriceBreakModel::ReorderPoint() const {
    if (assumed_.r) return *assumed_.r;
    return Located("R", [&] {
        const Extended d = Read(Field::Label_D);
        return ToDouble(Mul(d, Read(Field::Label_L)));
    });
}

OrderIntervalWorking PriceBreakModel::OrderIntervalSteps() const {
    return Located("t", [&] {
        OrderIntervalWorking r;
        const Extended d = Read(Field::Label_D);
        r.quantity = OrderQuantity();
        r.reorderPoint = ReorderPoint();
        r.days = Div(Sub(r.quantity, r.reorderPoint), d);
        r.interval = static_cast<double>(RoundToInt64(r.days));
        return r;
    });
}

double PriceBreakModel::OrderInterval() const { return OrderIntervalSteps().interval; }

double PriceBreakModel::DailyCost(double y, const Extended& price) const { return DailyCosts({y}, price).front(); }

std::vector<double> PriceBreakModel::DailyCosts(const std::vector<double>& ys, const Extended& price) const {
    const Extended& c = price;
    const Extended d = Read(Field::Label_D);
    const Extended k = Read(Field::Label_K);
    const Extended h = Read(Field::Label_h);
    std::vector<double> costs;
    costs.reserve(ys.size());
    for (double y : ys) {
        const auto held = [&] { return Mul(y, h); };
        costs.push_back(ToDouble(DailyCostOf(Value(c), Value(d), Value(k), Value(y), held).total));
    }
    return costs;
}

namespace {

// Runs a step of the working: its value, or the message of its error.
template <typename Compute>
auto Try(Compute compute) -> WorkingStep<decltype(compute())> {
    WorkingStep<decltype(compute())> step;
    step.error = DisplayedError([&] { step.value = compute(); });
    return step;
}

}  // namespace

PriceBreakWorking PriceBreakModel::Working() const {
    PriceBreakWorking w;
    w.d = Try([&] { return Read(Field::Label_D); });
    if (!w.d.value) return w;
    w.economic = Try([&] {
        const double ym = EconomicQuantity();
        return PriceBreakWorking::Economic{Read(Field::Label_K), Read(Field::Label_h), ym};
    });
    if (!w.economic.value) return w;
    const double ym = w.economic.value->ym;
    w.fullCost = Try([&] {
        const double tcu1 = CostAtEconomicQuantity();
        return PriceBreakWorking::FullCost{Read(Field::Label_c1), tcu1};
    });
    if (w.fullCost.value) w.limit = Try([&] { return ZoneLimitSteps(); });

    // q as the model takes it, placed by the model's rule among the limits
    // found above.
    w.q = Try([&] { return Threshold(*this); });
    if (!w.q.value) return w;
    const std::optional<double> limit = w.limit.value ? std::optional<double>(w.limit.value->limit) : std::nullopt;
    w.zone = ClassifyThreshold(*w.q.value, ym, limit);
    if (!w.zone) return w;
    w.interval = Try([&] {
        OrderIntervalWorking steps = OrderIntervalSteps();
        return PriceBreakWorking::Interval{Read(Field::Label_L), steps};
    });
    if (w.interval.value) w.paid = Try([&] { return DailyCostPaid(w.interval.value->steps.quantity); });
    return w;
}

}  // namespace tarvel
