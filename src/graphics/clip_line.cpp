/*
 * Cuts a line to a rectangle while keeping the pixels that the whole line would have drawn inside
 * it. ClipLine orders the ends from left to right and describes each direction as an Axis that
 * counts steps from the start. CutAxes then narrows both ranges together, and ClipLine turns them
 * back into coordinates and the error term with which a stepwise drawing loop can start at the
 * cut.
 */
#include "graphics/geometry.h"

#include <algorithm>
#include <utility>

namespace {

/// A line along one axis. Everything counts from the line's first point, in the direction that it runs.
struct Axis {
    // Doubled so that the half steps used in rounding stay whole numbers. It must be declared
    // before `to`, whose default is computed from it.
    int64_t twiceLength;
    int64_t nearEdge;
    int64_t farEdge;
    ClipFlags nearFlag;
    ClipFlags farFlag;
    int64_t from = 0; ///< The part that is kept.
    int64_t to = twiceLength / 2;
};

ClipFlags Replace(ClipFlags flags, ClipFlags old, ClipFlags with) {
    return static_cast<ClipFlags>((flags & ~old) | with);
}

/// Cuts first to the edges across the line's major axis and then to the others. Returns 0 when nothing is left.
ClipFlags CutAxes(Axis& major, Axis& minor) {
    const int64_t half = major.twiceLength / 2;
    // Rounds to the nearest pixel. With lengths 10 and 4, step 4 gives (32 + 10) / 20 = 2.
    // firstStepAt is the inverse: offset 2 gives (40 + 8 - 10 - 1) / 8 = 4, the first step to
    // reach it.
    const auto minorAt = [&](int64_t step) { return (step * minor.twiceLength + half) / major.twiceLength; };
    const auto firstStepAt = [&](int64_t offset) {
        return (offset * major.twiceLength + minor.twiceLength - half - 1) / minor.twiceLength;
    };

    ClipFlags flags = kClipUncut;
    if (major.nearEdge > 0) {
        major.from = major.nearEdge;
        minor.from = minorAt(major.from);
        flags |= major.nearFlag;
    }
    if (major.farEdge < major.to) {
        major.to = major.farEdge;
        minor.to = minorAt(major.to);
        flags |= major.farFlag;
    }
    // Cutting the major axis may leave a piece that passes a corner of the rectangle outside.
    if (minor.from > minor.farEdge || minor.to < minor.nearEdge)
        return 0;
    if (minor.from < minor.nearEdge) {
        minor.from = minor.nearEdge;
        major.from = firstStepAt(minor.from);
        flags = Replace(flags, major.nearFlag, minor.nearFlag);
    }
    if (minor.farEdge < minor.to) {
        minor.to = minor.farEdge;
        // The last step at an offset comes just before the first step at the next one. With
        // lengths 10 and 4, offset 3 starts at step 7, so offset 2 ends at step 6.
        major.to = firstStepAt(minor.to + 1) - 1;
        flags = Replace(flags, major.farFlag, minor.farFlag);
    }
    return flags;
}

bool MissesOutright(const Rect& rect, const ClipLineRecord& line) {
    return rect.empty() || line.x1 > rect.right() || line.x2 < rect.corner.x ||
           std::min(line.y1, line.y2) > rect.bottom() || std::max(line.y1, line.y2) < rect.corner.y;
}

} // namespace

ClipFlags ClipLine(const Rect& rect, ClipLineRecord& line) {
    line.swapped = line.x2 < line.x1;
    if (line.swapped) {
        std::swap(line.x1, line.x2);
        std::swap(line.y1, line.y2);
    }
    line.flags = 0;
    if (MissesOutright(rect, line))
        return 0;
    if (line.x1 == line.x2 && line.y2 < line.y1)
        std::swap(line.y1, line.y2);

    const Point start{line.x1, line.y1};
    line.twiceDx = 2 * (line.x2 - line.x1);
    line.twiceDy = 2 * (line.y2 - line.y1);
    const bool rises = line.twiceDy < 0;
    Axis x{line.twiceDx, rect.corner.x - start.x, rect.right() - start.x, kClipLeft, kClipRight};
    // A rising line counts upwards, so the bottom is the edge it meets first and the top the one
    // it meets last.
    Axis y = rises ? Axis{-line.twiceDy, start.y - rect.bottom(), start.y - rect.corner.y, kClipBottom, kClipTop}
                   : Axis{line.twiceDy, rect.corner.y - start.y, rect.bottom() - start.y, kClipTop, kClipBottom};
    const bool xIsMajor = y.twiceLength < x.twiceLength;
    Axis& major = xIsMajor ? x : y;
    Axis& minor = xIsMajor ? y : x;

    line.flags = CutAxes(major, minor);
    if (line.flags == 0)
        return 0;
    // Uncut is reported only for a line kept whole; otherwise the flags name just the edges that
    // cut it.
    if (line.flags != kClipUncut)
        line.flags = Replace(line.flags, kClipUncut, 0);

    const int yDirection = rises ? -1 : 1;
    line.x1 = static_cast<int16_t>(start.x + x.from);
    line.x2 = static_cast<int16_t>(start.x + x.to);
    line.y1 = static_cast<int16_t>(start.y + yDirection * y.from);
    line.y2 = static_cast<int16_t>(start.y + yDirection * y.to);
    // The value that stepping from the start would have reached. With lengths 10 and 4 an uncut
    // line has -10, and one cut at step 4, offset 2, has 32 - 40 - 10 = -18.
    line.errorTerm =
        static_cast<int32_t>(minor.twiceLength * major.from - major.twiceLength * minor.from - major.twiceLength / 2);
    return line.flags;
}
