#include "methods/methods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "methods/eoq/eoq.h"
#include "model/error.h"
#include "model/utf8.h"
#include "report/rounding.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

const std::array kMethods = {Method{"eoq", "Экономичный размер заказа: с дефицитом и с производством", EoqInputs(),
                                    EoqNumbers(), ReadEoq, SolveEoq}};

// The input of `symbol` in the table: its place, none where it has none.
std::optional<std::size_t> InputAt(const Method& method, std::string_view symbol) {
    for (std::size_t i = 0; i < method.inputs.size(); ++i) {
        if (method.inputs[i].symbol == symbol) return i;
    }
    return std::nullopt;
}

std::string Symbols(const Method& method) {
    std::string all;
    for (const MethodInput& input : method.inputs) {
        if (!all.empty()) all += ", ";
        all += input.symbol;
    }
    return all;
}

// Refuses an input's value beyond the numbers an answer holds: what it is
// and what would be valid (appended to one text: a page's module stays small).
[[noreturn]] void RefuseRange(const MethodInput& input, std::string_view text, NumberRange range,
                              const DecimalSeparator& separator) {
    std::string message(input.name);
    message += ": ";
    message += Quoted(text);
    if (range == NumberRange::TooLarge) {
        message += " - слишком большое число: значение должно быть ";
        message += input.valid;
        message += " и не больше ";
    } else {
        message += " - слишком малое число: значение должно быть ";
        if (input.rule == InputRule::NonNegative) message += "0 или ";
        message += "не меньше ";
    }
    message += RangeBound(range, separator.Text());
    if (range == NumberRange::TooSmall && input.rule == InputRule::Fraction) message += " и меньше 1";
    throw Error(message);
}

// A text's number in either decimal mark, its digits in groups or not.
Extended ReadValue(const MethodInput& input, std::string_view text, const DecimalSeparator& separator) {
    const RateText rate = input.percent ? SplitRate(text) : RateText{text, false};
    const NumberScan scan = ScanNumber(rate.number, NumberSyntax::Table());
    const std::string name(input.name);
    if (rate.number.find_first_not_of(' ') == std::string_view::npos) {
        throw Error(name + ": значение пусто - нужно число, например 2" + separator.Text() + "5");
    }
    if (!scan.value) {
        throw Error(name + ": " + Quoted(text) + " - не число; нужно число, например 2" + separator.Text() +
                    "5, 2.5 или 10 000" + (input.percent ? " (или процент: 20%)" : ""));
    }
    Extended value = *scan.value;
    if (rate.percent) value = ext::Div(value, Extended(100));
    const bool valid = input.rule == InputRule::NonNegative ? !(value < 0)
                       : input.rule == InputRule::Fraction  ? value > 0 && value < 1
                                                            : value > 0;
    if (!valid) throw Error(name + ": значение должно быть " + std::string(input.valid) + ", а не " + Quoted(text));
    // The answer is made of doubles: a value none of them holds would come
    // out of it as an infinity or a 0.
    if (const NumberRange range = RangeOf(value); range != NumberRange::Within)
        RefuseRange(input, text, range, separator);
    return value;
}

}  // namespace

std::span<const Method> Methods() { return kMethods; }

const Method* MethodNamed(std::string_view name) {
    const auto at = std::find_if(kMethods.begin(), kMethods.end(), [&](const Method& m) { return m.name == name; });
    return at == kMethods.end() ? nullptr : &*at;
}

std::optional<Extended> InputValue(const Method& method, const MethodValues& values, std::string_view symbol) {
    const std::optional<std::size_t> at = InputAt(method, symbol);
    return at && *at < values.values.size() ? values.values[*at] : std::nullopt;
}

MethodValues ReadInputs(const Method& method, const MethodTexts& texts, const DecimalSeparator& separator) {
    MethodValues values{std::vector<std::optional<Extended>>(method.inputs.size()), texts.units, texts.digits};
    std::vector<bool> given(method.inputs.size(), false);
    for (const auto& [symbol, text] : texts.inputs) {
        const std::optional<std::size_t> at = InputAt(method, symbol);
        if (!at) {
            throw Error("неизвестная величина " + Quoted(symbol) + ": модель " + std::string(method.name) +
                        " принимает " + Symbols(method));
        }
        if (given[*at]) throw Error(std::string(method.inputs[*at].name) + ": значение задано дважды");
        given[*at] = true;
        values.values[*at] = ReadValue(method.inputs[*at], text, separator);
    }
    for (std::size_t i = 0; i < method.inputs.size(); ++i) {
        const MethodInput& input = method.inputs[i];
        if (!input.optional && !given[i]) {
            throw Error(std::string(input.name) + ": значение не задано - нужно " + std::string(input.symbol) +
                        "=ЧИСЛО, " + std::string(input.valid));
        }
    }
    return values;
}

NumberRange RangeOf(Extended value) {
    const double shown = value.ToDouble();
    if (std::isinf(shown)) return NumberRange::TooLarge;
    if (shown == 0 && !value.IsZero()) return NumberRange::TooSmall;
    return NumberRange::Within;
}

std::string RangeBound(NumberRange range, std::string_view separator) {
    // The largest double's fifteen digits rounded down (rounded to nearest,
    // 1,79769313486232E308 is itself too large); the least above 0's round
    // to it again.
    const double bound =
        range == NumberRange::TooLarge ? 1.79769313486231e308 : std::numeric_limits<double>::denorm_min();
    return FormatNumber(Extended(bound), separator);
}

std::optional<std::pair<std::string, std::string>> SymbolPair(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return std::pair{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::vector<std::pair<std::string, std::string>> BatchInputs(const Method& method,
                                                             const std::vector<std::string>& header,
                                                             const std::vector<std::string>& row) {
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const MethodInput& input : method.inputs) {
        const auto column = std::find(header.begin(), header.end(), input.batchColumn);
        if (column == header.end()) continue;
        const auto at = static_cast<std::size_t>(column - header.begin());
        if (at < row.size() && !row[at].empty()) inputs.emplace_back(std::string(input.symbol), row[at]);
    }
    return inputs;
}

std::string AskedUnitText(AskedUnit unit, const ProblemUnits& units) {
    switch (unit) {
        case AskedUnit::Items:
            return UnitText(units);
        case AskedUnit::Days:
            return units.period == Period::Day ? "сут." : "раб. дн.";
        default:
            return units.Money();
    }
}

std::vector<std::string> BatchAnswerCells(const Method& method, const SolvedRun* run) {
    std::vector<std::string> cells(method.numbers.size());
    for (std::size_t i = 0; run && i < cells.size() && i < run->numbers.size(); ++i) {
        if (run->numbers[i].value) cells[i] = run->numbers[i].text;
    }
    return cells;
}

std::string ShownNumber(const std::string& text, const std::optional<int>& digits, const DecimalSeparator& separator) {
    return digits ? RoundedText(text, *digits, separator, Zeros::Dropped) : text;
}

}  // namespace tarvel
