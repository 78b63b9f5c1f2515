#include "chart/scene.h"

#include <algorithm>

namespace tarvel {

bool ChartRect::Intersects(const ChartRect& other) const {
    return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
}

bool ChartRect::CrossedBy(ChartPoint from, ChartPoint to) const {
    // The segment clipped to each edge in turn (Liang and Barsky): it
    // crosses where some part of it is left.
    double enter = 0, leave = 1;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double toward[4] = {-dx, dx, -dy, dy};
    const double room[4] = {from.x - x, Right() - from.x, from.y - y, Bottom() - from.y};
    for (int edge = 0; edge < 4; ++edge) {
        if (toward[edge] == 0) {
            if (room[edge] < 0) return false;
            continue;
        }
        const double t = room[edge] / toward[edge];
        if (toward[edge] < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) return false;
    }
    return true;
}

double Baseline(const Text& text) {
    const ChartRect& box = text.box;
    return text.vAlign == VAlign::Top ? box.y + kChartFontPixels * 0.9
                                      : box.y + box.height / 2 + kChartFontPixels * 0.35;
}

ChartRect TextInk(const Text& text, const TextWidth& width) {
    const double advance = width(text.text);
    const ChartRect& box = text.box;
    const double left = text.hAlign == HAlign::Left     ? box.x
                        : text.hAlign == HAlign::Center ? box.x + box.width / 2 - advance / 2
                                                        : box.Right() - advance;
    const double baseline = Baseline(text);
    const ChartRect turned{left, baseline - kChartFontPixels * 0.75, advance, kChartFontPixels};
    if (text.rotation == 0) return turned;
    // A quarter turn anticlockwise takes (u, v) to (v, -u), clockwise to (-v, u).
    if (text.rotation < 0)
        return {text.origin.x + turned.y, text.origin.y - turned.Right(), turned.height, turned.width};
    return {text.origin.x - turned.Bottom(), text.origin.y + turned.x, turned.height, turned.width};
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
