#include "classwork/grade.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "classwork/check.h"
#include "classwork/written.h"
#include "io/batch.h"
#include "model/extended.h"
#include "model/number.h"
#include "model/utf8.h"
#include "report/russian.h"
#include "tables/csv.h"
#include "tables/text_encoding.h"

namespace tarvel {

namespace {

// A student as compared: the cell folded, its inner spaces as one.
std::string StudentName(std::string_view cell) {
    std::string name;
    for (char c : Folded(cell)) {
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += c;
    }
    return name;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "; ") + part;
    return joined;
}

// The names of the mistakes an answer's value meets, by the card's rule
// (MeetsMistake): the digits written do not widen it.
std::vector<std::string> MistakesMet(const KeyRow& variant, const AskedNumber& asked, double value) {
    std::vector<std::string> names;
    for (const WrongValue& wrong : variant.mistakes) {
        if (wrong.number != asked.name || !MeetsMistake(value, wrong.value, asked.decimals)) continue;
        if (std::find(names.begin(), names.end(), wrong.name) == names.end()) names.push_back(wrong.name);
    }
    return names;
}

}  // namespace

std::string HeadingName(std::string_view name) {
    std::string folded = Folded(name);
    if (const std::size_t comma = folded.find(','); comma != std::string::npos)
        folded = Folded(folded.substr(0, comma));
    if (folded == "вариант" || folded == "номер варианта" || folded == "№ варианта") return "variant";
    return folded;
}

std::string VariantName(std::string_view text) {
    const std::size_t last = text.find_last_of("0123456789");
    if (last == std::string_view::npos) return HeadingName(text);
    std::size_t first = last;
    while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9') --first;
    std::string digits(text.substr(first, last + 1 - first));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

Mark GradeAnswer(std::string_view text, const AskedNumber& asked, const KeyRow& variant) {
    Mark mark;
    if (WithoutUnit(text, asked.unit).empty()) {
        mark.text = "нет ответа";
        return mark;
    }
    const std::optional<WrittenNumber> read = ReadWrittenNumber(text, asked.unit);
    const std::optional<AnswerNumber>& right = variant.answer.*asked.value;
    if (!read) {
        mark.kind = MarkKind::Unread;
        mark.text = "не прочитано: " + Quoted(text) + " - не число";
        return mark;
    }
    mark.value = read->value;
    if (!right) {
        mark.kind = MarkKind::Unread;
        mark.text = "не прочитано: в ключе нет ответа";
        return mark;
    }
    const double value = read->value;
    std::vector<std::string> names = MistakesMet(variant, asked, value);
    if (IsRightAnswer(value, right->value, asked.decimals)) {
        mark.kind = names.empty() ? MarkKind::Right : MarkKind::Unclear;
        mark.text = names.empty() ? "верно" : "верно, но то же даёт ошибка: " + Joined(names);
        return mark;
    }
    // The right value rounded to fewer decimals than asked ("312" for 312,5).
    if (names.empty() && read->decimals < asked.decimals &&
        Within(value, right->value, HalfLastDecimal(read->decimals))) {
        names.push_back(asked.decimals == 2 ? "округлено грубее, чем до 0,01" : "округлено грубее, чем нужно");
    }
    mark.kind = names.empty() ? MarkKind::Wrong : MarkKind::Mistake;
    mark.text = names.empty() ? "неверно" : "неверно: " + Joined(names);
    mark.names = names;
    return mark;
}

namespace {

// The asked number a column's name gives, for a kind: its letter or its
// key's column name, in any case.
const AskedNumber* AskedOf(std::string_view heading, const std::vector<AskedNumber>& asked) {
    const std::string folded = HeadingName(heading);
    for (const AskedNumber& number : asked) {
        if (folded == HeadingName(number.name) || folded == number.column) return &number;
    }
    return nullptr;
}

// One row graded, before the rows are written: a student's later row may
// still replace it.
struct GradedRow {
    std::size_t line = 0;
    CsvRow cells;
    std::vector<std::optional<Mark>> marks;  // a mark an asked column (none: not asked of the variant's kind)
    const KeyRow* variant = nullptr;
    std::string problem;                    // why it is not graded whole (RowProblem adds the answers not read)
    std::string student;                    // who wrote it, as compared; empty: unknown
    std::optional<std::size_t> replacedBy;  // the line of the student's later row
    int halves = 0, asked = 0;              // the score, in halves of a point
    bool unread = false;
    bool repeated = false;       // the same bytes as an earlier row: a note, not an error
    bool unclosedQuote = false;  // its quote never closed: its line read as it stands
};

// A wrong answer right on the student's own other answers becomes a
// carried one: «верно при ваших y и R».
// `given`: the row's answers read, by their steps' symbols.
void CarryForwardMark(Mark& mark, const AskedNumber* number, const StepValues& given, const KeyRow& variant) {
    if (!number || (mark.kind != MarkKind::Wrong && mark.kind != MarkKind::Mistake)) return;
    const std::optional<double> value = ValueOf(given, number->name);
    if (!value) return;
    const std::optional<std::vector<std::string>> yours = RightOnTheirOwn(variant.solved, given, number->name, *value);
    if (!yours) return;
    std::string names;
    for (std::size_t i = 0; i < yours->size(); ++i) {
        names += (i == 0 ? "" : i + 1 == yours->size() ? " и " : ", ") + (*yours)[i];
    }
    mark.kind = MarkKind::Carried;
    mark.text = (yours->size() == 1 ? "верно при вашем " : "верно при ваших ") + names;
    mark.names.clear();
}

class Grader {
public:
    Grader(const CsvTable& table, const GradingKey& key, const GradingOptions& options)
        : table_(table), key_(key), options_(options) {
        for (std::size_t i = 0; i < key.variants.size(); ++i) byName_.emplace(key.variants[i].name, i);
    }

    std::optional<std::string> Columns();
    // A row into the file's bytes and the rows shown (`shown`, where they differ: a half point's mark).
    void Write(const CsvRow& row, GradedTable& graded, std::vector<std::optional<MarkKind>> marks = {},
               const CsvRow* shown = nullptr) const {
        graded.bytes += CsvLine(row, table_.delimiter, table_.lineEnd.c_str());
        graded.shown.push_back(shown ? *shown : row);
        marks.resize(row.size());
        graded.shownMarks.push_back(std::move(marks));
    }
    GradedRow Row(const CsvRecord& record);
    // The row's asked answers marked, the carried ones among them, and its score.
    void Mark(GradedRow& row) const;
    // Marks the rows a student's later row replaces.
    static void Replace(std::vector<GradedRow>& rows);
    void Count(const GradedRow& row);
    void WriteRow(const GradedRow& row, GradedTable& graded) const;
    void Summary(GradedTable& graded) const;
    CsvRow Header() const;
    // The students' last rows as the gradebook's lines.
    Gradebook GradebookOf(const std::vector<GradedRow>& rows) const;

private:
    struct Column {
        std::size_t at = 0;
        std::string heading;
    };
    // The cells of a score («балл», «процент», «оценка»); a half point with `mark`.
    CsvRow ScoreCells(const GradedRow& row, const DecimalSeparator& mark) const;
    // The five-point mark of a scored row, 2 to 5, where the marks are asked for.
    std::optional<int> FivePointMark(const GradedRow& row) const;
    // Why a row is not graded whole: its own problem, then each answer that could not be read.
    std::string RowProblem(const GradedRow& row) const;
    // The decimal mark most of the answers' numbers show; where none shows one, the delimiter's custom.
    DecimalSeparator AnswersMark() const;

    const CsvTable& table_;
    const GradingKey& key_;
    const GradingOptions& options_;
    std::map<std::string, std::size_t> byName_;
    std::size_t variantAt_ = 0;
    std::optional<std::size_t> studentAt_;
    std::optional<std::size_t> gradebookAt_;  // the column Moodle finds a student by: the e-mail, else --student's
    DecimalSeparator fileMark_ = DecimalSeparator::Comma();
    std::vector<Column> asked_;
    std::map<std::string, std::size_t> seen_;  // rows as read, to the line first seen
    std::vector<NumberSummary> summary_;
    std::vector<std::map<std::string, int>> counts_;
    std::set<std::string> disagreeing_;  // the key's variants whose answers disagree with their data
};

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
    std::vector<AskedNumber> all = AskedNumbers(ExerciseKind::Window);
    for (const AskedNumber& number : AskedNumbers(ExerciseKind::Schedule)) all.push_back(number);
    for (std::size_t i = 0; i < table_.header.size(); ++i) {
        if (AskedOf(table_.header[i], all)) asked_.push_back({i, table_.header[i]});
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
    for (const std::string& cell : cells) joined += cell + '\x1f';
    if (const auto earlier = seen_.find(joined); earlier != seen_.end()) {
        row.problem = "повтор строки " + std::to_string(earlier->second);
        row.repeated = true;
    } else {
        seen_.emplace(joined, record.line);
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
    const std::vector<AskedNumber> numbers = AskedNumbers(row.variant->kind, row.variant->answer.units);
    StepValues given;  // the row's answers read, by their steps' symbols
    for (std::size_t c = 0; c < asked_.size(); ++c) {
        const AskedNumber* number = AskedOf(asked_[c].heading, numbers);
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
        CarryForwardMark(*row.marks[c], AskedOf(asked_[c].heading, numbers), given, *row.variant);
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

void Grader::Count(const GradedRow& row) {
    if (row.replacedBy) return;
    if (row.variant && !row.variant->disagreements.empty()) disagreeing_.insert(row.variant->name);
    for (std::size_t c = 0; c < row.marks.size(); ++c) {
        if (!row.marks[c]) continue;
        NumberSummary& summary = summary_[c];
        switch (row.marks[c]->kind) {
            case MarkKind::Right:
                ++summary.right;
                break;
            case MarkKind::Unclear:
                ++summary.unclear;
                break;
            case MarkKind::Carried:
                ++summary.carried;
                break;
            case MarkKind::Mistake:
                ++summary.named;
                break;
            case MarkKind::Wrong:
                ++summary.wrong;
                break;
            case MarkKind::Unanswered:
                ++summary.unanswered;
                break;
            case MarkKind::Unread:
                ++summary.unread;
                break;
        }
        for (const std::string& name : row.marks[c]->names) ++counts_[c][name];
    }
}

// Whole percent, half up, of a part of a whole.
int Percent(int part, int whole) { return (200 * part + whole) / (2 * whole); }

// A share in percent with a point, to the hundredth (half up), without
// trailing zeros: "66.67", "50", "100".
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

void Grader::WriteRow(const GradedRow& row, GradedTable& graded) const {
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
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        out.push_back(row.cells[i]);
        kinds.emplace_back();
        for (std::size_t c = 0; c < asked_.size(); ++c) {
            if (asked_[c].at != i) continue;
            out.push_back(row.marks[c] ? row.marks[c]->text : "");
            kinds.push_back(row.marks[c] && !row.replacedBy ? std::optional(row.marks[c]->kind) : std::nullopt);
        }
    }
    CsvRow shown = out;
    for (const std::string& cell : ScoreCells(row, fileMark_)) out.push_back(cell);
    // The class's marks: a student's row once (a repeat is the same answers again).
    const std::optional<int> mark = FivePointMark(row);
    if (mark && !row.repeated) ++graded.markCounts[static_cast<std::size_t>(*mark - 2)];
    for (const std::string& cell : ScoreCells(row, options_.shownMark.value_or(fileMark_))) shown.push_back(cell);
    out.push_back(problem);
    shown.push_back(problem);
    Write(out, graded, std::move(kinds), &shown);
}

Gradebook Grader::GradebookOf(const std::vector<GradedRow>& rows) const {
    Gradebook book;
    if (!gradebookAt_) {
        book.problem =
            "для журнала оценок Moodle нужен столбец, по которому Moodle узнаёт ученика: "
            "адрес электронной почты («Email») или столбец --student (имя пользователя, "
            "идентификационный номер)";
        return book;
    }
    book.heading = table_.header[*gradebookAt_];
    std::map<std::string, std::size_t> at;  // a student's line, by the name as compared
    for (const GradedRow& row : rows) {
        const std::string& who = row.cells[*gradebookAt_];
        // A row without a name is left out: Moodle would give its grade to the line above's student.
        if (row.replacedBy || row.repeated) continue;
        if (StudentName(who).empty()) {
            book.unnamed.push_back(row.line);
            continue;
        }
        GradebookRow line;
        line.student = who.substr(who.find_first_not_of(" \t"));
        line.student.erase(line.student.find_last_not_of(" \t") + 1);
        const bool scored = row.variant && row.asked > 0;
        line.percent = scored ? PercentWithPoint(row.halves, 2 * row.asked) : "-";
        std::vector<std::string> feedback;
        for (std::size_t c = 0; c < asked_.size(); ++c) {
            if (row.marks[c]) feedback.push_back(asked_[c].heading + ": " + row.marks[c]->text);
        }
        if (!row.problem.empty()) feedback.push_back(row.problem);
        line.feedback = Joined(feedback);
        const auto [found, first] = at.try_emplace(StudentName(who), book.rows.size());
        if (first) {
            book.rows.push_back(std::move(line));
        } else {
            book.rows[found->second] = std::move(line);
        }
    }
    return book;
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

// The summary's last line: the rows, those replaced and those not graded whole.
std::string RowsLine(const GradedTable& graded) {
    std::vector<std::string> parts;
    if (graded.replaced > 0) parts.push_back("заменены более поздним ответом: " + std::to_string(graded.replaced));
    if (graded.repeated > 0) parts.push_back("повторы строк: " + std::to_string(graded.repeated));
    if (!graded.problemLines.empty()) {
        std::string lines;
        for (std::size_t line : graded.problemLines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        parts.push_back("проверены не полностью: " + std::to_string(graded.problemLines.size()) +
                        (graded.problemLines.size() == 1 ? " (строка " : " (строки ") + lines + ")");
    }
    std::string rows = "строк: " + std::to_string(graded.rows);
    for (std::size_t i = 0; i < parts.size(); ++i) rows += (i == 0 ? ", из них " : ", ") + parts[i];
    return rows;
}

std::string Share(int part, int whole) {
    if (whole == 0) return "-";
    return std::to_string(part) + " из " + std::to_string(whole) + " (" + std::to_string(Percent(part, whole)) + " %)";
}

void Grader::Summary(GradedTable& graded) const {
    graded.summary = summary_;
    for (std::size_t c = 0; c < summary_.size(); ++c) {
        auto& mistakes = graded.summary[c].mistakes;
        mistakes.assign(counts_[c].begin(), counts_[c].end());
        std::stable_sort(mistakes.begin(), mistakes.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
    }
    Write({}, graded);
    Write({"сводка", "верно", "неверно: ошибка названа", "неверно", "нет ответа", "не прочитано", "частые ошибки"},
          graded);
    for (const NumberSummary& s : graded.summary) {
        const int graded_ = s.right + s.unclear + s.named + s.wrong + s.unanswered + s.unread + s.carried;
        std::string right = Share(s.right + s.unclear, graded_);
        if (s.unclear > 0) right += ", из них не различить с ошибкой: " + std::to_string(s.unclear);
        if (s.carried > 0) right += ", верно при своих прежних ответах: " + std::to_string(s.carried);
        std::string frequent;
        for (std::size_t i = 0; i < s.mistakes.size() && i < 3; ++i) {
            frequent += (i ? "; " : "") + s.mistakes[i].first + " - " + std::to_string(s.mistakes[i].second);
        }
        Write({s.name, right, std::to_string(s.named), std::to_string(s.wrong), std::to_string(s.unanswered),
               std::to_string(s.unread), frequent},
              graded);
    }
    Write({RowsLine(graded)}, graded);
    if (!disagreeing_.empty()) {
        std::string names;
        for (const std::string& name : disagreeing_) names += (names.empty() ? "" : ", ") + name;
        Write({"ответы ключа расходятся с данными вариантов " + names +
               ": оценено по данным (исправьте данные варианта, если ответ ключа верен)"},
              graded);
    }
}

}  // namespace

std::optional<std::size_t> StudentColumnOf(const CsvRow& header) {
    for (std::string_view heading : kStudentHeadings) {
        const auto found = std::find_if(header.begin(), header.end(),
                                        [&](const std::string& name) { return HeadingName(name) == heading; });
        if (found != header.end()) return static_cast<std::size_t>(found - header.begin());
    }
    return std::nullopt;
}

std::vector<BarGroup> SummaryBars(const std::vector<NumberSummary>& summary) {
    std::vector<BarGroup> groups;
    for (const NumberSummary& s : summary) {
        BarGroup group;
        const int answers = s.right + s.unclear + s.named + s.wrong + s.unanswered + s.unread + s.carried;
        group.title = s.name + ": " + Counted(std::to_string(answers), {"ответ", "ответа", "ответов", "ответа"});
        group.bars.push_back({"верно", s.right + s.unclear, MarkKind::Right});
        if (s.carried > 0) group.bars.push_back({"верно при своих прежних ответах", s.carried, MarkKind::Carried});
        for (const auto& [name, count] : s.mistakes) group.bars.push_back({name, count, MarkKind::Mistake});
        if (s.wrong > 0) group.bars.push_back({"неверно, ошибка не названа", s.wrong, MarkKind::Wrong});
        if (s.unanswered > 0) group.bars.push_back({"нет ответа", s.unanswered, MarkKind::Unanswered});
        if (s.unread > 0) group.bars.push_back({"не прочитано", s.unread, MarkKind::Unread});
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string GradebookCsv(const Gradebook& gradebook) {
    std::string csv = CsvLine({gradebook.heading, "процент", "отзыв"}, ',', "\n");
    for (const GradebookRow& row : gradebook.rows) csv += CsvLine({row.student, row.percent, row.feedback}, ',', "\n");
    return csv;
}

namespace {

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
    std::vector<std::optional<GradedRow>> rows;  // none: an empty line
    for (const CsvRecord& record : table->records) {
        rows.push_back(record.emptyLine ? std::nullopt : std::optional<GradedRow>(grader.Row(record)));
    }
    std::vector<GradedRow> graded_;
    for (const auto& row : rows)
        if (row) graded_.push_back(*row);
    Grader::Replace(graded_);
    graded.gradebook = grader.GradebookOf(graded_);
    if (table->sepLine) graded.bytes += *table->sepLine + table->lineEnd;
    grader.Write(grader.Header(), graded);
    std::size_t next = 0;
    for (const auto& row : rows) {
        if (!row) {
            grader.Write({}, graded);
            continue;
        }
        grader.Count(graded_[next]);
        grader.WriteRow(graded_[next++], graded);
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
