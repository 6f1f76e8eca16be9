#include "vtl/screen/clipped_ellipse.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/display_list.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"

namespace {

/// Where the orbits of the system view and the spheres of the star map can be seen.
constexpr Rect kEllipseView{{0, 0}, {ScreenWidth - 78, ScreenHeight - 13}};

/// The squared semi-axes of the midpoint method, with the centre. A and B are halved together until 2 A b fits in 32
/// bits, as the decision terms were made to; the terms themselves are kept in 64 bits, so that nothing can overflow.
struct EllipseShape {
    int cx = 0;
    int cy = 0;
    int b = 0;
    int64_t A = 0;
    int64_t B = 0;
};

EllipseShape ShapeOf(const Rect& rect) {
    const int a = rect.extent.width / 2;
    const int b = rect.extent.height / 2;
    EllipseShape shape{
        .cx = rect.corner.x + a, .cy = rect.corner.y + b, .b = b, .A = a * int64_t{a}, .B = b * int64_t{b}};
    while (2 * shape.A * b > std::numeric_limits<int32_t>::max()) {
        shape.A /= 2;
        shape.B /= 2;
    }
    return shape;
}

/// An ellipse one pixel thin, or less, is a line from the corner to the far side.
bool DrawnAsLine(const Rect& rect) {
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    if (rect.corner.x < x2 && rect.corner.y < y2)
        return false;
    Draw_Line({rect.corner, {std::max<int>(x2, rect.corner.x), std::max<int>(y2, rect.corner.y)}});
    return true;
}

/// Walks a quarter from the top of the ellipse (column 0, row b) down to its widest row (row 0), and calls step(k, j,
/// rowEnds) at each point; rowEnds tells that the walk leaves row j after this point.
template <typename Step>
void WalkEllipse(const EllipseShape& shape, Step step) {
    const int64_t twoA = 2 * shape.A;
    const int64_t twoB = 2 * shape.B;
    int k = 0;
    int j = shape.b;
    int64_t twoBk = 0;
    int64_t twoAj = twoA * j;
    int64_t d = twoA / 8 - twoAj / 2 + shape.B;
    while (twoBk < twoAj) {
        const bool rowEnds = d > 0;
        step(k, j, rowEnds);
        if (rowEnds) {
            --j;
            twoAj -= twoA;
            d -= twoAj;
        }
        ++k;
        twoBk += twoB;
        d += twoBk + shape.B;
    }
    d += (3 * (shape.A - shape.B) / 2 - twoBk - twoAj) / 2;
    while (j >= 0) {
        step(k, j, true);
        if (d < 0) {
            ++k;
            twoBk += twoB;
            d += twoBk;
        }
        --j;
        twoAj -= twoA;
        d += shape.A - twoAj;
    }
}

Color ForegroundColor() {
    return CurrentContext != nullptr ? CurrentContext->fg : kWhite;
}

/// The quarters, each with the corner of the bounding rect that it bends towards and the signs of its points.
struct Quarter {
    bool right;
    bool lower;
};
constexpr std::array<Quarter, 4> kQuarters{{{true, false}, {false, false}, {false, true}, {true, true}}};

/// A quarter can be seen when the box between the centre and its corner meets the view. An orbit larger than the view
/// can cross it with neither that corner nor the diagonal to it inside.
bool QuarterMeetsView(const Rect& rect, Quarter quarter) {
    const int midX = (rect.corner.x + rect.right()) / 2;
    const int midY = (rect.corner.y + rect.bottom()) / 2;
    const int cornerX = quarter.right ? rect.right() : rect.corner.x;
    const int cornerY = quarter.lower ? rect.bottom() : rect.corner.y;
    const int left = std::min(midX, cornerX);
    const int top = std::min(midY, cornerY);
    const Rect box{{left, top}, {std::max(midX, cornerX) - left + 1, std::max(midY, cornerY) - top + 1}};
    Rect common;
    return IntersectRect(box, kEllipseView, common) != 0;
}

/// A display list of `count` prims of the kind in the foreground colour, one for each quarter that shows.
std::array<DisplayPrim, kQuarters.size()> ChainedPrims(PrimKind kind, size_t count) {
    std::array<DisplayPrim, kQuarters.size()> prims{};
    for (size_t i = 0; i < count; ++i) {
        prims[i] = {.pred = i == 0 ? kNoPrim : static_cast<PrimIndex>(i - 1), .kind = kind, .color = ForegroundColor()};
        if (i > 0)
            prims[i - 1].succ = static_cast<PrimIndex>(i);
    }
    return prims;
}

/// Points of the outline, one display list for each step of the walk, with `skip` steps left out after each.
void DrawOutlinePoints(const EllipseShape& shape, std::span<const Quarter> quarters, int skip) {
    std::array<DisplayPrim, kQuarters.size()> prims = ChainedPrims(PrimKind::Point, quarters.size());
    int countdown = 0;
    WalkEllipse(shape, [&](int k, int j, bool /*rowEnds*/) {
        if (countdown > 0) {
            --countdown;
            return;
        }
        for (size_t i = 0; i < quarters.size(); ++i)
            prims[i].point = {shape.cx + (quarters[i].right ? k : -k), shape.cy + (quarters[i].lower ? j : -j)};
        Draw_DisplayList(prims, 0, ListBackground::Keep);
        countdown = skip;
    });
}

/// A straight stretch of the walk, from (k, j) over `length` points: along a row where the walk leaves no row, down
/// the rows otherwise.
struct OutlineRun {
    int k = 0;
    int j = 0;
    int length = 0;
    bool alongRow = true;

    bool takes(int nextK, int nextJ) const {
        if (length == 1)
            return (nextJ == j && nextK == k + 1) || (nextK == k && nextJ == j - 1);
        return alongRow ? nextJ == j && nextK == k + length : nextK == k && nextJ == j - length;
    }
};

/// The run in one quarter, as a rect.
Rect RunIn(const EllipseShape& shape, const OutlineRun& run, Quarter quarter) {
    const int kFar = run.alongRow ? run.k + run.length - 1 : run.k;
    const int jFar = run.alongRow ? run.j : run.j - run.length + 1;
    const int left = quarter.right ? shape.cx + run.k : shape.cx - kFar;
    const int top = quarter.lower ? shape.cy + jFar : shape.cy - run.j;
    return {{left, top}, {kFar - run.k + 1, run.j - jFar + 1}};
}

/// The same pixels as DrawOutlinePoints without a skip, each straight stretch as one rect in each quarter.
void DrawOutlineRuns(const EllipseShape& shape, std::span<const Quarter> quarters) {
    std::array<DisplayPrim, kQuarters.size()> prims = ChainedPrims(PrimKind::FilledRect, quarters.size());
    OutlineRun run;
    const auto flush = [&] {
        if (run.length == 0)
            return;
        for (size_t i = 0; i < quarters.size(); ++i) {
            const Rect area = RunIn(shape, run, quarters[i]);
            prims[i].point = area.corner;
            prims[i].extent = area.extent;
        }
        Draw_DisplayList(prims, 0, ListBackground::Keep);
    };
    const DrawBatch batch;
    WalkEllipse(shape, [&](int k, int j, bool /*rowEnds*/) {
        if (run.length > 0 && run.takes(k, j)) {
            run.alongRow = j == run.j;
            ++run.length;
            return;
        }
        flush();
        run = {.k = k, .j = j, .length = 1};
    });
    flush();
}

} // namespace

void DrawClippedEllipse(const Rect& rect, int skip) {
    if (DrawnAsLine(rect))
        return;
    std::array<Quarter, kQuarters.size()> visible{};
    size_t count = 0;
    for (const Quarter quarter : kQuarters)
        if (QuarterMeetsView(rect, quarter))
            visible[count++] = quarter;
    if (count == 0)
        return;
    const std::span quarters{visible.data(), count};
    const EllipseShape shape = ShapeOf(rect);
    if (skip == 0 && Draw_GetScale() == kScaleIdentity)
        DrawOutlineRuns(shape, quarters);
    else
        DrawOutlinePoints(shape, quarters, skip);
}

void FillClippedEllipse(const Rect& rect) {
    if (DrawnAsLine(rect))
        return;
    std::array<DisplayPrim, 2> spans{};
    for (DisplayPrim& span : spans)
        span = {.kind = PrimKind::FilledRect, .color = ForegroundColor()};
    spans[0].succ = 1;
    spans[1].pred = 0;

    const EllipseShape shape = ShapeOf(rect);
    WalkEllipse(shape, [&](int k, int j, bool rowEnds) {
        if (!rowEnds)
            return;
        // A fuel range can be far taller than the view; rows that it cannot show cost nothing.
        const auto shows = [](int row) { return row >= kEllipseView.corner.y && row <= kEllipseView.bottom(); };
        const int top = shape.cy - j;
        const int bottom = shape.cy + j;
        spans[0].point = {shape.cx - k, top};
        spans[1].point = {shape.cx - k, bottom};
        spans[0].extent = spans[1].extent = {2 * k + 1, 1};
        if (shows(top) && shows(bottom))
            Draw_DisplayList(spans, 0, ListBackground::Keep);
        else if (shows(top) || shows(bottom)) {
            std::array<DisplayPrim, 1> one{spans[shows(top) ? 0 : 1]};
            one[0].pred = one[0].succ = kNoPrim;
            Draw_DisplayList(one, 0, ListBackground::Keep);
        }
    });
}
