// The OK action: the exercise restated with the field texts as typed, then
// the answer computed by the price-break model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/input_set.h"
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

// The answer's values as the report writes them (numbers with the regional
// separator), as far as it got.
struct ReportAnswer {
    std::optional<Zone> zone;
    std::optional<std::string> orderQuantity;  // y
    std::optional<std::string> reorderPoint;   // R
    std::optional<std::string> interval;       // t
};

// Where the answer's lines start among the report's: after the eight lines
// of the exercise, an empty line and "ОТВЕТ".
inline constexpr std::size_t kFirstAnswerLine = 10;

// Clears the sink and appends the fourteen lines one by one, each as soon
// as it is built; `answer`, where given, takes each value as its line is.
// An Error from the model ends it at once: the lines already appended
// stay, the failing line and those after it are not written, and the Error
// propagates to the caller.
void WriteReport(const InputSet& inputs, std::string_view separator, LineSink& sink, ReportAnswer* answer = nullptr);

}  // namespace tarvel
