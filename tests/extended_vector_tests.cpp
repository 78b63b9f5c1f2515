// The extended arithmetic against the x87 unit's answers kept in
// tests/vectors/extended.txt: the check for targets without an x87 (arm64,
// WebAssembly) and for the portable 128-bit integers.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "extended_operands.h"
#include "model/bit_cast.h"
#include "model/extended.h"

#ifndef TARVEL_VECTORS
#error "TARVEL_VECTORS names the vector file"
#endif

namespace tarvel {
namespace {

Extended ReadExtended(std::istream& in) {
    std::string text;
    in >> text;
    unsigned signExponent = 0;
    std::uint64_t significand = 0;
    if (std::sscanf(text.c_str(), "%x:%" SCNx64, &signExponent, &significand) != 2) {
        ADD_FAILURE() << "not an extended value: " << text;
    }
    return Extended::FromBits(static_cast<std::uint16_t>(signExponent), significand);
}

std::uint64_t ReadHex(std::istream& in) {
    std::string text;
    in >> text;
    return std::stoull(text, nullptr, 16);
}

using testing::EncodingText;

TEST(ExtendedVectors, EveryOperationGivesTheX87sBits) {
    std::ifstream file(TARVEL_VECTORS);
    ASSERT_TRUE(file) << "cannot read " << TARVEL_VECTORS;
    std::map<std::string, int> checked;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE("line " + std::to_string(lineNumber) + ": " + line);
        std::istringstream in(line);
        std::string op;
        in >> op;
        if (op == "add" || op == "sub" || op == "mul" || op == "div") {
            const Extended a = ReadExtended(in), b = ReadExtended(in), expected = ReadExtended(in);
            const Extended r = op == "add" ? a + b : op == "sub" ? a - b : op == "mul" ? a * b : a / b;
            EXPECT_EQ(EncodingText(r), EncodingText(expected));
        } else if (op == "sqrt") {
            const Extended a = ReadExtended(in), expected = ReadExtended(in);
            EXPECT_EQ(EncodingText(a.Sqrt()), EncodingText(expected));
        } else if (op == "todouble") {
            const Extended a = ReadExtended(in);
            EXPECT_EQ(BitCast<std::uint64_t>(a.ToDouble()), ReadHex(in));
        } else if (op == "toint64") {
            const Extended a = ReadExtended(in);
            std::string expected;
            in >> expected;
            const auto r = a.ToInt64();
            EXPECT_EQ(r ? std::to_string(*r) : "invalid", expected);
        } else if (op == "compare") {
            const Extended a = ReadExtended(in), b = ReadExtended(in);
            std::string expected;
            in >> expected;
            const auto order = a <=> b;
            EXPECT_EQ(order < 0 ? "lt" : order > 0 ? "gt" : order == 0 ? "eq" : "unordered", expected);
        } else if (op == "fromdouble") {
            const double d = BitCast<double>(ReadHex(in));
            EXPECT_EQ(EncodingText(Extended(d)), EncodingText(ReadExtended(in)));
        } else if (op == "fromint64") {
            std::int64_t k = 0;
            in >> k;
            EXPECT_EQ(EncodingText(Extended(k)), EncodingText(ReadExtended(in)));
        } else {
            ADD_FAILURE() << "unknown operation " << op;
            continue;
        }
        ++checked[op];
    }
    int total = 0;
    for (const auto& [op, count] : checked) total += count;
    EXPECT_GT(total, 1000);
    std::printf("extended arithmetic: %d vectors from the x87 unit match\n", total);
}

}  // namespace
}  // namespace tarvel
