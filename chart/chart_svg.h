// The cost chart's scene written as SVG: the one writer, for the web page
// and for tarvel-report --chart FILE.svg.
#pragma once

#include <string>

#include "chart/chart_scene.h"

namespace tarvel {

// The scene as an SVG document: its own size, presentation attributes only
// (no style sheets or scripts), texts escaped.
std::string ChartSvg(const ChartScene& scene);

}  // namespace tarvel
