// The grading's own parts, shared by its two files: a row graded and the
// grader that reads, marks and writes the rows (grade.cpp) and counts them
// into the summary and the gradebook (grade_summary.cpp).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classwork/grade.h"

namespace tarvel::grading {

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

class Grader {
public:
    Grader(const CsvTable& table, const GradingKey& key, const GradingOptions& options)
        : table_(table), key_(key), options_(options) {
        for (std::size_t i = 0; i < key.variants.size(); ++i) byName_.emplace(key.variants[i].name, i);
    }

    std::optional<std::string> Columns();
    // A row into the file's bytes and the rows shown (`shown`, where they differ: a half point's mark).
    void Write(const CsvRow& row, GradedTable& graded, std::vector<std::optional<MarkKind>> marks = {},
               std::optional<CsvRow> shown = std::nullopt) const {
        graded.bytes += CsvLine(row, table_.delimiter, table_.lineEnd.c_str());
        graded.shown.push_back(shown ? std::move(*shown) : row);
        marks.resize(row.size());
        graded.shownMarks.push_back(std::move(marks));
    }
    GradedRow Row(const CsvRecord& record);
    // The row's asked answers marked, the carried ones among them, and its score.
    void Mark(GradedRow& row) const;
    // Marks the rows a student's later row replaces.
    static void Replace(std::vector<GradedRow>& rows);
    void Count(const GradedRow& row);
    // The row written (its cells and its marks' texts move into the table: it is done with).
    void WriteRow(GradedRow&& row, GradedTable& graded) const;
    void Summary(GradedTable& graded) const;
    CsvRow Header() const;
    // The students' last rows as the gradebook's lines.
    Gradebook GradebookOf(const std::vector<GradedRow>& rows) const;

private:
    struct Column {
        std::size_t at = 0;
        std::string heading;
        std::string name;  // as compared (HeadingName)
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

// Whole percent, half up, of a part of a whole.
int Percent(int part, int whole);
// A share in percent with a point, to the hundredth (half up), without
// trailing zeros: "66.67", "50", "100".
std::string PercentWithPoint(int part, int whole);
// A student as compared: the cell folded, its inner spaces as one.
std::string StudentName(std::string_view cell);

}  // namespace tarvel::grading
