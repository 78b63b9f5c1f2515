// tarvel-report --batch: a teacher's table of variants in, the same table
// with each row's answer out, a row at a time, in the table's own encoding,
// delimiter and decimal mark, whatever the terminal's locale.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// What a column is: a field of the window, a part of a price schedule
// (options.h names their columns), or the teacher's own (ids, names, notes,
// an unnamed one), copied as it is.
enum class BatchColumnKind {
    Field,
    Schedule,
    Discount,
    HoldingRate,
    Unit,
    Period,
    DaysPerPeriod,
    HoldingPeriod,
    Currency,
    Digits,
    Teacher
};

struct BatchColumn {
    BatchColumnKind kind = BatchColumnKind::Teacher;
    Field field = Field::Label_D;
    std::string name;  // the program's own spelling
};

// Reads a header's names into its columns, or says why the table is
// refused: a name within two edits of a column the program knows (a
// misspelt field would silently become the teacher's own column), or a
// known column named twice.
std::optional<std::string> ReadBatchHeader(const CsvRow& names, std::vector<BatchColumn>& columns);

// A row's exercise: its non-empty field cells in the columns' order, a
// Label_D last (the demand it states is the one answered), each number
// written with `separator` and without digit groups; the schedule where the
// row has one. `error`: a discount that is neither all-units nor incremental,
// a unit, period or working days that cannot be read (ReadUnits).
struct RowExercise {
    Exercise exercise;
    std::optional<std::string> error;
    std::optional<std::string> errorAt;  // the column of the cell that could not be read
};
RowExercise ExerciseOfRow(const std::vector<BatchColumn>& columns, const CsvRow& cells,
                          const DecimalSeparator& separator);

// A table's decimal mark, one rule for the batch, the key and the
// answers: the mark of the first number that shows one in the first
// kDecimalMarkRows rows, in a field's, the
// schedule's or the holding rate's column, read as the table's numbers are
// read (RowDecimalMark, row by row); else the delimiter's custom (";" or a
// tab: the comma; ",": the point). The answers' own numbers are read with
// either mark.
std::optional<char> RowDecimalMark(const std::vector<BatchColumn>& columns, const CsvRow& cells);
DecimalSeparator DelimiterDecimalMark(char delimiter);
// The rows looked at for a number that shows its mark (the batch keeps
// them until it knows the mark: more would make a long table of whole
// numbers wait in memory whole).
inline constexpr std::size_t kDecimalMarkRows = 1000;

// Exercises as a batch table: the header (the fields any of them sets, in
// the window's order with Label_D last, then the schedule's columns where
// any has a schedule), and each one's row under it.
CsvRow BatchHeaderOf(std::span<const Exercise> exercises);
CsvRow BatchRowOf(const Exercise& exercise, const CsvRow& header);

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
