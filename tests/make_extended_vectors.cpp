// Writes the extended arithmetic's test vectors from the x87 unit: the
// operations the model uses on operands of every class, with the hardware's
// results, for the targets that have no x87 to compare with.
//   build/tests/make_extended_vectors > tests/vectors/extended.txt
#include <bit>
#include <cinttypes>
#include <cstdio>

#include "extended_operands.h"
#include "model/bit_cast.h"
#include "x87.h"

namespace {

using tarvel::Extended;
namespace x87 = tarvel::testing::x87;

// Prints its own leading space, so a line starts with the bare operation name and each value
// follows without a separator.
void Put(Extended x) { std::printf(" %s", tarvel::testing::EncodingText(x).c_str()); }

}  // namespace

// Each vector is one line: the operation's name, its operands, then the result, split by single
// spaces. The sections give 4 * 160 + 3 * 160 + 100 + 2 * 50 = 1320 lines after the two header
// lines. One generator feeds them all in turn, so an added or moved draw changes the operands that
// follow it.
int main() {
    tarvel::testing::OperandGenerator operands(20261214);
    std::printf(
        "# The extended arithmetic's results on the x87 unit, by make_extended_vectors.\n"
        "# Values are sign-and-exponent:significand in hexadecimal, doubles their 64 bits.\n");
    const struct {
        const char* name;
        Extended (*operation)(Extended, Extended);
    } binary[] = {{"add", x87::Add}, {"sub", x87::Sub}, {"mul", x87::Mul}, {"div", x87::Div}};
    for (const auto& op : binary) {
        for (int i = 0; i < 160; ++i) {
            const auto [a, b] = operands.Pair();
            std::printf("%s", op.name);
            Put(a);
            Put(b);
            Put(op.operation(a, b));
            std::printf("\n");
        }
    }
    for (int i = 0; i < 160; ++i) {
        // A Below(8) of 0 flips the operand's sign, which brings square roots of negative values
        // into the vectors.
        const Extended a = operands.Below(8) == 0 ? -operands.SqrtOperand() : operands.SqrtOperand();
        std::printf("sqrt");
        Put(a);
        Put(x87::Sqrt(a));
        std::printf("\n");
    }
    for (int i = 0; i < 160; ++i) {
        const Extended a = operands.Any();
        std::printf("todouble");
        Put(a);
        // The bits keep what a decimal text could lose, such as the sign of -0; 1.0 is written
        // 3ff0000000000000.
        std::printf(" %016" PRIx64 "\n", tarvel::BitCast<std::uint64_t>(x87::ToDouble(a)));
    }
    for (int i = 0; i < 160; ++i) {
        const Extended a = operands.IntegerOperand();
        const auto r = x87::ToInt64(a);
        std::printf("toint64");
        Put(a);
        if (r) {
            std::printf(" %" PRId64 "\n", *r);
        } else {
            std::printf(" invalid\n");
        }
    }
    for (int i = 0; i < 100; ++i) {
        const auto [a, b] = operands.Pair();
        const char* names[] = {"lt", "eq", "gt", "unordered"};
        std::printf("compare");
        Put(a);
        Put(b);
        // Compare gives -1, 0, 1 or 2; adding 1 makes it the index, so unordered operands, 2, take
        // names[3].
        std::printf(" %s\n", names[x87::Compare(a, b) + 1]);
    }
    for (int i = 0; i < 50; ++i) {
        const double d = operands.Double();
        std::printf("fromdouble %016" PRIx64, tarvel::BitCast<std::uint64_t>(d));
        Put(x87::FromHardware(d));
        std::printf("\n");
    }
    for (int i = 0; i < 50; ++i) {
        const std::int64_t k = operands.Integer();
        std::printf("fromint64 %" PRId64, k);
        // The x87 format's 64-bit significand holds every std::int64_t exactly, so this cast does
        // not round.
        Put(x87::FromHardware(static_cast<long double>(k)));
        std::printf("\n");
    }
}
