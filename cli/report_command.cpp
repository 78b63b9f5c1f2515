#include "cli/report_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "chart/cost_chart.h"
#include "cli/batch.h"
#include "form/window_core.h"
#include "model/error.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

namespace {

// The usage text, with the fields' initial texts as the window has them
// under these regional settings.
std::string Usage(std::string_view separator) {
    std::string usage =
        "Использование: tarvel-report [--explain] [--chart ФАЙЛ] [--json] [ПОЛЕ=ТЕКСТ]...\n"
        "       tarvel-report --batch ФАЙЛ\n"
        "Решает задачу об оптимальном заказе масла с одной ценовой скидкой и печатает\n"
        "текст задачи и ответ, как окно программы после нажатия OK.\n"
        "\n"
        "  --explain     после ответа - ход решения по шагам\n"
        "  --chart ФАЙЛ  график затрат в день, ФАЙЛ .svg или .png\n"
        "  --json        всё то же одним объектом JSON\n"
        "  --batch ФАЙЛ  варианты из таблицы CSV (заголовок - имена полей, строка -\n"
        "                вариант; - читает стандартный ввод): та же таблица с ответами\n"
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

// A number as the report writes it, as a JSON number: the same digits, with
// the point (JSON's own reading of them, without the C locale).
nlohmann::ordered_json JsonNumber(const std::optional<std::string>& text, const std::string& separator) {
    if (!text) return nullptr;
    std::string digits;
    for (std::size_t i = 0; i < text->size();) {
        if (!separator.empty() && text->compare(i, separator.size(), separator) == 0) {
            digits += '.';
            i += separator.size();
        } else {
            digits += (*text)[i++];
        }
    }
    return nlohmann::ordered_json::parse(digits, nullptr, false);
}

// The run as one JSON object: the fields' texts, the text area's lines, the
// error shown first, and the answer's values as far as the report got.
std::string AnswerJson(const WindowCore& window, const OkAnswer& answer, const std::optional<std::string>& error,
                       bool withWorking) {
    nlohmann::ordered_json json;
    json["fields"] = nlohmann::ordered_json::object();
    for (Field field : kAllFields) json["fields"][std::string(FieldName(field))] = window.Text(field);
    json["lines"] = answer.lines;
    json["error"] = error ? nlohmann::ordered_json(*error) : nlohmann::ordered_json(nullptr);
    json["zone"] =
        answer.answer.zone ? nlohmann::ordered_json(static_cast<int>(*answer.answer.zone)) : nlohmann::ordered_json();
    json["orderQuantity"] = JsonNumber(answer.answer.orderQuantity, window.Separator());
    json["reorderPoint"] = JsonNumber(answer.answer.reorderPoint, window.Separator());
    json["interval"] = JsonNumber(answer.answer.interval, window.Separator());
    if (withWorking) json["working"] = answer.working;
    // Field texts may hold any bytes: what is not UTF-8 is replaced, not refused.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --batch FILE: the table from the file, or standard input for "-".
int RunBatchFile(const std::string& path, const std::string& separator, std::ostream& out, std::ostream& err,
                 std::istream* in) {
    if (path == "-") return RunBatch(in ? *in : std::cin, separator, out, err);
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        err << "tarvel-report: --batch: «" << path << "» - папка, а не файл\n";
        return kExitUsage;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "tarvel-report: --batch: не удалось прочитать «" << path << "»\n";
        return kExitUsage;
    }
    return RunBatch(file, separator, out, err);
}

}  // namespace

bool ReportOptions::PaintsChart() const {
    return chartPath && ChartWriter::Paints(*chartPath) && !help && problem.empty();
}

namespace {

std::string Quoted(const std::string& text) { return "«" + text.substr(0, 200) + (text.size() > 200 ? "…" : "") + "»"; }

// Reads the argument at `i` into `options`, moving `i` past an option's
// file; false where the call is bad or ends there (--help), with the reason
// in options.problem.
bool ReadArgument(const std::vector<std::string>& arguments, std::size_t& i, ReportOptions& options) {
    const std::string& argument = arguments[i];
    // "--name FILE" or "--name=FILE".
    const auto file = [&](const std::string& name) -> std::optional<std::string> {
        if (argument.rfind(name + "=", 0) == 0) return argument.substr(name.size() + 1);
        if (argument != name) return std::nullopt;
        if (i + 1 == arguments.size()) {
            options.problem = name + " без имени файла";
            return std::string();
        }
        return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
        options.help = true;
        return false;
    }
    if (argument == "--explain" || argument == "--json") {
        (argument == "--json" ? options.json : options.explain) = true;
        return true;
    }
    if (auto batch = file("--batch")) {
        options.batchPath = std::move(batch);
        return options.problem.empty();
    }
    if (auto chart = file("--chart")) {
        if (options.problem.empty() && !ChartWriter::KnowsFormat(*chart)) {
            options.problem = "график пишется только в файл .svg или .png: " + Quoted(*chart);
        }
        options.chartPath = std::move(chart);
        return options.problem.empty();
    }
    const auto equals = argument.find('=');
    const std::optional<Field> field =
        equals == std::string::npos ? std::nullopt : FieldByName(std::string_view(argument).substr(0, equals));
    if (!field) {
        options.problem = "неизвестный аргумент " + Quoted(argument);
        return false;
    }
    options.assignments.emplace_back(*field, argument.substr(equals + 1));
    return true;
}

}  // namespace

ReportOptions ReadReportArguments(const std::vector<std::string>& arguments) {
    ReportOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!ReadArgument(arguments, i, options)) return options;
    }
    if (options.batchPath && (options.explain || options.json || options.chartPath || !options.assignments.empty())) {
        options.problem = "--batch читает поля из таблицы и не сочетается с другими аргументами";
    }
    return options;
}

int RunReport(const ReportOptions& options, const std::string& separator, std::ostream& out, std::ostream& err,
              std::istream* in) {
    if (options.help) {
        out << Usage(AcceptedSeparator(separator));
        return kExitOk;
    }
    if (!options.problem.empty()) {
        err << "tarvel-report: " << options.problem << "\n" << Usage(AcceptedSeparator(separator));
        return kExitUsage;
    }

    if (options.batchPath) return RunBatchFile(*options.batchPath, separator, out, err, in);

    // The window's start-up state, then each assignment as a change of
    // its field; a rule's error is reported as the window would show it.
    WindowCore window(separator);
    std::optional<std::string> firstError;
    const auto report = [&](const std::optional<std::string>& message) {
        if (!message) return;
        out.flush();
        err << *message << '\n';
        if (!firstError) firstError = message;
    };
    report(window.StartUp().error);
    for (const auto& [field, text] : options.assignments) report(window.SetText(field, text).error);

    OkRequest request;
    request.working = options.explain;
    if (options.chartPath) request.chartTextWidth = ChartWriter::TextWidthFor(*options.chartPath);
    const OkAnswer answer = window.Ok(request);
    if (!options.json) PrintLines(answer.lines, out);
    report(answer.error);
    if (options.explain && !options.json) {
        out << '\n';
        PrintLines(answer.working, out);
    }
    if (options.chartPath) {
        const std::optional<std::string> problem =
            answer.chart ? RaisedMessage([&] { ChartWriter().Write(*answer.chart, *options.chartPath); })
                         : answer.chartReason;
        if (problem) report("tarvel-report: " + *problem);
    }
    if (options.json) out << AnswerJson(window, answer, firstError, options.explain) << '\n';
    return firstError ? kExitError : kExitOk;
}

int RunReportCommand(const std::vector<std::string>& arguments, const std::string& separator, std::ostream& out,
                     std::ostream& err, std::istream* in) {
    return RunReport(ReadReportArguments(arguments), separator, out, err, in);
}

}  // namespace tarvel
