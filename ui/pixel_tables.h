// The window's images as tables of their pixels, written at build time
// (ui/make_pixel_tables.cpp) and shown as they are, without a decoder.
#pragma once

#include <cstdint>
#include <span>

namespace tarvel {

// An image's pixels, row by row: premultiplied ARGB32 (0xAARRGGBB).
struct PixelTable {
    int width, height;
    const std::uint32_t* pixels;
};

// The program's icon at the sizes the window carries, smallest first.
extern const std::span<const PixelTable> kWindowIcons;
// The OK glyph that Qt's styles draw on an OK button, at 16, 32 and 128 pixels.
extern const std::span<const PixelTable> kOkGlyphs;

}  // namespace tarvel
