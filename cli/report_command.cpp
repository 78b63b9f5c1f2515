#include "report_command.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "consumption.h"
#include "cost_chart.h"
#include "error.h"
#include "input_set.h"
#include "explain.h"
#include "report.h"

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
        const std::string initial = field == Field::Label_D ? "по умолчанию " + DefaultText(Field::LabeledEdit1, separator) +
                                                                  " x " + DefaultText(Field::LabeledEdit2, separator)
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
bool RunConsumptionRule(TextInputSet& inputs, Field changed, const std::string& separator,
                        std::ostream& err) {
    try {
        if (auto derived = DailyConsumption(inputs, changed, separator)) {
            inputs.SetText(Field::Label_D, std::move(*derived));
        }
        return true;
    } catch (const Error& error) {
        err << DisplayedMessage(error.Message()) << '\n';
        return false;
    }
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& arguments, const std::string& separator,
                     std::ostream& out, std::ostream& err, ChartWriter& charts) {
    std::vector<std::pair<Field, std::string>> assignments;
    bool explain = false;
    std::optional<std::string> chartPath;
    const auto usage = [&](const std::string& problem) {
        err << "tarvel-report: " << problem << "\n" << Usage(separator);
        return kExitUsage;
    };
    const auto quoted = [](const std::string& text) {
        return "«" + text.substr(0, 200) + (text.size() > 200 ? "…" : "") + "»";
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            out << Usage(separator);
            return kExitOk;
        }
        if (argument == "--explain") {
            explain = true;
            continue;
        }
        if (argument == "--chart" || argument.rfind("--chart=", 0) == 0) {
            if (argument == "--chart" && i + 1 == arguments.size()) return usage("--chart без имени файла");
            chartPath = argument == "--chart" ? arguments[++i] : argument.substr(std::string("--chart=").size());
            if (!ChartWriter::KnowsFormat(*chartPath)) {
                return usage("график пишется только в файл .svg или .png: " + quoted(*chartPath));
            }
            continue;
        }
        const auto equals = argument.find('=');
        const std::optional<Field> field =
            equals == std::string::npos ? std::nullopt
                                        : FieldByName(std::string_view(argument).substr(0, equals));
        if (!field) return usage("неизвестный аргумент " + quoted(argument));
        assignments.emplace_back(*field, argument.substr(equals + 1));
    }

    // The window's start-up state: the initial texts, with Label_D derived
    // from them as the start-up run of the rule does.
    TextInputSet inputs(separator);
    bool ruleFailed = !RunConsumptionRule(inputs, Field::LabeledEdit2, separator, err);

    for (auto& [field, text] : assignments) {
        inputs.SetText(field, std::move(text));
        if (field == Field::LabeledEdit1 || field == Field::LabeledEdit2) {
            ruleFailed |= !RunConsumptionRule(inputs, field, separator, err);
        }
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
    if (explain) WriteExplanation(inputs, separator, sink);
    if (chartPath) {
        if (const auto problem = charts.Write(inputs, separator, *chartPath)) {
            out.flush();
            err << "tarvel-report: " << *problem << '\n';
            status = kExitError;
        }
    }
    return status;
}

}  // namespace tarvel
