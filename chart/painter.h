// A chart's scene painted with QPainter: the desktop's PNG files.
#pragma once

#include <QFont>

#include "chart/scene.h"

class QPainter;

namespace tarvel {

// The font a scene's texts are painted in (kChartFontPixels high).
QFont ChartFont();

// Paints a scene; computes nothing and cannot fail.
void PaintChartScene(const ChartScene& scene, QPainter& painter);

}  // namespace tarvel
