#include "chart/box_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace tarvel {

namespace {

// How far a box may move from its point: in steps of 12 pixels each way,
// this many.
constexpr int kSteps = 16;
constexpr double kStep = 12;

}  // namespace

bool Obstacles::Free(const ChartRect& box) const {
    for (const ChartRect& ink : inks) {
        if (box.Intersects(ink)) return false;
    }
    for (const Line& line : lines) {
        const double by = line.halfWidth + 2;
        const ChartRect grown{box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
        if (std::max(line.from.x, line.to.x) < grown.x || std::min(line.from.x, line.to.x) > grown.Right() ||
            std::max(line.from.y, line.to.y) < grown.y || std::min(line.from.y, line.to.y) > grown.Bottom())
            continue;
        if (grown.CrossedBy(line.from, line.to)) return false;
    }
    return true;
}

bool Obstacles::LeaderFree(ChartPoint from, ChartPoint to) const {
    return std::none_of(inks.begin(), inks.end(), [&](const ChartRect& ink) { return ink.CrossedBy(from, to); });
}

Obstacles ObstaclesOf(const ChartScene& scene, const TextWidth& width, Rgba grid) {
    Obstacles obstacles;
    for (const ChartShape& shape : scene.shapes) {
        if (const auto* segment = std::get_if<Segment>(&shape); segment && !(segment->pen.color == grid)) {
            obstacles.lines.push_back({segment->from, segment->to, segment->pen.width / 2});
        } else if (const auto* curve = std::get_if<Polyline>(&shape)) {
            for (std::size_t i = 1; i < curve->points.size(); ++i)
                obstacles.lines.push_back({curve->points[i - 1], curve->points[i], curve->pen.width / 2});
        } else if (const auto* text = std::get_if<Text>(&shape)) {
            obstacles.inks.push_back(TextInk(*text, width));
        }
    }
    return obstacles;
}

ChartPoint NearestPoint(const ChartRect& box, ChartPoint at) {
    return {std::clamp(at.x, box.x, box.Right()), std::clamp(at.y, box.y, box.Bottom())};
}

std::optional<BoxPlace> PlaceBoxNear(ChartPoint at, double width, double height, const ChartRect& room,
                                     const Obstacles& obstacles) {
    std::vector<std::pair<double, ChartRect>> places;  // by their distance from the point
    std::vector<double> lefts, tops{at.y - height / 2};
    for (int step = 0; step < kSteps; ++step) {
        lefts.push_back(at.x + 10 + step * kStep);
        lefts.push_back(at.x - 10 - width - step * kStep);
        tops.push_back(at.y + 10 + step * kStep);
        tops.push_back(at.y - 10 - height - step * kStep);
    }
    for (int step = 1 - kSteps; step < kSteps; ++step) lefts.push_back(at.x - width / 2 + step * kStep);
    for (double top : tops) {
        for (double left : lefts) {
            const ChartRect box{left, top, width, height};
            const double dx = std::max({box.x - at.x, at.x - box.Right(), 0.0});
            const double dy = std::max({box.y - at.y, at.y - box.Bottom(), 0.0});
            const double distance = std::hypot(dx, dy);
            if (distance >= 10 && box.x >= room.x && box.Right() <= room.Right() && box.y >= room.y &&
                box.Bottom() <= room.Bottom())
                places.emplace_back(distance, box);
        }
    }
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, box] : places) {
        const bool leader = distance > 16;
        if (obstacles.Free(box) && (!leader || obstacles.LeaderFree(at, NearestPoint(box, at))))
            return BoxPlace{box, leader};
    }
    return std::nullopt;
}

}  // namespace tarvel
