// tarvel-report's options, each defined once: its name, its value's name,
// its Russian help, the batch's column that carries it, and what it goes
// with. The parsing, the checks of a call, --help and the batch's header
// read this table; a test holds both manual pages to it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/exercise.h"
#include "model/input_set.h"

namespace tarvel {

enum class Option {
    Explain,
    Chart,
    Json,
    Batch,
    DecimalSeparator,
    Schedule,
    Incremental,
    HoldingRate,
    Generate,
    Seed,
    Kind,
    Discount,
    Holding,
    Tiers,
    Cards,
    Key,
    Moodle,
    Grade,
    Marks,
    Student,
    Help
};

struct OptionSpec {
    Option id;
    std::string_view name;       // "--chart"
    std::string_view alias;      // "-h"; empty for none
    std::string_view valueName;  // "ФАЙЛ" in the help; empty for an option without a value
    std::string_view missing;    // what the message says is missing without the value ("имени файла")
    // The help's text: lines after the first indented as the first; "{sep}"
    // stands for the decimal separator. Empty: not listed (--help itself).
    std::string_view help;
    std::string_view batchColumn;           // the batch's column with the same meaning; empty for none
    std::optional<Option> needs;            // means something only with this option
    bool alone = false;                     // takes no other option (but those that require it) and no field
    std::span<const Field> excludes;        // fields that cannot be given with it
    std::string_view excluded;              // the message's words for such a field ("{field}" stands for its name)
    std::optional<Option> orNeeds;          // ... or with this one
    std::span<const Option> alsoWith = {};  // what one that takes nothing else takes all the same
    std::string_view addressKey = {};       // the schedule page's address key with the same meaning; empty for none
};

// Every option, in the order the help lists them.
std::span<const OptionSpec> Options();
const OptionSpec& OptionOf(Option id);

// An exercise as tarvel-report's arguments: FIELD=TEXT in order, then
// --schedule TIERS, --incremental and --holding-rate RATE where it has a
// schedule.
std::vector<std::string> ArgumentsOf(const Exercise& exercise);

// A page's address: its keys and texts, in order.
using AddressQuery = std::vector<std::pair<std::string, std::string>>;

// The schedule page's address of an exercise with a schedule: the texts of
// D, K, L and h (h not with a holding rate) under their keys (D, K, L, h),
// then the schedule's options' under theirs (rate, discount=incremental,
// tiers). Nothing for an exercise without a schedule.
AddressQuery ScheduleAddressOf(const Exercise& exercise);

// An address's exercise: the fields of known keys in the order D, K, L, h,
// and a schedule where the address gives its tiers. Other keys are left.
Exercise ExerciseOfScheduleAddress(const AddressQuery& query);

// The help's lines of the options, with the program's decimal separator.
std::string OptionsHelp(std::string_view separator);

}  // namespace tarvel
