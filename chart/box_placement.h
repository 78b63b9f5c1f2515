// Where a box put on a chart goes (the price-break chart's answer, the EOQ
// chart's marks' labels): the nearest place to the point it names where no
// line drawn so far and no text crosses it, inside the room given. The box
// stands on a white ground that covers the grid beneath it.
#pragma once

#include <optional>
#include <vector>

#include "chart/scene.h"

namespace tarvel {

// What a box put on a chart keeps clear of: a scene's lines drawn so far
// (but those of the grid's colour, which the box covers) and its texts' ink.
struct Obstacles {
    const ChartScene& scene;
    const TextWidth& width;
    Rgba grid;

    // Whether a box keeps clear of every ink and 2 pixels clear of every
    // line (beyond its half width).
    bool Free(const ChartRect& box) const;
    // Whether a leader from `from` to `to` crosses no text's ink.
    bool LeaderFree(ChartPoint from, ChartPoint to) const;
};

// Where a box stands, and whether a leader joins it to its point.
struct BoxPlace {
    ChartRect box;
    bool leader = false;
};

// Where a box `width` by `height` goes near `at`: in steps of 12 pixels
// each way (16 of them), at least 10 pixels from it and inside `room`, the
// nearest place (of those equally near, the first: beside, then right and
// below) that is free and whose leader (where it stands more than 16 pixels
// off) crosses no text. None where no place is.
std::optional<BoxPlace> PlaceBoxNear(ChartPoint at, double width, double height, const ChartRect& room,
                                     const Obstacles& obstacles);

// The point of a box nearest to `at`: where its leader from `at` ends.
ChartPoint NearestPoint(const ChartRect& box, ChartPoint at);

}  // namespace tarvel
