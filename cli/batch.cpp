#include "cli/batch.h"

#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "cli/csv.h"
#include "cli/report_command.h"
#include "form/schedule_run.h"
#include "form/variant_run.h"
#include "model/input_set.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

namespace {

// The columns a table may have besides the fields: a price schedule, its
// discount kind and a holding rate, for rows answered as a schedule.
enum class Extra { None, Schedule, Discount, HoldingRate };

Extra ExtraByName(std::string_view name) {
    if (name == "schedule") return Extra::Schedule;
    if (name == "discount") return Extra::Discount;
    if (name == "holding_rate") return Extra::HoldingRate;
    return Extra::None;
}

// What the header says: each column's field or extra, and the answer's
// columns the output adds.
struct Header {
    std::vector<std::optional<Field>> fields;  // a column's field, or none for an extra
    std::vector<Extra> extras;
    bool withLabelD = true;
    bool withSchedule = false;
    std::vector<const AnswerColumn*> answerColumns;
};

// The answer's cells of a row: each column's, then the error.
using AnswerCells = CsvRow;

// A row answered as the window answers it.
void WindowAnswer(const DecimalSeparator& separator, const Header& header, const AppliedVariant& applied,
                  AnswerCells& cells) {
    const OkResult ok = applied.window.Ok();
    for (std::size_t i = 0; i < header.answerColumns.size(); ++i) {
        const AnswerColumn& column = *header.answerColumns[i];
        if (!column.of) continue;
        if (const auto number = column.of(ok.answer, separator)) cells[i] = number->text;
    }
    if (cells.back().empty()) cells.back() = ok.error.value_or("");
}

// A row answered as a schedule; false, with the error, where its discount
// cell names no discount kind.
void ScheduleAnswerCells(const Header& header, const AppliedVariant& applied, const CsvRow& row, AnswerCells& cells) {
    ScheduleRequest request;
    for (std::size_t i = 0; i < header.extras.size(); ++i) {
        const std::string& cell = row[i];
        switch (header.extras[i]) {
            case Extra::Schedule:
                request.tiers = cell;
                break;
            case Extra::Discount:
                if (cell == "incremental") {
                    request.discount = DiscountKind::Incremental;
                } else if (!cell.empty() && cell != "all-units") {
                    if (cells.back().empty()) cells.back() = "discount: all-units или incremental, а не «" + cell + "»";
                    return;
                }
                break;
            case Extra::HoldingRate:
                if (!cell.empty()) request.holdingRate = cell;
                break;
            case Extra::None:
                break;
        }
    }
    const ScheduleResult result = AnswerSchedule(applied.window, request);
    for (std::size_t i = 0; i < header.answerColumns.size(); ++i) {
        const AnswerColumn& column = *header.answerColumns[i];
        if (!column.ofSchedule) continue;
        if (const auto number = column.ofSchedule(result.answer)) cells[i] = number->text;
    }
    if (cells.back().empty()) cells.back() = result.error.value_or("");
}

// One variant: the window's start-up state, the row's field cells pasted in
// the header's order, then OK, or the schedule where the row has one. The
// answer's cells as the report writes them; empty from where it stopped.
// The error: the first message shown.
CsvRow AnsweredRow(const DecimalSeparator& separator, const Header& header, const CsvRow& row) {
    AnswerCells answer(header.answerColumns.size() + 1);
    std::string labelD;
    if (row.size() != header.fields.size()) {
        answer.back() = "в строке " + std::to_string(row.size()) + " ячеек, в заголовке " +
                        std::to_string(header.fields.size()) + ".";
    } else {
        bool schedule = false;
        Assignments assignments;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (header.fields[i]) assignments.emplace_back(*header.fields[i], row[i]);
            schedule |= header.extras[i] == Extra::Schedule && !row[i].empty();
        }
        const AppliedVariant applied = ApplyVariant(separator, assignments);
        if (!applied.ruleErrors.empty()) answer.back() = applied.ruleErrors.front();
        if (schedule) {
            ScheduleAnswerCells(header, applied, row, answer);
        } else {
            WindowAnswer(separator, header, applied, answer);
        }
        labelD = applied.window.Text(Field::Label_D);
    }
    CsvRow out = row;
    out.resize(header.fields.size());
    if (header.withLabelD) out.push_back(labelD);
    out.insert(out.end(), answer.begin(), answer.end());
    return out;
}

}  // namespace

int RunBatch(std::istream& in, const DecimalSeparator& separator, std::ostream& out, std::ostream& err) {
    CsvReader reader(in, separator.Text() == "," ? ';' : ',');
    const std::optional<CsvRow> names = reader.Next();
    if (!names) {
        err << "tarvel-report: --batch: нет строки заголовка\n";
        return kExitUsage;
    }
    Header header;
    for (const std::string& name : *names) {
        const std::optional<Field> field = FieldByName(name);
        const Extra extra = ExtraByName(name);
        if (!field && extra == Extra::None) {
            err << "tarvel-report: --batch: неизвестное поле «" << name.substr(0, 200) << "» в заголовке\n";
            return kExitUsage;
        }
        header.fields.push_back(field);
        header.extras.push_back(extra);
        if (field == Field::Label_D) header.withLabelD = false;
        if (extra == Extra::Schedule) header.withSchedule = true;
    }
    // The window's columns; with a schedule column, the schedule's too.
    for (const AnswerColumn& column : AnswerColumns()) {
        if (column.of || header.withSchedule) header.answerColumns.push_back(&column);
    }

    CsvRow columns = *names;
    if (header.withLabelD) columns.emplace_back("Label_D");
    for (const AnswerColumn* column : header.answerColumns) columns.emplace_back(column->csvName);
    columns.emplace_back("error");
    out << CsvLine(columns, reader.Delimiter(), reader.LineEnd());
    int status = kExitOk;
    while (const std::optional<CsvRow> cells = reader.Next()) {
        const CsvRow row = AnsweredRow(separator, header, *cells);
        if (!row.back().empty()) status = kExitError;
        out << CsvLine(row, reader.Delimiter(), reader.LineEnd());
    }
    return status;
}

}  // namespace tarvel
