// A class's graded answers as bars: for each asked number, a bar each of
// the right answers, each named mistake, the other wrong answers, the
// unanswered and the unreadable, with its name and its count.
#pragma once

#include <string>
#include <vector>

#include "chart/scene.h"
#include "report/judgement.h"

namespace tarvel {

// What became of one answer, as the grading marks it and its summary's bars
// show it (report/judgement.h, the check's vocabulary too).
using MarkKind = Judgement;

struct Bar {
    std::string label;  // "верно", a mistake's name, ...
    int count = 0;
    MarkKind kind = MarkKind::Right;
};

struct BarGroup {
    std::string title;  // "y: 30 ответов"
    std::vector<Bar> bars;
};

// The scene at `width` pixels; its height follows the bars. Labels are
// measured with `textWidth`: beside their bars where every one fits half
// the width, else each whole on its own lines above its bar (a phone).
ChartScene GradeChartScene(const std::vector<BarGroup>& groups, const TextWidth& textWidth, double width = 720);

}  // namespace tarvel
