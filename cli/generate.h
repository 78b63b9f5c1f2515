// tarvel-report --generate: variants for a class, as a table on standard
// output, and on request the cards, the key and the quiz as files.
#pragma once

#include <iosfwd>
#include <string>

#include "classwork/variants.h"
#include "cli/report_command.h"
#include "model/number.h"

namespace tarvel {

// Runs a --generate call (its options already checked against each other).
int RunGenerate(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

}  // namespace tarvel
