#include "chart/scene.h"

namespace tarvel {

bool ChartRect::Intersects(const ChartRect& other) const {
    return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
}

double EstimatedTextWidth(std::string_view utf8) {
    // Advances in ems, from DejaVu Sans, the widest of the usual fallbacks.
    double width = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        if (byte >= 0x80) {
            width += 0.7;  // Cyrillic, and the few symbols in the labels
        } else if (byte == ' ' || byte == ',' || byte == '.' || byte == 'i' || byte == 'l' || byte == 'j') {
            width += 0.32;
        } else if (byte == 'm' || byte == 'w' || byte == 'M' || byte == 'W') {
            width += 0.98;
        } else if (byte == '=' || byte == '+' || byte == '<' || byte == '>') {
            width += 0.84;
        } else if (byte == 'f' || byte == 't' || byte == 'r' || byte == '/' || byte == '(' || byte == ')') {
            width += 0.4;
        } else if (byte >= 'A' && byte <= 'Z') {
            width += 0.72;
        } else {
            width += 0.64;
        }
    }
    return width * kChartFontPixels;
}

}  // namespace tarvel
