#include "classwork/variants_table.h"

#include <algorithm>
#include <vector>

#include "io/batch.h"
#include "io/options.h"
#include "model/extended.h"
#include "tables/csv.h"

namespace tarvel {

std::string VariantsTable(const VariantSet& set, const DecimalSeparator& separator) {
    std::vector<Exercise> exercises;
    for (const Variant& variant : set.variants) exercises.push_back(variant.exercise);
    const CsvRow columns = BatchHeaderOf(exercises);
    const bool withSchedule =
        std::find(columns.begin(), columns.end(), OptionOf(Option::Schedule).batchColumn) != columns.end();
    const std::vector<const AnswerColumn*> answerColumns = BatchAnswerColumns(withSchedule);
    // A comma as the decimal mark: cells split by semicolons, as a Russian spreadsheet writes them.
    const char delimiter = separator.Text() == "," ? ';' : ',';
    CsvRow header{"variant", "seed"};
    header.insert(header.end(), columns.begin(), columns.end());
    std::string table = CsvLine(AnsweredHeader(header, answerColumns), delimiter, "\n");
    for (const Variant& variant : set.variants) {
        CsvRow row{std::to_string(variant.number), SeedText(set.settings.seed)};
        const CsvRow cells = BatchRowOf(variant.exercise, columns);
        row.insert(row.end(), cells.begin(), cells.end());
        table += CsvLine(AnsweredRow(row, AnswerExercise(separator, variant.exercise, answerColumns)), delimiter, "\n");
    }
    return table;
}

KeyTable KeyWithData(const VariantSet& set, const DecimalSeparator& separator) {
    KeyTable key = KeyOf(set, separator);
    std::vector<Exercise> exercises;
    for (const Variant& variant : set.variants) exercises.push_back(variant.exercise);
    const CsvRow columns = BatchHeaderOf(exercises);
    key.dataHeadings = {"Вариант"};
    key.dataHeadings.insert(key.dataHeadings.end(), columns.begin(), columns.end());
    for (const Variant& variant : set.variants) {
        std::vector<KeyCell> row{{std::to_string(variant.number), static_cast<double>(variant.number)}};
        for (std::string& cell : BatchRowOf(variant.exercise, columns)) {
            // A number stays a number in a spreadsheet; a schedule's tiers are text.
            const std::optional<double> number =
                cell.empty() ? std::nullopt : DoubleValue(ScanNumber(cell, NumberSyntax::Table()));
            row.push_back({std::move(cell), number});
        }
        key.dataRows.push_back(std::move(row));
    }
    return key;
}

}  // namespace tarvel
