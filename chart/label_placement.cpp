#include "chart/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

namespace tarvel {

namespace {

enum class Side { Right, Left, Inside };

// The most labels whose sides are chosen together (the charts label at most
// eight markers); beyond them, labels go on the right.
constexpr std::size_t kMostLabels = 10;

// A label's left edge on a side of its line.
double LeftEdge(const MarkerLabel& marker, Side side, double chartWidth) {
    switch (side) {
        case Side::Right:
            return marker.x + 4;
        case Side::Left:
            return marker.x - 4 - marker.width;
        case Side::Inside:
            break;
    }
    return std::max(0.0, std::min(marker.x + 4, chartWidth - marker.width));
}

bool Fits(const MarkerLabel& marker, Side side, double chartWidth) {
    const double left = LeftEdge(marker, side, chartWidth);
    return left >= 0 && left + marker.width <= chartWidth;
}

// Whether a label from `left` covers the line at x, 2 pixels each side.
bool Covers(double left, double width, double x) { return x >= left - 2 && x <= left + width + 2; }

bool CoversAnother(const std::vector<MarkerLabel>& markers, std::size_t index, Side side, double chartWidth) {
    const double left = LeftEdge(markers[index], side, chartWidth);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (i != index && Covers(left, markers[index].width, markers[i].x)) return true;
    }
    return false;
}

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

using Above = std::vector<std::vector<bool>>;

// The next label to place: the first unplaced one (row -1) that no unplaced
// label must stand above; none where those left stand in a circle.
std::optional<std::size_t> NextToPlace(const std::vector<int>& rows, const Above& above) {
    const std::size_t count = rows.size();
    for (std::size_t j = 0; j < count; ++j) {
        bool free = rows[j] < 0;
        for (std::size_t i = 0; i < count && free; ++i) free = !(rows[i] < 0 && above[i][j]);
        if (free) return j;
    }
    return std::nullopt;
}

// Where label `next` goes: in the first row from `row` where it is clear of
// the labels placed there, on its side (from `left`) or else on the other,
// where that fits and covers no line.
ChartRect FirstFreePlace(const std::vector<MarkerLabel>& markers, std::size_t next, Side side, double left, int row,
                         const std::vector<ChartRect>& done, double chartWidth) {
    const MarkerLabel& marker = markers[next];
    const Side other = side == Side::Right ? Side::Left : Side::Right;
    const bool otherFree =
        side != Side::Inside && Fits(marker, other, chartWidth) && !CoversAnother(markers, next, other, chartWidth);
    const double otherLeft = LeftEdge(marker, other, chartWidth);
    for (;; ++row) {
        if (ClearOfLabels(InRow(left, row, marker.width), done)) return InRow(left, row, marker.width);
        if (otherFree && ClearOfLabels(InRow(otherLeft, row, marker.width), done))
            return InRow(otherLeft, row, marker.width);
    }
}

// The labels placed in rows, on the sides given; none where two labels
// would each have to stand above the other.
std::optional<std::vector<ChartRect>> PlaceOnSides(const std::vector<MarkerLabel>& markers,
                                                   const std::vector<Side>& sides, double chartWidth) {
    const std::size_t count = markers.size();
    std::vector<double> lefts;
    for (std::size_t i = 0; i < count; ++i) lefts.push_back(LeftEdge(markers[i], sides[i], chartWidth));
    // above[i][j]: label i covers line j, so it stands in a row above j's
    // label, where j's line starts.
    Above above(count, std::vector<bool>(count, false));
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j)
            above[i][j] = i != j && Covers(lefts[i], markers[i].width, markers[j].x);
    }
    std::vector<ChartRect> placed(count);
    std::vector<int> rows(count, -1);
    std::vector<ChartRect> done;
    for (std::size_t step = 0; step < count; ++step) {
        const std::optional<std::size_t> next = NextToPlace(rows, above);
        if (!next) return std::nullopt;
        int row = 0;  // below every label placed that covers its line
        for (std::size_t i = 0; i < count; ++i) {
            if (rows[i] >= 0 && above[i][*next]) row = std::max(row, rows[i] + 1);
        }
        placed[*next] = FirstFreePlace(markers, *next, sides[*next], lefts[*next], row, done, chartWidth);
        rows[*next] = LabelRow(placed[*next]);
        done.push_back(placed[*next]);
    }
    return placed;
}

// The pairs of labels in one row that read in the other order than their
// lines stand.
int Swapped(const std::vector<MarkerLabel>& markers, const std::vector<ChartRect>& placed) {
    int swapped = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        for (std::size_t j = 0; j < markers.size(); ++j) {
            swapped += markers[i].x < markers[j].x && placed[i].y == placed[j].y && placed[i].x > placed[j].x;
        }
    }
    return swapped;
}

int LeftOfLines(const std::vector<MarkerLabel>& markers, const std::vector<ChartRect>& placed) {
    int lefts = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) lefts += placed[i].x < markers[i].x;
    return lefts;
}

int RowsOf(const std::vector<ChartRect>& placed) {
    int rows = 0;
    for (const ChartRect& label : placed) rows = std::max(rows, LabelRow(label) + 1);
    return rows;
}

}  // namespace

std::vector<ChartRect> PlaceMarkerLabels(const std::vector<MarkerLabel>& markers, double chartWidth) {
    // Every choice of sides, each label on the right of its line or on the
    // left (pushed inside where it does not fit): the one with the fewest
    // labels pushed inside, then the fewest rows, then the fewest pairs read
    // in the other order than their lines, then the fewest labels on the
    // left. Some choice always has no label pushed inside and places
    // them all where the chart is three labels wide; else the labels pushed
    // inside go in rows of their own, on the right.
    const std::size_t count = markers.size();
    std::vector<ChartRect> best;
    std::tuple<std::size_t, int, int, int> bestScore{count + 1, 0, 0, 0};
    const std::size_t choices = std::size_t{1} << std::min<std::size_t>(count, kMostLabels);
    for (std::size_t leftward = 0; leftward < choices; ++leftward) {
        std::vector<Side> sides;
        std::size_t inside = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Side side = i < kMostLabels && (leftward >> i & 1) ? Side::Left : Side::Right;
            const bool fits = Fits(markers[i], side, chartWidth);
            inside += !fits;
            sides.push_back(fits ? side : Side::Inside);
        }
        if (inside > std::get<0>(bestScore)) continue;
        const std::optional<std::vector<ChartRect>> placed = PlaceOnSides(markers, sides, chartWidth);
        if (!placed) continue;
        const std::tuple<std::size_t, int, int, int> score{inside, RowsOf(*placed), Swapped(markers, *placed),
                                                           LeftOfLines(markers, *placed)};
        if (score < bestScore) {
            best = *placed;
            bestScore = score;
        }
    }
    if (best.empty()) {  // every choice pushes labels inside into a circle: one to a row
        for (std::size_t i = 0; i < count; ++i)
            best.push_back(
                InRow(LeftEdge(markers[i], Side::Inside, chartWidth), static_cast<int>(i), markers[i].width));
    }
    return best;
}

int LabelRow(const ChartRect& label) { return static_cast<int>(std::lround((label.y - kLabelRowTop) / kLabelRowStep)); }

}  // namespace tarvel
