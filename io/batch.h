// tarvel-report --batch: a teacher's table of variants in, the same table
// with each row's answer out, a row at a time, in the table's own encoding,
// delimiter and decimal mark, whatever the terminal's locale. A row read
// into an exercise and written: io/batch_row.h.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/batch_row.h"
#include "model/exercise.h"
#include "model/number.h"
#include "report/report.h"
#include "tables/csv.h"

namespace tarvel {

// Reads CSV variants from `in` (a header naming fields among the teacher's
// own columns, a row a variant) and writes the same table with the answer's
// columns added to `out`. `decimalMark`: the decimal mark of the key's
// numbers where the call fixes it (--decimal-separator); else the table's.
// Gives the exit status: 0, 1 where a row has an error (how many and where
// on `err`), 2 for a bad table (the reason on `err`, nothing on `out`).
int RunBatch(std::istream& in, const std::optional<DecimalSeparator>& decimalMark, std::ostream& out,
             std::ostream& err);

// The answer's columns of a table: the window's; with a schedule column,
// the schedule's too; with a period's, t0 in working days (cycle_days).
std::vector<const AnswerColumn*> BatchAnswerColumns(bool withSchedule, bool withPeriod);

// What the batch adds to a row: the demand answered, each answer column's
// cell, the first error shown (its control characters visible) and where
// it arose.
struct BatchAnswer {
    std::string demand;
    CsvRow cells;
    std::string error, errorAt;
};
// An exercise run as the batch runs a row's (RunExercise) into its cells.
BatchAnswer AnswerExercise(const DecimalSeparator& separator, const Exercise& exercise,
                           const std::vector<const AnswerColumn*>& columns);
// A header with the answer's names after the table's own; a row with its answer.
CsvRow AnsweredHeader(CsvRow names, const std::vector<const AnswerColumn*>& columns);
CsvRow AnsweredRow(CsvRow cells, const BatchAnswer& answer);

// The message on a table's rows with errors: "ошибки в 2 из 6 строк, в
// строках 3, 7" (the first ten lines), "ошибки в 1 из 21 строки, в строке 4".
std::string RowErrorsText(const std::vector<std::size_t>& lines, std::size_t rows);

}  // namespace tarvel
