// Splitting a fuzzer's bytes into the texts of a test case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::fuzz {

// The separators the program may meet: the comma, the point, and a
// two-byte UTF-8 one (the Arabic decimal separator).
inline std::string_view SeparatorFrom(std::uint8_t byte) {
    static constexpr std::string_view kSeparators[] = {",", ".", "\xd9\xab"};
    return kSeparators[byte % 3];
}

// `count` texts, split at NUL bytes; missing ones are empty.
inline std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> texts(count);
    std::size_t index = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (++index == count) break;
        } else {
            texts[index] += static_cast<char>(data[i]);
        }
    }
    return texts;
}

// Ends the run with a finding: libFuzzer reports the crash and its input.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

}  // namespace tarvel::fuzz
