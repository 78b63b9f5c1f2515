// FormatNumber on any double, and on any extended value of the kind the
// model computes: the text parses again and formats to itself, so fifteen
// digits survive the round trip.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_input.h"
#include "model/error.h"
#include "model/number.h"

using namespace tarvel;

namespace {

void CheckRoundTrip(Extended value, std::string_view separator, bool isDouble) {
    const std::string text = FormatNumber(value, separator);
    Extended parsed = 0;
    try {
        parsed = ParseNumber(text, separator);
    } catch (const Error&) {
        fuzz::Finding("a formatted number does not parse");
    }
    if (FormatNumber(parsed, separator) != text) fuzz::Finding("the extended round trip changed the text");
    // Fifteen digits can round the largest doubles up past the double range
    // ("1,79769313486232E308"): such a text overflows when read as a double.
    const bool fitsDouble = parsed.Abs() <= std::numeric_limits<double>::max();
    if (isDouble && fitsDouble && FormatNumber(parsed.ToDouble(), separator) != text) {
        fuzz::Finding("the double round trip changed the text");
    }
    if (isDouble && !fitsDouble && value.Abs() < 1.7976931348623e308) {
        fuzz::Finding("a double formatted beyond the double range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    const std::string_view separator = fuzz::SeparatorFrom(data[0]);
    double d = 0;
    std::memcpy(&d, data + 1, 8);
    if (std::isfinite(d)) CheckRoundTrip(d, separator, true);

    if (size >= 11 && fuzz::EncodingFrom(data + 1).IsCanonical()) {
        const Extended x = fuzz::EncodingFrom(data + 1).Value();
        if (x.IsFinite()) CheckRoundTrip(x, separator, false);
    }
    return 0;
}
