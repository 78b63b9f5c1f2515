// tarvel-report: prints the exercise and its answer for the given field texts.
#include <iostream>
#include <string>
#include <vector>

#include "cost_chart.h"
#include "regional.h"
#include "report_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tarvel::ChartWriter charts;
    return tarvel::RunReportCommand(arguments, tarvel::RegionalDecimalSeparator(), std::cout, std::cerr, charts);
}
