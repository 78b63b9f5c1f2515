// The OK action: the exercise restated with the field texts as typed, then
// the answer computed by the price-break model.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/input_set.h"
#include "model/number.h"
#include "model/price_break.h"

namespace tarvel {

// Where the report's lines go: the window's text area, or a list.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void Clear() = 0;
    virtual void Append(const std::string& line) = 0;
};

// A sink that keeps the lines in a list.
class LineList : public LineSink {
public:
    void Clear() override { lines.clear(); }
    void Append(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// The zone as the texts name it: "1 зона", "2 зона", "3 зона".
std::string_view ZoneName(Zone zone);

// A number of the answer: the double the report formats, and the text it
// prints (15 significant digits, the regional separator).
struct AnswerNumber {
    double value = 0;
    std::string text;
    bool operator==(const AnswerNumber&) const = default;
};

// The answer as a value, as far as the report got: the zone, y, R and t,
// and the answer's lines (those after "ОТВЕТ").
struct Answer {
    std::optional<Zone> zone;
    std::optional<AnswerNumber> orderQuantity;  // y
    std::optional<AnswerNumber> reorderPoint;   // R
    std::optional<AnswerNumber> interval;       // t
    std::vector<std::string> lines;
};

// The answer for a price schedule (report/schedule_report.h), as a value.
struct ScheduleAnswer {
    std::optional<AnswerNumber> orderQuantity;  // y
    std::optional<AnswerNumber> price;          // the price a litre paid
    std::optional<AnswerNumber> tier;           // its tier, 1 for the first
    std::optional<AnswerNumber> dailyCost;      // the daily cost at y
    std::optional<AnswerNumber> reorderPoint;   // R
    std::optional<AnswerNumber> cycle;          // t0 = y/D, the days between orders
    std::vector<std::string> lines;
};

// A column of an answer, wherever the answer goes as data: its name in a
// CSV table (tarvel-report --batch), in JSON (--json, the page), and its
// value in the window's answer and in a schedule's answer (a null function
// where the column is not one of that answer's), where the report got that
// far.
struct AnswerColumn {
    std::string_view csvName;
    std::string_view jsonName;
    std::optional<AnswerNumber> (*of)(const Answer& answer, const DecimalSeparator& separator);
    std::optional<AnswerNumber> (*ofSchedule)(const ScheduleAnswer& answer);
};
// Every column, in the order a table shows them.
std::span<const AnswerColumn> AnswerColumns();

// Clears the sink and appends the fourteen lines one by one, each as soon
// as it is built; `answer`, where given, takes each value as its line is
// written. An Error from the model ends it at once: the lines already
// appended stay, the failing line and those after it are not written, and
// the Error propagates to the caller.
void WriteReport(const InputSet& inputs, const DecimalSeparator& separator, LineSink& sink, Answer* answer = nullptr);

}  // namespace tarvel
