// The generator's random draws: SplitMix64 written out, so that a seed gives
// the same numbers on every target (the standard's engines are fixed, but
// its distributions differ between libraries, so ranges are mapped here).
#pragma once

#include <cstdint>

namespace tarvel {

class RandomStream {
public:
    // A stream of its own for each (seed, variant, purpose): variant i's
    // numbers do not depend on how many variants are asked for.
    RandomStream(std::uint64_t seed, std::uint64_t variant, std::uint64_t purpose)
        : state_(Mix(Mix(seed ^ 0x54415256454C2D31ULL) + Mix(variant + 1) * 3 + purpose)) {}

    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        return Mix(state_);
    }

    // A whole number from lo to hi, each as likely (hi >= lo): the draws
    // above the largest multiple of the range's size are drawn again.
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        const std::uint64_t size = static_cast<std::uint64_t>(hi - lo) + 1;
        if (size == 0) return static_cast<std::int64_t>(Next());  // the whole range
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % size;
        std::uint64_t draw = Next();
        while (draw >= limit) draw = Next();
        return lo + static_cast<std::int64_t>(draw % size);
    }

    // A double from lo to hi: 53 random bits scaled (exact in binary
    // arithmetic, so the same on every target).
    double Uniform(double lo, double hi) {
        const double unit = static_cast<double>(Next() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }

private:
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

}  // namespace tarvel
