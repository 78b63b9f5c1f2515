#include "chart/grade_chart_scene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvel {

namespace {

constexpr double kMargin = 12, kRow = 22, kLine = 17, kBarHeight = 15, kGroupGap = 14;

Rgba ColourOf(MarkKind kind) {
    switch (kind) {
        case MarkKind::Right:
        case MarkKind::Unclear:
            return {78, 154, 6};
        case MarkKind::Carried:
            return {52, 101, 164};
        case MarkKind::Mistake:
            return {206, 92, 0};
        case MarkKind::Wrong:
            return {164, 0, 0};
        case MarkKind::Unanswered:
            return {136, 138, 133};
        case MarkKind::Unread:
            return {85, 87, 83};
    }
    return {0, 0, 0};
}

// A label's lines, broken at spaces to fit `most` pixels; a word wider than
// that stands on a line of its own.
std::vector<std::string> Wrapped(const std::string& label, double most, const TextWidth& width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= label.size()) {
        const std::size_t space = std::min(label.find(' ', at), label.size());
        const std::string word = label.substr(at, space - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && width(longer) > most) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = space + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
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
    // The names beside their bars where each fits half the width; else (a
    // phone) each name whole on its own lines above its bar.
    const double labelWidth = (width - 2 * kMargin) * 0.5;
    bool beside = true;
    for (const BarGroup& group : groups) {
        for (const Bar& bar : group.bars) beside = beside && textWidth(bar.label) <= labelWidth;
    }
    const double barLeft = beside ? kMargin + labelWidth + 8 : kMargin;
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
            if (beside) {
                scene.shapes.emplace_back(
                    Text{bar.label, {kMargin, y, labelWidth, kRow}, HAlign::Right, VAlign::Center, black, {}, 0});
            } else {
                for (const std::string& line : Wrapped(bar.label, width - 2 * kMargin, textWidth)) {
                    scene.shapes.emplace_back(Text{
                        line, {kMargin, y, width - 2 * kMargin, kLine}, HAlign::Left, VAlign::Center, black, {}, 0});
                    y += kLine;
                }
            }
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
