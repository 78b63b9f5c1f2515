// The cost chart on the desktop: its scene (chart/chart_scene.h) painted with
// QPainter, into PNG or SVG files.
//
// Painting needs Qt's application object (a QGuiApplication, offscreen
// where there is no display): whoever writes a chart creates it first.
#pragma once

#include <QSize>
#include <string>

#include "chart/chart_scene.h"

class QPainter;

namespace tarvel {

inline constexpr QSize kChartSize{static_cast<int>(ChartScene::kWidth), static_cast<int>(ChartScene::kHeight)};

// The chart's scene, its texts measured in the font Qt paints them with.
ChartScene QtChartScene(const CostChart& chart);

// Paints a scene; computes nothing and cannot fail.
void PaintChartScene(const ChartScene& scene, QPainter& painter);

// Writes the chart to `path`, as SVG or PNG by its extension, through a
// temporary file beside it that replaces the file only once complete.
// Throws Error with the reason when nothing was written.
class ChartWriter {
public:
    void Write(const InputSet& inputs, const std::string& separator, const std::string& path) const;

    // Whether the path names a format the writer knows (.svg, .png).
    static bool KnowsFormat(const std::string& path);
};

}  // namespace tarvel
