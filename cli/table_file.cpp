// A table's bytes from its file (cli/workbook.h): the program's own part of
// the reading; a workbook's sheet itself comes from liborcus, in the
// documents part (cli/documents.h).
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>

#include "cli/workbook.h"
#include "model/utf8.h"

namespace tarvel {

bool IsWorkbook(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

std::optional<std::string> ReadTableFile(const std::string& path, std::istream* in, std::string& bytes) {
    if (path == "-") {
        std::istream& stream = in ? *in : std::cin;
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    } else {
        std::error_code code;
        if (std::filesystem::is_directory(path, code)) return Quoted(path) + " - папка, а не файл";
        std::ifstream file(path, std::ios::binary);
        if (!file) return "не удалось прочитать " + Quoted(path) + ": " + std::strerror(errno);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A workbook (.xlsx, .ods) is read as the CSV of its first sheet.
    if (!IsWorkbook(bytes)) return std::nullopt;
    std::string problem;
    std::optional<std::string> csv = WorkbookAsCsv(bytes, problem);
    if (!csv) return path == "-" ? problem : Quoted(path) + ": " + problem;
    bytes = std::move(*csv);
    return std::nullopt;
}

}  // namespace tarvel
