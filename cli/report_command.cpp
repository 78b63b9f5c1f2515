#include "cli/report_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "chart/chart_file.h"
#include "cli/batch.h"
#include "form/variant_run.h"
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
        "Решает задачу об оптимальном заказе масла с одной ценовой скидкой и печатает\n"
        "текст задачи и ответ, как окно программы после нажатия OK.\n"
        "\n"
        "  --explain     после ответа - ход решения по шагам\n"
        "  --chart ФАЙЛ  график затрат в день, ФАЙЛ .svg или .png\n"
        "  --json        всё то же одним объектом JSON\n"
        "  --batch ФАЙЛ  варианты из таблицы CSV (заголовок - имена полей среди своих\n"
        "                столбцов, строка - вариант; - читает стандартный ввод): та же\n"
        "                таблица с ответами, в её кодировке и с её десятичным знаком\n"
        "  --decimal-separator , или .  десятичный знак ответов --batch вместо знака таблицы\n"
        "  --schedule СТУПЕНИ  любая шкала цен вместо Label_c1, Label_c2 и Label_q:\n"
        "                ступени ОТ:ЦЕНА через пробел, первая первой (\"0:3 200:2" +
        separator.Text() +
        "8\");\n"
        "                если первая не с 0, её начало - минимальный заказ\n"
        "  --incremental скидка только на литры сверх начала ступени (без него - на весь заказ)\n"
        "  --holding-rate ДОЛЯ  хранение литра в сутки - доля его цены (вместо Label_h)\n"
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
std::string AnswerJson(const VariantRun& run, const std::optional<std::string>& error, bool withWorking) {
    nlohmann::ordered_json json;
    if (run.ok.answer.kind == AnswerKind::Window) {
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
    if (path == "-") return RunBatch(in ? *in : std::cin, decimalMark, out, err);
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        err << "tarvel-report: --batch: «" << path << "» - папка, а не файл\n";
        return kExitUsage;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // The system's reason, in the locale's language where it has one.
        const std::string reason = std::strerror(errno);
        err << "tarvel-report: --batch: не удалось прочитать «" << path << "»: " << reason << "\n";
        return kExitUsage;
    }
    return RunBatch(file, decimalMark, out, err);
}

}  // namespace

bool ReportOptions::PaintsChart() const {
    return chartPath && ChartWriter::Paints(*chartPath) && !help && problem.empty();
}

namespace {

// Arguments quoted in messages: at most this many bytes of them.
constexpr std::size_t kQuotedLength = 200;

// Reads the argument at `i` into `options`, moving `i` past an option's
// file; false where the call is bad or ends there (--help), with the reason
// in options.problem.
bool ReadArgument(const std::vector<std::string>& arguments, std::size_t& i, ReportOptions& options) {
    const std::string& argument = arguments[i];
    // "--name VALUE" or "--name=VALUE".
    const auto value = [&](const std::string& name, const char* what) -> std::optional<std::string> {
        if (argument.rfind(name + "=", 0) == 0) return argument.substr(name.size() + 1);
        if (argument != name) return std::nullopt;
        if (i + 1 == arguments.size()) {
            options.problem = name + " без " + what;
            return std::string();
        }
        return arguments[++i];
    };
    const auto file = [&](const std::string& name) { return value(name, "имени файла"); };
    if (argument == "--help" || argument == "-h") {
        options.help = true;
        return false;
    }
    if (argument == "--explain" || argument == "--json" || argument == "--incremental") {
        (argument == "--json" ? options.json : argument == "--explain" ? options.explain : options.incremental) = true;
        return true;
    }
    // The options that take a text.
    const struct {
        const char* name;
        const char* what;
        std::optional<std::string> ReportOptions::*into;
    } texts[] = {
        {"--schedule", "ступеней цен", &ReportOptions::schedule},
        {"--decimal-separator", "знака", &ReportOptions::decimalSeparator},
        {"--holding-rate", "доли", &ReportOptions::holdingRate},
    };
    for (const auto& option : texts) {
        if (auto text = value(option.name, option.what)) {
            options.*option.into = std::move(text);
            return options.problem.empty();
        }
    }
    if (auto batch = file("--batch")) {
        options.batchPath = std::move(batch);
        return options.problem.empty();
    }
    if (auto chart = file("--chart")) {
        if (options.problem.empty() && !ChartWriter::KnowsFormat(*chart)) {
            options.problem = "график пишется только в файл .svg или .png: " + Quoted(*chart, kQuotedLength);
        }
        options.chartPath = std::move(chart);
        return options.problem.empty();
    }
    const auto equals = argument.find('=');
    const std::optional<Field> field =
        equals == std::string::npos ? std::nullopt : FieldByName(std::string_view(argument).substr(0, equals));
    if (!field) {
        options.problem = "неизвестный аргумент " + Quoted(argument, kQuotedLength);
        return false;
    }
    options.exercise.assignments.emplace_back(*field, argument.substr(equals + 1));
    return true;
}

}  // namespace

ReportOptions ReadReportArguments(const std::vector<std::string>& arguments) {
    ReportOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!ReadArgument(arguments, i, options)) return options;
    }
    if (options.decimalSeparator && *options.decimalSeparator != "," && *options.decimalSeparator != ".") {
        options.problem =
            "--decimal-separator - запятая или точка, а не " + Quoted(*options.decimalSeparator, kQuotedLength);
    } else if (options.decimalSeparator && !options.batchPath) {
        options.problem = "--decimal-separator относится к --batch";
    } else if (options.batchPath &&
               (options.explain || options.json || options.chartPath || !options.exercise.assignments.empty() ||
                options.schedule || options.incremental || options.holdingRate)) {
        options.problem = "--batch читает поля из таблицы и не сочетается с другими аргументами";
    } else if (!options.schedule && (options.incremental || options.holdingRate)) {
        options.problem =
            std::string(options.incremental ? "--incremental" : "--holding-rate") + " относится к --schedule";
    } else if (options.schedule) {
        for (const auto& [field, text] : options.exercise.assignments) {
            if (field == Field::Label_c1 || field == Field::Label_c2 || field == Field::Label_q) {
                options.problem = "с --schedule цены задают ступени: " + std::string(FieldName(field)) + " не задаётся";
            }
        }
    }
    if (options.schedule) {
        options.exercise.schedule =
            ScheduleTerms{*options.schedule, options.incremental ? DiscountKind::Incremental : DiscountKind::AllUnits,
                          options.holdingRate};
    }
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
    // The window's start-up state, then each assignment as a change of
    // its field, then OK (or the schedule's answer); each error reported as
    // the window would show it.
    OkRequest request;
    request.working = options.explain;
    if (options.chartPath) request.chartTextWidth = ChartWriter::TextWidthFor(*options.chartPath);
    const VariantRun run = RunVariant(separator, options.exercise, request);
    Messages messages{out, err, std::nullopt};
    for (const std::string& message : run.ruleErrors) messages.Report(message);
    if (!options.json) PrintLines(run.ok.lines, out);
    messages.Report(run.ok.error);
    if (options.explain && !options.json && !run.ok.working.empty()) {
        out << '\n';
        PrintLines(run.ok.working, out);
    }
    // A schedule that could not be read has no chart, and says so once.
    const bool unread = run.ok.answer.kind == AnswerKind::Schedule && run.ok.error;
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
