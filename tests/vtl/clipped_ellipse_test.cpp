/*
 * Checks the outlines and fills of ellipses that may lie partly or wholly outside the view.
 * Drawn() clears the screen, runs one drawing call and collects the lit pixels as a set of x, y
 * pairs, which the tests compare with spans, mirrored points or another drawing. The view is
 * smaller than the screen, so pixels drawn past its edge can still be seen and checked.
 */
#include "vtl/screen/clipped_ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "tests/graphics/fixtures/headless_graphics.h"

namespace {

using Pixel = std::pair<int, int>; // x, y
using Pixels = std::set<Pixel>;

/// What the drawing lit on a black screen.
Pixels LitPixels() {
    // The pixels come row by row, so (x, y) is at y * ScreenWidth + x. A shape drawn in black
    // would count as unlit.
    const std::vector<Color> pixels = ScreenPixels(kWholeScreen);
    Pixels lit;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (pixels[static_cast<size_t>(y * ScreenWidth + x)] != kBlack)
                lit.insert({x, y});
    return lit;
}

class ClippedEllipse : public testing::Test {
protected:
    template <typename Draw>
    static Pixels Drawn(Draw draw) {
        Context_Clear();
        draw();
        return LitPixels();
    }

    HeadlessGraphics graphics;
};

// Both ends are included: Span(10, 20, 39, 20) holds 30 pixels.
Pixels Span(int x0, int y0, int x1, int y1) {
    Pixels pixels;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            pixels.insert({x, y});
    return pixels;
}

TEST_F(ClippedEllipse, ARectOnePixelThinIsALine) {
    // A width of 0 still gives a line one pixel wide: the second rect lights column 50 from y 5 to
    // 16, which is 12 pixels.
    const struct {
        Rect rect;
        Pixels line;
    } cases[] = {
        {{{10, 20}, {30, 1}}, Span(10, 20, 39, 20)},
        {{{50, 5}, {0, 12}}, Span(50, 5, 50, 16)},
        {{{60, 7}, {1, 1}}, Span(60, 7, 60, 7)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drawn([&] { DrawClippedEllipse(c.rect, 0); }), c.line) << testing::PrintToString(c.rect);
        EXPECT_EQ(Drawn([&] { FillClippedEllipse(c.rect); }), c.line) << testing::PrintToString(c.rect);
    }
}

TEST_F(ClippedEllipse, AnOutlineIsClosedSymmetricAndTouchesItsRect) {
    // The sizes are odd so that the centre falls on a pixel. The first rect has its centre at x 20
    // + 61 / 2 = 50, and its left edge 20 mirrors to 2 * 50 - 20 = 80, its right edge.
    for (const Rect rect : {Rect{{20, 30}, {61, 41}}, Rect{{100, 20}, {21, 81}}, Rect{{150, 150}, {7, 5}}}) {
        const Pixels outline = Drawn([&] { DrawClippedEllipse(rect, 0); });
        ASSERT_FALSE(outline.empty());
        const int cx = rect.corner.x + rect.extent.width / 2;
        const int cy = rect.corner.y + rect.extent.height / 2;
        int left = ScreenWidth;
        int right = 0;
        int top = ScreenHeight;
        int bottom = 0;
        for (const auto& [x, y] : outline) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        EXPECT_EQ(left, rect.corner.x);
        EXPECT_EQ(right, rect.right());
        EXPECT_EQ(top, rect.corner.y);
        EXPECT_EQ(bottom, rect.bottom());
        // Each pixel must have its mirror images across both axes and at least one lit neighbour,
        // diagonals included.
        for (const auto& [x, y] : outline) {
            EXPECT_TRUE(outline.contains({2 * cx - x, y}) && outline.contains({x, 2 * cy - y})) << x << "," << y;
            bool joined = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    joined = joined || ((dx != 0 || dy != 0) && outline.contains({x + dx, y + dy}));
            EXPECT_TRUE(joined) << x << "," << y;
        }
    }
}

TEST_F(ClippedEllipse, AFilledEllipseSpansItsOutlineRowByRow) {
    // The last rect has even sides, which the symmetry test leaves out because its centre lies
    // between pixels.
    for (const Rect rect : {Rect{{20, 30}, {61, 41}}, Rect{{100, 20}, {21, 81}}, Rect{{150, 150}, {8, 6}}}) {
        const Pixels outline = Drawn([&] { DrawClippedEllipse(rect, 0); });
        std::map<int, std::pair<int, int>> rows;
        for (const auto& [x, y] : outline) {
            // The first pixel of a row opens its entry with x at both ends; later ones only widen
            // it.
            auto [row, added] = rows.try_emplace(y, x, x);
            row->second = {std::min(row->second.first, x), std::max(row->second.second, x)};
        }
        Pixels expected;
        for (const auto& [y, span] : rows)
            expected.merge(Span(span.first, y, span.second, y));
        EXPECT_EQ(Drawn([&] { FillClippedEllipse(rect); }), expected) << testing::PrintToString(rect);
    }
}

TEST_F(ClippedEllipse, AFilledEllipseTallerThanTheViewFillsTheSameRowsInsideItAndNoneBelow) {
    // The view ends 13 rows above the bottom of the screen, so its last row is 226.
    constexpr int kViewBottom = ScreenHeight - 13 - 1;
    // The rect runs from y -150 to 349, past the view at both ends.
    const Rect tall{{30, -150}, {61, 500}};
    std::map<int, std::pair<int, int>> rows;
    for (const auto& [x, y] : Drawn([&] { DrawClippedEllipse(tall, 0); })) {
        auto [row, added] = rows.try_emplace(y, x, x);
        row->second = {std::min(row->second.first, x), std::max(row->second.second, x)};
    }
    // These two make sure that the outline crosses the top row and the first row under the view.
    // Without them, a fill that stops at row 226 would prove nothing.
    ASSERT_TRUE(rows.contains(0));
    ASSERT_TRUE(rows.contains(kViewBottom + 1));
    Pixels expected;
    for (const auto& [y, span] : rows)
        if (y <= kViewBottom)
            expected.merge(Span(span.first, y, span.second, y));
    EXPECT_EQ(Drawn([&] { FillClippedEllipse(tall); }), expected);
}

TEST_F(ClippedEllipse, SkipLeavesOutThatManyPointSetsAfterEachOneDrawn) {
    const Rect flat{{20, 100}, {201, 21}};
    // The centre column, 20 + 201 / 2. Points are counted outwards from here, and along the flat
    // top each step moves x by one.
    const int cx = 120;
    auto topRow = [&](int skip) {
        Pixels top;
        for (const auto& [x, y] : Drawn([&] { DrawClippedEllipse(flat, skip); }))
            if (y == flat.corner.y)
                top.insert({x, y});
        return top;
    };
    const Pixels solid = topRow(0);
    ASSERT_GT(solid.size(), 9U);
    // With a skip of 3 every fourth column stays: 120, then 116 and 124, then 112 and 128.
    for (const int skip : {1, 3}) {
        Pixels expected;
        for (const auto& [x, y] : solid)
            if (std::abs(x - cx) % (skip + 1) == 0)
                expected.insert({x, y});
        EXPECT_EQ(topRow(skip), expected) << skip;
    }
}

TEST_F(ClippedEllipse, AnOutlineIsTheSameAtEveryDrawingScale) {
    // Points are never scaled; at the plain scale the outline is drawn in straight stretches, which must light the
    // same.
    const Rect rects[] = {
        {{20, 30}, {61, 41}},   {{100, 20}, {21, 81}},     {{150, 150}, {7, 5}},   {{20, 100}, {201, 21}},
        {{220, 210}, {61, 41}}, {{-331, 113}, {904, 452}}, {{-40, -30}, {90, 70}}, {{121 - 10000, 40}, {20000, 161}}};
    for (const Rect& rect : rects) {
        const Pixels plain = Drawn([&] { DrawClippedEllipse(rect, 0); });
        const int kept = Draw_SetScale(2 * kScaleIdentity);
        const Pixels doubled = Drawn([&] { DrawClippedEllipse(rect, 0); });
        // The scale outlives the drawing call, so it is put back before the next rect is drawn
        // plain.
        Draw_SetScale(kept);
        EXPECT_EQ(plain, doubled) << testing::PrintToString(rect);
    }
}

TEST_F(ClippedEllipse, OnlyTheQuartersThatReachTheViewAreDrawn) {
    // The view is 242 x 227 from the corner; the screen beyond it shows whatever is drawn there.
    EXPECT_TRUE(Drawn([] { DrawClippedEllipse({{260, 10}, {41, 41}}, 0); }).empty());

    // Centred at (250, 230), beyond the view's lower right corner: only the upper left quarter reaches it.
    const Pixels corner = Drawn([] { DrawClippedEllipse({{220, 210}, {61, 41}}, 0); });
    // Both points lie outside the view, at row 230 and column 250, yet they are lit: a quarter
    // that reaches the view is drawn whole instead of being cut at the edge.
    EXPECT_TRUE(corner.contains({220, 230}));
    EXPECT_TRUE(corner.contains({250, 210}));
    for (const auto& [x, y] : corner)
        EXPECT_TRUE(x <= 250 && y <= 230) << x << "," << y;
}

TEST_F(ClippedEllipse, AnOrbitLargerThanTheViewShowsWhereItsArcCrossesIt) {
    // The system view's own planet orbit, whose corners and diagonals all miss the view.
    const Pixels orbit = Drawn([] { DrawClippedEllipse({{-331, 113}, {904, 452}}, 0); });
    // The top of the orbit: its centre is (-331 + 452, 113 + 226) = (121, 339), and 339 - 226 =
    // 113.
    EXPECT_TRUE(orbit.contains({121, 113}));
    for (const int x : {0, 241}) {
        const double dx = (x - 121) / 452.0;
        // The ellipse equation solved for the upper arc. At x 0, dx is about -0.268 and y comes to
        // 121, eight rows below the top; a row either way is allowed for rounding.
        const int y = static_cast<int>(std::lround(339 - 226 * std::sqrt(1 - dx * dx)));
        EXPECT_TRUE(orbit.contains({x, y - 1}) || orbit.contains({x, y}) || orbit.contains({x, y + 1})) << x;
    }
}

TEST_F(ClippedEllipse, AHugeEllipseKeepsItsShape) {
    const int cx = 121;
    const int cy = 120;
    const int b = 80;
    const Pixels huge = Drawn([&] { DrawClippedEllipse({{cx - 10000, cy - b}, {20000, 2 * b + 1}}, 0); });
    // Over the width of the view the arc drops by less than a hundredth of a pixel, since 121 is
    // so small beside the half width of 10000. The two arcs must therefore show as unbroken
    // straight rows at y 40 and 200.
    for (int x = 0; x < ScreenWidth - 78; ++x) {
        EXPECT_TRUE(huge.contains({x, cy - b})) << x;
        EXPECT_TRUE(huge.contains({x, cy + b})) << x;
    }
    // Nothing else may be lit, which would show a curve that bends too early.
    for (const auto& [x, y] : huge)
        EXPECT_TRUE(y == cy - b || y == cy + b) << x << "," << y;
}

} // namespace
