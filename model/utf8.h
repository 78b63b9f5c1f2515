// Reading UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel {

// Takes one code point from the front of UTF-8 text (which must not be
// empty), or U+FFFD for a sequence that is not UTF-8: a bad byte, an
// overlong form, a surrogate, a point beyond U+10FFFF.
char32_t PopCodePoint(std::string_view& text);

// How many characters UTF-8 text has: its bytes that are no continuation.
inline std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// How much of a bad value a message quotes, on every face: enough for a
// file's path or a row's cell, not a whole file pasted into one.
inline constexpr std::size_t kQuotedLength = 200;

// A text quoted for a message: «text», its first `most` bytes (never part
// of a character) and "…" where it is longer.
std::string Quoted(std::string_view text, std::size_t most = kQuotedLength);

}  // namespace tarvel
