#include "io/variant_settings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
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

bool UnitsGiven(const UnitTexts& units) {
    return units.unit || units.period || units.days || units.holdingPeriod || units.currency;
}

// What a window's set cannot be given, the money named where it was.
std::string ScheduleOnly(const UnitTexts& units) {
    return std::string("скидка, хранение, ступени, единица") + (units.currency ? ", период и валюта" : " и период") +
           " задаются только для вариантов с расписанием цен (schedule)";
}

// What a refused text was: an empty field says so; any other text is quoted.
std::string NotThis(const std::string& text) { return text.empty() ? ", а поле пусто" : ", а не " + Quoted(text); }

}  // namespace

std::string_view KindName(ExerciseKind kind) { return ChoiceName(Option::Kind, kind); }
std::string_view DiscountChoiceName(DiscountChoice choice) { return ChoiceName(Option::Discount, choice); }
std::string_view HoldingChoiceName(HoldingChoice choice) { return ChoiceName(Option::Holding, choice); }

ReadSettings ReadVariantSettings(const VariantSettingTexts& texts) {
    ReadSettings read;
    VariantSettings& s = read.settings;
    const std::optional<std::uint64_t> count = WholeNumber(texts.count, kMostVariants);
    if (!count || *count < 1) {
        read.problem = "число вариантов - целое от 1 до " + std::to_string(kMostVariants) + NotThis(texts.count);
        return read;
    }
    s.count = static_cast<int>(*count);
    if (texts.seed) {
        const std::optional<std::uint64_t> seed = WholeNumber(*texts.seed, UINT64_MAX);
        if (!seed) {
            read.problem = "зерно - целое число от 0 до " + std::to_string(UINT64_MAX) + NotThis(*texts.seed);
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
                           ", как 2-4 или 3" + NotThis(text);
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

}  // namespace

std::string PercentEncoded(std::string_view text, bool letters) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
                           (letters && byte >= 0x80);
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
        {OptionOf(Option::HoldingPeriod).addressKey, &texts.units.holdingPeriod},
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
        query += UnitsQuery(settings.units, encoded);
    }
    return query;
}

std::string UnitsQuery(const ProblemUnits& units, bool encoded) {
    const UnitTexts texts = UnitTextsOf(units);
    std::string query;
    for (const auto& [option, text] :
         {std::pair{Option::Unit, texts.unit}, std::pair{Option::Period, texts.period},
          std::pair{Option::DaysPerPeriod, texts.days}, std::pair{Option::HoldingPeriod, texts.holdingPeriod},
          std::pair{Option::Currency, texts.currency}}) {
        if (text)
            query += "&" + std::string(OptionOf(option).addressKey) + "=" + (encoded ? PercentEncoded(*text) : *text);
    }
    return query;
}

std::string SeedText(std::uint64_t seed) { return std::to_string(seed); }

namespace {

// A key of a card's query: its letter, the setting it stands for (the long
// query's key: its own, else the option's address key) and, for a choice,
// a letter a choice in the option's order (else the value is as written).
struct CardKey {
    std::string_view key;
    Option option;
    std::string_view longKey = {};
    std::string_view codes = {};
};
constexpr std::string_view kCardNumberKey = "v", kCardCountKey = "n", kCheckKey = "check";
constexpr CardKey kCardKeys[] = {
    {"s", Option::Seed, kSeedKey},
    {"d", Option::Discount, kDiscountKey, "anm"},
    {"r", Option::Holding, kHoldingKey, "crm"},
    {"t", Option::Tiers, kTiersKey},
    {"u", Option::Unit},
    {"p", Option::Period, {}, "dwmqy"},
    {"w", Option::DaysPerPeriod},
    {"x", Option::HoldingPeriod, {}, "dwmqy"},
    {"m", Option::Currency},
};

std::string_view LongKey(const CardKey& key) {
    return key.longKey.empty() ? OptionOf(key.option).addressKey : key.longKey;
}

const CardKey& CardKeyOf(Option option) {
    return *std::find_if(std::begin(kCardKeys), std::end(kCardKeys),
                         [&](const CardKey& key) { return key.option == option; });
}

// A card's value as the long query writes it: a choice's letter as the
// choice's name, tiers "24" as "2-4"; anything else as it is (a name
// written out is read as well, and a wrong one refused by its option).
std::string Expanded(const CardKey& key, const std::string& text) {
    if (!key.codes.empty() && text.size() == 1) {
        const std::size_t at = key.codes.find(text[0]);
        if (at != std::string_view::npos) return std::string(OptionOf(key.option).choices[at]);
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (key.option == Option::Tiers && text.size() == 2 && digit(text[0]) && digit(text[1])) {
        return text.substr(0, 1) + "-" + text.substr(1);
    }
    return text;
}

}  // namespace

std::string CardQuery(const VariantSettings& settings, int number) {
    std::string query;
    const auto add = [&](std::string_view key, std::string_view text) {
        if (!query.empty()) query += '&';
        query += key;
        query += '=';
        query += text;
    };
    const auto choice = [&](Option option, auto value) {
        add(CardKeyOf(option).key, CardKeyOf(option).codes.substr(static_cast<std::size_t>(value), 1));
    };
    add(kCardNumberKey, std::to_string(number));
    add(CardKeyOf(Option::Seed).key, SeedText(settings.seed));
    // «Вариант 07» up to 99 variants; a larger set's titles are wider.
    if (settings.count > 99) add(kCardCountKey, std::to_string(settings.count));
    if (settings.kind != ExerciseKind::Schedule) return query;
    choice(Option::Discount, settings.discount);
    choice(Option::Holding, settings.holding);
    add(CardKeyOf(Option::Tiers).key, settings.minTiers == settings.maxTiers
                                          ? std::to_string(settings.minTiers)
                                          : std::to_string(settings.minTiers) + std::to_string(settings.maxTiers));
    const UnitTexts units = UnitTextsOf(settings.units);
    if (units.unit) add(CardKeyOf(Option::Unit).key, PercentEncoded(*units.unit, true));
    if (units.period) choice(Option::Period, settings.units.period);
    if (units.days) add(CardKeyOf(Option::DaysPerPeriod).key, *units.days);
    if (units.holdingPeriod) choice(Option::HoldingPeriod, *settings.units.holdingPeriod);
    if (units.currency) add(CardKeyOf(Option::Currency).key, PercentEncoded(*units.currency, true));
    return query;
}

std::optional<CardCheckTexts> CardCheckOf(const AddressQuery& query, ExerciseKind page) {
    const auto has = [&](std::string_view key, bool filled) {
        return std::any_of(query.begin(), query.end(),
                           [&](const auto& pair) { return pair.first == key && (!filled || !pair.second.empty()); });
    };
    CardCheckTexts card;
    AddressQuery full;
    if (has(kCardNumberKey, true)) {
        for (const auto& [key, text] : query) {
            if (key == kCardNumberKey) full.emplace_back(kCheckKey, text);
            if (key == kCardCountKey) card.count = text;
            for (const CardKey& cardKey : kCardKeys) {
                if (key == cardKey.key) full.emplace_back(LongKey(cardKey), Expanded(cardKey, text));
            }
        }
    } else if (has(kCheckKey, true) && has(kSeedKey, false)) {
        full = query;
    } else {
        return std::nullopt;
    }
    if (std::none_of(full.begin(), full.end(), [](const auto& pair) { return pair.first == kKindKey; })) {
        full.emplace_back(kKindKey, KindName(page));
    }
    card.settings = SettingTextsOf(full, kCheckKey);
    return card;
}

}  // namespace tarvel
