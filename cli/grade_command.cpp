#include "cli/grade_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "chart/chart_file.h"
#include "chart/grade_chart_scene.h"
#include "classwork/grade.h"
#include "classwork/method_variants.h"
#include "classwork/variants.h"
#include "cli/table_input.h"
#include "io/batch.h"
#include "model/error.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

constexpr const char* kPrefix = "tarvel-report: --grade: ";

// The key: from --key's file, or made again by --generate with its seed.
GradingKey KeyOfCall(const ReportOptions& options, const DecimalSeparator& separator) {
    GradingKey key;
    if (options.keyPath && options.generate) {
        key.problem = "ключ - либо --key, либо --generate, не оба";
    } else if (options.keyPath) {
        std::string bytes;
        if (const auto problem = ReadTableFile(*options.keyPath, nullptr, bytes)) {
            key.problem = "ключ: " + *problem;
        } else {
            key = options.method ? ReadMethodGradingKey(*options.method, bytes) : ReadGradingKey(bytes);
        }
    } else if (options.generate) {
        const ReadSettings& read = *options.generate;
        if (read.problem) {
            key.problem = *read.problem;
        } else if (!read.seedGiven) {
            key.problem = "ключ составляется заново только по его зерну: --seed S";
        } else if (const auto raised = RaisedMessage([&] {
                       key = options.method ? MethodGradingKey(GenerateMethodVariants(
                                                  *options.method, read.settings.count, read.settings.seed,
                                                  read.settings.units, separator))
                                            : KeyOfSet(GenerateVariants(read.settings, separator), separator);
                   })) {
            key.problem = *raised;
        }
    } else {
        key.problem = "нет ключа: --key КЛЮЧ.csv или --generate N --seed S";
    }
    return key;
}

// The gradebook's file; its status: 1 where it cannot be written or leaves a row out.
int WriteGradebook(const Gradebook& gradebook, const std::string& path, std::ostream& err) {
    std::ofstream file(path, std::ios::binary);
    file << GradebookCsv(gradebook);
    file.close();
    if (!file) {
        err << kPrefix << "не удалось записать " << Quoted(path) << ": " << std::strerror(errno) << '\n';
        return kExitError;
    }
    if (gradebook.unnamed.empty()) return kExitOk;
    err << kPrefix << "в журнал оценок не вошли строки без " << Quoted(gradebook.heading) << ":";
    for (std::size_t i = 0; i < gradebook.unnamed.size(); ++i) err << (i ? ", " : " ") << gradebook.unnamed[i];
    err << '\n';
    return kExitError;
}

}  // namespace

int RunGradeCall(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err,
                 std::istream* in) {
    const GradingKey key = KeyOfCall(options, separator);
    if (key.problem) {
        err << kPrefix << *key.problem << '\n';
        return kExitUsage;
    }
    std::string answers;
    if (const auto problem = ReadTableFile(*options.gradePath, in, answers)) {
        err << kPrefix << *problem << '\n';
        return kExitUsage;
    }
    const GradedTable graded =
        GradeAnswers(answers, key, {options.student, options.marks, options.carryForward, std::nullopt});
    if (graded.problem || (options.gradebookPath && graded.gradebook.problem)) {
        err << kPrefix << (graded.problem ? *graded.problem : *graded.gradebook.problem) << '\n';
        return kExitUsage;
    }
    out << graded.bytes;
    out.flush();
    int status = options.gradebookPath ? WriteGradebook(graded.gradebook, *options.gradebookPath, err) : kExitOk;
    if (options.chartPath) {
        const std::string& path = *options.chartPath;
        const ChartScene scene = GradeChartScene(SummaryBars(graded.summary), ChartWriter::TextWidthFor(path));
        if (const auto problem = RaisedMessage([&] { ChartWriter().Write(scene, path); })) {
            err << "tarvel-report: " << *problem << '\n';
            status = kExitError;
        }
    }
    if (!graded.problemLines.empty()) {
        err << kPrefix << RowErrorsText(graded.problemLines, graded.rows) << '\n';
        status = kExitError;
    }
    return status;
}

}  // namespace tarvel
