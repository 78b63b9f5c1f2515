#include "cli/report_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "chart/chart_file.h"
#include "classwork/grade.h"
#include "cli/generate.h"
#include "cli/grade_command.h"
#include "cli/workbook.h"
#include "form/exercise_run.h"
#include "io/batch.h"
#include "io/options.h"
#include "model/error.h"
#include "model/input_set.h"
#include "model/number.h"
#include "model/utf8.h"
#include "report/report.h"

namespace tarvel {

namespace {

// The usage text, with the fields' initial texts as the window has them
// under these regional settings.
std::string Usage(const DecimalSeparator& separator) {
    std::string usage =
        "Использование: tarvel-report [--explain] [--chart ФАЙЛ] [--json] [ПОЛЕ=ТЕКСТ]...\n"
        "       tarvel-report --schedule СТУПЕНИ [--incremental] [--holding-rate ДОЛЯ] [--explain]\n"
        "                     [--chart ФАЙЛ] [--json] [ПОЛЕ=ТЕКСТ]...\n"
        "       tarvel-report --batch ФАЙЛ [--decimal-separator ,|.]\n"
        "       tarvel-report --generate N [--seed S] [--kind window|schedule] [--discount ВИД]\n"
        "                     [--holding ВИД] [--tiers MIN-MAX] [--cards ФАЙЛ.pdf] [--key ФАЙЛ]\n"
        "                     [--moodle ФАЙЛ.xml]\n"
        "       tarvel-report --grade ОТВЕТЫ.csv (--key КЛЮЧ.csv | --generate N --seed S ...) [--chart ФАЙЛ]\n"
        "                     [--marks П3,П4,П5] [--student СТОЛБЕЦ]\n"
        "Решает задачу об оптимальном заказе масла с одной ценовой скидкой и печатает\n"
        "текст задачи и ответ, как окно программы после нажатия OK.\n"
        "\n" +
        OptionsHelp(separator.Text()) +
        "\n"
        "Поля (в скобках начальный текст):\n";
    for (Field field : kAllFields) {
        std::string name(FieldName(field));
        name.resize(14, ' ');
        const std::string initial = field == Field::Label_D
                                        ? "по умолчанию " + DefaultText(Field::LabeledEdit1, separator) + " x " +
                                              DefaultText(Field::LabeledEdit2, separator)
                                        : DefaultText(field, separator);
        usage += "  " + name + std::string(FieldDescription(field)) + " (" + initial + ")\n";
    }
    usage +=
        "Изменение LabeledEdit1 или LabeledEdit2 пересчитывает Label_D.\n"
        "Десятичный разделитель берётся из региональных настроек (LC_ALL, LC_NUMERIC,\n"
        "LANG); без них - запятая.\n"
        "\n"
        "Код возврата: 0 - ответ получен, 1 - было сообщение об ошибке в данных,\n"
        "2 - неверный вызов.\n";
    return usage;
}

void PrintLines(const std::vector<std::string>& lines, std::ostream& out) {
    for (const std::string& line : lines) out << line << '\n';
}

// A number of the answer as a JSON number: the digits the report prints,
// written from the value with a point and read as JSON reads them.
nlohmann::ordered_json JsonNumber(const std::optional<AnswerNumber>& number) {
    if (!number) return nullptr;
    return nlohmann::ordered_json::parse(JsonNumberText(*number), nullptr, false);
}

// The answer's columns of its method into a JSON object.
void PutAnswer(const Answer& answer, nlohmann::ordered_json& json) {
    for (const AnswerColumn& column : AnswerColumns()) {
        if (column.Of(answer.kind)) json[std::string(column.jsonName)] = JsonNumber(answer.*column.value);
    }
}

// The run as one JSON object: the fields' texts (the window's exercise),
// the lines, the error shown first, and the answer's columns as far as the
// answer got; the working where asked for.
std::string AnswerJson(const ExerciseRun& run, const std::optional<std::string>& error, bool withWorking) {
    nlohmann::ordered_json json;
    if (run.ok.answer.kind == ExerciseKind::Window) {
        json["fields"] = nlohmann::ordered_json::object();
        for (Field field : kAllFields) json["fields"][std::string(FieldName(field))] = run.window.Text(field);
    }
    json["lines"] = run.ok.lines;
    json["error"] = error ? nlohmann::ordered_json(*error) : nlohmann::ordered_json(nullptr);
    PutAnswer(run.ok.answer, json);
    if (withWorking) json["working"] = run.ok.working;
    // Field texts may hold any bytes: what is not UTF-8 is replaced, not refused.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The messages of a call, each on standard error as it comes (after what
// standard output has so far); the first is the call's error.
struct Messages {
    std::ostream& out;
    std::ostream& err;
    std::optional<std::string> first;

    void Report(const std::optional<std::string>& message) {
        if (!message) return;
        out.flush();
        err << *message << '\n';
        if (!first) first = message;
    }
    int Status() const { return first ? kExitError : kExitOk; }
};

// Writes a chart, or says why there is none: nothing where it was written.
std::optional<std::string> WriteChart(const std::optional<ChartScene>& chart, const std::optional<std::string>& reason,
                                      const std::string& path) {
    const std::optional<std::string> problem =
        chart ? RaisedMessage([&] { ChartWriter().Write(*chart, path); }) : reason;
    if (!problem) return std::nullopt;
    return "tarvel-report: " + *problem;
}

// --batch FILE: the table from the file, or standard input for "-".
int RunBatchFile(const std::string& path, const std::optional<DecimalSeparator>& decimalMark, std::ostream& out,
                 std::ostream& err, std::istream* in) {
    std::string bytes;
    if (const std::optional<std::string> problem = ReadTableFile(path, in, bytes)) {
        err << "tarvel-report: --batch: " << *problem << "\n";
        return kExitUsage;
    }
    std::istringstream table(bytes);
    return RunBatch(table, decimalMark, out, err);
}

}  // namespace

bool ReportOptions::PaintsChart() const {
    return ((chartPath && ChartWriter::Paints(*chartPath)) || (generate && (cardsPath || keyPath))) && !help &&
           problem.empty();
}

namespace {

// A call as it is read: the options given, and their values.
struct ReadCall {
    ReportOptions& options;
    std::array<bool, static_cast<std::size_t>(Option::Help) + 1> given{};

    bool Given(Option id) const { return given[static_cast<std::size_t>(id)]; }
};

// Where an option's value goes, as it is read; the options of the
// exercise's schedule and --chart are taken apart (TakeValue).
struct ValueTarget {
    Option id;
    std::optional<std::string> ReportOptions::*value;
};
constexpr ValueTarget kValueTargets[] = {
    {Option::Batch, &ReportOptions::batchPath},   {Option::DecimalSeparator, &ReportOptions::decimalSeparator},
    {Option::Generate, &ReportOptions::generate}, {Option::Seed, &ReportOptions::seed},
    {Option::Kind, &ReportOptions::kind},         {Option::Discount, &ReportOptions::discount},
    {Option::Holding, &ReportOptions::holding},   {Option::Tiers, &ReportOptions::tiers},
    {Option::Cards, &ReportOptions::cardsPath},   {Option::Key, &ReportOptions::keyPath},
    {Option::Moodle, &ReportOptions::moodlePath}, {Option::Grade, &ReportOptions::gradePath},
    {Option::Chart, &ReportOptions::chartPath},   {Option::Student, &ReportOptions::student},
};

struct FlagTarget {
    Option id;
    bool ReportOptions::*flag;
};
constexpr FlagTarget kFlagTargets[] = {{Option::Explain, &ReportOptions::explain},
                                       {Option::Json, &ReportOptions::json},
                                       {Option::Help, &ReportOptions::help}};

// The exercise's schedule, made by the first of its options read (the
// checks of the call drop it where --schedule is missing).
ScheduleTerms& Terms(ReportOptions& options) {
    return options.exercise.schedule ? *options.exercise.schedule : options.exercise.schedule.emplace();
}

// Takes an option's value into the call's options; false where the call is
// bad (the reason in options.problem).
bool TakeValue(const OptionSpec& option, std::string value, ReportOptions& options) {
    if (option.id == Option::Schedule) {
        Terms(options).tiers = std::move(value);
    } else if (option.id == Option::HoldingRate) {
        Terms(options).holdingRate = std::move(value);
    } else {
        if (option.id == Option::Chart && !ChartWriter::KnowsFormat(value)) {
            options.problem = "график пишется только в файл .svg или .png: " + Quoted(value);
        }
        if (option.id == Option::Marks) {
            const std::optional<std::vector<int>> marks = ReadMarks(value);
            if (!marks) {
                options.problem =
                    "--marks: три порога в процентах по возрастанию, от 0 до 100, например 50,70,85: " + Quoted(value);
            }
            options.marks = marks.value_or(std::vector<int>{});
        }
        for (const ValueTarget& target : kValueTargets) {
            if (target.id == option.id) options.*target.value = std::move(value);
        }
    }
    return options.problem.empty();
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
        if (option.valueName.empty()) {
            if (!named) continue;
            call.given[static_cast<std::size_t>(option.id)] = true;
            TakeFlag(option, options);
            return !options.help;
        }
        const std::string prefix = std::string(option.name) + "=";
        if (!named && argument.rfind(prefix, 0) != 0) continue;
        call.given[static_cast<std::size_t>(option.id)] = true;
        if (!named) return TakeValue(option, argument.substr(prefix.size()), options);
        if (i + 1 == arguments.size()) {
            options.problem = std::string(option.name) + " без " + std::string(option.missing);
            return false;
        }
        return TakeValue(option, arguments[++i], options);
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
    const auto takes = [&](const OptionSpec& other) {
        return other.needs == option.id || other.orNeeds == option.id ||
               std::find(option.alsoWith.begin(), option.alsoWith.end(), other.id) != option.alsoWith.end();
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
// that excludes fields. The reason of the first that fails, if any.
std::optional<std::string> Conflict(const ReadCall& call) {
    for (const OptionSpec& option : Options()) {
        if (!call.Given(option.id)) continue;
        if (option.needs && !call.Given(*option.needs) && !(option.orNeeds && call.Given(*option.orNeeds))) {
            std::string needs = std::string(option.name) + " относится к " + std::string(OptionOf(*option.needs).name);
            if (option.orNeeds) needs += " или " + std::string(OptionOf(*option.orNeeds).name);
            return needs;
        }
        if (option.alone && !TakenByAnother(call, option) && NotAlone(call, option)) {
            const std::string_view why = option.id == Option::Batch   ? " читает поля из таблицы"
                                         : option.id == Option::Grade ? " читает ответы из таблицы"
                                                                      : " составляет поля сам";
            return std::string(option.name) + std::string(why) + " и не сочетается с другими аргументами";
        }
        if (std::optional<std::string> excluded = Excluded(call, option)) return excluded;
    }
    return std::nullopt;
}

}  // namespace

ReportOptions ReadReportArguments(const std::vector<std::string>& arguments) {
    ReportOptions options;
    ReadCall call{options};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!ReadArgument(arguments, i, call)) return options;
    }
    if (options.decimalSeparator && *options.decimalSeparator != "," && *options.decimalSeparator != ".") {
        options.problem = "--decimal-separator - запятая или точка, а не " + Quoted(*options.decimalSeparator);
    } else if (const std::optional<std::string> conflict = Conflict(call)) {
        options.problem = *conflict;
    }
    if (!call.Given(Option::Schedule)) options.exercise.schedule.reset();
    return options;
}

int RunReport(const ReportOptions& options, const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
              std::istream* in) {
    const DecimalSeparator separator = DecimalSeparator::Accept(regionalSeparator);
    if (options.help) {
        out << Usage(separator);
        return kExitOk;
    }
    if (!options.problem.empty()) {
        err << "tarvel-report: " << options.problem << "\n" << Usage(separator);
        return kExitUsage;
    }

    if (options.batchPath) {
        std::optional<DecimalSeparator> decimalMark;
        if (options.decimalSeparator) decimalMark = DecimalSeparator::Accept(*options.decimalSeparator);
        return RunBatchFile(*options.batchPath, decimalMark, out, err, in);
    }
    if (options.gradePath) return RunGradeCall(options, separator, out, err, in);
    if (options.generate) return RunGenerate(options, separator, out, err);
    // The window's start-up state, then each assignment as a change of
    // its field, then OK (or the schedule's answer); each error reported as
    // the window would show it.
    OkRequest request;
    request.working = options.explain;
    if (options.chartPath) request.chartTextWidth = ChartWriter::TextWidthFor(*options.chartPath);
    const ExerciseRun run = RunExercise(separator, options.exercise, request);
    Messages messages{out, err, std::nullopt};
    for (const std::string& message : run.ruleErrors) messages.Report(message);
    if (!options.json) PrintLines(run.ok.lines, out);
    messages.Report(run.ok.error);
    if (options.explain && !options.json && !run.ok.working.empty()) {
        out << '\n';
        PrintLines(run.ok.working, out);
    }
    // A schedule that could not be read has no chart, and says so once.
    const bool unread = run.ok.answer.kind == ExerciseKind::Schedule && run.ok.error;
    if (options.chartPath && !unread) {
        messages.Report(WriteChart(run.ok.chart, run.ok.chartReason, *options.chartPath));
    }
    if (options.json) out << AnswerJson(run, messages.first, options.explain) << '\n';
    return messages.Status();
}

int RunReportCommand(const std::vector<std::string>& arguments, const std::string& regionalSeparator, std::ostream& out,
                     std::ostream& err, std::istream* in) {
    return RunReport(ReadReportArguments(arguments), regionalSeparator, out, err, in);
}

}  // namespace tarvel
