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
#include "methods/variant_drawer.h"  // VariantSettings, its choices and limits
#include "model/exercise.h"
#include "model/schedule.h"

namespace tarvel {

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

// A text in an address's query: its bytes beyond the unreserved ones as %XX
// (the teacher's unit may be "м³" or "шт."); with `letters`, those beyond
// ASCII as they are (a printed address, which a browser encodes as it is
// typed), so that only a space or a sign the query itself uses is encoded.
std::string PercentEncoded(std::string_view text, bool letters = false);

// The seed as the cards, the key, the quiz and the address print it.
std::string SeedText(std::uint64_t seed);

// The settings as the teacher's page's address gives them, for a set that
// has them (only what a window's set has where it is one).
// The settings' texts an address gives under the keys SettingsQuery
// writes, the count under `countKey` ("n"; a card's check: "check").
VariantSettingTexts SettingTextsOf(const AddressQuery& query, std::string_view countKey);

// `encoded`: a unit's or a period's letters beyond ASCII as %XX (an
// address's query); else as they are.
std::string SettingsQuery(const VariantSettings& settings, bool encoded = true);
// ... of a set's unit and periods alone, each "&key=text", those not the start-up's.
std::string UnitsQuery(const ProblemUnits& units, bool encoded = true);

// A card's own check in its exercise page's address, short enough to type
// from the printed card: a key a letter, each value digits or a letter of
// its choice ("v=7&s=42" on the window's page; a schedule's page adds its
// discount, holding and tiers, "&d=a&r=c&t=24", and its unit and period
// where they are not the garage's litres a day, "&u=шт.&p=y&w=250"):
//   v  the variant's number          s  the seed
//   n  the set's size, only where it makes the card's title wider than
//      «Вариант 07» (over 99 variants)
//   d  discount: a all-units, n incremental, m mixed
//   r  holding: c constant, r rate, m mixed
//   t  tiers: the fewest and the most as two digits ("24"), or one ("3")
//   u  unit, as written          p  period: d, w, m, q, y
//   w  working days in the period, where not its start-up
//   x  the holding's own period (хранение), where not the demand's: as p
//   m  the money, as written, where not «$»
// The page gives the kind. No key is a letter the pages' own addresses use
// ("D", "K", "L", "h", the window's field names), and no code is i, l or o,
// which print like 1 and 0. A setting that joins the generator gets a
// letter of its own in kCardKeys (variant_settings.cpp).
std::string CardQuery(const VariantSettings& settings, int number);

// A card's check read from an address: the compact query above, or the
// long one earlier cards printed ("check=7&seed=42&kind=window&..."), the
// kind from the page's own where the address has none. The settings' texts
// have the variant's number as their count (a set that large makes it, its
// last variant the card's); `count` is the set's size where the address
// gives it, for the title's width. None where the address is no card's.
struct CardCheckTexts {
    VariantSettingTexts settings;
    std::optional<std::string> count;
};
std::optional<CardCheckTexts> CardCheckOf(const AddressQuery& query, ExerciseKind page);

}  // namespace tarvel
