// The software extended arithmetic against the x87 unit on operands the
// fuzzer chooses: every operation bit for bit.
#include <bit>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "model/bit_cast.h"
#include "tests/x87.h"

using namespace tarvel;
namespace x87 = tarvel::testing::x87;

namespace {

// Ten bytes as a canonical encoding: the integer bit set exactly for normal
// numbers (the x87 calls the other encodings invalid operands).
Extended Operand(const std::uint8_t* bytes) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
    significand = (signExponent & 0x7fff) == 0 ? significand & ~integerBit : significand | integerBit;
    return Extended::FromBits(signExponent, significand);
}

void Same(Extended software, Extended hardware, const char* what) {
    if (software.SignExponent() != hardware.SignExponent() || software.Significand() != hardware.Significand()) {
        fuzz::Finding(what);
    }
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
