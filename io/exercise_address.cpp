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
    const UnitTexts units = UnitTextsOf(terms.units);
    if (units.unit) query.emplace_back(AddressKey(Option::Unit), *units.unit);
    if (units.period) query.emplace_back(AddressKey(Option::Period), *units.period);
    if (units.days) query.emplace_back(AddressKey(Option::DaysPerPeriod), *units.days);
    if (units.holdingPeriod) query.emplace_back(AddressKey(Option::HoldingPeriod), *units.holdingPeriod);
    if (units.currency) query.emplace_back(AddressKey(Option::Currency), *units.currency);
    if (terms.digits) query.emplace_back(AddressKey(Option::Digits), std::to_string(*terms.digits));
    query.emplace_back(AddressKey(Option::Schedule), terms.tiers);
    return query;
}

Exercise ExerciseOfScheduleAddress(const AddressQuery& query) {
    // A key given twice: its first value, as an address's reading in a browser takes it.
    const auto valueOf = [&](std::string_view key) -> std::optional<std::string> {
        const auto at = std::find_if(query.begin(), query.end(), [&](const auto& pair) { return pair.first == key; });
        return at == query.end() ? std::nullopt : std::optional<std::string>(at->second);
    };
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
    // A unit or period the address cannot give is left at its start-up, as
    // an unknown key is.
    ProblemUnits units;
    if (!ReadUnits({valueOf(AddressKey(Option::Unit)), valueOf(AddressKey(Option::Period)),
                    valueOf(AddressKey(Option::DaysPerPeriod)), valueOf(AddressKey(Option::HoldingPeriod)),
                    valueOf(AddressKey(Option::Currency))},
                   units)) {
        terms.units = units;
    } else {
        terms.units.daysPerPeriod = StartDaysPerPeriod(terms.units.period);
    }
    if (const std::optional<std::string> digits = valueOf(AddressKey(Option::Digits))) {
        ReadDigits(*digits, terms.digits);  // one it cannot read: all digits, as without it
    }
    return exercise;
}

}  // namespace tarvel
