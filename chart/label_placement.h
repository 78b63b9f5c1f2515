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
// top (a label is 18 high): beside the marker's line, right of it or else
// left of it, in the first of two rows where the label covers neither a
// label placed before it nor another marker's line and stays within the
// chart's width; where there is no such place, in the first row where it
// stays 4 pixels clear of every label placed, beside its line or pushed
// inside the chart. No two labels ever overlap or come closer than 4 pixels.
std::vector<ChartRect> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth);

// The row a placed label stands in, from 0.
int LabelRow(const ChartRect& label);

}  // namespace tarvel
