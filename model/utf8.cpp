/*
 * Decodes UTF-8 from the front of a view and cuts message text at a character boundary. Quoted
 * pops from a copy just to measure each character, then copies the original bytes, so malformed
 * input reaches the message unreplaced.
 */
#include "model/utf8.h"

#include <cstddef>
#include <cstdint>

namespace tarvel {

char32_t PopCodePoint(std::string_view& text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    std::size_t length = 0;
    // smallest is the least point this length may encode: C0 80 decodes to 0, below 0x80, and
    // gives U+FFFD as overlong.
    char32_t point = 0, smallest = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, point = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, point = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, point = lead & 0x07u, smallest = 0x10000;
    } else {
        text.remove_prefix(1);  // a continuation byte, or no UTF-8 lead at all
        return U'\uFFFD';
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size() || (byte(i) & 0xC0u) != 0x80u) {
            // Stops before the byte that broke the sequence, so that it is read next: E2 41 loses
            // E2 and keeps 41.
            text.remove_prefix(i);
            return U'\uFFFD';
        }
        point = (point << 6) | (byte(i) & 0x3Fu);
    }
    text.remove_prefix(length);
    const bool valid = point >= smallest && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
    return valid ? point : U'\uFFFD';
}

std::string Quoted(std::string_view text, std::size_t most) {
    std::string_view rest = text;
    std::size_t taken = 0;
    while (!rest.empty()) {
        std::string_view next = rest;
        PopCodePoint(next);
        const std::size_t size = rest.size() - next.size();
        // With most = 5, three two-byte letters stop here at 4 + 2 > 5: two letters and the
        // ellipsis.
        if (taken + size > most) break;
        taken += size;
        rest = next;
    }
    return "«" + std::string(text.substr(0, taken)) + (rest.empty() ? "" : "…") + "»";
}

}  // namespace tarvel
