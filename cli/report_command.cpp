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
#include "cli/check_command.h"
#include "cli/generate.h"
#include "cli/grade_command.h"
#include "cli/method_command.h"
#include "cli/table_input.h"
#include "io/batch.h"
#include "io/options.h"
#include "methods/exercise_run.h"
#include "model/error.h"
#include "model/input_set.h"
#include "model/number.h"
#include "model/utf8.h"
#include "report/report.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

// The usage text, with the fields' initial texts as the window has them
// under these regional settings.
std::string Usage(const DecimalSeparator& separator) {
    std::string usage =
        "Использование: tarvel-report [--explain] [--chart ФАЙЛ] [--json] [ПОЛЕ=ТЕКСТ]...\n"
        "       tarvel-report --schedule СТУПЕНИ [--incremental] [--holding-rate ДОЛЯ] [--unit ЕДИНИЦА]\n"
        "                     [--period ПЕРИОД [--days-per-period N]] [--holding-period ПЕРИОД]\n"
        "                     [--currency ВАЛЮТА] [--digits N] [--explain] [--chart ФАЙЛ] [--json]\n"
        "                     [ПОЛЕ=ТЕКСТ]...\n" +
        MethodsUsage() +
        "       tarvel-report --batch ФАЙЛ [--decimal-separator ,|.]\n"
        "       tarvel-report --check ШАГИ [--hint] [--reveal] [--json] [--schedule СТУПЕНИ ...] [ПОЛЕ=ТЕКСТ]...\n"
        "       tarvel-report --generate N [--seed S] [--kind window|schedule] [--discount ВИД]\n"
        "                     [--holding ВИД] [--tiers MIN-MAX] [--unit ЕДИНИЦА] [--period ПЕРИОД\n"
        "                     [--days-per-period N]] [--holding-period ПЕРИОД] [--currency ВАЛЮТА]\n"
        "                     [--cards ФАЙЛ.pdf [--site АДРЕС]] [--key ФАЙЛ] [--moodle ФАЙЛ.xml]\n"
        "       tarvel-report --grade ОТВЕТЫ.csv (--key КЛЮЧ.csv | --generate N --seed S ...) [--chart ФАЙЛ]\n"
        "                     [--marks П3,П4,П5] [--student СТОЛБЕЦ] [--carry-forward full|half|none]\n"
        "                     [--gradebook ФАЙЛ.csv]\n"
        "       tarvel-report --help\n"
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
    if (answer.averagePrice) json["averagePrice"] = JsonNumber(answer.averagePrice);
    // A problem in its own words: the unit, the period and its working days, t0 in them.
    if (!answer.units) return;
    json["cycleDays"] = JsonNumber(answer.cycleDays);
    json["unit"] = UnitText(*answer.units);
    json["period"] = std::string(ChoiceName(Option::Period, answer.units->period));
    json["daysPerPeriod"] = answer.units->daysPerPeriod;
    // The holding's own period and the money, where the problem gives them.
    if (answer.units->holdingPeriod)
        json["holdingPeriod"] = std::string(ChoiceName(Option::Period, *answer.units->holdingPeriod));
    if (!answer.units->currency.empty()) json["currency"] = answer.units->currency;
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

// --batch FILE: the table from the file, or standard input for "-", read
// as it is answered (a workbook whole, as its first sheet's CSV).
int RunBatchFile(const std::string& path, const std::optional<DecimalSeparator>& decimalMark, std::ostream& out,
                 std::ostream& err, std::istream* in) {
    TableInput table;
    if (const std::optional<std::string> problem = table.Open(path, in)) {
        err << "tarvel-report: --batch: " << *problem << "\n";
        return kExitUsage;
    }
    return RunBatch(table.Stream(), decimalMark, out, err);
}

int RunCall(const ReportOptions& options, const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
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
        return RunBatchFile(*options.batchPath, options.decimalSeparator, out, err, in);
    }
    if (options.gradePath) return RunGradeCall(options, separator, out, err, in);
    if (options.check) return RunCheckCall(options, separator, out, err);
    if (options.generate) return RunGenerate(options, separator, out, err);
    // The window's start-up state, then each assignment as a change of
    // its field, then OK (or the schedule's answer); each error reported as
    // the window would show it.
    OkRequest request;
    request.working = options.explain;
    if (options.chartPath) request.chart = CostChartRequest(ChartWriter::TextWidthFor(*options.chartPath));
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

}  // namespace

int RunReport(const ReportOptions& options, const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
              std::istream* in) {
    // The one guard of a call: an error that no step reported ends it with
    // its message, never the program.
    int status = kExitError;
    if (const std::optional<std::string> raised =
            RaisedMessage([&] { status = RunCall(options, regionalSeparator, out, err, in); })) {
        out.flush();
        err << "tarvel-report: " << *raised << '\n';
        return kExitError;
    }
    return status;
}

int RunReportCommand(const std::vector<std::string>& arguments, const std::string& regionalSeparator, std::ostream& out,
                     std::ostream& err, std::istream* in) {
    // A method of the methods' table (--model NAME) runs on its own.
    std::vector<std::string> rest = arguments;
    const Method* graded = nullptr;
    if (const std::optional<int> status = RunMethodCall(rest, graded, regionalSeparator, out, err, in)) return *status;
    return RunReport(ReadReportArguments(rest, graded), regionalSeparator, out, err, in);
}

}  // namespace tarvel
