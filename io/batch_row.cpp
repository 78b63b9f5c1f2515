#include "io/batch_row.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "io/options.h"
#include "model/error.h"
#include "model/input_set.h"
#include "model/schedule_problem.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// --- The header ------------------------------------------------------------------

// The fields, then the columns of the options that have one (options.h).
std::vector<BatchColumn> KnownColumns() {
    std::vector<BatchColumn> known;
    for (Field field : kAllFields) {
        known.push_back({BatchColumnKind::Field, field, Option::Schedule, std::string(FieldName(field))});
    }
    for (const OptionSpec& option : Options()) {
        if (option.batchColumn.empty()) continue;
        known.push_back({BatchColumnKind::Option, Field::Label_D, option.id, std::string(option.batchColumn)});
    }
    return known;
}

// Levenshtein's distance between two names, or `limit` where it is that or
// more (a row's least is a bound on what follows: the rows stop there).
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(std::min(row[j], row[j - 1]) + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1));
            diagonal = above;
            least = std::min(least, row[j]);
        }
        if (least >= limit) return limit;
    }
    return std::min(row[b.size()], limit);
}

// The known column whose folded name is nearest `folded` (two edits at
// most; of as near, the first), if any.
const BatchColumn* Nearest(const std::string& folded, const std::vector<BatchColumn>& known,
                           const std::vector<std::string>& knownFolded) {
    const BatchColumn* nearest = nullptr;
    std::size_t distance = 3;  // what counts as near: two edits
    for (std::size_t k = 0; k < known.size(); ++k) {
        // The lengths' difference is edits enough: a name that far is not computed.
        const std::size_t apart = folded.size() > knownFolded[k].size() ? folded.size() - knownFolded[k].size()
                                                                        : knownFolded[k].size() - folded.size();
        if (apart >= distance) continue;
        const std::size_t d = EditDistance(folded, knownFolded[k], distance);
        if (d < distance) {
            distance = d;
            nearest = &known[k];
        }
    }
    return nearest;
}

}  // namespace

std::optional<std::string> ReadBatchHeader(const CsvRow& names, std::vector<BatchColumn>& columns) {
    const std::vector<BatchColumn> known = KnownColumns();
    std::vector<std::string> knownFolded;
    knownFolded.reserve(known.size());
    for (const BatchColumn& candidate : known) knownFolded.push_back(Folded(candidate.name));
    for (const std::string& name : names) {
        const std::string folded = Folded(name);
        BatchColumn column;
        // A column's own name (the last of the same name); else the nearest,
        // if any is near.
        const auto own = std::find(knownFolded.rbegin(), knownFolded.rend(), folded);
        if (own != knownFolded.rend()) {
            column = known[static_cast<std::size_t>(knownFolded.rend() - own) - 1];
        } else if (const BatchColumn* nearest = Nearest(folded, known, knownFolded); nearest && !folded.empty()) {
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
std::optional<char> MarkOf(const std::string& cell, const BatchColumn& column) {
    const auto isOption = [&](Option option) {
        return column.kind == BatchColumnKind::Option && column.option == option;
    };
    if (isOption(Option::Schedule)) {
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
    if (isOption(Option::HoldingRate)) return Mark(SplitRate(cell).number);
    if (column.kind != BatchColumnKind::Field) return std::nullopt;
    return Mark(cell);
}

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
        if (const auto mark = MarkOf(cells[i], columns[i])) return mark;
    }
    return std::nullopt;
}

DecimalSeparator DelimiterDecimalMark(char delimiter) { return DecimalSeparator::Accept(delimiter == ',' ? "." : ","); }

DecimalSeparator TableDecimalMark(const std::vector<BatchColumn>& columns, char delimiter,
                                  const std::function<const CsvRecord*()>& next) {
    for (std::size_t row = 0; row < kDecimalMarkRows; ++row) {
        const CsvRecord* record = next();
        if (!record) break;
        if (const auto mark = RowDecimalMark(columns, record->cells))
            return DecimalSeparator::Accept(std::string(1, *mark));
    }
    return DelimiterDecimalMark(delimiter);
}

DecimalSeparator TableDecimalMark(const std::vector<BatchColumn>& columns, std::span<const CsvRecord> records,
                                  char delimiter) {
    std::size_t at = 0;
    return TableDecimalMark(columns, delimiter, [&]() { return at < records.size() ? &records[at++] : nullptr; });
}

namespace {

// A row's cells as they are read: the exercise, its demand, and the
// schedule's terms, units and decimals before they are checked.
struct RowCells {
    RowExercise row;
    std::optional<std::string> demand;
    ScheduleTerms terms;
    UnitTexts units;
    std::optional<std::string> digits;
};

// An option's cell (a part of a price schedule) read into the row.
void ReadOptionCell(Option option, const std::string& cell, const DecimalSeparator& separator, RowCells& read) {
    switch (option) {
        case Option::Schedule:
            read.row.exercise.schedule.emplace();
            read.terms.tiers = NormalizedSchedule(cell, separator);
            break;
        case Option::Incremental:
            if (const auto kind = ChoiceOf<DiscountKind>(Option::Incremental, Folded(cell))) {
                read.terms.discount = *kind;
            } else {
                read.row.error = std::string(ColumnOf(Option::Incremental)) + ": " +
                                 ChoicesInWords(OptionOf(Option::Incremental)) + ", а не " + Quoted(cell);
                read.row.errorAt = std::string(ColumnOf(Option::Incremental));
            }
            break;
        case Option::HoldingRate:
            read.terms.holdingRate = NormalizedRate(cell, separator);
            break;
        case Option::Unit:
            read.units.unit = cell;
            break;
        case Option::Period:
            read.units.period = Folded(cell);
            break;
        case Option::DaysPerPeriod:
            read.units.days = cell;
            break;
        case Option::HoldingPeriod:
            read.units.holdingPeriod = Folded(cell);
            break;
        case Option::Currency:
            read.units.currency = cell;
            break;
        case Option::Digits:
            read.digits = cell;
            break;
        default:  // an option without a batch column
            break;
    }
}

}  // namespace

RowExercise ExerciseOfRow(const std::vector<BatchColumn>& columns, const CsvRow& cells,
                          const DecimalSeparator& separator) {
    RowCells read;
    RowExercise& row = read.row;
    Exercise& exercise = row.exercise;
    std::optional<std::string>& demand = read.demand;
    ScheduleTerms& terms = read.terms;
    exercise.assignments.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        if (cell.empty()) continue;
        const BatchColumn& column = columns[i];
        if (column.kind == BatchColumnKind::Option) {
            ReadOptionCell(column.option, cell, separator, read);
        } else if (column.kind == BatchColumnKind::Field) {
            if (column.field == Field::Label_D) {
                demand = NormalizedNumber(cell, separator);
            } else {
                exercise.assignments.emplace_back(column.field, NormalizedNumber(cell, separator));
            }
        }
    }
    if (demand) exercise.assignments.emplace_back(Field::Label_D, *demand);
    if (exercise.schedule) {
        if (const std::optional<UnitFault> fault = ReadUnits(read.units, terms.units); fault && !row.error) {
            row.error = fault->message;
            row.errorAt = std::string(ColumnOf(fault->at));
        }
        if (read.digits && !row.error) {
            if (const std::optional<std::string> problem = ReadDigits(*read.digits, terms.digits)) {
                row.error = *problem;
                row.errorAt = std::string(ColumnOf(Option::Digits));
            }
        }
        exercise.schedule = terms;
    }
    return std::move(read.row);
}

UnitTexts UnitTextsOfRow(const CsvRow& header, const CsvRow& row) {
    const auto cell = [&](Option id) -> std::optional<std::string> {
        const auto at = std::find(header.begin(), header.end(), OptionOf(id).batchColumn);
        const auto index = static_cast<std::size_t>(at - header.begin());
        if (at == header.end() || index >= row.size() || row[index].empty()) return std::nullopt;
        return row[index];
    };
    return {cell(Option::Unit), cell(Option::Period), cell(Option::DaysPerPeriod), cell(Option::HoldingPeriod),
            cell(Option::Currency)};
}

std::optional<std::string> SolveMethodRow(const Method& method, const CsvRow& header, const CsvRow& row,
                                          const DecimalSeparator& separator, std::optional<SolvedRun>& run) {
    MethodTexts texts{BatchInputs(method, header, row), {}, {}};
    if (const std::optional<UnitFault> fault = ReadUnits(UnitTextsOfRow(header, row), texts.units)) {
        return fault->message;
    }
    return RaisedMessage([&] { run = method.solve(method.read(texts, separator), separator); });
}

}  // namespace tarvel
