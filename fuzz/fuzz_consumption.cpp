// The daily consumption rule on two arbitrary texts: a number that parses
// again, nothing for an empty changed field, or the error of the first text
// that fails in reading order.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "model/consumption.h"
#include "model/error.h"
#include "model/number.h"

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const DecimalSeparator separator = fuzz::DecimalSeparatorFrom(data[0]);
    const Field changed = (data[0] & 0x80) ? Field::LabeledEdit1 : Field::LabeledEdit2;
    const auto texts = fuzz::Texts(data + 1, size - 1, 2);
    TextInputSet inputs(separator);
    inputs.SetText(Field::LabeledEdit1, texts[0]);
    inputs.SetText(Field::LabeledEdit2, texts[1]);

    // The error the rule must raise at a text, if any: in reading order, a
    // text that does not convert, or a number beyond the double range.
    const auto errorAt = [&](const std::string& text) -> std::optional<std::string> {
        try {
            const Extended value = ParseNumber(text, separator);
            if (value.Abs() > std::numeric_limits<double>::max()) return std::string(kOverflow);
            return std::nullopt;
        } catch (const Error&) {
            return NotANumberMessage(text);
        }
    };
    const auto converts = [&](const std::string& text) {
        try {
            ParseNumber(text, separator);
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    try {
        const auto derived = DailyConsumption(inputs, changed, separator);
        if (inputs.Text(changed).empty() != !derived.has_value()) fuzz::Finding("empty field rule broken");
        if (derived && !converts(*derived)) fuzz::Finding("the derived D does not parse");
    } catch (const Error& error) {
        auto expected = errorAt(texts[0]);
        if (!expected) expected = errorAt(texts[1]);
        if (error.Message() != expected.value_or("(none)")) fuzz::Finding("wrong error reported");
    }
    return 0;
}
