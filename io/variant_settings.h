// The settings of a class's variants (how many, the seed, the kind, the
// schedule's discount, holding and tiers), read once from the texts a
// person gives them: the command line's values, the teacher's page's
// fields and its address. Their names are the option table's choices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/options.h"
#include "model/exercise.h"
#include "model/schedule.h"

namespace tarvel {

enum class DiscountChoice { AllUnits, Incremental, Mixed };
enum class HoldingChoice { Constant, Rate, Mixed };

inline constexpr int kMostVariants = 500;
inline constexpr int kFewestTiers = 2;
inline constexpr int kMostTiers = 5;

struct VariantSettings {
    int count = 30;  // 1 to kMostVariants
    std::uint64_t seed = 0;
    ExerciseKind kind = ExerciseKind::Window;
    DiscountChoice discount = DiscountChoice::AllUnits;
    HoldingChoice holding = HoldingChoice::Constant;
    int minTiers = kFewestTiers, maxTiers = 4;  // a schedule's tiers
    ProblemUnits units;                         // a schedule's unit, period and working days
    bool operator==(const VariantSettings&) const = default;
};

// The settings as a person gives them (the command line's values, the
// page's fields and address): a text each; an empty optional for one not
// given, which takes its default (the seed: none; the caller picks one).
struct VariantSettingTexts {
    std::string count;
    std::optional<std::string> seed, kind, discount, holding, tiers;
    UnitTexts units;
};

// The settings read, or the Russian message saying what is wrong with the
// first text that cannot be read; the seed is empty where none was given.
struct ReadSettings {
    VariantSettings settings;
    bool seedGiven = false;
    std::optional<std::string> problem;
};
ReadSettings ReadVariantSettings(const VariantSettingTexts& texts);

// The settings' texts as the command line and the address spell them: the
// choices of --kind, --discount and --holding in the option table.
std::string_view KindName(ExerciseKind kind);
std::string_view DiscountChoiceName(DiscountChoice choice);
std::string_view HoldingChoiceName(HoldingChoice choice);

// The seed as the cards, the key, the quiz and the address print it.
std::string SeedText(std::uint64_t seed);

// The settings as the teacher's page's address gives them, for a set that
// has them (only what a window's set has where it is one).
// The settings' texts an address gives under the keys SettingsQuery
// writes, the count under `countKey` ("n"; a card's check: "check").
VariantSettingTexts SettingTextsOf(const AddressQuery& query, std::string_view countKey);

// `encoded`: a unit's or a period's letters beyond ASCII as %XX (an
// address's query); else as they are (a printed card's address, which a
// browser encodes as it is typed).
std::string SettingsQuery(const VariantSettings& settings, bool encoded = true);

}  // namespace tarvel
