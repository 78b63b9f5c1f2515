#include "io/batch.h"

#include <algorithm>
#include <array>
#include <cstdio>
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

// --- The header ------------------------------------------------------------------

// The columns of the options that have one (options.h).
constexpr std::pair<Option, BatchColumnKind> kOptionColumns[] = {
    {Option::Schedule, BatchColumnKind::Schedule},
    {Option::Incremental, BatchColumnKind::Discount},
    {Option::HoldingRate, BatchColumnKind::HoldingRate},
    {Option::Unit, BatchColumnKind::Unit},
    {Option::Period, BatchColumnKind::Period},
    {Option::DaysPerPeriod, BatchColumnKind::DaysPerPeriod},
    {Option::HoldingPeriod, BatchColumnKind::HoldingPeriod},
    {Option::Currency, BatchColumnKind::Currency},
    {Option::Digits, BatchColumnKind::Digits}};

// The fields, then the options' columns (options.h).
std::vector<BatchColumn> KnownColumns() {
    std::vector<BatchColumn> known;
    for (Field field : kAllFields) known.push_back({BatchColumnKind::Field, field, std::string(FieldName(field))});
    for (const OptionSpec& option : Options()) {
        if (option.batchColumn.empty()) continue;
        const auto kind = std::find_if(std::begin(kOptionColumns), std::end(kOptionColumns),
                                       [&](const auto& column) { return column.first == option.id; });
        known.push_back({kind->second, Field::Label_D, std::string(option.batchColumn)});
    }
    return known;
}

// Levenshtein's distance between two names.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> ReadBatchHeader(const CsvRow& names, std::vector<BatchColumn>& columns) {
    const std::vector<BatchColumn> known = KnownColumns();
    for (const std::string& name : names) {
        const std::string folded = Folded(name);
        BatchColumn column;
        const BatchColumn* nearest = nullptr;
        std::size_t distance = 3;  // what counts as near: two edits
        for (const BatchColumn& candidate : known) {
            const std::size_t d = EditDistance(folded, Folded(candidate.name));
            if (d == 0) column = candidate;
            if (d < distance) {
                distance = d;
                nearest = &candidate;
            }
        }
        if (distance > 0 && nearest && !folded.empty()) {
            return "столбец " + Quoted(name) + " - не поле программы; возможно, имелось в виду " + nearest->name;
        }
        const bool twice = std::any_of(columns.begin(), columns.end(), [&](const BatchColumn& before) {
            return column.kind != BatchColumnKind::Teacher && before.kind == column.kind && before.name == column.name;
        });
        if (twice) return "столбец " + column.name + " назван в заголовке дважды";
        columns.push_back(column);
    }
    return std::nullopt;
}

namespace {

// --- Numbers in cells ----------------------------------------------------------------

// The cell's number (a table's syntax: either mark, spaced digit groups)
// written with the key's decimal mark and no groups; any other cell as it
// is, for the window's rule to read or refuse.
std::string NormalizedNumber(std::string_view cell, const DecimalSeparator& separator) {
    const NumberScan scan = ScanNumber(cell, NumberSyntax::Table());
    return scan.number ? FieldText(*scan.number, separator) : std::string(cell);
}

// The decimal mark a cell's number shows, if it shows one.
std::optional<char> Mark(std::string_view cell) {
    const NumberScan scan = ScanNumber(cell, NumberSyntax::Table());
    if (!scan.number || scan.number->mark.empty()) return std::nullopt;
    return scan.number->mark.front();
}

// A holding rate's cell so written, a percent's sign or word kept after it.
std::string NormalizedRate(const std::string& cell, const DecimalSeparator& separator) {
    const RateText rate = SplitRate(cell);
    return NormalizedNumber(rate.number, separator) + cell.substr(rate.number.size());
}

// A schedule's text with each tier's numbers so written, its spaces kept.
std::string NormalizedSchedule(const std::string& cell, const DecimalSeparator& separator) {
    std::string text;
    std::size_t copied = 0;
    ForEachTier(cell, [&](const TierText& tier) {
        text.append(cell, copied, tier.at - copied);
        text += tier.colon ? NormalizedNumber(tier.from, separator) + ":" + NormalizedNumber(tier.price, separator)
                           : std::string(tier.whole);
        copied = tier.at + tier.whole.size();
        return true;
    });
    return text + cell.substr(copied);
}

// The decimal mark a cell's number shows, if it shows one.
std::optional<char> MarkOf(const std::string& cell, BatchColumnKind kind) {
    if (kind == BatchColumnKind::Schedule) {
        std::optional<char> mark;
        ForEachTier(cell, [&](const TierText& tier) {
            for (const std::string_view part : {tier.from, tier.price}) {
                mark = Mark(part);
                if (mark) return false;
            }
            return true;
        });
        return mark;
    }
    if (kind == BatchColumnKind::HoldingRate) return Mark(SplitRate(cell).number);
    if (kind != BatchColumnKind::Field) return std::nullopt;
    return Mark(cell);
}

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
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(point));
            shown += code;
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

// The header's order of the fields: the window's, Label_D last (the batch
// pastes it last whatever its column).
std::vector<Field> FieldsInTableOrder() {
    std::vector<Field> fields;
    for (Field field : kAllFields) {
        if (field != Field::Label_D) fields.push_back(field);
    }
    fields.push_back(Field::Label_D);
    return fields;
}

std::string_view ColumnOf(Option option) { return OptionOf(option).batchColumn; }

}  // namespace

CsvRow BatchHeaderOf(std::span<const Exercise> exercises) {
    CsvRow header;
    for (Field field : FieldsInTableOrder()) {
        const bool set = std::any_of(exercises.begin(), exercises.end(), [&](const Exercise& exercise) {
            return std::any_of(exercise.assignments.begin(), exercise.assignments.end(),
                               [&](const auto& assignment) { return assignment.first == field; });
        });
        if (set) header.emplace_back(FieldName(field));
    }
    if (std::any_of(exercises.begin(), exercises.end(), [](const Exercise& e) { return e.schedule.has_value(); })) {
        for (Option option : {Option::Schedule, Option::Incremental, Option::HoldingRate}) {
            header.emplace_back(ColumnOf(option));
        }
    }
    // A problem's own unit and period where one has them.
    const auto any = [&](auto given) {
        return std::any_of(exercises.begin(), exercises.end(),
                           [&](const Exercise& e) { return e.schedule && given(e.schedule->units); });
    };
    if (any([](const ProblemUnits& u) { return !u.unit.empty() || u.period != Period::Day || u.daysPerPeriod != 1; })) {
        for (Option option : {Option::Unit, Option::Period, Option::DaysPerPeriod}) {
            header.emplace_back(ColumnOf(option));
        }
    }
    if (any([](const ProblemUnits& u) { return u.holdingPeriod.has_value(); })) {
        header.emplace_back(ColumnOf(Option::HoldingPeriod));
    }
    if (any([](const ProblemUnits& u) { return !u.currency.empty(); })) header.emplace_back(ColumnOf(Option::Currency));
    if (std::any_of(exercises.begin(), exercises.end(),
                    [](const Exercise& e) { return e.schedule && e.schedule->digits; })) {
        header.emplace_back(ColumnOf(Option::Digits));
    }
    return header;
}

namespace {

// A schedule's cell under an option's column; empty under any other.
std::string ScheduleCell(const ScheduleTerms& terms, std::string_view name) {
    const UnitTexts units = UnitTextsOf(terms.units);
    const std::optional<std::string> digits =
        terms.digits ? std::optional(std::to_string(*terms.digits)) : std::nullopt;
    const std::pair<Option, std::optional<std::string>> cells[] = {
        {Option::Schedule, terms.tiers},
        {Option::Incremental, std::string(ChoiceName(Option::Incremental, terms.discount))},
        {Option::HoldingRate, terms.holdingRate},
        {Option::Unit, units.unit},
        {Option::Period, units.period},
        {Option::DaysPerPeriod, units.days},
        {Option::HoldingPeriod, units.holdingPeriod},
        {Option::Currency, units.currency},
        {Option::Digits, digits}};
    for (const auto& [option, text] : cells) {
        if (name == ColumnOf(option)) return text.value_or("");
    }
    return "";
}

}  // namespace

CsvRow BatchRowOf(const Exercise& exercise, const CsvRow& header) {
    CsvRow row(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& name = header[i];
        if (const std::optional<Field> field = FieldByName(name)) {
            // The last text a field is given is the one it keeps.
            for (const auto& [assigned, text] : exercise.assignments) {
                if (assigned == *field) row[i] = text;
            }
        } else if (exercise.schedule) {
            row[i] = ScheduleCell(*exercise.schedule, name);
        }
    }
    return row;
}

std::optional<char> RowDecimalMark(const std::vector<BatchColumn>& columns, const CsvRow& cells) {
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
        if (const auto mark = MarkOf(cells[i], columns[i].kind)) return mark;
    }
    return std::nullopt;
}

DecimalSeparator DelimiterDecimalMark(char delimiter) { return DecimalSeparator::Accept(delimiter == ',' ? "." : ","); }

RowExercise ExerciseOfRow(const std::vector<BatchColumn>& columns, const CsvRow& cells,
                          const DecimalSeparator& separator) {
    RowExercise row;
    Exercise& exercise = row.exercise;
    std::optional<std::string> demand;
    ScheduleTerms terms;
    UnitTexts units;
    std::optional<std::string> digits;
    for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        if (cell.empty()) continue;
        const BatchColumn& column = columns[i];
        switch (column.kind) {
            case BatchColumnKind::Field:
                if (column.field == Field::Label_D) {
                    demand = NormalizedNumber(cell, separator);
                } else {
                    exercise.assignments.emplace_back(column.field, NormalizedNumber(cell, separator));
                }
                break;
            case BatchColumnKind::Schedule:
                exercise.schedule.emplace();
                terms.tiers = NormalizedSchedule(cell, separator);
                break;
            case BatchColumnKind::Discount:
                if (const auto kind = ChoiceOf<DiscountKind>(Option::Incremental, Folded(cell))) {
                    terms.discount = *kind;
                } else {
                    row.error = std::string(ColumnOf(Option::Incremental)) + ": " +
                                ChoicesInWords(OptionOf(Option::Incremental)) + ", а не " + Quoted(cell);
                    row.errorAt = std::string(ColumnOf(Option::Incremental));
                }
                break;
            case BatchColumnKind::HoldingRate:
                terms.holdingRate = NormalizedRate(cell, separator);
                break;
            case BatchColumnKind::Unit:
                units.unit = cell;
                break;
            case BatchColumnKind::Period:
                units.period = Folded(cell);
                break;
            case BatchColumnKind::DaysPerPeriod:
                units.days = cell;
                break;
            case BatchColumnKind::HoldingPeriod:
                units.holdingPeriod = Folded(cell);
                break;
            case BatchColumnKind::Currency:
                units.currency = cell;
                break;
            case BatchColumnKind::Digits:
                digits = cell;
                break;
            case BatchColumnKind::Teacher:
                break;
        }
    }
    if (demand) exercise.assignments.emplace_back(Field::Label_D, *demand);
    if (exercise.schedule) {
        if (const std::optional<UnitFault> fault = ReadUnits(units, terms.units); fault && !row.error) {
            row.error = fault->message;
            row.errorAt = std::string(ColumnOf(fault->at));
        }
        if (digits && !row.error) {
            if (const std::optional<std::string> problem = ReadDigits(*digits, terms.digits)) {
                row.error = *problem;
                row.errorAt = std::string(ColumnOf(Option::Digits));
            }
        }
        exercise.schedule = terms;
    }
    return row;
}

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
    while (waiting.size() < kDecimalMarkRows) {
        std::optional<CsvRecord> record = reader_->Next();
        if (!record) break;
        waiting.push_back(std::move(*record));
        if (const auto mark = RowDecimalMark(table_.columns, waiting.back().cells)) {
            return DecimalSeparator::Accept(std::string(1, *mark));
        }
    }
    return DelimiterDecimalMark(reader_->Delimiter());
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
        return column.kind == BatchColumnKind::Schedule;
    });
    const bool withPeriod = std::any_of(table_.columns.begin(), table_.columns.end(), [](const BatchColumn& column) {
        return column.kind == BatchColumnKind::Period;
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
