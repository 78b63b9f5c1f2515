// The cost chart's scene written as SVG: the one writer, for the web page
// and for tarvel-report --chart FILE.svg.
#pragma once

#include <string>
#include <string_view>

#include "chart/scene.h"

namespace tarvel {

// Appends text for SVG's or HTML's texts and attribute values: &, <, > and
// the double quote escaped.
void AppendEscapedMarkup(std::string& out, std::string_view text);

// The scene as an SVG document: its own size, presentation attributes only
// (no style sheets or scripts), texts escaped.
std::string ChartSvg(const ChartScene& scene);

}  // namespace tarvel
