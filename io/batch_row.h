// A batch table's row codec: the header's names read into columns (the
// window's fields, the option table's batch columns, the teacher's own), a
// row read into an exercise and exercises written as rows, and the table's
// decimal mark. The run that answers a table row by row: io/batch.h.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/options.h"
#include "io/unit_texts.h"
#include "methods/methods.h"
#include "model/exercise.h"
#include "model/number.h"
#include "tables/csv.h"

namespace tarvel {

// What a column is: a field of the window, an option's (a part of a price
// schedule: options.h names their columns), or the teacher's own (ids,
// names, notes, an unnamed one), copied as it is.
enum class BatchColumnKind { Field, Option, Teacher };

struct BatchColumn {
    BatchColumnKind kind = BatchColumnKind::Teacher;
    Field field = Field::Label_D;      // a field's
    Option option = Option::Schedule;  // an option's
    std::string name;                  // the program's own spelling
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
// answers (TableDecimalMark): the mark of the first number that shows one
// in the first kDecimalMarkRows rows, in a field's, the schedule's or the
// holding rate's column, read as the table's numbers are read
// (RowDecimalMark, row by row); else the delimiter's custom (";" or a tab:
// the comma; ",": the point; DelimiterDecimalMark). The answers' own
// numbers are read with either mark. `next` gives the table's records in
// turn as it streams (the batch's), nothing at its end; `records`, a table
// read at once (the key's).
DecimalSeparator TableDecimalMark(const std::vector<BatchColumn>& columns, char delimiter,
                                  const std::function<const CsvRecord*()>& next);
DecimalSeparator TableDecimalMark(const std::vector<BatchColumn>& columns, std::span<const CsvRecord> records,
                                  char delimiter);
std::optional<char> RowDecimalMark(const std::vector<BatchColumn>& columns, const CsvRow& cells);
DecimalSeparator DelimiterDecimalMark(char delimiter);

// A row's unit and periods by the columns unit, period, days_per_period,
// holding_period and currency (an empty cell, or none: not given).
UnitTexts UnitTextsOfRow(const CsvRow& header, const CsvRow& row);

// A batch row of a method of the methods' table read by its columns (its
// inputs', its unit's and periods') and solved into `run`; the message of
// the first refusal, where there is one.
std::optional<std::string> SolveMethodRow(const Method& method, const CsvRow& header, const CsvRow& row,
                                          const DecimalSeparator& separator, std::optional<SolvedRun>& run);
// The rows looked at for a number that shows its mark (the batch keeps
// them until it knows the mark: more would make a long table of whole
// numbers wait in memory whole).
inline constexpr std::size_t kDecimalMarkRows = 1000;

// Exercises as a batch table: the header (the fields any of them sets, in
// the window's order with Label_D last, then the schedule's columns where
// any has a schedule), and each one's row under it.
CsvRow BatchHeaderOf(std::span<const Exercise> exercises);
CsvRow BatchRowOf(const Exercise& exercise, const CsvRow& header);

}  // namespace tarvel
