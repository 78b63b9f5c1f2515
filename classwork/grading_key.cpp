// The key a class is graded by: a generated set's, or a key table's rows
// answered again from their data, with where the table's own answers
// disagree with them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "classwork/grade.h"
#include "io/batch.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"
#include "model/extended.h"
#include "model/number.h"
#include "model/utf8.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

// The decimal mark of a key's numbers, as the batch decides a table's.
DecimalSeparator KeySeparator(const CsvTable& table, const std::vector<BatchColumn>& columns) {
    return TableDecimalMark(columns, table.records, table.delimiter);
}

// `started`: the window at start-up with the key's separator, each variant's run starts from a copy of it.
KeyRow KeyVariantOf(std::string name, Exercise exercise, const WindowCore& started) {
    KeyRow variant;
    variant.name = std::move(name);
    variant.kind = KindOf(exercise);
    variant.separator = started.Separator();
    SolvedExercise solved = SolveExercise(exercise, started);
    variant.exercise = std::move(exercise);
    variant.answer = std::move(solved.run.ok.answer);
    variant.asked = AskedNumbers(variant.kind, variant.answer.units);
    variant.solved = std::move(solved.solved);
    return variant;
}

// Where a key row's own answer columns (as --generate and --batch write
// them: order_quantity, reorder_point, ...) disagree with the answer its
// data give: a value further from it than half the last decimal written.
// `header`: the table's headings, each Folded.
std::vector<std::string> Disagreements(const CsvRow& header, const CsvRow& cells, const KeyRow& variant) {
    std::vector<std::string> found;
    for (const AskedNumber& number : variant.asked) {
        const auto column = std::find(header.begin(), header.end(), number.column);
        const auto at = static_cast<std::size_t>(column - header.begin());
        const std::optional<AnswerNumber>& right = variant.answer.*number.value;
        if (column == header.end() || at >= cells.size() || !right) continue;
        const std::string written = Folded(cells[at]);
        if (written.empty()) continue;
        const NumberScan reading = ScanNumber(written, NumberSyntax::Table());
        bool agrees = false;
        if (const std::optional<double> value = DoubleValue(reading)) {
            agrees = Within(*value, right->value, HalfLastDecimal(static_cast<int>(reading.number->fraction.size())));
        }
        if (!agrees) {
            found.push_back(std::string(number.name) + " = " + Quoted(cells[at]) + ", по данным варианта " +
                            right->text);
        }
    }
    return found;
}

}  // namespace

GradingKey KeyOfSet(const VariantSet& set, const DecimalSeparator& separator) {
    GradingKey key;
    const WindowCore started(separator);
    key.variants.reserve(set.variants.size());
    for (const Variant& variant : set.variants) {
        key.variants.push_back(KeyVariantOf(std::to_string(variant.number), variant.exercise, started));
    }
    return key;
}

GradingKey ReadGradingKey(std::string_view bytes) {
    GradingKey key;
    std::string problem;
    const std::optional<CsvTable> table = ReadCsvTable(bytes, problem);
    if (!table) {
        key.problem = "ключ: " + problem;
        return key;
    }
    std::vector<BatchColumn> columns;
    if (const auto refused = ReadBatchHeader(table->header, columns)) {
        key.problem = "ключ: " + *refused;
        return key;
    }
    if (std::none_of(columns.begin(), columns.end(),
                     [](const BatchColumn& column) { return column.kind != BatchColumnKind::Teacher; })) {
        key.problem = "ключ: в таблице нет ни одного поля задачи (как их пишет --generate или --batch)";
        return key;
    }
    const auto variantColumn = std::find_if(table->header.begin(), table->header.end(),
                                            [](const std::string& name) { return HeadingName(name) == "variant"; });
    const DecimalSeparator separator = KeySeparator(*table, columns);
    CsvRow folded;  // the headings as Disagreements looks them up
    for (const std::string& name : table->header) folded.push_back(Folded(name));
    const WindowCore started(separator);
    key.variants.reserve(table->records.size());
    int row = 0;
    for (const CsvRecord& record : table->records) {
        if (record.emptyLine) continue;
        ++row;
        const std::size_t at = static_cast<std::size_t>(variantColumn - table->header.begin());
        const std::string name = variantColumn != table->header.end() && at < record.cells.size()
                                     ? VariantName(record.cells[at])
                                     : std::to_string(row);
        RowExercise exercise = ExerciseOfRow(columns, record.cells, separator);
        key.variants.push_back(KeyVariantOf(name, std::move(exercise.exercise), started));
        key.variants.back().disagreements = Disagreements(folded, record.cells, key.variants.back());
    }
    if (key.variants.empty()) key.problem = "ключ: в таблице нет ни одного варианта";
    return key;
}

}  // namespace tarvel
