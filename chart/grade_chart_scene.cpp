#include "chart/grade_chart_scene.h"

#include <algorithm>

namespace tarvel {

namespace {

constexpr double kMargin = 12, kRow = 22, kBarHeight = 15, kGroupGap = 14;

Rgba ColourOf(BarKind kind) {
    switch (kind) {
        case BarKind::Right:
            return {78, 154, 6};
        case BarKind::Mistake:
            return {206, 92, 0};
        case BarKind::Wrong:
            return {164, 0, 0};
        case BarKind::Unanswered:
            return {136, 138, 133};
        case BarKind::Unread:
            return {85, 87, 83};
    }
    return {0, 0, 0};
}

// The label cut at a character boundary, with "…", to fit `most` pixels.
std::string Fitted(const std::string& label, double most, const TextWidth& width) {
    if (width(label) <= most) return label;
    std::string cut = label;
    while (!cut.empty()) {
        do {
            cut.pop_back();
        } while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
        if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0xC0) cut.pop_back();
        if (width(cut + "…") <= most) return cut + "…";
    }
    return "…";
}

}  // namespace

ChartScene GradeChartScene(const std::vector<BarGroup>& groups, const TextWidth& textWidth, double width) {
    ChartScene scene;
    scene.title = "Ответы класса";
    scene.width = width;
    int most = 1;
    for (const BarGroup& group : groups) {
        for (const Bar& bar : group.bars) most = std::max(most, bar.count);
    }
    const double labelWidth = (width - 2 * kMargin) * 0.5;
    const double barLeft = kMargin + labelWidth + 8;
    const double countWidth = textWidth(std::to_string(most)) + 8;
    const double barSpan = std::max(20.0, width - kMargin - countWidth - barLeft);
    double y = kMargin;
    const Rgba black{0, 0, 0};
    scene.shapes.emplace_back(FilledRect{{0, 0, width, 0}, {255, 255, 255}});
    for (const BarGroup& group : groups) {
        scene.shapes.emplace_back(
            Text{group.title, {kMargin, y, width - 2 * kMargin, kRow}, HAlign::Left, VAlign::Center, black, {}, 0});
        y += kRow;
        for (const Bar& bar : group.bars) {
            scene.shapes.emplace_back(Text{Fitted(bar.label, labelWidth, textWidth),
                                           {kMargin, y, labelWidth, kRow},
                                           HAlign::Right,
                                           VAlign::Center,
                                           black,
                                           {},
                                           0});
            const double length = barSpan * bar.count / most;
            const double top = y + (kRow - kBarHeight) / 2;
            if (bar.count > 0)
                scene.shapes.emplace_back(FilledRect{{barLeft, top, length, kBarHeight}, ColourOf(bar.kind)});
            scene.shapes.emplace_back(Text{std::to_string(bar.count),
                                           {barLeft + length + 4, y, countWidth, kRow},
                                           HAlign::Left,
                                           VAlign::Center,
                                           black,
                                           {},
                                           0});
            y += kRow;
        }
        y += kGroupGap;
    }
    scene.height = y + kMargin - kGroupGap;
    std::get<FilledRect>(scene.shapes.front()).rect.height = scene.height;
    scene.plot = {0, 0, scene.width, scene.height};
    return scene;
}

}  // namespace tarvel
