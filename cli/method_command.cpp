#include "cli/method_command.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "chart/chart_file.h"
#include "cli/check_command.h"
#include "cli/generate.h"
#include "cli/table_input.h"
#include "io/batch.h"
#include "io/exit_status.h"
#include "io/options.h"
#include "methods/methods.h"
#include "model/error.h"
#include "model/utf8.h"
#include "report/report.h"
#include "report/schedule_report.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

// The call of a method: its options' texts by the table, its inputs.
struct MethodCall {
    const Method* method = nullptr;
    std::vector<std::pair<Option, std::string>> values;
    bool explain = false, json = false, help = false, hints = false, reveal = false;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::string problem;

    std::optional<std::string> Text(Option id) const {
        const auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == id; });
        return at == values.end() ? std::nullopt : std::optional(at->second);
    }
};

// The options a method's call takes, of the option table.
constexpr Option kTaken[] = {Option::Explain,  Option::Json,   Option::Chart,         Option::Digits,
                             Option::Unit,     Option::Period, Option::DaysPerPeriod, Option::HoldingPeriod,
                             Option::Currency, Option::Batch,  Option::Check,         Option::Hint,
                             Option::Reveal,   Option::Help,   Option::Generate,      Option::Seed,
                             Option::Key,      Option::Moodle, Option::Cards,         Option::Site};

// What --generate of a method takes beside it: the set's seed, its files, its unit and periods.
constexpr Option kWithGenerate[] = {Option::Generate,      Option::Seed,          Option::Key,     Option::Moodle,
                                    Option::Cards,         Option::Site,          Option::Unit,    Option::Period,
                                    Option::DaysPerPeriod, Option::HoldingPeriod, Option::Currency};

// The argument at `i` as `option`: none where it is not that option, else
// whether the call is still good.
std::optional<bool> TakeOption(const OptionSpec& option, const std::vector<std::string>& arguments, std::size_t& i,
                               MethodCall& call) {
    const std::string& argument = arguments[i];
    const bool named = argument == option.name || (!option.alias.empty() && argument == option.alias);
    if (!TakesValue(option)) {
        if (!named) return std::nullopt;
        call.explain = call.explain || option.id == Option::Explain;
        call.json = call.json || option.id == Option::Json;
        call.help = call.help || option.id == Option::Help;
        call.hints = call.hints || option.id == Option::Hint;
        call.reveal = call.reveal || option.id == Option::Reveal;
        return true;
    }
    const std::string prefix = std::string(option.name) + "=";
    if (!named && argument.rfind(prefix, 0) != 0) return std::nullopt;
    if (named && i + 1 == arguments.size()) {
        call.problem = std::string(option.name) + " без " + std::string(option.missing);
        return false;
    }
    std::string value = named ? arguments[++i] : argument.substr(prefix.size());
    if (call.Text(option.id)) {
        call.problem = std::string(option.name) + " указан дважды";
        return false;
    }
    if (!option.extensions.empty() && !TakesFile(option, value)) {
        call.problem = Refused(option, value);
        return false;
    }
    call.values.emplace_back(option.id, std::move(value));
    return true;
}

bool ReadOne(const std::vector<std::string>& arguments, std::size_t& i, MethodCall& call) {
    for (const Option id : kTaken) {
        if (const std::optional<bool> taken = TakeOption(OptionOf(id), arguments, i, call)) return *taken;
    }
    const std::string& argument = arguments[i];
    if (argument.rfind("--", 0) != 0) {
        if (std::optional<std::pair<std::string, std::string>> pair = SymbolPair(argument)) {
            call.inputs.push_back(std::move(*pair));
            return true;
        }
    }
    call.problem = "неизвестный аргумент " + Quoted(argument) + " для --model " + std::string(call.method->name);
    return false;
}

// The unit, period and decimals of the call: the message of the first wrong.
std::optional<std::string> ReadTexts(const MethodCall& call, MethodTexts& texts) {
    const UnitTexts units{call.Text(Option::Unit), call.Text(Option::Period), call.Text(Option::DaysPerPeriod),
                          call.Text(Option::HoldingPeriod), call.Text(Option::Currency)};
    if (const std::optional<UnitFault> fault = ReadUnits(units, texts.units)) return fault->message;
    if (const std::optional<std::string> digits = call.Text(Option::Digits)) {
        if (std::optional<std::string> problem = ReadDigits(*digits, texts.digits)) return "--digits: " + *problem;
    }
    texts.inputs = call.inputs;
    return std::nullopt;
}

nlohmann::ordered_json Json(const SolvedRun& run, bool withWorking) {
    nlohmann::ordered_json json;
    json["model"] = std::string(run.method);
    json["lines"] = run.answer;
    json["error"] = nullptr;
    for (const MethodNumber& number : run.numbers) {
        json[std::string(number.jsonName)] =
            number.value ? nlohmann::ordered_json::parse(JsonNumberText({*number.value, number.text}), nullptr, false)
                         : nlohmann::ordered_json(nullptr);
    }
    // A problem in its own words: the unit, the period and its working days.
    const ProblemUnits& units = run.values.units;
    if (units != ProblemUnits{}) {
        json["unit"] = UnitText(units);
        json["period"] = std::string(ChoiceName(Option::Period, units.period));
        json["daysPerPeriod"] = units.daysPerPeriod;
        if (units.holdingPeriod) json["holdingPeriod"] = std::string(ChoiceName(Option::Period, *units.holdingPeriod));
        if (!units.currency.empty()) json["currency"] = units.currency;
    }
    if (withWorking) json["working"] = run.working;
    return json;
}

std::string Dump(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --batch FILE: a row a problem, the columns named by the inputs' symbols
// (and the unit's options'); the same table with the answer's numbers, or a
// row's message, after its cells.
int RunBatchOf(const Method& method, const std::string& path, std::ostream& out, std::ostream& err, std::istream* in) {
    std::string bytes;
    if (const std::optional<std::string> problem = ReadTableFile(path, in, bytes)) {
        err << "tarvel-report: --batch: " << *problem << "\n";
        return kExitUsage;
    }
    std::string problem;
    const std::optional<CsvTable> table = ReadCsvTable(bytes, problem);
    if (!table) {
        err << "tarvel-report: --batch: " << problem << "\n";
        return kExitUsage;
    }
    const DecimalSeparator separator = DelimiterDecimalMark(table->delimiter);
    CsvRow header = table->header;
    for (const std::string_view number : method.numbers) header.emplace_back(number);
    header.emplace_back("error");
    out << CsvLine(header, table->delimiter, table->lineEnd.c_str());
    int status = kExitOk;
    for (const CsvRecord& record : table->records) {
        CsvRow row = record.cells;
        row.resize(table->header.size());
        std::optional<SolvedRun> run;
        const std::optional<std::string> message = SolveMethodRow(method, table->header, row, separator, run);
        const std::vector<std::string> answer = BatchAnswerCells(method, run ? &*run : nullptr);
        row.insert(row.end(), answer.begin(), answer.end());
        row.push_back(message.value_or(""));
        if (message) status = kExitError;
        out << CsvLine(row, table->delimiter, table->lineEnd.c_str());
    }
    return status;
}

// What the options of a call say of each other: the reason of the first
// that fails, if any.
std::optional<std::string> Conflict(const MethodCall& call) {
    const bool check = call.Text(Option::Check).has_value();
    // --hint and --reveal say how the steps' verdicts are given.
    for (const auto& [given, id] : {std::pair{call.hints, Option::Hint}, std::pair{call.reveal, Option::Reveal}}) {
        if (given && !check)
            return std::string(OptionOf(id).name) + " относится к " + std::string(OptionOf(Option::Check).name);
    }
    // The verdicts alone, as for every exercise: the option table says with what not.
    const auto given = [&](Option id) { return id == Option::Explain ? call.explain : call.Text(id).has_value(); };
    if (std::optional<std::string> conflict = Conflicting(OptionOf(Option::Check), given); check && conflict) {
        return conflict;
    }
    // A class's variants: the options that say which and where they go, and only those.
    for (const Option id : {Option::Seed, Option::Key, Option::Moodle, Option::Cards, Option::Site}) {
        const OptionSpec& option = OptionOf(id);
        if (call.Text(id) && !call.Text(*option.needs))
            return std::string(option.name) + " относится к " + std::string(OptionOf(*option.needs).name);
    }
    if (call.Text(Option::Generate)) {
        const bool other = call.explain || call.json || check || call.hints || call.reveal || !call.inputs.empty() ||
                           std::any_of(call.values.begin(), call.values.end(), [](const auto& value) {
                               return std::find(std::begin(kWithGenerate), std::end(kWithGenerate), value.first) ==
                                      std::end(kWithGenerate);
                           });
        if (other)
            return "--generate составляет задачи сам и не сочетается с их величинами и другими аргументами, кроме "
                   "--seed, --key, --moodle, --cards, --site и единицы с периодами (--unit, --period, "
                   "--days-per-period, --holding-period, --currency)";
    }
    if (!call.Text(Option::Batch)) return std::nullopt;
    if (check) return "--check проверяет шаги одной задачи и не сочетается с --batch";
    if (!call.inputs.empty()) return "--batch читает величины из таблицы и не сочетается с ними";
    // The unit, the period and the rest are the table's columns: an option
    // beside it would be left unread.
    if (call.values.size() != 1 || call.explain || call.json) {
        return "--batch читает задачи из таблицы (единица и период - её столбцы unit, period, days_per_period, "
               "holding_period, currency) и не сочетается с другими аргументами";
    }
    return std::nullopt;
}

int RunMethod(const MethodCall& call, const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
              std::istream* in) {
    const Method& method = *call.method;
    if (const std::optional<std::string> batch = call.Text(Option::Batch)) {
        return RunBatchOf(method, *batch, out, err, in);
    }
    const DecimalSeparator separator = DecimalSeparator::Accept(regionalSeparator);
    MethodTexts texts;
    if (const std::optional<std::string> problem = ReadTexts(call, texts)) {
        err << "tarvel-report: " << *problem << "\n";
        return kExitUsage;
    }
    if (const std::optional<std::string> count = call.Text(Option::Generate)) {
        VariantSettingTexts settings;
        settings.count = *count;
        settings.seed = call.Text(Option::Seed);
        return RunMethodGenerate(
            method, settings, texts.units,
            {call.Text(Option::Key), call.Text(Option::Moodle), call.Text(Option::Cards), call.Text(Option::Site)},
            separator, out, err);
    }
    std::optional<SolvedRun> run;
    const std::optional<std::string> check = call.Text(Option::Check);
    if (const std::optional<std::string> message =
            RaisedMessage([&] { run = method.solve(method.read(texts, separator), separator); })) {
        if (call.json && !check) {
            nlohmann::ordered_json json;
            json["model"] = std::string(method.name);
            json["error"] = *message;
            out << Dump(json) << "\n";
        }
        err << *message << "\n";
        return kExitError;
    }
    // The student's steps judged on the problem's, solved once, as every exercise's are.
    if (check) return CheckSolvedSteps(run->steps, {*check, call.hints, call.reveal, call.json}, separator, out, err);
    if (call.json) {
        out << Dump(Json(*run, call.explain)) << "\n";
    } else {
        for (const std::string& line : run->answer) out << line << "\n";
        if (call.explain) {
            out << "\n";
            for (const std::string& line : run->working) out << line << "\n";
        }
    }
    if (const std::optional<std::string> path = call.Text(Option::Chart)) {
        const std::optional<ChartScene> scene = ChartOf(*run, ChartWriter::TextWidthFor(*path), kChartOwnWidth);
        if (!scene) {
            err << "tarvel-report: модель " << method.name << " графика не рисует\n";
            return kExitUsage;
        }
        if (const std::optional<std::string> problem = RaisedMessage([&] { ChartWriter().Write(*scene, *path); })) {
            err << "tarvel-report: " << *problem << "\n";
            return kExitError;
        }
    }
    return kExitOk;
}

// Whether the arguments give `option` ("--schedule" or "--schedule=...").
bool Names(const std::vector<std::string>& arguments, Option option) {
    const std::string_view name = OptionOf(option).name;
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        return argument == name || argument.rfind(std::string(name) + "=", 0) == 0;
    });
}

}  // namespace

std::optional<int> RunMethodCall(std::vector<std::string>& arguments, const Method*& graded,
                                 const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
                                 std::istream* in) {
    const OptionSpec& model = OptionOf(Option::Model);
    const std::string prefix = std::string(model.name) + "=";
    const auto at = std::find_if(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        return argument == model.name || argument.rfind(prefix, 0) == 0;
    });
    if (at == arguments.end()) return std::nullopt;
    const bool joined = *at != model.name;
    if (!joined && at + 1 == arguments.end()) {
        err << "tarvel-report: " << model.name << " без " << model.missing << "\n";
        return kExitUsage;
    }
    const std::string name = joined ? at->substr(prefix.size()) : *(at + 1);
    const Method* method = MethodNamed(name);
    const std::optional<ExerciseKind> kind = method ? std::nullopt : ChoiceOf<ExerciseKind>(Option::Kind, name);
    if (!method && !kind) {
        std::string names;
        for (const std::string_view choice : OptionOf(Option::Kind).choices) names += std::string(choice) + ", ";
        for (const Method& each : Methods()) names += std::string(each.name) + ", ";
        names.resize(names.size() - 2);
        err << "tarvel-report: модель - " << names << ", а не " << Quoted(name) << "\n";
        return kExitUsage;
    }
    arguments.erase(at, joined ? at + 1 : at + 2);
    if (kind) {
        const bool schedule = Names(arguments, Option::Schedule);
        if (schedule == (*kind == ExerciseKind::Schedule)) return std::nullopt;
        err << "tarvel-report: "
            << (schedule ? "--model window - задача окна с одной скидкой: шкала --schedule в ней не задаётся"
                         : "--model schedule задаётся со шкалой цен: --schedule СТУПЕНИ")
            << "\n";
        return kExitUsage;
    }
    if (Names(arguments, Option::Grade)) {
        graded = method;
        return std::nullopt;
    }
    MethodCall call;
    call.method = method;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!ReadOne(arguments, i, call)) {
            err << "tarvel-report: " << call.problem << "\n";
            return kExitUsage;
        }
    }
    if (call.help) {
        out << MethodHelp(*method);
        return kExitOk;
    }
    if (const std::optional<std::string> conflict = Conflict(call)) {
        err << "tarvel-report: " << *conflict << "\n";
        return kExitUsage;
    }
    int status = kExitError;
    if (const std::optional<std::string> raised =
            RaisedMessage([&] { status = RunMethod(call, regionalSeparator, out, err, in); })) {
        err << "tarvel-report: " << *raised << "\n";
        return kExitError;
    }
    return status;
}

std::string MethodsUsage() {
    std::string usage;
    for (const Method& method : Methods()) {
        usage += "       tarvel-report --model " + std::string(method.name);
        for (const MethodInput& input : method.inputs) {
            usage += input.optional ? " [" + std::string(input.symbol) + "=…]" : " " + std::string(input.symbol) + "=…";
        }
        usage +=
            "\n                     [--unit ЕДИНИЦА] [--period ПЕРИОД [--days-per-period N]] [--holding-period "
            "ПЕРИОД]\n"
            "                     [--currency ВАЛЮТА] [--digits N] [--explain] [--chart ФАЙЛ] [--json]\n"
            "                     [--check ШАГИ [--hint] [--reveal]] | --batch ФАЙЛ\n";
        if (VariantsOf(method)) {
            const std::string model = "--model " + std::string(method.name);
            usage += "       tarvel-report " + model +
                     " --generate N [--seed S] [--key ФАЙЛ] [--moodle ФАЙЛ] [--cards ФАЙЛ [--site АДРЕС]]\n"
                     "                     [--unit ЕДИНИЦА] [--period ПЕРИОД [--days-per-period N]] [--holding-period "
                     "ПЕРИОД]\n                     [--currency ВАЛЮТА]\n"
                     "       tarvel-report " +
                     model + " --grade ОТВЕТЫ.csv (--key КЛЮЧ.csv | --generate N --seed S) [--marks П3,П4,П5] ...\n";
        }
        usage += "                     " + std::string(method.title) + "\n";
    }
    return usage;
}

std::string MethodHelp(const Method& method) {
    std::string help = MethodsUsage() + "\nВеличины " + std::string(method.name) + " (СИМВОЛ=ЧИСЛО):\n";
    for (const MethodInput& input : method.inputs) {
        std::string symbol(input.symbol);
        symbol.resize(4, ' ');
        help += "  " + symbol + std::string(input.name) + ": " + std::string(input.valid) + "\n";
    }
    help +=
        "--check ШАГИ - свои шаги решения, СИМВОЛ=ЧИСЛО через пробел, как их пишет ход решения (--explain);\n"
        "код возврата: 0 - ответ получен (все шаги верны), 1 - ошибка в данных (неверный шаг), 2 - неверный вызов.\n";
    return help;
}

}  // namespace tarvel
