// A chart in a file, for tarvel-report: SVG by the one writer
// (chart/chart_svg.h), PNG painted from the scene (chart/painter.h).
//
// Painting needs Qt's application object (a QGuiApplication, offscreen
// where there is no display): whoever writes a PNG creates it first.
#pragma once

#include <string>

#include "chart/scene.h"

namespace tarvel {

// Writes a chart's scene to `path`, as SVG or PNG by its extension, through
// a temporary file beside it that replaces the file only once complete.
class ChartWriter {
public:
    // Whether the path names a format the writer knows (.svg, .png).
    static bool KnowsFormat(const std::string& path);
    // Whether writing to `path` paints (PNG), which needs Qt's application object.
    static bool Paints(const std::string& path);
    // How the texts of a chart for `path` are measured: in the font a PNG is
    // painted with; for SVG, whose viewer draws the texts in fonts of its
    // own, as the web page measures them (EstimatedTextWidth).
    static TextWidth TextWidthFor(const std::string& path);

    // Throws Error with the reason when nothing was written.
    void Write(const ChartScene& scene, const std::string& path) const;
};

}  // namespace tarvel
