// The OK action: the exercise restated with the field texts as typed, then
// the answer computed by the price-break model.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/exercise.h"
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

// The answer as a value, as far as the report got: the numbers of the
// method that answered, and the answer's lines (those after "ОТВЕТ").
struct Answer {
    ExerciseKind kind = ExerciseKind::Window;
    std::optional<AnswerNumber> zone;           // the threshold's zone, 1 to 3 (the window)
    std::optional<AnswerNumber> orderQuantity;  // y
    std::optional<AnswerNumber> price;          // the price a litre paid (a schedule)
    std::optional<AnswerNumber> tier;           // its tier, 1 for the first (a schedule)
    std::optional<AnswerNumber> dailyCost;      // the daily cost at y (a schedule)
    std::optional<AnswerNumber> reorderPoint;   // R
    std::optional<AnswerNumber> interval;       // t, whole days (the window)
    std::optional<AnswerNumber> cycle;          // t0 = y/D, the periods (days) between orders (a schedule)
    // An incremental schedule's average price a unit at y: the purchase of an
    // order over its size (the tier's price is the litres' above its start).
    std::optional<AnswerNumber> averagePrice;
    // A schedule in its own unit and period: its words, and t0 in working days.
    std::optional<ProblemUnits> units;
    std::optional<AnswerNumber> cycleDays;
    std::vector<std::string> lines;
};

// A column of an answer, wherever the answer goes as data: its name in a
// CSV table (tarvel-report --batch) and in JSON (--json, the page), its
// value, and the methods whose answers have it. t0 in working days is a
// schedule's in its own unit and period alone: a table has its column where
// it has the period's, JSON its key where the answer has units.
struct AnswerColumn {
    std::string_view csvName;
    std::string_view jsonName;
    std::optional<AnswerNumber> Answer::*value;
    bool ofWindow = false;
    bool ofSchedule = false;
    bool ofOwnUnits = false;

    bool Of(ExerciseKind kind) const { return kind == ExerciseKind::Window ? ofWindow : ofSchedule; }
};
// Every column, in the order a table shows them.
std::span<const AnswerColumn> AnswerColumns();

// The parts one after another, the separator between each two.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator);

// A number of the answer as JSON writes it: the digits the report prints,
// with a point.
std::string JsonNumberText(const AnswerNumber& number);

// Appends the exercise's statement: its eight lines, with the field texts
// as typed (the report's first lines; a card prints them alone).
void WriteStatement(const InputSet& inputs, LineSink& sink);

// The same exercise as a card states it: each number with the noun that
// agrees with it («1 день», «21 автомобиля», «до 3,9 доллара»), never parted
// from it at a line's end, and «—» where the window writes « - ».
std::vector<std::string> CardStatement(const InputSet& inputs);

// Appends what comes between a statement and its answer: an empty line
// and "ОТВЕТ".
void WriteAnswerHeading(LineSink& sink);

// Clears the sink and appends the fourteen lines one by one, each as soon
// as it is built; `answer`, where given, takes each value as its line is
// written. An Error from the model ends it at once: the lines already
// appended stay, the failing line and those after it are not written, and
// the Error propagates to the caller.
void WriteReport(const InputSet& inputs, const DecimalSeparator& separator, LineSink& sink, Answer* answer = nullptr);
// ... the answer computed by `model`, a model on `inputs`.
void WriteReport(const InputSet& inputs, const PriceBreakModel& model, const DecimalSeparator& separator,
                 LineSink& sink, Answer* answer = nullptr);

// Of those, the answer's four lines (after "ОТВЕТ"), computed by `model`:
// each appended to the sink and to `answer`'s own lines as soon as it is
// built, its value taken by `answer`; an Error ends it as it ends the
// report. Without a sink, the values alone: no line is built.
void WriteAnswer(const PriceBreakModel& model, const DecimalSeparator& separator, LineSink* sink, Answer& answer);

}  // namespace tarvel
