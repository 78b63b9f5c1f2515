// tarvel-report's options, each defined once: its name, its value's name,
// its Russian help, the batch's column that carries it, and what it goes
// with. The parsing, the checks of a call, --help and the batch's header
// read this table; a test holds both manual pages to it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The units' reader and the exercise's arguments and address, which read
// this table, come with it for the callers that use them.
#include "io/exercise_address.h"
#include "io/unit_texts.h"
#include "model/exercise.h"
#include "model/input_set.h"

namespace tarvel {

enum class Option {
    Explain,
    Chart,
    Json,
    Batch,
    DecimalSeparator,
    Model,
    Schedule,
    Incremental,
    HoldingRate,
    Unit,
    Period,
    DaysPerPeriod,
    HoldingPeriod,
    Currency,
    Digits,
    Check,
    Hint,
    Reveal,
    Generate,
    Seed,
    Kind,
    Discount,
    Holding,
    Tiers,
    Cards,
    Key,
    Moodle,
    Site,
    Grade,
    Marks,
    Student,
    CarryForwardOption,
    Gradebook,
    Help
};

// How a graded answer right on the student's own earlier answers (an error
// carried forward) counts: as right, as half, or not at all; it is marked so
// in every case (--carry-forward's choices, in this order).
enum class CarryForward { Full, Half, None };

// One option. A definition names only what it has: the rest stays empty.
struct OptionSpec {
    Option id;
    std::string_view name;            // "--chart"
    std::string_view alias = {};      // "-h"
    std::string_view valueName = {};  // "ФАЙЛ" in the help; empty for a flag, or the choices joined by "|"
    // The values it takes, in the order of the enum it is read into; empty:
    // any text. The parser, the help and a test of the manual pages read them.
    std::span<const std::string_view> choices = {};
    std::string_view missing = {};  // what the message says is missing without the value ("имени файла")
    // The help's text: lines after the first indented as the first; "{sep}"
    // stands for the decimal separator. Empty: not listed (--help itself).
    std::string_view help = {};
    std::string_view batchColumn = {};   // the batch's column with the same meaning
    std::string_view addressKey = {};    // the schedule page's address key with the same meaning
    std::optional<Option> needs = {};    // means something only with this option...
    std::optional<Option> orNeeds = {};  // ... or with this one
    // Takes no other option (but those that require it and `alsoWith`) and
    // no field; the message says why ("читает поля из таблицы").
    bool alone = false;
    std::string_view aloneBecause = {};
    std::span<const Option> alsoWith = {};
    // Options it cannot be given with, and the message's words why, after
    // its name ("проверяет шаги и не сочетается с --explain ...").
    std::span<const Option> conflicts = {};
    std::string_view conflictsBecause = {};
    std::span<const Field> excludes = {};  // fields that cannot be given with it
    std::string_view excluded = {};        // the message's words for such a field ("{field}" stands for its name)
    // A file's kinds it takes, by the name's ending (any case), and the
    // message before the name it refuses ("карточки пишутся в файл .pdf: ").
    std::span<const std::string_view> extensions = {};
    std::string_view refused = {};
};

// Every option, in the order the help lists them.
std::span<const OptionSpec> Options();
const OptionSpec& OptionOf(Option id);

// Whether it takes a value (a flag does not).
inline bool TakesValue(const OptionSpec& option) { return !option.missing.empty(); }

// The value's name in the help: valueName, or the choices joined by "|".
std::string ValueName(const OptionSpec& option);

// The place among the option's choices of a text, as its enum's value; none
// for a text that is not one of them.
std::optional<std::size_t> ChoiceIndex(const OptionSpec& option, std::string_view text);
std::optional<std::size_t> ChoiceIndex(std::span<const std::string_view> choices, std::string_view text);
template <typename Enum>
std::optional<Enum> ChoiceOf(Option id, std::string_view text) {
    const std::optional<std::size_t> at = ChoiceIndex(OptionOf(id), text);
    return at ? std::optional<Enum>(static_cast<Enum>(*at)) : std::nullopt;
}
template <typename Enum>
std::string_view ChoiceName(Option id, Enum value) {
    return OptionOf(id).choices[static_cast<std::size_t>(value)];
}
// "window или schedule", "all-units, incremental или mixed": the choices
// as a message lists them.
std::string ChoicesInWords(const OptionSpec& option);
// A whole number of decimal digits alone (no sign, no space), up to `most`:
// the values of --generate, --seed, --tiers, --days-per-period and --digits.
std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t most);

// The message of an option given with one it cannot be given with (its
// `conflicts`, each asked of `given`), if any.
template <typename Given>
std::optional<std::string> Conflicting(const OptionSpec& option, Given given) {
    if (std::none_of(option.conflicts.begin(), option.conflicts.end(), given)) return std::nullopt;
    return std::string(option.name) + " " + std::string(option.conflictsBecause);
}

// The option's message for a value it does not take: its `refused` text
// ("{choices}" in it standing for ChoicesInWords), then the value quoted.
std::string Refused(const OptionSpec& option, std::string_view value);
std::string Refused(std::string_view refused, std::span<const std::string_view> choices, std::string_view value);

// The texts of the units' options that the units' reader and an address
// read (the periods, a period's refusal, the address keys), taken from the
// table once, as constants: a page's module that reads units keeps these
// texts alone, not the whole table with its help.
struct UnitOptionTexts {
    std::span<const std::string_view> periods;
    std::string_view periodRefused, holdingPeriodRefused;
    std::string_view unitKey, periodKey, daysKey, holdingPeriodKey, currencyKey;
};
const UnitOptionTexts& UnitOptions();

// Whether a file's name ends with the extension (".pdf"), in any case.
bool HasExtension(std::string_view path, std::string_view extension);
// Whether a file's name has one of the kinds the option takes.
bool TakesFile(const OptionSpec& option, std::string_view path);

// The help's lines of the options, with the program's decimal separator.
std::string OptionsHelp(std::string_view separator);

}  // namespace tarvel
