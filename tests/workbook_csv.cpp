// A workbook's first sheet as tarvel-report reads it, for the page's tests
// to hold the teacher's page to: `workbook_csv FILE` prints its CSV text,
// or says why it cannot be read and exits 1.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "cli/workbook.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "workbook_csv FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string problem;
    const std::optional<std::string> csv = tarvel::WorkbookAsCsv(bytes, problem);
    if (!csv) {
        std::cerr << problem << '\n';
        return 1;
    }
    std::cout << *csv;
    return 0;
}
