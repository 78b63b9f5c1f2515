#include "io/arguments.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "io/options.h"
#include "model/input_set.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Help) + 1;

// A call as it is read: the options given, and the texts of their values.
struct ReadCall {
    ReportOptions& options;
    std::array<bool, kOptionCount> given{};
    std::array<std::optional<std::string>, kOptionCount> texts{};

    bool Given(Option id) const { return given[static_cast<std::size_t>(id)]; }
    const std::optional<std::string>& Text(Option id) const { return texts[static_cast<std::size_t>(id)]; }
};

// Where a file's name or a column's goes: the call takes it as it is.
struct PathTarget {
    Option id;
    std::optional<std::string> ReportOptions::*value;
};
constexpr PathTarget kPathTargets[] = {
    {Option::Batch, &ReportOptions::batchPath},   {Option::Chart, &ReportOptions::chartPath},
    {Option::Cards, &ReportOptions::cardsPath},   {Option::Key, &ReportOptions::keyPath},
    {Option::Moodle, &ReportOptions::moodlePath}, {Option::Grade, &ReportOptions::gradePath},
    {Option::Student, &ReportOptions::student},   {Option::Check, &ReportOptions::check},
    {Option::Site, &ReportOptions::site},         {Option::Gradebook, &ReportOptions::gradebookPath},
};

struct FlagTarget {
    Option id;
    bool ReportOptions::*flag;
};
constexpr FlagTarget kFlagTargets[] = {{Option::Explain, &ReportOptions::explain},
                                       {Option::Json, &ReportOptions::json},
                                       {Option::Hint, &ReportOptions::hints},
                                       {Option::Reveal, &ReportOptions::reveal},
                                       {Option::Help, &ReportOptions::help}};

// The exercise's schedule, made by the first of its options read (the
// checks of the call drop it where --schedule is missing).
ScheduleTerms& Terms(ReportOptions& options) {
    return options.exercise.schedule ? *options.exercise.schedule : options.exercise.schedule.emplace();
}

// Takes an option's value as it is read: a file of a kind the option does
// not take is refused at once (as the table says), and --marks is read; the
// rest is read once the call is whole (Finish). False where the call is bad
// (the reason in options.problem).
bool TakeValue(const OptionSpec& option, std::string value, ReadCall& call) {
    ReportOptions& options = call.options;
    // A second value would silently replace the first (a second file
    // never written): the call says so instead.
    if (const std::optional<std::string>& first = call.Text(option.id)) {
        options.problem = std::string(option.name) + " указан дважды: " + Quoted(*first) + " и " + Quoted(value);
        return false;
    }
    if (!option.extensions.empty() && !TakesFile(option, value)) {
        options.problem = Refused(option, value);
        return false;
    }
    if (option.id == Option::Marks) {
        std::optional<std::vector<int>> marks = ReadMarks(value);
        if (!marks) {
            options.problem = Refused(option, value);
            return false;
        }
        options.marks = std::move(*marks);
    } else if (option.id == Option::Schedule) {
        Terms(options).tiers = value;
    } else if (option.id == Option::HoldingRate) {
        Terms(options).holdingRate = value;
    }
    for (const PathTarget& target : kPathTargets) {
        if (target.id == option.id) options.*target.value = value;
    }
    call.texts[static_cast<std::size_t>(option.id)] = std::move(value);
    return true;
}

void TakeFlag(const OptionSpec& option, ReportOptions& options) {
    if (option.id == Option::Incremental) Terms(options).discount = DiscountKind::Incremental;
    for (const FlagTarget& target : kFlagTargets) {
        if (target.id == option.id) options.*target.flag = true;
    }
}

// Reads the argument at `i`, moving `i` past an option's value: an option
// of the table ("--name", "--name VALUE" or "--name=VALUE") or FIELD=TEXT;
// false where the call is bad or ends there (--help), with the reason in
// options.problem.
bool ReadArgument(const std::vector<std::string>& arguments, std::size_t& i, ReadCall& call) {
    const std::string& argument = arguments[i];
    ReportOptions& options = call.options;
    for (const OptionSpec& option : Options()) {
        const bool named = argument == option.name || (!option.alias.empty() && argument == option.alias);
        if (!TakesValue(option)) {
            if (!named) continue;
            call.given[static_cast<std::size_t>(option.id)] = true;
            TakeFlag(option, options);
            return !options.help;
        }
        const std::string prefix = std::string(option.name) + "=";
        if (!named && argument.rfind(prefix, 0) != 0) continue;
        call.given[static_cast<std::size_t>(option.id)] = true;
        if (!named) return TakeValue(option, argument.substr(prefix.size()), call);
        if (i + 1 == arguments.size()) {
            options.problem = std::string(option.name) + " без " + std::string(option.missing);
            return false;
        }
        return TakeValue(option, arguments[++i], call);
    }
    const auto equals = argument.find('=');
    const std::optional<Field> field =
        equals == std::string::npos ? std::nullopt : FieldByName(std::string_view(argument).substr(0, equals));
    if (!field) {
        options.problem = "неизвестный аргумент " + Quoted(argument);
        return false;
    }
    options.exercise.assignments.emplace_back(*field, argument.substr(equals + 1));
    return true;
}

// Whether an option that takes nothing else was given with something else:
// a field, or an option that does not need it.
bool NotAlone(const ReadCall& call, const OptionSpec& option) {
    if (!call.options.exercise.assignments.empty()) return true;
    // An option it takes: one it also takes, or one that needs it, or needs
    // one that does (--days-per-period needs --period, which needs it).
    const auto takes = [&](const OptionSpec& other) {
        if (std::find(option.alsoWith.begin(), option.alsoWith.end(), other.id) != option.alsoWith.end()) return true;
        for (const OptionSpec* at = &other; at; at = at->needs ? &OptionOf(*at->needs) : nullptr) {
            if (at->needs == option.id || at->orNeeds == option.id) return true;
        }
        return false;
    };
    for (const OptionSpec& other : Options()) {
        if (other.id != option.id && call.Given(other.id) && !takes(other)) return true;
    }
    return false;
}

// Whether another option given that takes nothing else takes this one (its
// own check then decides).
bool TakenByAnother(const ReadCall& call, const OptionSpec& option) {
    return std::any_of(Options().begin(), Options().end(), [&](const OptionSpec& other) {
        return other.alone && call.Given(other.id) &&
               std::find(other.alsoWith.begin(), other.alsoWith.end(), option.id) != other.alsoWith.end();
    });
}

// The last field given that the option excludes, as its message says it.
std::optional<std::string> Excluded(const ReadCall& call, const OptionSpec& option) {
    std::optional<std::string> excluded;
    for (const auto& [field, text] : call.options.exercise.assignments) {
        if (std::find(option.excludes.begin(), option.excludes.end(), field) == option.excludes.end()) continue;
        excluded = std::string(option.excluded);
        excluded->replace(excluded->find("{field}"), std::string_view("{field}").size(), FieldName(field));
    }
    return excluded;
}

// What the options given say of each other, in the table's order: an option
// that means something only with another, one that takes nothing else, one
// given with one it cannot be given with, one that excludes fields. The
// reason of the first that fails, if any.
std::optional<std::string> Conflict(const ReadCall& call) {
    for (const OptionSpec& option : Options()) {
        if (!call.Given(option.id)) continue;
        if (option.needs && !call.Given(*option.needs) && !(option.orNeeds && call.Given(*option.orNeeds))) {
            std::string needs = std::string(option.name) + " относится к " + std::string(OptionOf(*option.needs).name);
            if (option.orNeeds) needs += " или " + std::string(OptionOf(*option.orNeeds).name);
            return needs;
        }
        if (option.alone && !TakenByAnother(call, option) && NotAlone(call, option)) {
            return std::string(option.name) + " " + std::string(option.aloneBecause) +
                   " и не сочетается с другими аргументами";
        }
        if (std::optional<std::string> conflict = Conflicting(option, [&](Option other) { return call.Given(other); }))
            return conflict;
        if (std::optional<std::string> excluded = Excluded(call, option)) return excluded;
    }
    return std::nullopt;
}

// The values read once the call is whole: the decimal mark among its
// choices, then what the options say of each other, then the generator's
// settings (whose fault --generate reports as its own).
// A method's set: its count and seed, and its unit and periods; a price
// model's settings are not its.
ReadSettings MethodSettings(const ReadCall& call, const std::string& count, const UnitTexts& units,
                            const Method& method) {
    ReadSettings read = ReadVariantSettings({count, call.Text(Option::Seed), {}, {}, {}, {}, {}});
    if (read.problem) return read;
    if (call.Given(Option::Kind) || call.Given(Option::Discount) || call.Given(Option::Holding) ||
        call.Given(Option::Tiers)) {
        read.problem =
            "--kind, --discount, --holding и --tiers - настройки вариантов задачи окна и шкалы цен, а не "
            "модели " +
            std::string(method.name);
        return read;
    }
    if (const std::optional<UnitFault> fault = ReadUnits(units, read.settings.units)) read.problem = fault->message;
    return read;
}

void Finish(ReadCall& call) {
    ReportOptions& options = call.options;
    if (const std::optional<std::string>& mark = call.Text(Option::DecimalSeparator)) {
        const OptionSpec& option = OptionOf(Option::DecimalSeparator);
        const std::optional<std::size_t> at = ChoiceIndex(option, *mark);
        if (!at) {
            options.problem = Refused(option, *mark);
            return;
        }
        options.decimalSeparator = DecimalSeparator::Accept(std::string(option.choices[*at]));
    }
    if (const std::optional<std::string> conflict = Conflict(call)) {
        options.problem = *conflict;
        return;
    }
    if (options.exercise.schedule) {
        const UnitTexts units{call.Text(Option::Unit), call.Text(Option::Period), call.Text(Option::DaysPerPeriod),
                              call.Text(Option::HoldingPeriod), call.Text(Option::Currency)};
        if (const std::optional<UnitFault> fault = ReadUnits(units, options.exercise.schedule->units)) {
            options.problem = fault->message;
            return;
        }
        if (const std::optional<std::string>& digits = call.Text(Option::Digits)) {
            if (const std::optional<std::string> problem = ReadDigits(*digits, options.exercise.schedule->digits)) {
                options.problem = "--digits: " + *problem;
                return;
            }
        }
    }
    if (const std::optional<std::string>& carry = call.Text(Option::CarryForwardOption)) {
        const std::optional<CarryForward> choice = ChoiceOf<CarryForward>(Option::CarryForwardOption, *carry);
        if (!choice) {
            options.problem = Refused(OptionOf(Option::CarryForwardOption), *carry);
            return;
        }
        options.carryForward = *choice;
    }
    const UnitTexts units{call.Text(Option::Unit), call.Text(Option::Period), call.Text(Option::DaysPerPeriod),
                          call.Text(Option::HoldingPeriod), call.Text(Option::Currency)};
    if (const std::optional<std::string>& count = call.Text(Option::Generate); count && options.method) {
        options.generate = MethodSettings(call, *count, units, *options.method);
    } else if (count) {
        options.generate =
            ReadVariantSettings({*count,
                                 call.Text(Option::Seed),
                                 call.Text(Option::Kind),
                                 call.Text(Option::Discount),
                                 call.Text(Option::Holding),
                                 call.Text(Option::Tiers),
                                 {call.Text(Option::Unit), call.Text(Option::Period), call.Text(Option::DaysPerPeriod),
                                  call.Text(Option::HoldingPeriod), call.Text(Option::Currency)}});
    }
}

}  // namespace

ReportOptions ReadReportArguments(const std::vector<std::string>& arguments, const Method* method) {
    ReportOptions options;
    options.method = method;
    ReadCall call{options};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!ReadArgument(arguments, i, call)) return options;
    }
    Finish(call);
    if (!call.Given(Option::Schedule)) options.exercise.schedule.reset();
    return options;
}

std::optional<std::vector<int>> ReadMarks(std::string_view text) {
    std::vector<int> marks;
    std::size_t at = 0;
    while (at <= text.size() && marks.size() < 4) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string_view part = text.substr(at, end - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        int percent = 0;
        for (char digit : part) percent = percent * 10 + (digit - '0');
        marks.push_back(percent);
        at = end + 1;
    }
    if (marks.size() != 3 || !std::is_sorted(marks.begin(), marks.end()) || marks.back() > 100 ||
        std::adjacent_find(marks.begin(), marks.end()) != marks.end()) {
        return std::nullopt;
    }
    return marks;
}

}  // namespace tarvel
