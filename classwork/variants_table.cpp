#include "classwork/variants_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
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
    const auto has = [&](Option option) {
        return std::find(columns.begin(), columns.end(), OptionOf(option).batchColumn) != columns.end();
    };
    const std::vector<const AnswerColumn*> answerColumns =
        BatchAnswerColumns(has(Option::Schedule), has(Option::Period));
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

std::string DataTitle(const std::string& column, const std::string& money) {
    static constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"LabeledEdit2", "машин в день"},
        {"LabeledEdit1", "л на машину"},
        {"Label_D", "D"},
        {"Label_h", "h, $"},
        {"Label_K", "K, $"},
        {"Label_L", "L, сут."},
        {"Label_c1", "c1, $"},
        {"Label_c2", "c2, $"},
        {"Label_q", "q, л"},
        {"schedule", "ступени, от:цена"},
        {"discount", "скидка"},
        {"holding_rate", "доля i"},
        {"unit", "единица"},
        {"period", "период"},
        {"days_per_period", "рабочих дней"},
        {"holding_period", "период хранения"},
        {"currency", "валюта"},
        {"digits", "знаков"},
    };
    for (const auto& [name, title] : kTitles) {
        if (column != name) continue;
        std::string text(title);
        if (const std::size_t sign = text.find('$'); sign != std::string::npos) text.replace(sign, 1, money);
        return text;
    }
    return column;
}

namespace {

// A cell on a page as the card states it: a discount in the card's words for
// its kind, the working days a period longer than a day has where the row
// leaves them to the start-up (a batch reads the empty cell back as those;
// every variant of a set has the set's units).
std::string ShownCell(const std::string& column, const std::string& text, const ProblemUnits& units) {
    if (column == OptionOf(Option::DaysPerPeriod).batchColumn) {
        if (!text.empty() || units.period == Period::Day) return "";
        return std::to_string(units.daysPerPeriod);
    }
    if (column != OptionOf(Option::Incremental).batchColumn || text.empty()) return "";
    return text == ChoiceName(Option::Incremental, DiscountKind::Incremental) ? "сверх порога" : "на весь заказ";
}

}  // namespace

KeyTable KeyWithData(const VariantSet& set, const DecimalSeparator& separator) {
    KeyTable key = KeyOf(set, separator);
    std::vector<Exercise> exercises;
    for (const Variant& variant : set.variants) exercises.push_back(variant.exercise);
    const CsvRow columns = BatchHeaderOf(exercises);
    key.dataHeadings = {"Вариант"};
    key.dataHeadings.insert(key.dataHeadings.end(), columns.begin(), columns.end());
    key.dataTitles = {"Вариант"};
    for (const std::string& column : columns) key.dataTitles.push_back(DataTitle(column, set.settings.units.Money()));
    for (const Variant& variant : set.variants) {
        std::vector<KeyCell> row{{std::to_string(variant.number), static_cast<double>(variant.number)}};
        const CsvRow cells = BatchRowOf(variant.exercise, columns);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // A number stays a number in a spreadsheet; a schedule's tiers are text.
            const std::optional<double> number =
                cells[c].empty() ? std::nullopt : DoubleValue(ScanNumber(cells[c], NumberSyntax::Table()));
            row.push_back({cells[c], number, -1, ShownCell(columns[c], cells[c], set.settings.units)});
        }
        key.dataRows.push_back(std::move(row));
    }
    return key;
}

}  // namespace tarvel
