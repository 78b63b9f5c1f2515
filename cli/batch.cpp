#include "cli/batch.h"

#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "cli/csv.h"
#include "cli/report_command.h"
#include "form/variant_run.h"
#include "model/input_set.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

namespace {

// One variant: the window's start-up state, the row's cells pasted in the
// header's order, then OK. The answer's cells as the report writes them;
// empty from where it stopped. The error: the first message shown.
CsvRow AnsweredRow(const DecimalSeparator& separator, const std::vector<Field>& fields, const CsvRow& cells,
                   bool withLabelD) {
    const std::span<const AnswerColumn> columns = AnswerColumns();
    CsvRow answer(columns.size() + 1);
    std::string labelD;
    if (cells.size() != fields.size()) {
        answer.back() =
            "в строке " + std::to_string(cells.size()) + " ячеек, в заголовке " + std::to_string(fields.size()) + ".";
    } else {
        Assignments assignments;
        for (std::size_t i = 0; i < fields.size(); ++i) assignments.emplace_back(fields[i], cells[i]);
        const VariantRun run = RunVariant(separator, assignments);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (const auto number = columns[i].of(run.ok.answer, separator)) answer[i] = number->text;
        }
        answer.back() = run.FirstError().value_or("");
        labelD = run.window.Text(Field::Label_D);
    }
    CsvRow row = cells;
    row.resize(fields.size());
    if (withLabelD) row.push_back(labelD);
    row.insert(row.end(), answer.begin(), answer.end());
    return row;
}

}  // namespace

int RunBatch(std::istream& in, const DecimalSeparator& separator, std::ostream& out, std::ostream& err) {
    CsvReader reader(in, separator.Text() == "," ? ';' : ',');
    const std::optional<CsvRow> header = reader.Next();
    if (!header) {
        err << "tarvel-report: --batch: нет строки заголовка\n";
        return kExitUsage;
    }
    std::vector<Field> fields;
    bool withLabelD = true;
    for (const std::string& name : *header) {
        const std::optional<Field> field = FieldByName(name);
        if (!field) {
            err << "tarvel-report: --batch: неизвестное поле «" << name.substr(0, 200) << "» в заголовке\n";
            return kExitUsage;
        }
        fields.push_back(*field);
        if (*field == Field::Label_D) withLabelD = false;
    }

    CsvRow columns = *header;
    if (withLabelD) columns.emplace_back("Label_D");
    for (const AnswerColumn& column : AnswerColumns()) columns.emplace_back(column.csvName);
    columns.emplace_back("error");
    out << CsvLine(columns, reader.Delimiter(), reader.LineEnd());
    int status = kExitOk;
    while (const std::optional<CsvRow> cells = reader.Next()) {
        const CsvRow row = AnsweredRow(separator, fields, *cells, withLabelD);
        if (!row.back().empty()) status = kExitError;
        out << CsvLine(row, reader.Delimiter(), reader.LineEnd());
    }
    return status;
}

}  // namespace tarvel
