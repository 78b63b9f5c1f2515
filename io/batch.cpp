#include "io/batch.h"

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "io/exit_status.h"
#include "io/options.h"
#include "methods/exercise_run.h"
#include "model/input_set.h"
#include "model/number.h"
#include "model/schedule.h"
#include "model/utf8.h"
#include "report/report.h"
#include "report/russian.h"
#include "tables/csv.h"
#include "tables/text_encoding.h"

namespace tarvel {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr const char* kPrefix = "tarvel-report: --batch: ";

// --- Messages ------------------------------------------------------------------------

// A message's text with the characters one cannot see shown by their code
// (a no-break space as <U+00A0>, a tab as <U+0009>).
std::string Visible(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const std::string_view before = text;
        const char32_t point = PopCodePoint(text);
        const bool invisible = point < 0x20 || point == 0x7F || point == 0xA0 || (point >= 0x2000 && point <= 0x200F) ||
                               (point >= 0x2028 && point <= 0x202F) || point == 0x205F || point == 0x2060 ||
                               point == 0xFEFF;
        if (invisible) {
            // Four hex digits: every code point above is below U+10000.
            constexpr std::string_view kHex = "0123456789ABCDEF";
            shown += "<U+";
            for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(point >> shift) & 0xF];
            shown += '>';
        } else {
            shown.append(before.data(), before.size() - text.size());
        }
    }
    return shown;
}

// --- A row ----------------------------------------------------------------------------

struct Table {
    std::vector<BatchColumn> columns;
    std::vector<const AnswerColumn*> answerColumns;
    bool withSchedule = false;
};

}  // namespace
namespace {

// One variant: the window's start-up state; the row's field cells pasted in
// the columns' order, an empty cell leaving the field's initial text, and a
// Label_D the row gives pasted last, so that the demand it states is the
// one answered; then OK, or the schedule where the row has one.
BatchAnswer AnswerRow(const DecimalSeparator& separator, const Table& table, const CsvRow& cells) {
    const RowExercise row = ExerciseOfRow(table.columns, cells, separator);
    if (row.error) {
        // The discount's, the unit's or the period's cell cannot be read: the row's demand alone.
        BatchAnswer answered;
        answered.cells.resize(table.answerColumns.size());
        answered.error = *row.error;
        answered.errorAt = row.errorAt.value_or("");
        answered.demand = ApplyAssignments(separator, row.exercise.assignments).window.Text(Field::Label_D);
        return answered;
    }
    return AnswerExercise(separator, row.exercise, table.answerColumns);
}

}  // namespace

BatchAnswer AnswerExercise(const DecimalSeparator& separator, const Exercise& exercise,
                           const std::vector<const AnswerColumn*>& columns) {
    BatchAnswer answered;
    answered.cells.resize(columns.size());
    const ExerciseRun run = RunExercise(separator, exercise);
    answered.demand = run.window.Text(Field::Label_D);
    const Answer& answer = run.ok.answer;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i]->Of(answer.kind) && !columns[i]->ofOwnUnits) continue;
        if (const auto& number = answer.*columns[i]->value) answered.cells[i] = number->text;
    }
    answered.error = run.FirstError().value_or("");
    answered.errorAt = run.FirstErrorAt().value_or("");
    return answered;
}

std::vector<const AnswerColumn*> BatchAnswerColumns(bool withSchedule, bool withPeriod) {
    std::vector<const AnswerColumn*> columns;
    for (const AnswerColumn& column : AnswerColumns()) {
        if (column.ofOwnUnits ? withPeriod : column.ofWindow || withSchedule) columns.push_back(&column);
    }
    return columns;
}

CsvRow AnsweredHeader(CsvRow names, const std::vector<const AnswerColumn*>& columns) {
    names.emplace_back("demand");
    for (const AnswerColumn* column : columns) names.emplace_back(column->csvName);
    names.emplace_back("error");
    names.emplace_back("error_at");
    return names;
}

CsvRow AnsweredRow(CsvRow cells, const BatchAnswer& answer) {
    cells.push_back(answer.demand);
    cells.insert(cells.end(), answer.cells.begin(), answer.cells.end());
    cells.push_back(Visible(answer.error));
    cells.push_back(answer.errorAt);
    return cells;
}

namespace {

// --- The run ---------------------------------------------------------------------------

class Batch {
public:
    Batch(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}

    int Run(const std::optional<DecimalSeparator>& decimalMark);

private:
    bool ReadBlock(std::string& bytes) {
        bytes.resize(kBlock);
        in_.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in_.gcount()));
        return !bytes.empty();
    }
    // A line in the file's encoding (as far as it is known: text that was
    // plain ASCII up to a Windows-1251 byte is written so from there on).
    void Write(const CsvRow& cells) { WriteText(CsvLine(cells, reader_->Delimiter(), reader_->LineEnd())); }
    void WriteText(const std::string& text) {
        if (decoder_->Kind().encoding != encoding_) {
            encoding_ = decoder_->Kind().encoding;
            encoder_.emplace(decoder_->Kind());
        }
        out_ << encoder_->Encode(text);
    }
    bool Open();
    std::optional<CsvRecord> ReadNames();
    DecimalSeparator DecideSeparator(const std::optional<DecimalSeparator>& decimalMark,
                                     std::vector<CsvRecord>& waiting);
    void WriteHeader(const CsvRow& names);
    void WriteRow(const DecimalSeparator& separator, const CsvRecord& record);
    int Finish();

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    std::string start_;  // the first block, read to tell the encoding
    std::optional<std::string> sepLine_;
    std::optional<TextDecoder> decoder_;
    std::optional<TextEncoder> encoder_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::optional<CsvReader> reader_;
    Table table_;
    std::size_t rows_ = 0;
    std::vector<std::size_t> failed_;  // the lines of the rows with an error
};

void Batch::WriteRow(const DecimalSeparator& separator, const CsvRecord& record) {
    if (record.emptyLine) {
        WriteText(reader_->LineEnd());
        return;
    }
    ++rows_;
    // Missing cells are empty; cells past the header's stay, after the answer.
    CsvRow cells = record.cells;
    const std::size_t width = table_.columns.size();
    const CsvRow extra(cells.begin() + static_cast<std::ptrdiff_t>(std::min(width, cells.size())), cells.end());
    cells.resize(width);
    BatchAnswer answered;
    answered.cells.resize(table_.answerColumns.size());
    if (record.unclosedQuote) {
        answered.error = UnclosedQuoteMessage(record.line);
    } else if (std::any_of(cells.begin(), cells.end(), [](const std::string& cell) { return !cell.empty(); })) {
        answered = AnswerRow(separator, table_, cells);
    }
    if (!answered.error.empty()) failed_.push_back(record.line);
    CsvRow row = AnsweredRow(cells, answered);
    row.insert(row.end(), extra.begin(), extra.end());
    Write(row);
}

int Batch::Finish() {
    if (failed_.empty()) return kExitOk;
    out_.flush();
    err_ << kPrefix << RowErrorsText(failed_, rows_) << '\n';
    return kExitError;
}

bool Batch::Open() {
    ReadBlock(start_);
    const std::optional<TextKind> kind = DetectTextKind(start_);
    if (!kind) return false;
    decoder_.emplace(*kind);
    reader_.emplace([this, first = true](std::string& text) mutable {
        std::string bytes;
        if (first) {
            first = false;
            bytes = std::move(start_);
        } else {
            ReadBlock(bytes);
        }
        const bool last = bytes.empty();
        text += decoder_->Decode(bytes, last);
        return !last;
    });
    return true;
}

std::optional<CsvRecord> Batch::ReadNames() {
    CsvHeader header = ReadCsvHeader(*reader_, ';');
    sepLine_ = std::move(header.sepLine);
    return std::move(header.names);
}

// The key's decimal mark: the call's, else the first a row's number shows
// (the rows read to find it, kDecimalMarkRows at most, wait in `waiting`), else the delimiter's custom
// (";" or a tab: the comma).
DecimalSeparator Batch::DecideSeparator(const std::optional<DecimalSeparator>& decimalMark,
                                        std::vector<CsvRecord>& waiting) {
    if (decimalMark) return *decimalMark;
    return TableDecimalMark(table_.columns, reader_->Delimiter(), [&]() -> const CsvRecord* {
        std::optional<CsvRecord> record = reader_->Next();
        if (!record) return nullptr;
        waiting.push_back(std::move(*record));
        return &waiting.back();
    });
}

void Batch::WriteHeader(const CsvRow& names) {
    encoding_ = decoder_->Kind().encoding;
    encoder_.emplace(decoder_->Kind());
    out_ << encoder_->Start();
    if (sepLine_) WriteText(*sepLine_ + reader_->LineEnd());
    Write(AnsweredHeader(names, table_.answerColumns));
}

int Batch::Run(const std::optional<DecimalSeparator>& decimalMark) {
    if (!Open()) {
        err_ << kPrefix << kNotCsv << "\n";
        return kExitUsage;
    }
    const std::optional<CsvRecord> names = ReadNames();
    if (!names || names->emptyLine) {
        err_ << kPrefix << "нет строки заголовка\n";
        return kExitUsage;
    }
    if (const auto problem = ReadBatchHeader(names->cells, table_.columns)) {
        err_ << kPrefix << *problem << '\n';
        return kExitUsage;
    }
    table_.withSchedule = std::any_of(table_.columns.begin(), table_.columns.end(), [](const BatchColumn& column) {
        return column.kind == BatchColumnKind::Option && column.option == Option::Schedule;
    });
    const bool withPeriod = std::any_of(table_.columns.begin(), table_.columns.end(), [](const BatchColumn& column) {
        return column.kind == BatchColumnKind::Option && column.option == Option::Period;
    });
    table_.answerColumns = BatchAnswerColumns(table_.withSchedule, withPeriod);
    std::vector<CsvRecord> waiting;
    const DecimalSeparator separator = DecideSeparator(decimalMark, waiting);
    WriteHeader(names->cells);
    for (const CsvRecord& record : waiting) WriteRow(separator, record);
    while (const std::optional<CsvRecord> record = reader_->Next()) WriteRow(separator, *record);
    return Finish();
}

}  // namespace

std::string RowErrorsText(const std::vector<std::size_t>& lines, std::size_t rows) {
    const std::string total = std::to_string(rows);
    std::string text = "ошибки в " + std::to_string(lines.size()) + " из " + total + " " +
                       std::string(Agreeing(total, {"строки", "строк", "строк", "строки"})) +
                       (lines.size() == 1 ? ", в строке" : ", в строках");
    for (std::size_t i = 0; i < lines.size() && i < 10; ++i) text += (i ? ", " : " ") + std::to_string(lines[i]);
    return text + (lines.size() > 10 ? ", …" : "");
}

int RunBatch(std::istream& in, const std::optional<DecimalSeparator>& decimalMark, std::ostream& out,
             std::ostream& err) {
    return Batch(in, out, err).Run(decimalMark);
}

}  // namespace tarvel
