// The key a class is graded by: a generated set's, or a key table's rows
// answered again from their data, with where the table's own answers
// disagree with them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "classwork/grade.h"
#include "io/batch.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"
#include "model/error.h"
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
    variant.separator = started.Separator();
    SolvedExercise solved = SolveExercise(exercise, started);
    variant.asked = AskedNumbers(KindOf(exercise), solved.run.ok.answer.units);
    variant.exercise = std::move(exercise);
    variant.answer = std::move(solved.run.ok.answer);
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
        // The headings are folded; a method's columns are named in camel case ("orderQuantity").
        const auto column = std::find_if(header.begin(), header.end(), [&](const std::string& heading) {
            return std::equal(heading.begin(), heading.end(), number.column.begin(), number.column.end(),
                              [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
        });
        const auto at = static_cast<std::size_t>(column - header.begin());
        const std::optional<AnswerNumber>& right = variant.RightOf(number);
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

// The method of the table whose every required input has a column among `header`.
const Method* MethodOfColumns(const CsvRow& header) {
    for (const Method& method : Methods()) {
        const bool all = std::all_of(method.inputs.begin(), method.inputs.end(), [&](const MethodInput& input) {
            return input.optional || std::find(header.begin(), header.end(), input.batchColumn) != header.end();
        });
        if (VariantsOf(method) && all) return &method;
    }
    return nullptr;
}

// The headings as Disagreements looks them up: each folded.
CsvRow FoldedHeader(const CsvRow& header) {
    CsvRow folded;
    folded.reserve(header.size());
    for (const std::string& name : header) folded.push_back(Folded(name));
    return folded;
}

// Each row of a key table, but an empty line, with the name its variant
// goes by: the `variant` column's, or the row's number where the table has
// none; while `visit(name, record)` gives true.
template <class Visit>
void ForEachKeyRecord(const CsvTable& table, Visit visit) {
    const auto variantColumn = std::find_if(table.header.begin(), table.header.end(),
                                            [](const std::string& name) { return HeadingName(name) == "variant"; });
    const auto at = static_cast<std::size_t>(variantColumn - table.header.begin());
    int row = 0;
    for (const CsvRecord& record : table.records) {
        if (record.emptyLine) continue;
        ++row;
        const std::string name = variantColumn != table.header.end() && at < record.cells.size()
                                     ? VariantName(record.cells[at])
                                     : std::to_string(row);
        if (!visit(name, record)) return;
    }
}

}  // namespace

const std::optional<AnswerNumber>& KeyRow::RightOf(const AskedNumber& number) const {
    static const std::optional<AnswerNumber> kNone;
    const auto right = [&](std::size_t i) -> const std::optional<AnswerNumber>& {
        if (asked[i].value) return answer.*asked[i].value;
        return i < rights.size() ? rights[i] : kNone;
    };
    // The row's own asked number (as the grading passes it), else one of the same letter.
    const std::less<const AskedNumber*> before;
    if (!asked.empty() && !before(&number, asked.data()) && before(&number, asked.data() + asked.size())) {
        return right(static_cast<std::size_t>(&number - asked.data()));
    }
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (asked[i].name == number.name) return right(i);
    }
    return kNone;
}

GradingKey KeyOfSet(const VariantSet& set, const DecimalSeparator& separator) {
    GradingKey key;
    const WindowCore started(separator);
    key.variants.reserve(set.variants.size());
    for (const Variant& variant : set.variants) {
        key.variants.push_back(KeyVariantOf(std::to_string(variant.number), variant.exercise, started));
    }
    return key;
}

KeyRow KeyRowOf(std::string name, const Method& method, const SolvedRun& run) {
    KeyRow variant;
    variant.name = std::move(name);
    if (const MethodVariants* variants = VariantsOf(method)) {
        for (const MethodAsked& asked : variants->asked) {
            variant.asked.push_back(
                {asked.symbol, AskedUnitText(asked.unit, run.values.units), asked.jsonName, asked.decimals, nullptr});
            const auto number = std::find_if(run.numbers.begin(), run.numbers.end(),
                                             [&](const MethodNumber& n) { return n.jsonName == asked.jsonName; });
            variant.rights.push_back(number != run.numbers.end() && number->value
                                         ? std::optional(AnswerNumber{*number->value, number->text})
                                         : std::nullopt);
        }
    }
    variant.solved = run.steps;
    return variant;
}

namespace {

// A key table of a method, read already.
GradingKey MethodKeyOf(const Method& method, const CsvTable& table) {
    GradingKey key;
    const DecimalSeparator separator = DelimiterDecimalMark(table.delimiter);
    const CsvRow folded = FoldedHeader(table.header);
    ForEachKeyRecord(table, [&](const std::string& name, const CsvRecord& record) {
        std::optional<SolvedRun> run;
        if (const std::optional<std::string> message =
                SolveMethodRow(method, table.header, record.cells, separator, run)) {
            key.problem = "ключ: вариант " + name + ": " + *message;
            return false;
        }
        key.variants.push_back(KeyRowOf(name, method, *run));
        key.variants.back().disagreements = Disagreements(folded, record.cells, key.variants.back());
        return true;
    });
    if (key.problem) {
        key.variants.clear();
        return key;
    }
    if (key.variants.empty()) key.problem = "ключ: в таблице нет ни одного варианта";
    return key;
}

}  // namespace

GradingKey ReadMethodGradingKey(const Method& method, std::string_view bytes) {
    std::string problem;
    const std::optional<CsvTable> table = ReadCsvTable(bytes, problem);
    if (!table) return {.variants = {}, .problem = "ключ: " + problem};
    return MethodKeyOf(method, *table);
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
    const std::optional<std::string> refused = ReadBatchHeader(table->header, columns);
    // A key of a method of the table, by its columns, where it has none of the price models' exercise.
    const bool priceColumns = !refused && std::any_of(columns.begin(), columns.end(), [](const BatchColumn& column) {
        return column.kind == BatchColumnKind::Field ||
               (column.kind == BatchColumnKind::Option && column.option == Option::Schedule);
    });
    if (const Method* method = priceColumns ? nullptr : MethodOfColumns(table->header)) {
        return MethodKeyOf(*method, *table);
    }
    if (refused) {
        key.problem = "ключ: " + *refused;
        return key;
    }
    if (std::none_of(columns.begin(), columns.end(),
                     [](const BatchColumn& column) { return column.kind != BatchColumnKind::Teacher; })) {
        key.problem = "ключ: в таблице нет ни одного поля задачи (как их пишет --generate или --batch)";
        return key;
    }
    const DecimalSeparator separator = KeySeparator(*table, columns);
    const CsvRow folded = FoldedHeader(table->header);
    const WindowCore started(separator);
    key.variants.reserve(table->records.size());
    ForEachKeyRecord(*table, [&](const std::string& name, const CsvRecord& record) {
        RowExercise exercise = ExerciseOfRow(columns, record.cells, separator);
        key.variants.push_back(KeyVariantOf(name, std::move(exercise.exercise), started));
        key.variants.back().disagreements = Disagreements(folded, record.cells, key.variants.back());
        return true;
    });
    if (key.variants.empty()) key.problem = "ключ: в таблице нет ни одного варианта";
    return key;
}

}  // namespace tarvel
