#include "chart/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace tarvel {

namespace {

ChartRect InRow(double left, int row, double width) {
    return {left, kLabelRowTop + row * kLabelRowStep, width, kLabelHeight};
}

// Whether a label at `candidate` stays 4 pixels clear of every label placed.
bool ClearOfLabels(const ChartRect& candidate, const std::vector<ChartRect>& placed) {
    for (const ChartRect& other : placed) {
        if (candidate.Intersects({other.x - 4, other.y, other.width + 8, other.height})) return false;
    }
    return true;
}

// Whether a label may go at `candidate`: inside the chart, clear of the
// labels placed and of every other marker's line.
bool IsFree(const ChartRect& candidate, std::size_t index, const std::vector<MarkerLabel>& markers,
            const std::vector<ChartRect>& placed, double chartWidth) {
    if (candidate.x < 0 || candidate.Right() > chartWidth) return false;
    if (!ClearOfLabels(candidate, placed)) return false;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double line = markers[i].x;
        if (i != index && line >= candidate.x - 2 && line <= candidate.Right() + 2) return false;
    }
    return true;
}

}  // namespace

std::vector<ChartRect> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth) {
    std::vector<ChartRect> placed;
    for (std::size_t index = 0; index < markers.size(); ++index) {
        const MarkerLabel& marker = markers[index];
        const double right = marker.x + 4, left = marker.x - 4 - marker.width;
        const double inside = std::max(0.0, std::min(right, chartWidth - marker.width));
        std::optional<ChartRect> label;
        for (int place = 0; place < 4 && !label; ++place) {  // beside the line, clear of the others: two rows
            const ChartRect candidate = InRow(place % 2 == 0 ? right : left, place / 2, marker.width);
            if (IsFree(candidate, index, markers, placed, chartWidth)) label = candidate;
        }
        // Else the first row where it is clear of the labels: one of as many
        // rows as there are markers is always free.
        for (int row = 0; !label; ++row) {
            for (double x : {right, left, inside}) {
                const ChartRect candidate = InRow(x, row, marker.width);
                const bool within = x >= 0 && candidate.Right() <= chartWidth;
                if ((within || x == inside) && ClearOfLabels(candidate, placed)) {
                    label = candidate;
                    break;
                }
            }
        }
        placed.push_back(*label);
    }
    return placed;
}

int LabelRow(const ChartRect& label) { return static_cast<int>(std::lround((label.y - kLabelRowTop) / kLabelRowStep)); }

}  // namespace tarvel
