// tarvel-report's side of the documents part (cli/documents.h): the part
// found beside the program (the build tree) or where it is installed
// (TARVEL_DOCUMENTS_PATH, relative to the program's folder), loaded at the
// first call that needs it, and the forwarders of its functions.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "chart/chart_file.h"
#include "cli/cards.h"
#include "cli/documents.h"
#include "cli/key_files.h"
#include "cli/workbook.h"
#include "model/error.h"
#include "regional/installed_locale.h"

namespace tarvel {

namespace {

constexpr const char* kPartFile = "libtarvel-documents.so";

// The folder of the running program.
std::filesystem::path ProgramFolder() {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length))).parent_path();
}

struct Loaded {
    const DocumentsPart* part = nullptr;
    std::string problem;  // why there is none
};

// Where the part is looked for, the installed place first (the one the
// message names where it is found nowhere).
std::vector<std::filesystem::path> PartPlaces() {
    const std::filesystem::path folder = ProgramFolder();
    return {(folder / TARVEL_DOCUMENTS_PATH).lexically_normal(), folder / kPartFile};
}

Loaded Load() {
    const std::vector<std::filesystem::path> places = PartPlaces();
    for (const std::filesystem::path& place : places) {
        std::error_code code;
        if (!std::filesystem::is_regular_file(place, code)) continue;
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            return {nullptr, "файл " + place.string() + " не загрузился: " + (reason ? reason : "")};
        }
        const auto entry = reinterpret_cast<DocumentsPartEntry>(dlsym(handle, kDocumentsPartEntry));
        const DocumentsPart* part = entry ? entry() : nullptr;
        if (!part || part->build != kDocumentsPartBuild) {
            return {nullptr, "файл " + place.string() + " - от другой сборки программы"};
        }
        return {part, {}};  // loaded for the rest of the call, never closed
    }
    return {nullptr, "нет файла " + places.front().string()};
}

// Loaded once, at the first call that needs it: a plain call never looks.
std::optional<Loaded>& Part() {
    static std::optional<Loaded> loaded;
    return loaded;
}

const Loaded& Loading() {
    std::optional<Loaded>& loaded = Part();
    if (!loaded) loaded = Load();
    return *loaded;
}

// The part, or Error saying what is missing and how to install it.
const DocumentsPart& Documents() {
    const Loaded& loaded = Loading();
    if (!loaded.part) {
        throw Error("для PNG, PDF, .xlsx и книг .xlsx/.ods нужна часть программы tarvel-documents (" + loaded.problem +
                    "); установите её: sudo apt install tarvel-documents");
    }
    return *loaded.part;
}

}  // namespace

std::string CallDecimalSeparator() {
    if (std::optional<std::string> installed = InstalledDecimalSeparator()) return *installed;
    const Loaded& loaded = Loading();
    return loaded.part ? loaded.part->regionalDecimalSeparator() : ",";
}

void FinishDocuments() {
    const std::optional<Loaded>& loaded = Part();
    if (loaded && loaded->part) loaded->part->finish();
}

// The forwarders: each as its own header says, through the part.

bool ChartWriter::KnowsFormat(const std::string& path) { return Documents().knowsChartFormat(path); }

bool ChartWriter::Paints(const std::string& path) { return Documents().paintsChart(path); }

TextWidth ChartWriter::TextWidthFor(const std::string& path) { return Documents().chartTextWidth(path); }

void ChartWriter::Write(const ChartScene& scene, const std::string& path) const {
    if (const std::optional<std::string> problem = Documents().writeChart(scene, path)) throw Error(*problem);
}

bool WriteCards(const Quiz& quiz, const std::string& path) { return Documents().writeCards(quiz, path); }

bool WriteKeyXlsx(const KeyTable& key, const std::string& path) { return Documents().writeKeyXlsx(key, path); }

bool WriteKeyPdf(const KeyTable& key, const std::string& path) { return Documents().writeKeyPdf(key, path); }

// A workbook the part cannot read for its absence is a file that could not be read.
std::optional<std::string> WorkbookAsCsv(std::string_view bytes, std::string& problem) {
    std::optional<std::string> csv;
    if (const std::optional<std::string> missing =
            RaisedMessage([&] { csv = Documents().workbookAsCsv(bytes, problem); }))
        problem = *missing;
    return csv;
}

}  // namespace tarvel
