// tarvel-report --batch: a teacher's table of variants in, the same table
// with each row's answer out, a row at a time, in the table's own encoding,
// delimiter and decimal mark, whatever the terminal's locale.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "model/number.h"

namespace tarvel {

// Reads CSV variants from `in` (a header naming fields among the teacher's
// own columns, a row a variant) and writes the same table with the answer's
// columns added to `out`. `decimalMark`: the decimal mark of the key's
// numbers where the call fixes it (--decimal-separator); else the table's.
// Gives the exit status: 0, 1 where a row has an error (how many and where
// on `err`), 2 for a bad table (the reason on `err`, nothing on `out`).
int RunBatch(std::istream& in, const std::optional<DecimalSeparator>& decimalMark, std::ostream& out,
             std::ostream& err);

}  // namespace tarvel
