#include "classwork/grade.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "classwork/grader.h"
#include "classwork/written.h"
#include "io/batch.h"
#include "methods/solved.h"
#include "model/number.h"
#include "model/utf8.h"
#include "tables/csv.h"
#include "tables/text_encoding.h"

namespace tarvel {

namespace grading {

namespace {

// The asked number a column's name gives, for a kind: its letter or its
// key's column name, in any case. `folded`: the name as compared (HeadingName).
const AskedNumber* AskedOf(const std::string& folded, const std::vector<AskedNumber>& asked) {
    // A letter is Latin (HeadingName's of it is it in lower case).
    const auto isLetter = [&](std::string_view letter) {
        return std::equal(folded.begin(), folded.end(), letter.begin(), letter.end(), [](char f, char l) {
            return f == (l >= 'A' && l <= 'Z' ? static_cast<char>(l - 'A' + 'a') : l);
        });
    };
    for (const AskedNumber& number : asked) {
        // A method's column is named in camel case ("orderQuantity"), as a letter's is compared.
        if (isLetter(number.name) || isLetter(number.column)) return &number;
    }
    return nullptr;
}

// The numbers a card of any method asks, and those of the key's own
// method, by their letters.
std::vector<AskedNumber> EveryAskedNumberOf(const GradingKey& key) {
    std::vector<AskedNumber> all = EveryAskedNumber();
    for (const KeyRow& row : key.variants) {
        for (const AskedNumber& number : row.asked) {
            // A price model's (its answer's member) is among them already.
            if (number.value) continue;
            if (std::none_of(all.begin(), all.end(), [&](const AskedNumber& a) { return a.name == number.name; }))
                all.push_back(number);
        }
    }
    return all;
}

}  // namespace

std::string StudentName(std::string_view cell) {
    std::string name;
    for (char c : Folded(cell)) {
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += c;
    }
    return name;
}

std::optional<std::string> Grader::Columns() {
    const auto column = [&](auto matches) -> std::optional<std::size_t> {
        const auto found = std::find_if(table_.header.begin(), table_.header.end(), matches);
        if (found == table_.header.end()) return std::nullopt;
        return static_cast<std::size_t>(found - table_.header.begin());
    };
    const auto variant = column([](const std::string& name) { return HeadingName(name) == "variant"; });
    if (!variant) return "в таблице ответов нет столбца variant (номер варианта)";
    variantAt_ = *variant;
    for (std::size_t i = 0; i < std::size(kStudentHeadings); ++i) {
        const auto found = column([&](const std::string& name) { return HeadingName(name) == kStudentHeadings[i]; });
        if (!found) continue;
        if (!studentAt_) studentAt_ = found;
        if (i < kEmailHeadings && !gradebookAt_) gradebookAt_ = found;
    }
    if (options_.studentColumn) {
        const std::string wanted = HeadingName(*options_.studentColumn);
        studentAt_ = column([&](const std::string& name) { return HeadingName(name) == wanted; });
        if (!studentAt_) return "в таблице ответов нет столбца " + Quoted(*options_.studentColumn);
        if (!gradebookAt_) gradebookAt_ = studentAt_;
    }
    const std::vector<AskedNumber> all = EveryAskedNumberOf(key_);
    for (std::size_t i = 0; i < table_.header.size(); ++i) {
        std::string name = HeadingName(table_.header[i]);
        if (AskedOf(name, all)) asked_.push_back({i, table_.header[i], std::move(name)});
    }
    if (asked_.empty()) return "в таблице ответов нет столбца ответа: y, R, t (c, j, t0 для шкалы цен)";
    for (const Column& c : asked_) summary_.push_back({c.heading, 0, 0, 0, 0, 0, 0, 0, {}});
    counts_.resize(asked_.size());
    fileMark_ = AnswersMark();
    return std::nullopt;
}

DecimalSeparator Grader::AnswersMark() const {
    int commas = 0, points = 0;
    for (const CsvRecord& record : table_.records) {
        for (const Column& c : asked_) {
            if (c.at >= record.cells.size()) continue;
            const NumberScan scan = ScanNumber(WithoutUnit(record.cells[c.at], ""), NumberSyntax::Table());
            if (!scan.number || scan.number->mark.empty()) continue;
            (scan.number->mark.front() == ',' ? commas : points) += 1;
        }
    }
    if (commas == points) return DelimiterDecimalMark(table_.delimiter);
    return DecimalSeparator::Accept(commas > points ? "," : ".");
}

GradedRow Grader::Row(const CsvRecord& record) {
    GradedRow row;
    row.line = record.line;
    row.cells = record.cells;
    row.unclosedQuote = record.unclosedQuote;
    CsvRow& cells = row.cells;
    cells.resize(std::max(cells.size(), table_.header.size()));
    std::string joined;
    for (const std::string& cell : cells) joined.append(cell) += '\x1f';
    if (const auto earlier = seen_.find(joined); earlier != seen_.end()) {
        row.problem = "повтор строки " + std::to_string(earlier->second);
        row.repeated = true;
    } else {
        seen_.emplace(std::move(joined), record.line);
        const auto found = byName_.find(VariantName(cells[variantAt_]));
        if (Folded(cells[variantAt_]).empty()) {
            row.problem = "не указан номер варианта";
        } else if (found == byName_.end()) {
            row.problem = "варианта " + Quoted(cells[variantAt_]) + " нет в ключе";
        } else {
            row.variant = &key_.variants[found->second];
            if (studentAt_) row.student = StudentName(cells[*studentAt_]);
        }
    }
    row.marks.resize(asked_.size());
    if (row.variant) {
        Mark(row);
        if (!row.variant->disagreements.empty()) {
            row.problem = "ключ: " + Joined(row.variant->disagreements) + " (оценено по данным варианта)";
        }
    }
    return row;
}

std::string Grader::RowProblem(const GradedRow& row) const {
    std::vector<std::string> parts;
    if (row.unclosedQuote) parts.push_back(UnclosedQuoteMessage(row.line) + " (прочитана как есть)");
    if (!row.problem.empty()) parts.push_back(row.problem);
    for (std::size_t c = 0; c < asked_.size(); ++c) {
        if (row.marks[c] && row.marks[c]->kind == MarkKind::Unread) {
            parts.push_back(asked_[c].heading + ": " + row.marks[c]->text);
        }
    }
    return Joined(parts);
}

void Grader::Mark(GradedRow& row) const {
    const std::vector<AskedNumber>& numbers = row.variant->asked;
    StepValues given;                                      // the row's answers read, by their steps' symbols
    std::vector<const AskedNumber*> asked(asked_.size());  // each column's, none where not asked of this kind
    for (std::size_t c = 0; c < asked_.size(); ++c) {
        const AskedNumber* number = asked[c] = AskedOf(asked_[c].name, numbers);
        if (!number) continue;  // not asked of this variant's kind
        const std::string& cell = row.cells[asked_[c].at];
        const tarvel::Mark& mark = row.marks[c].emplace(GradeAnswer(cell, *number, *row.variant));
        ++row.asked;
        if (mark.kind == MarkKind::Unread) row.unread = true;
        if (mark.value) given.emplace_back(std::string(number->name), *mark.value);
    }
    // A carried answer's points as the teacher chose (in halves).
    const int carried = options_.carryForward == CarryForward::Full   ? 2
                        : options_.carryForward == CarryForward::Half ? 1
                                                                      : 0;
    for (std::size_t c = 0; c < asked_.size(); ++c) {
        if (!row.marks[c]) continue;
        CarryForwardMark(*row.marks[c], asked[c], given, *row.variant);
        const MarkKind kind = row.marks[c]->kind;
        if (kind == MarkKind::Right || kind == MarkKind::Unclear) row.halves += 2;
        if (kind == MarkKind::Carried) row.halves += carried;
    }
}

void Grader::Replace(std::vector<GradedRow>& rows) {
    std::map<std::string, std::size_t> last;  // a student's latest row
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].student.empty()) continue;
        const auto [at, first] = last.try_emplace(rows[i].student, i);
        if (first) continue;
        rows[at->second].replacedBy = rows[i].line;
        at->second = i;
    }
}

int Percent(int part, int whole) { return (200 * part + whole) / (2 * whole); }

std::string PercentWithPoint(int part, int whole) {
    const long long hundredths = (20000LL * part + whole) / (2LL * whole);
    std::string text = std::to_string(hundredths / 100);
    if (const long long rest = hundredths % 100; rest != 0) {
        text += "." + std::to_string(rest / 10) + (rest % 10 != 0 ? std::to_string(rest % 10) : "");
    }
    return text;
}

// A replaced row keeps its note alone: no score for a gradebook to take.
bool Scored(const GradedRow& row) { return row.variant && row.asked > 0 && !row.replacedBy; }

std::optional<int> Grader::FivePointMark(const GradedRow& row) const {
    if (!Scored(row) || options_.marks.empty()) return std::nullopt;
    const int percent = Percent(row.halves, 2 * row.asked);
    return 2 + static_cast<int>(std::count_if(options_.marks.begin(), options_.marks.end(),
                                              [&](int threshold) { return percent >= threshold; }));
}

CsvRow Grader::ScoreCells(const GradedRow& row, const DecimalSeparator& mark) const {
    if (!Scored(row)) return CsvRow(options_.marks.empty() ? 2 : 3);
    std::string points = std::to_string(row.halves / 2);
    if (row.halves % 2 != 0) points += std::string(mark.Text()) + "5";
    CsvRow cells{points, std::to_string(Percent(row.halves, 2 * row.asked))};
    if (const std::optional<int> five = FivePointMark(row)) cells.push_back(std::to_string(*five));
    return cells;
}

void Grader::WriteRow(GradedRow&& row, GradedTable& graded) const {
    std::string problem = RowProblem(row);
    if (row.replacedBy) {
        problem = "не учтена: ответ заменён строкой " + std::to_string(*row.replacedBy);
        ++graded.replaced;
    } else if (row.repeated) {
        ++graded.repeated;
    } else if (!problem.empty()) {
        graded.problemLines.push_back(row.line);
    }
    ++graded.rows;
    CsvRow out;
    std::vector<std::optional<MarkKind>> kinds;
    const std::size_t width = row.cells.size() + asked_.size() + 5;  // the cells, their marks, the score and problem
    out.reserve(width);
    kinds.reserve(width);
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        out.push_back(std::move(row.cells[i]));
        kinds.emplace_back();
        for (std::size_t c = 0; c < asked_.size(); ++c) {
            if (asked_[c].at != i) continue;
            out.push_back(row.marks[c] ? std::move(row.marks[c]->text) : "");
            kinds.push_back(row.marks[c] && !row.replacedBy ? std::optional(row.marks[c]->kind) : std::nullopt);
        }
    }
    CsvRow shown;
    shown.reserve(width);
    shown = out;
    for (std::string& cell : ScoreCells(row, fileMark_)) out.push_back(std::move(cell));
    // The class's marks: a student's row once (a repeat is the same answers again).
    const std::optional<int> mark = FivePointMark(row);
    if (mark && !row.repeated) ++graded.markCounts[static_cast<std::size_t>(*mark - 2)];
    for (std::string& cell : ScoreCells(row, options_.shownMark.value_or(fileMark_))) shown.push_back(std::move(cell));
    out.push_back(problem);
    shown.push_back(std::move(problem));
    Write(out, graded, std::move(kinds), std::move(shown));
}

CsvRow Grader::Header() const {
    CsvRow header;
    for (std::size_t i = 0; i < table_.header.size(); ++i) {
        header.push_back(table_.header[i]);
        if (std::any_of(asked_.begin(), asked_.end(), [&](const Column& c) { return c.at == i; })) {
            header.push_back(table_.header[i] + ": оценка");
        }
    }
    header.emplace_back("балл");
    header.emplace_back("процент");
    if (!options_.marks.empty()) header.emplace_back("оценка");
    header.emplace_back("ошибка строки");
    return header;
}

}  // namespace grading

std::optional<std::size_t> StudentColumnOf(const CsvRow& header) {
    for (std::string_view heading : kStudentHeadings) {
        const auto found = std::find_if(header.begin(), header.end(),
                                        [&](const std::string& name) { return HeadingName(name) == heading; });
        if (found != header.end()) return static_cast<std::size_t>(found - header.begin());
    }
    return std::nullopt;
}

namespace {

using grading::GradedRow;
using grading::Grader;

// Grades a table read; the graded table in UTF-8.
GradedTable GradeTable(const std::optional<CsvTable>& table, const std::string& problem, const GradingKey& key,
                       const GradingOptions& options) {
    GradedTable graded;
    if (!table) {
        graded.problem = problem;
        return graded;
    }
    Grader grader(*table, key, options);
    if (const auto refused = grader.Columns()) {
        graded.problem = *refused;
        return graded;
    }
    std::vector<GradedRow> rows;  // the rows graded, in order (an empty line has none)
    rows.reserve(table->records.size());
    for (const CsvRecord& record : table->records) {
        if (!record.emptyLine) rows.push_back(grader.Row(record));
    }
    Grader::Replace(rows);
    graded.gradebook = grader.GradebookOf(rows);
    if (table->sepLine) graded.bytes += *table->sepLine + table->lineEnd;
    grader.Write(grader.Header(), graded);
    std::size_t next = 0;
    for (const CsvRecord& record : table->records) {
        if (record.emptyLine) {
            grader.Write({}, graded);
            continue;
        }
        grader.Count(rows[next]);
        grader.WriteRow(std::move(rows[next++]), graded);
    }
    grader.Summary(graded);
    return graded;
}

}  // namespace

GradedTable GradeAnswers(std::string_view bytes, const GradingKey& key, const GradingOptions& options) {
    std::string problem;
    const std::optional<CsvTable> table = ReadCsvTable(bytes, problem);
    GradedTable graded = GradeTable(table, problem, key, options);
    if (!graded.problem) {
        TextEncoder encoder(table->kind);
        graded.bytes = encoder.Start() + encoder.Encode(graded.bytes);
    }
    return graded;
}

GradedTable GradeAnswersText(std::string_view utf8, const GradingKey& key, const GradingOptions& options) {
    std::string problem;
    return GradeTable(ReadCsvTableText(utf8, {TextEncoding::Utf8, false}, problem), problem, key, options);
}

}  // namespace tarvel
