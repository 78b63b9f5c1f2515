#include "cli/batch.h"

#include <optional>
#include <ostream>
#include <vector>

#include "cli/csv.h"
#include "cli/report_command.h"
#include "form/window_core.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

namespace {

constexpr const char* kAnswerColumns[] = {"zone", "order_quantity", "reorder_point", "interval", "error"};

// One variant: the window's start-up state, the row's cells pasted in the
// header's order, then OK. The answer's cells as the report writes them;
// empty from where it stopped. The error: the first message shown.
CsvRow Answer(const std::string& separator, const std::vector<Field>& fields, const CsvRow& cells, bool withLabelD) {
    WindowCore window(separator);
    CsvRow answer(std::size(kAnswerColumns));
    std::string labelD;
    if (cells.size() != fields.size()) {
        answer.back() =
            "в строке " + std::to_string(cells.size()) + " ячеек, в заголовке " + std::to_string(fields.size()) + ".";
    } else {
        std::optional<std::string> error = window.StartUp().error;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldChange change = window.SetText(fields[i], cells[i]);
            if (!error) error = change.error;
        }
        const OkAnswer ok = window.Ok();
        if (!error) error = ok.error;
        if (ok.answer.zone) answer[0] = std::to_string(static_cast<int>(*ok.answer.zone));
        answer[1] = ok.answer.orderQuantity.value_or("");
        answer[2] = ok.answer.reorderPoint.value_or("");
        answer[3] = ok.answer.interval.value_or("");
        answer[4] = error.value_or("");
        labelD = window.Text(Field::Label_D);
    }
    CsvRow row = cells;
    row.resize(fields.size());
    if (withLabelD) row.push_back(labelD);
    row.insert(row.end(), answer.begin(), answer.end());
    return row;
}

}  // namespace

int RunBatch(std::istream& in, const std::string& separator, std::ostream& out, std::ostream& err) {
    const std::string accepted = AcceptedSeparator(separator);
    CsvReader reader(in, accepted == "," ? ';' : ',');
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
    columns.insert(columns.end(), std::begin(kAnswerColumns), std::end(kAnswerColumns));
    out << CsvLine(columns, reader.Delimiter(), reader.LineEnd());
    int status = kExitOk;
    while (const std::optional<CsvRow> cells = reader.Next()) {
        const CsvRow row = Answer(accepted, fields, *cells, withLabelD);
        if (!row.back().empty()) status = kExitError;
        out << CsvLine(row, reader.Delimiter(), reader.LineEnd());
    }
    return status;
}

}  // namespace tarvel
