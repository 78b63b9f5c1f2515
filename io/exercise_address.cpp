#include "io/exercise_address.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "io/options.h"
#include "io/unit_texts.h"

namespace tarvel {

namespace {

// The schedule's address keys and the discount's names, as the option table
// gives them to a batch row and an address alike.
std::string_view AddressKey(Option id) { return OptionOf(id).addressKey; }
std::string_view DiscountName(DiscountKind kind) { return ChoiceName(Option::Incremental, kind); }

// A key given twice: its first value, as an address's reading in a browser takes it.
std::optional<std::string> ValueOf(const AddressQuery& query, std::string_view key) {
    const auto at = std::find_if(query.begin(), query.end(), [&](const auto& pair) { return pair.first == key; });
    return at == query.end() ? std::nullopt : std::optional<std::string>(at->second);
}

}  // namespace

std::vector<std::string> ArgumentsOf(const Exercise& exercise) {
    std::vector<std::string> arguments;
    for (const auto& [field, text] : exercise.assignments)
        arguments.push_back(std::string(FieldName(field)) + "=" + text);
    if (!exercise.schedule) return arguments;
    arguments.emplace_back(OptionOf(Option::Schedule).name);
    arguments.push_back(exercise.schedule->tiers);
    if (exercise.schedule->discount == DiscountKind::Incremental) {
        arguments.emplace_back(OptionOf(Option::Incremental).name);
    }
    if (exercise.schedule->holdingRate) {
        arguments.emplace_back(OptionOf(Option::HoldingRate).name);
        arguments.push_back(*exercise.schedule->holdingRate);
    }
    const UnitTexts units = UnitTextsOf(exercise.schedule->units);
    const std::optional<std::string> digits =
        exercise.schedule->digits ? std::optional(std::to_string(*exercise.schedule->digits)) : std::nullopt;
    for (const auto& [id, text] :
         {std::pair{Option::Unit, units.unit}, std::pair{Option::Period, units.period},
          std::pair{Option::DaysPerPeriod, units.days}, std::pair{Option::HoldingPeriod, units.holdingPeriod},
          std::pair{Option::Currency, units.currency}, std::pair{Option::Digits, digits}}) {
        if (!text) continue;
        arguments.emplace_back(OptionOf(id).name);
        arguments.push_back(*text);
    }
    return arguments;
}

namespace {

// The window's fields in a schedule page's address, in the order it reads them.
constexpr std::pair<Field, std::string_view> kFieldAddressKeys[] = {
    {Field::Label_D, "D"}, {Field::Label_K, "K"}, {Field::Label_L, "L"}, {Field::Label_h, "h"}};

}  // namespace

AddressQuery ScheduleAddressOf(const Exercise& exercise) {
    AddressQuery query;
    if (!exercise.schedule) return query;
    const ScheduleTerms& terms = *exercise.schedule;
    for (const auto& fieldKey : kFieldAddressKeys) {
        if (fieldKey.first == Field::Label_h && terms.holdingRate) continue;
        const auto given = std::find_if(exercise.assignments.rbegin(), exercise.assignments.rend(),
                                        [&](const auto& assignment) { return assignment.first == fieldKey.first; });
        if (given != exercise.assignments.rend()) query.emplace_back(fieldKey.second, given->second);
    }
    if (terms.holdingRate) query.emplace_back(AddressKey(Option::HoldingRate), *terms.holdingRate);
    if (terms.discount == DiscountKind::Incremental)
        query.emplace_back(AddressKey(Option::Incremental), DiscountName(DiscountKind::Incremental));
    AddUnitsTo(query, terms.units);
    if (terms.digits) query.emplace_back(AddressKey(Option::Digits), std::to_string(*terms.digits));
    query.emplace_back(AddressKey(Option::Schedule), terms.tiers);
    return query;
}

Exercise ExerciseOfScheduleAddress(const AddressQuery& query) {
    const auto valueOf = [&](std::string_view key) { return ValueOf(query, key); };
    Exercise exercise;
    for (const auto& [field, key] : kFieldAddressKeys) {
        if (std::optional<std::string> text = valueOf(key)) exercise.assignments.emplace_back(field, std::move(*text));
    }
    std::optional<std::string> tiers = valueOf(AddressKey(Option::Schedule));
    if (!tiers) return exercise;
    ScheduleTerms& terms = exercise.schedule.emplace();
    terms.tiers = std::move(*tiers);
    if (valueOf(AddressKey(Option::Incremental)) == DiscountName(DiscountKind::Incremental)) {
        terms.discount = DiscountKind::Incremental;
    }
    terms.holdingRate = valueOf(AddressKey(Option::HoldingRate));
    terms.units = UnitsOfAddress(query);
    if (const std::optional<std::string> digits = valueOf(AddressKey(Option::Digits))) {
        ReadDigits(*digits, terms.digits);  // one it cannot read: all digits, as without it
    }
    return exercise;
}

void AddUnitsTo(AddressQuery& query, const ProblemUnits& units) {
    const UnitTexts texts = UnitTextsOf(units);
    const UnitOptionTexts& keys = UnitOptions();
    for (const auto& [key, text] :
         {std::pair{keys.unitKey, texts.unit}, std::pair{keys.periodKey, texts.period},
          std::pair{keys.daysKey, texts.days}, std::pair{keys.holdingPeriodKey, texts.holdingPeriod},
          std::pair{keys.currencyKey, texts.currency}}) {
        if (text) query.emplace_back(key, *text);
    }
}

ProblemUnits UnitsOfAddress(const AddressQuery& query) {
    const UnitOptionTexts& keys = UnitOptions();
    const auto valueOf = [&](std::string_view key) { return ValueOf(query, key); };
    ProblemUnits units;
    if (ReadUnits({valueOf(keys.unitKey), valueOf(keys.periodKey), valueOf(keys.daysKey),
                   valueOf(keys.holdingPeriodKey), valueOf(keys.currencyKey)},
                  units)) {
        units = ProblemUnits{};
    }
    return units;
}

}  // namespace tarvel
