// tarvel-report: prints the exercise and its answer for the given field texts.
#include <iostream>
#include <string>
#include <vector>

#include "cli/documents.h"
#include "cli/report_command.h"

int main(int argc, char** argv) {
    // Lines go out through the streams alone: a batch writes many.
    std::ios::sync_with_stdio(false);
    // What paints starts Qt's application object in the documents part, at its first use.
    const int status = tarvel::RunReportCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                tarvel::CallDecimalSeparator(), std::cout, std::cerr, &std::cin);
    tarvel::FinishDocuments();
    return status;
}
