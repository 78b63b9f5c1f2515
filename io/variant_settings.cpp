#include "io/variant_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "io/options.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// A choice of an option, or the option's message for a text that is none.
template <typename Enum>
std::optional<Enum> ReadChoice(Option id, const std::string& text, std::optional<std::string>& problem) {
    const std::optional<Enum> choice = ChoiceOf<Enum>(id, text);
    if (!choice) problem = Refused(OptionOf(id), text);
    return choice;
}

bool UnitsGiven(const UnitTexts& units) { return units.unit || units.period || units.days || units.currency; }

// What a window's set cannot be given, the money named where it was.
std::string ScheduleOnly(const UnitTexts& units) {
    return std::string("скидка, хранение, ступени, единица") + (units.currency ? ", период и валюта" : " и период") +
           " задаются только для вариантов с расписанием цен (schedule)";
}

}  // namespace

std::string_view KindName(ExerciseKind kind) { return ChoiceName(Option::Kind, kind); }
std::string_view DiscountChoiceName(DiscountChoice choice) { return ChoiceName(Option::Discount, choice); }
std::string_view HoldingChoiceName(HoldingChoice choice) { return ChoiceName(Option::Holding, choice); }

ReadSettings ReadVariantSettings(const VariantSettingTexts& texts) {
    ReadSettings read;
    VariantSettings& s = read.settings;
    const std::optional<std::uint64_t> count = WholeNumber(texts.count, kMostVariants);
    if (!count || *count < 1) {
        read.problem =
            "число вариантов - целое от 1 до " + std::to_string(kMostVariants) + ", а не " + Quoted(texts.count);
        return read;
    }
    s.count = static_cast<int>(*count);
    if (texts.seed) {
        const std::optional<std::uint64_t> seed = WholeNumber(*texts.seed, UINT64_MAX);
        if (!seed) {
            read.problem =
                "зерно - целое число от 0 до " + std::to_string(UINT64_MAX) + ", а не " + Quoted(*texts.seed);
            return read;
        }
        s.seed = *seed;
        read.seedGiven = true;
    }
    if (texts.kind) {
        const auto kind = ReadChoice<ExerciseKind>(Option::Kind, *texts.kind, read.problem);
        if (!kind) return read;
        s.kind = *kind;
    }
    const bool schedule = s.kind == ExerciseKind::Schedule;
    if (texts.discount) {
        const auto choice = ReadChoice<DiscountChoice>(Option::Discount, *texts.discount, read.problem);
        if (!choice) return read;
        s.discount = *choice;
    }
    if (texts.holding) {
        const auto choice = ReadChoice<HoldingChoice>(Option::Holding, *texts.holding, read.problem);
        if (!choice) return read;
        s.holding = *choice;
    }
    if (texts.tiers) {
        const std::string& text = *texts.tiers;
        const std::size_t dash = text.find('-');
        const auto lo = WholeNumber(text.substr(0, dash), kMostTiers);
        const auto hi = dash == std::string::npos ? lo : WholeNumber(text.substr(dash + 1), kMostTiers);
        if (!lo || !hi || *lo < kFewestTiers || *hi < *lo) {
            read.problem = "ступеней - от " + std::to_string(kFewestTiers) + " до " + std::to_string(kMostTiers) +
                           ", как 2-4 или 3, а не " + Quoted(text);
            return read;
        }
        s.minTiers = static_cast<int>(*lo);
        s.maxTiers = static_cast<int>(*hi);
    }
    if (!schedule && (texts.discount || texts.holding || texts.tiers || UnitsGiven(texts.units))) {
        read.problem = ScheduleOnly(texts.units);
        return read;
    }
    if (const std::optional<UnitFault> fault = ReadUnits(texts.units, s.units)) read.problem = fault->message;
    return read;
}

namespace {

// The settings' keys in an address (the count's is the caller's).
constexpr std::string_view kSeedKey = "seed", kKindKey = "kind", kDiscountKey = "discount", kHoldingKey = "holding",
                           kTiersKey = "tiers";

// A text in an address's query: its bytes beyond the unreserved ones as %XX
// (the teacher's unit may be "м³" or "шт.").
std::string PercentEncoded(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

}  // namespace

VariantSettingTexts SettingTextsOf(const AddressQuery& query, std::string_view countKey) {
    VariantSettingTexts texts;
    const std::pair<std::string_view, std::optional<std::string>*> keys[] = {
        {kSeedKey, &texts.seed},
        {kKindKey, &texts.kind},
        {kDiscountKey, &texts.discount},
        {kHoldingKey, &texts.holding},
        {kTiersKey, &texts.tiers},
        {OptionOf(Option::Unit).addressKey, &texts.units.unit},
        {OptionOf(Option::Period).addressKey, &texts.units.period},
        {OptionOf(Option::DaysPerPeriod).addressKey, &texts.units.days},
        {OptionOf(Option::Currency).addressKey, &texts.units.currency}};
    for (const auto& [key, text] : query) {
        if (key == countKey) texts.count = text;
        for (const auto& [name, value] : keys) {
            if (key == name) *value = text;
        }
    }
    return texts;
}

std::string SettingsQuery(const VariantSettings& settings, bool encoded) {
    const auto pair = [](std::string_view key, const std::string& text) { return std::string(key) + "=" + text; };
    std::string query = "n=" + std::to_string(settings.count) + "&" + pair(kSeedKey, SeedText(settings.seed)) + "&" +
                        pair(kKindKey, std::string(KindName(settings.kind)));
    if (settings.kind == ExerciseKind::Schedule) {
        query += "&" + pair(kDiscountKey, std::string(DiscountChoiceName(settings.discount)));
        query += "&" + pair(kHoldingKey, std::string(HoldingChoiceName(settings.holding)));
        query += "&" + pair(kTiersKey, std::to_string(settings.minTiers) + "-" + std::to_string(settings.maxTiers));
        const UnitTexts units = UnitTextsOf(settings.units);
        for (const auto& [option, text] :
             {std::pair{Option::Unit, units.unit}, std::pair{Option::Period, units.period},
              std::pair{Option::DaysPerPeriod, units.days}, std::pair{Option::Currency, units.currency}}) {
            if (text) query += "&" + pair(OptionOf(option).addressKey, encoded ? PercentEncoded(*text) : *text);
        }
    }
    return query;
}

std::string SeedText(std::uint64_t seed) { return std::to_string(seed); }

}  // namespace tarvel
