// The graded rows counted: the summary a number and its bars, and the
// gradebook Moodle imports.
#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "classwork/grader.h"
#include "report/russian.h"
#include "tables/csv.h"

namespace tarvel {

namespace grading {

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

namespace {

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

}  // namespace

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

}  // namespace grading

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

}  // namespace tarvel
