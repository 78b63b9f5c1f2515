#include "cli/report_command.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "chart/cost_chart.h"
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
        "Использование: tarvel-report [--explain] [--chart ФАЙЛ] [ПОЛЕ=ТЕКСТ]...\n"
        "Решает задачу об оптимальном заказе масла с одной ценовой скидкой и печатает\n"
        "текст задачи и ответ, как окно программы после нажатия OK.\n"
        "\n"
        "  --explain     после ответа - ход решения по шагам\n"
        "  --chart ФАЙЛ  график затрат в день, ФАЙЛ .svg или .png\n"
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

}  // namespace

bool ReportOptions::PaintsChart() const {
    return chartPath && ChartWriter::Paints(*chartPath) && !help && problem.empty();
}

ReportOptions ReadReportArguments(const std::vector<std::string>& arguments) {
    ReportOptions options;
    const auto quoted = [](const std::string& text) {
        return "«" + text.substr(0, 200) + (text.size() > 200 ? "…" : "") + "»";
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--explain") {
            options.explain = true;
            continue;
        }
        if (argument == "--chart" || argument.rfind("--chart=", 0) == 0) {
            if (argument == "--chart" && i + 1 == arguments.size()) {
                options.problem = "--chart без имени файла";
                return options;
            }
            options.chartPath =
                argument == "--chart" ? arguments[++i] : argument.substr(std::string("--chart=").size());
            if (!ChartWriter::KnowsFormat(*options.chartPath)) {
                options.problem = "график пишется только в файл .svg или .png: " + quoted(*options.chartPath);
                return options;
            }
            continue;
        }
        const auto equals = argument.find('=');
        const std::optional<Field> field =
            equals == std::string::npos ? std::nullopt : FieldByName(std::string_view(argument).substr(0, equals));
        if (!field) {
            options.problem = "неизвестный аргумент " + quoted(argument);
            return options;
        }
        options.assignments.emplace_back(*field, argument.substr(equals + 1));
    }
    return options;
}

int RunReport(const ReportOptions& options, const std::string& separator, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Usage(AcceptedSeparator(separator));
        return kExitOk;
    }
    if (!options.problem.empty()) {
        err << "tarvel-report: " << options.problem << "\n" << Usage(AcceptedSeparator(separator));
        return kExitUsage;
    }

    // The window's start-up state, then each assignment as a change of
    // its field; a rule's error is reported as the window would show it.
    WindowCore window(separator);
    bool failed = false;
    const auto report = [&](const std::optional<std::string>& message) {
        if (!message) return;
        out.flush();
        err << *message << '\n';
        failed = true;
    };
    report(window.StartUp().error);
    for (const auto& [field, text] : options.assignments) report(window.SetText(field, text).error);

    OkRequest request;
    request.working = options.explain;
    if (options.chartPath) request.chartTextWidth = ChartWriter::TextWidthFor(*options.chartPath);
    const OkAnswer answer = window.Ok(request);
    PrintLines(answer.lines, out);
    report(answer.error);
    if (options.explain) {
        out << '\n';
        PrintLines(answer.working, out);
    }
    if (options.chartPath) {
        const std::optional<std::string> problem =
            answer.chart ? RaisedMessage([&] { ChartWriter().Write(*answer.chart, *options.chartPath); })
                         : answer.chartReason;
        if (problem) report("tarvel-report: " + *problem);
    }
    return failed ? kExitError : kExitOk;
}

int RunReportCommand(const std::vector<std::string>& arguments, const std::string& separator, std::ostream& out,
                     std::ostream& err) {
    return RunReport(ReadReportArguments(arguments), separator, out, err);
}

}  // namespace tarvel
