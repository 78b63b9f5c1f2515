// The software extended arithmetic against the x87 unit, bit for bit, on
// random operands of every class. TARVEL_DIFFERENTIAL_OPERATIONS sets the
// operations per kind (default 1,000,000; nine kinds).
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extended_operands.h"
#include "model/bit_cast.h"
#include "same_bits.h"
#include "x87.h"

namespace tarvel {
namespace {

using testing::OperandGenerator;

long OperationsPerKind() {
    const char* setting = std::getenv("TARVEL_DIFFERENTIAL_OPERATIONS");
    return setting ? std::strtol(setting, nullptr, 10) : 1'000'000;
}

using testing::EncodingText;

::testing::AssertionResult Same(Extended software, Extended hardware) {
    if (testing::SameBits(software, hardware)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "software " << EncodingText(software) << ", x87 " << EncodingText(hardware);
}

long total = 0;

TEST(ExtendedAgainstX87, BinaryOperations) {
    OperandGenerator operands(1);
    const long n = OperationsPerKind();
    for (long i = 0; i < n; ++i) {
        const auto [a, b] = operands.Pair();
        SCOPED_TRACE(EncodingText(a) + " " + EncodingText(b));
        ASSERT_TRUE(Same(a + b, testing::x87::Add(a, b))) << "add";
        ASSERT_TRUE(Same(a - b, testing::x87::Sub(a, b))) << "sub";
        ASSERT_TRUE(Same(a * b, testing::x87::Mul(a, b))) << "mul";
        ASSERT_TRUE(Same(a / b, testing::x87::Div(a, b))) << "div";
        const auto order = a <=> b;
        const int expected = testing::x87::Compare(a, b);
        ASSERT_EQ(order < 0 ? -1 : order > 0 ? 1 : order == 0 ? 0 : 2, expected) << "compare";
    }
    total += 5 * n;
}

TEST(ExtendedAgainstX87, SquareRoots) {
    OperandGenerator operands(2);
    const long n = OperationsPerKind();
    for (long i = 0; i < n; ++i) {
        const Extended a = operands.SqrtOperand();
        const Extended signedA = operands.Below(8) == 0 ? -a : a;
        ASSERT_TRUE(Same(signedA.Sqrt(), testing::x87::Sqrt(signedA))) << EncodingText(signedA);
    }
    total += n;
}

TEST(ExtendedAgainstX87, ConversionsToDoubleAndToIntegers) {
    OperandGenerator operands(3);
    const long n = OperationsPerKind();
    for (long i = 0; i < n; ++i) {
        const Extended a = operands.Any();
        ASSERT_EQ(BitCast<std::uint64_t>(a.ToDouble()), BitCast<std::uint64_t>(testing::x87::ToDouble(a)))
            << EncodingText(a);
        const Extended b = operands.IntegerOperand();
        ASSERT_EQ(b.ToInt64(), testing::x87::ToInt64(b)) << EncodingText(b);
    }
    total += 2 * n;
}

TEST(ExtendedAgainstX87, ConversionsFromIntegersAndDoubles) {
    OperandGenerator operands(4);
    const long n = OperationsPerKind();
    for (long i = 0; i < n; ++i) {
        const std::int64_t k = operands.Integer();
        ASSERT_TRUE(Same(Extended(k), testing::x87::FromHardware(static_cast<long double>(k)))) << k;
        const double d = operands.Double();
        ASSERT_TRUE(Same(Extended(d), testing::x87::FromHardware(d))) << d;
    }
    total += 2 * n;
}

TEST(ExtendedAgainstX87, EdgesOfTheFormat) {
    const Extended largest = Extended::FromBits(0x7ffe, ~std::uint64_t{0});
    const Extended smallest = Extended::FromBits(0, 1);
    const Extended minNormal = Extended::FromBits(1, std::uint64_t{1} << 63);
    const Extended values[] = {0,
                               -Extended(0),
                               1,
                               -1,
                               2,
                               3,
                               largest,
                               -largest,
                               smallest,
                               -smallest,
                               minNormal,
                               Extended::FromBits(0, ~std::uint64_t{0} >> 1),
                               Extended(9223372036854775807LL),
                               -Extended(9223372036854775807LL) - 1,
                               Extended(0.5),
                               Extended(1.5),
                               Extended(2.5)};
    for (Extended a : values) {
        for (Extended b : values) {
            SCOPED_TRACE(EncodingText(a) + " " + EncodingText(b));
            EXPECT_TRUE(Same(a + b, testing::x87::Add(a, b)));
            EXPECT_TRUE(Same(a - b, testing::x87::Sub(a, b)));
            EXPECT_TRUE(Same(a * b, testing::x87::Mul(a, b)));
            EXPECT_TRUE(Same(a / b, testing::x87::Div(a, b)));
        }
        EXPECT_TRUE(Same(a.Sqrt(), testing::x87::Sqrt(a)));
        EXPECT_EQ(a.ToInt64(), testing::x87::ToInt64(a));
        EXPECT_EQ(BitCast<std::uint64_t>(a.ToDouble()), BitCast<std::uint64_t>(testing::x87::ToDouble(a)));
    }
}

TEST(ExtendedAgainstX87, Summary) {
    std::printf("extended arithmetic: %ld random operations bit for bit as the x87 unit\n", total);
}

}  // namespace
}  // namespace tarvel
