// Where the markers' labels of a chart go: above the plot, in rows, never
// overlapping.
#pragma once

#include <vector>

#include "chart/scene.h"

namespace tarvel {

// The rows of labels above the plot: their top, their spacing, a label's height.
inline constexpr double kLabelRowTop = 8, kLabelRowStep = 22, kLabelHeight = 18;

// A marker's vertical line at x and the width of its label, in pixels.
struct MarkerLabel {
    double x;
    double width;
};

// Where the markers' labels go, in order, in rows 22 pixels apart from the
// top (a label is 18 high), each marker's line rising to its label's row.
// Each label is beside its line, on the right or the left, the sides chosen
// together so that the labels take the fewest rows and read in their
// lines' order (pushed inside the chart where a label fits neither side). A label stands in a row above the label
// of every line it covers, so that no line crosses it, and in the first
// such row where it stays 4 pixels clear of the labels there, on its side
// or else on the other where that covers no line. No two labels ever
// overlap or come closer than 4 pixels; where every label can stand beside
// its own line, no line crosses another's label.
std::vector<ChartRect> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth);

// The row a placed label stands in, from 0.
int LabelRow(const ChartRect& label);

}  // namespace tarvel
