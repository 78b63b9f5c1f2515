// tarvel-report: prints the exercise and its answer for the given field texts.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/report_command.h"
#include "regional/regional.h"

int main(int argc, char** argv) {
    // Lines go out through the streams alone: a batch writes many.
    std::ios::sync_with_stdio(false);
    const tarvel::ReportOptions options = tarvel::ReadReportArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Painting a PNG chart needs Qt's application object: one without a display.
    int qtArgc = 3;
    char program[] = "tarvel-report", platform[] = "-platform", offscreen[] = "offscreen";
    char* qtArgv[] = {program, platform, offscreen, nullptr};
    // Qt asks for the session's runtime folder, which a terminal without a
    // login session (su, ssh as another user, a container, cron) lacks, and
    // says so on stderr: a private folder of its own stands in, removed at
    // the end.
    std::optional<QTemporaryDir> runtimeDir;
    std::optional<QGuiApplication> application;
    if (tarvel::PaintsChart(options)) {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.emplace().isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
        application.emplace(qtArgc, qtArgv);
    }
    return tarvel::RunReport(options, tarvel::RegionalDecimalSeparator(), std::cout, std::cerr, &std::cin);
}
