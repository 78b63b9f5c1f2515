#include "chart/box_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

namespace tarvel {

namespace {

// How far a box may move from its point: in steps of 12 pixels each way,
// this many; the places' tops and lefts.
constexpr int kSteps = 16;
constexpr double kStep = 12;
constexpr std::size_t kTops = 1 + 2 * kSteps, kLefts = 2 * kSteps + 2 * kSteps - 1;

// Whether a line of half width `half` comes within 2 pixels of a box.
bool Near(const ChartRect& box, ChartPoint from, ChartPoint to, double half) {
    const double by = half + 2;
    const ChartRect grown{box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
    if (std::max(from.x, to.x) < grown.x || std::min(from.x, to.x) > grown.Right() ||
        std::max(from.y, to.y) < grown.y || std::min(from.y, to.y) > grown.Bottom())
        return false;
    return grown.CrossedBy(from, to);
}

}  // namespace

bool Obstacles::Free(const ChartRect& box) const {
    return std::none_of(scene.shapes.begin(), scene.shapes.end(), [&](const ChartShape& shape) {
        if (const auto* segment = std::get_if<Segment>(&shape); segment && !(segment->pen.color == grid))
            return Near(box, segment->from, segment->to, segment->pen.width / 2);
        if (const auto* curve = std::get_if<Polyline>(&shape)) {
            for (std::size_t i = 1; i < curve->points.size(); ++i) {
                if (Near(box, curve->points[i - 1], curve->points[i], curve->pen.width / 2)) return true;
            }
            return false;
        }
        const auto* text = std::get_if<Text>(&shape);
        return text && box.Intersects(TextInk(*text, width));
    });
}

bool Obstacles::LeaderFree(ChartPoint from, ChartPoint to) const {
    return std::none_of(scene.shapes.begin(), scene.shapes.end(), [&](const ChartShape& shape) {
        const auto* text = std::get_if<Text>(&shape);
        return text && TextInk(*text, width).CrossedBy(from, to);
    });
}

ChartPoint NearestPoint(const ChartRect& box, ChartPoint at) {
    return {std::clamp(at.x, box.x, box.Right()), std::clamp(at.y, box.y, box.Bottom())};
}

std::optional<BoxPlace> PlaceBoxNear(ChartPoint at, double width, double height, const ChartRect& room,
                                     const Obstacles& obstacles) {
    // The tops: beside, then below and above by turns; the lefts: right and
    // left by turns, then centred from far left to far right.
    std::array<double, kTops> tops{};
    std::array<double, kLefts> lefts{};
    tops[0] = at.y - height / 2;
    for (int step = 0; step < kSteps; ++step) {
        const auto at2 = static_cast<std::size_t>(2 * step);
        lefts[at2] = at.x + 10 + step * kStep;
        lefts[at2 + 1] = at.x - 10 - width - step * kStep;
        tops[at2 + 1] = at.y + 10 + step * kStep;
        tops[at2 + 2] = at.y - 10 - height - step * kStep;
    }
    for (int step = 1 - kSteps; step < kSteps; ++step)
        lefts[static_cast<std::size_t>(3 * kSteps - 1 + step)] = at.x - width / 2 + step * kStep;
    // Each place's distance from the point, -1 where it is not inside the
    // room or no nearer than 10 pixels (or, later, tried).
    std::array<double, kTops * kLefts> distances{};
    for (std::size_t t = 0; t < kTops; ++t) {
        for (std::size_t l = 0; l < kLefts; ++l) {
            const ChartRect box{lefts[l], tops[t], width, height};
            const double dx = std::max(std::max(box.x - at.x, at.x - box.Right()), 0.0);
            const double dy = std::max(std::max(box.y - at.y, at.y - box.Bottom()), 0.0);
            const double distance = std::hypot(dx, dy);
            const bool inside =
                box.x >= room.x && box.Right() <= room.Right() && box.y >= room.y && box.Bottom() <= room.Bottom();
            distances[t * kLefts + l] = distance >= 10 && inside ? distance : -1;
        }
    }
    // Tried nearest first, of those equally near the first in that order.
    for (;;) {
        std::size_t nearest = distances.size();
        for (std::size_t i = 0; i < distances.size(); ++i) {
            if (distances[i] >= 0 && (nearest == distances.size() || distances[i] < distances[nearest])) nearest = i;
        }
        if (nearest == distances.size()) return std::nullopt;
        const double distance = distances[nearest];
        distances[nearest] = -1;
        const ChartRect box{lefts[nearest % kLefts], tops[nearest / kLefts], width, height};
        const bool leader = distance > 16;
        if (obstacles.Free(box) && (!leader || obstacles.LeaderFree(at, NearestPoint(box, at))))
            return BoxPlace{box, leader};
    }
}

}  // namespace tarvel
