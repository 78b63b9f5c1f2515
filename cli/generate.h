// tarvel-report --generate: variants for a class, as a table on standard
// output, and on request the cards, the key and the quiz as files.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/report_command.h"
#include "model/number.h"
#include "variants/variants.h"

namespace tarvel {

// The set as the CSV table --batch writes for it: the columns variant and
// seed, the exercise's columns as --batch reads them, then the answer's
// (the table is answered by the batch itself, so that feeding it to
// --batch gives the same answers).
std::string VariantsTable(const VariantSet& set, const DecimalSeparator& separator);

// Runs a --generate call (its options already checked against each other).
int RunGenerate(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

}  // namespace tarvel
