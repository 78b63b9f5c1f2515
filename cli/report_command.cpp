#include "cli/report_command.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "chart/cost_chart.h"
#include "model/consumption.h"
#include "model/error.h"
#include "model/input_set.h"
#include "report/explain.h"
#include "report/report.h"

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

class StreamSink : public LineSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void Clear() override {}
    void Append(const std::string& line) override { out_ << line << '\n'; }

private:
    std::ostream& out_;
};

// Runs the daily consumption rule as the change handler of `changed` would;
// a failure is reported and leaves Label_D as it was.
bool RunConsumptionRule(TextInputSet& inputs, Field changed, const std::string& separator, std::ostream& err) {
    try {
        UpdateDailyConsumption(inputs, changed, separator);
        return true;
    } catch (const Error& error) {
        err << DisplayedMessage(error.Message()) << '\n';
        return false;
    }
}

}  // namespace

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
        out << Usage(separator);
        return kExitOk;
    }
    if (!options.problem.empty()) {
        err << "tarvel-report: " << options.problem << "\n" << Usage(separator);
        return kExitUsage;
    }

    // The window's start-up state: the initial texts, with Label_D derived
    // from them as the start-up run of the rule does.
    TextInputSet inputs(separator);
    bool ruleFailed = !RunConsumptionRule(inputs, kStartUpChange, separator, err);

    for (const auto& [field, text] : options.assignments) {
        inputs.SetText(field, text);
        if (RecomputesDailyConsumption(field)) ruleFailed |= !RunConsumptionRule(inputs, field, separator, err);
    }

    StreamSink sink(out);
    int status = ruleFailed ? kExitError : kExitOk;
    try {
        WriteReport(inputs, separator, sink);
    } catch (const Error& error) {
        out.flush();
        err << DisplayedMessage(error.Message()) << '\n';
        status = kExitError;
    }
    if (options.explain) WriteExplanation(inputs, separator, sink);
    if (options.chartPath) {
        try {
            ChartWriter().Write(inputs, separator, *options.chartPath);
        } catch (const Error& error) {
            out.flush();
            err << "tarvel-report: " << error.Message() << '\n';
            status = kExitError;
        }
    }
    return status;
}

int RunReportCommand(const std::vector<std::string>& arguments, const std::string& separator, std::ostream& out,
                     std::ostream& err) {
    return RunReport(ReadReportArguments(arguments), separator, out, err);
}

}  // namespace tarvel
