#include "cli/generate.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "classwork/method_variants.h"
#include "classwork/moodle.h"
#include "classwork/variants_table.h"
#include "cli/cards.h"
#include "cli/key_files.h"
#include "io/options.h"
#include "model/error.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

constexpr const char* kPrefix = "tarvel-report: --generate: ";

// A file's bytes written whole or not at all: into a file beside it, then
// renamed over it. The reason where it could not be written.
std::optional<std::string> WriteWhole(const std::string& path, const std::function<bool(const std::string&)>& write) {
    const std::string partial = path + ".part";
    const auto failed = [&] {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return "не удалось записать " + Quoted(path);
    };
    // What raises (the documents part not installed) says why.
    bool written = false;
    if (const std::optional<std::string> raised = RaisedMessage([&] { written = write(partial); })) {
        return failed() + ": " + *raised;
    }
    if (!written) return failed();
    std::error_code code;
    std::filesystem::rename(partial, path, code);
    if (code) return failed() + ": " + code.message();
    return std::nullopt;
}

std::optional<std::string> WriteBytes(const std::string& path, const std::string& bytes) {
    return WriteWhole(path, [&](const std::string& partial) {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << bytes;
        file.close();
        return static_cast<bool>(file);
    });
}

// A seed nobody chose: the clock and the system's entropy, mixed.
std::uint64_t FreshSeed() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // Kept to nine digits: a seed a teacher reads out and types again.
    return (now ^ drawn) % 1000000000;
}

int WriteClassSet(const ClassSet& set, const ClassPaths& paths, std::ostream& out, std::ostream& err) {
    // The files first: where one cannot be written, the call prints nothing.
    std::vector<std::string> problems;
    const auto keep = [&](const std::optional<std::string>& problem) {
        if (problem) problems.push_back(*problem);
    };
    if (paths.key) {
        const std::string& path = *paths.key;
        if (HasExtension(path, ".csv")) {
            keep(WriteBytes(path, set.table));
        } else {
            const KeyTable key = set.key();
            const bool xlsx = HasExtension(path, ".xlsx");
            keep(WriteWhole(path, [&](const std::string& partial) {
                return xlsx ? WriteKeyXlsx(key, partial) : WriteKeyPdf(key, partial);
            }));
        }
    }
    if (paths.moodle) keep(WriteBytes(*paths.moodle, MoodleQuiz(set.quiz(""))));
    if (paths.cards) {
        keep(WriteWhole(*paths.cards, [&](const std::string& partial) {
            return WriteCards(set.quiz(paths.site.value_or("")), partial);
        }));
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems) err << kPrefix << problem << '\n';
        return kExitUsage;
    }
    out << set.table;
    out.flush();
    err << kPrefix << "покрытие:";
    for (const CoverageRow& row : set.coverage) err << " " << row.name << " - " << row.count << ";";
    err << '\n';
    return kExitOk;
}

std::optional<std::uint64_t> ChosenSeed(const ReadSettings& read, std::ostream& err) {
    if (read.problem) {
        err << kPrefix << *read.problem << '\n';
        return std::nullopt;
    }
    if (read.seedGiven) return read.settings.seed;
    const std::uint64_t seed = FreshSeed();
    err << kPrefix << "зерно " << seed << " (тот же набор: --seed " << seed << ")\n";
    return seed;
}

}  // namespace

int RunGenerate(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err) {
    ReadSettings read = *options.generate;
    const std::optional<std::uint64_t> seed = ChosenSeed(read, err);
    if (!seed) return kExitUsage;
    read.settings.seed = *seed;
    VariantSet set;
    ClassSet files;
    if (const auto raised = RaisedMessage([&] {
            set = GenerateVariants(read.settings, separator);
            files.table = VariantsTable(set, separator);
        })) {
        err << kPrefix << *raised << '\n';
        return kExitError;
    }
    files.key = [&] { return KeyWithData(set, separator); };
    files.quiz = [&](std::string_view site) { return QuizOf(set, separator, site); };
    files.coverage = set.coverage;
    return WriteClassSet(files, {options.keyPath, options.moodlePath, options.cardsPath, options.site}, out, err);
}

int RunMethodGenerate(const Method& method, const VariantSettingTexts& texts, const ProblemUnits& units,
                      const ClassPaths& paths, const DecimalSeparator& separator, std::ostream& out,
                      std::ostream& err) {
    const std::optional<std::uint64_t> seed = ChosenSeed(ReadVariantSettings(texts), err);
    if (!seed) return kExitUsage;
    const int count = ReadVariantSettings(texts).settings.count;
    MethodVariantSet set;
    ClassSet files;
    if (const auto raised = RaisedMessage([&] {
            set = GenerateMethodVariants(method, count, *seed, units, separator);
            files.table = MethodVariantsTable(set, separator);
        })) {
        err << kPrefix << *raised << '\n';
        return kExitError;
    }
    files.key = [&] { return MethodKey(set, separator); };
    files.quiz = [&](std::string_view site) { return MethodQuiz(set, separator, site); };
    files.coverage = set.coverage;
    return WriteClassSet(files, paths, out, err);
}

}  // namespace tarvel
