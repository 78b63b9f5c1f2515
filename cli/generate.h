// tarvel-report --generate: variants for a class, as a table on standard
// output, and on request the cards, the key and the quiz as files.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classwork/quiz_item.h"
#include "classwork/variants.h"
#include "cli/report_command.h"
#include "io/variant_settings.h"
#include "methods/methods.h"
#include "model/number.h"

namespace tarvel {

// Runs a --generate call (its options already checked against each other).
int RunGenerate(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

// A class's set as the files a --generate call writes: its table (printed,
// and the key's .csv), its key and its items (the cards', each check at a
// site, and the quiz's), and its coverage.
struct ClassSet {
    std::string table;
    std::function<KeyTable()> key;
    std::function<Quiz(std::string_view site)> quiz;
    std::vector<CoverageRow> coverage;
};
// Where the call writes them: none for a file not asked for.
struct ClassPaths {
    std::optional<std::string> key, moodle, cards, site;
};

// Runs a --generate call of a method of the methods' table (--model NAME):
// the count and the seed as `texts` give them, the set in `units`.
int RunMethodGenerate(const Method& method, const VariantSettingTexts& texts, const ProblemUnits& units,
                      const ClassPaths& paths, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

}  // namespace tarvel
