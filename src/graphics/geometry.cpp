/*
 * Clips one rect to another, axis by axis, and joins two rects into the smallest one that encloses
 * both.
 */
#include "graphics/geometry.h"

#include <algorithm>

namespace {

/// One side of a rect.
struct Run {
    int start;
    int length;
};

/// Cuts a to b, noting in flags which of its ends reach b's.
Run CutRun(Run a, Run b, ClipFlags lowEdge, ClipFlags highEdge, ClipFlags& flags) {
    // Negative values say how far a sticks out of b: a run at 2 of length 10, cut to one at 5 of
    // length 4, gives -3 and -3, hence start 5 and length 4.
    const int low = a.start - b.start;
    const int high = (b.start + b.length) - (a.start + a.length);
    if (low <= 0)
        flags |= lowEdge;
    if (high <= 0)
        flags |= highEdge;
    if (low < 0 || high < 0)
        flags &= static_cast<ClipFlags>(~kClipUncut);
    return {std::max(a.start, b.start), a.length + std::min(low, 0) + std::min(high, 0)};
}

} // namespace

ClipFlags IntersectRect(const Rect& a, const Rect& b, Rect& out) {
    ClipFlags flags = kClipUncut;
    const Run x = CutRun({a.corner.x, a.extent.width}, {b.corner.x, b.extent.width}, kClipLeft, kClipRight, flags);
    const Run y = CutRun({a.corner.y, a.extent.height}, {b.corner.y, b.extent.height}, kClipTop, kClipBottom, flags);
    // Without an overlap the caller's rect stays as it was.
    if (x.length <= 0 || y.length <= 0)
        return 0;
    out = {{x.start, y.start}, {x.length, y.length}};
    return flags;
}

void UnionRect(const Rect& a, const Rect& b, Rect& out) {
    const Point corner{std::min(a.corner.x, b.corner.x), std::min(a.corner.y, b.corner.y)};
    // right() and bottom() name the last column and row inside, hence the + 1.
    out = {corner, {std::max(a.right(), b.right()) - corner.x + 1, std::max(a.bottom(), b.bottom()) - corner.y + 1}};
}
