// ParseNumber on any bytes with any separator: a finite value or the
// conversion error quoting the text; a value it reads formats to a text it
// reads again.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "model/error.h"
#include "model/number.h"

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view separator = fuzz::SeparatorFrom(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Extended value = 0;
    try {
        value = ParseNumber(text, separator);
    } catch (const Error& error) {
        if (error.Message() != NotANumberMessage(text)) fuzz::Finding("wrong conversion message");
        return 0;
    }
    if (!value.IsFinite()) fuzz::Finding("a non-finite value was accepted");
    const std::string formatted = FormatNumber(value, separator);
    try {
        ParseNumber(formatted, separator);
    } catch (const Error&) {
        fuzz::Finding("a formatted number does not parse");
    }
    return 0;
}
