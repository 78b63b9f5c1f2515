// The software extended arithmetic against the x87 unit on operands the
// fuzzer chooses: every operation bit for bit.
#include <bit>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "model/bit_cast.h"
#include "tests/same_bits.h"
#include "tests/x87.h"

using namespace tarvel;
namespace x87 = tarvel::testing::x87;

namespace {

// Ten bytes made a canonical encoding (the x87 calls the other encodings
// invalid operands).
Extended Operand(const std::uint8_t* bytes) { return fuzz::EncodingFrom(bytes).Canonical().Value(); }

void Same(Extended software, Extended hardware, const char* what) {
    if (!testing::SameBits(software, hardware)) fuzz::Finding(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 20) return 0;
    const Extended a = Operand(data), b = Operand(data + 10);
    if (!a.IsFinite() || !b.IsFinite()) return 0;  // the model's operands are finite
    Same(a + b, x87::Add(a, b), "add differs from the x87");
    Same(a - b, x87::Sub(a, b), "sub differs from the x87");
    Same(a * b, x87::Mul(a, b), "mul differs from the x87");
    Same(a / b, x87::Div(a, b), "div differs from the x87");
    Same(a.Sqrt(), x87::Sqrt(a), "sqrt differs from the x87");
    if (BitCast<std::uint64_t>(a.ToDouble()) != BitCast<std::uint64_t>(x87::ToDouble(a))) {
        fuzz::Finding("rounding to double differs from the x87");
    }
    if (a.ToInt64() != x87::ToInt64(a)) fuzz::Finding("rounding to an integer differs from the x87");
    const auto order = a <=> b;
    if ((order < 0 ? -1 : order > 0 ? 1 : order == 0 ? 0 : 2) != x87::Compare(a, b)) {
        fuzz::Finding("comparison differs from the x87");
    }
    return 0;
}
