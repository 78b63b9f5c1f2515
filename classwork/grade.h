// A class's answers graded against the key: each asked number marked right,
// wrong with the mistake named where a typical one gives it, unanswered or
// unreadable; a score a student and a summary a number. tarvel-report
// --grade and the teacher's page grade here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/grade_chart_scene.h"
#include "classwork/grade_mark.h"
#include "classwork/grading_key.h"
#include "classwork/variants.h"
#include "classwork/written.h"
#include "model/exercise.h"
#include "model/number.h"
#include "report/report.h"
#include "tables/csv.h"

namespace tarvel {

// An asked number's line of the summary.
struct NumberSummary {
    std::string name;  // "y"
    int right = 0, named = 0, wrong = 0, unanswered = 0, unread = 0, unclear = 0;
    int carried = 0;                                    // right on the student's own earlier answers
    std::vector<std::pair<std::string, int>> mistakes;  // the named mistakes, the most frequent first
};

// A student's line of the gradebook file Moodle imports: who (as Moodle
// finds the user), the percent of the score ("66.67"; "-", no grade, for a
// row not graded), and the marks as feedback.
struct GradebookRow {
    std::string student;
    std::string percent;
    std::string feedback;
};
struct Gradebook {
    std::optional<std::string> problem;  // why there is none: no column says who a student is
    std::string heading;                 // the heading of the column that does
    std::vector<GradebookRow> rows;      // a student a row, in the table's order
    std::vector<std::size_t> unnamed;    // the lines left out: that column empty
};

struct GradedTable {
    std::optional<std::string> problem;  // the table cannot be read at all
    std::string bytes;                   // the graded table, in the answers' encoding and delimiter
    std::vector<CsvRow> shown;           // the same, row by row (UTF-8): the header, the rows, the summary
    // What each shown cell is, where it is a mark (the same rows and cells as `shown`).
    std::vector<std::vector<std::optional<MarkKind>>> shownMarks;
    std::vector<NumberSummary> summary;
    int rows = 0;
    std::vector<std::size_t> problemLines;  // the lines of the rows that say why they are not graded whole
    int replaced = 0;                       // rows a student's later row replaced
    int repeated = 0;                       // rows that repeat an earlier one byte for byte
    Gradebook gradebook;                    // each student's last row, for Moodle's gradebook
    // With the five-point marks: how many of the rows the summary counts got 2, 3, 4 and 5.
    std::array<int, 4> markCounts{};
};

// How the teacher grades: who a student is, and the five-point mark.
struct GradingOptions {
    // The column that names a student (--student); without it the first of
    // kStudentHeadings the table has. A student's later row replaces the
    // earlier ones, which are marked so and left out of the summary.
    std::optional<std::string> studentColumn;
    // The percentages from which a student gets 3, 4 and 5 (--marks 50,70,85),
    // in a column «оценка»; empty: no such column.
    std::vector<int> marks;
    CarryForward carryForward = CarryForward::Full;  // --carry-forward
    // The decimal mark of a half point in the rows shown (the page's own);
    // without it, the file's, as in its bytes.
    std::optional<DecimalSeparator> shownMark = std::nullopt;
};
// The headings that name a student, as folded, in the order they are looked
// for: Russian and English, as Google Forms, Moodle and Microsoft Forms
// export them («Name» is the whole name there). A first name («Имя») or a
// surname alone is not among them: two students sharing it would count as
// one, the later row replacing the other's.
inline constexpr std::string_view kStudentHeadings[] = {
    "email", "адрес электронной почты", "e-mail", "email address",  // the e-mail ones first
    "фио",   "фамилия и имя",           "ученик", "студент",       "full name", "name", "student",
};
// Of those, the ones that hold a student's e-mail, which Moodle finds its users by.
inline constexpr std::size_t kEmailHeadings = 4;
// The column of a header that names a student without --student: the first
// of kStudentHeadings it has.
std::optional<std::size_t> StudentColumnOf(const CsvRow& header);

// Grades an answers table (its bytes as a file holds them): a variant
// column and a column an asked number (the key's names or y, R, t, c, j,
// t0, in any case, a unit after a comma), either decimal mark, spaced digit
// groups, a trailing unit; the teacher's own columns kept. Each row gets
// its marks, its score («балл»: the right answers; «процент»), its five-point
// mark where asked, and why it is not graded whole.
GradedTable GradeAnswers(std::string_view bytes, const GradingKey& key, const GradingOptions& options = {});

// The same for a table already read into UTF-8 (the page decodes a file
// with the browser's own decoders): the graded table in UTF-8.
GradedTable GradeAnswersText(std::string_view utf8, const GradingKey& key, const GradingOptions& options = {});

// The summary as the chart's bars: for each asked number, the right
// answers, each named mistake, the other wrong ones, the unanswered and the
// unreadable (those with none left out, but the right ones).
std::vector<BarGroup> SummaryBars(const std::vector<NumberSummary>& summary);

// The gradebook as the CSV file Moodle's gradebook import reads (UTF-8, ","
// between cells, a header, a student a row): the student's column, «процент»
// with a point, «отзыв».
std::string GradebookCsv(const Gradebook& gradebook);

}  // namespace tarvel
