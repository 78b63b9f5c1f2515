// tarvel-report --batch: a table of variants in, the table with their
// answers out, a row at a time.
#pragma once

#include <iosfwd>
#include <string>

#include "model/number.h"

namespace tarvel {

// Reads CSV variants from `in` (a header of field names, a row a variant)
// and writes the same table with the answer's columns added to `out`. Gives
// the exit status: 0, 1 where a row has an error, 2 for a header naming an
// unknown field (the reason on `err`, nothing on `out`).
int RunBatch(std::istream& in, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

}  // namespace tarvel
