/*
 * Checks the clipping of rectangles and lines, the tracking of dirty screen areas and the widening
 * of a rectangle at the screen's borders. The random line test relies on IntersectRect, which the
 * first test pins down by hand, to tell visible pixels from hidden ones, and on PixelsOf to walk a
 * clipped record. The dirty box is global state, so its tests start with BBox_init to get rid of
 * what earlier drawing left behind.
 */
#include "graphics/dirty_box.h"
#include "graphics/geometry.h"
#include "graphics/screen.h"
#include "tests/graphics/fixtures/headless_graphics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(Geometry, IntersectionNamesTheEdgesThatItTouchesOrCuts) {
    const Rect b{{10, 10}, {10, 10}};
    // b covers 10 to 19 on both axes. A rectangle strictly inside touches no edge yet still gives
    // 0x80, because 0 is kept for no overlap at all. The last one starts at x = 20, just past the
    // right edge, and so shares nothing.
    const struct {
        Rect a;
        ClipFlags flags;
        Rect common;
    } cases[] = {
        {b, 0x8F, b},
        {{{12, 12}, {3, 3}}, 0x80, {{12, 12}, {3, 3}}},
        {{{5, 12}, {10, 20}}, kClipLeft | kClipBottom, {{10, 12}, {5, 8}}},
        {{{15, 5}, {10, 10}}, kClipTop | kClipRight, {{15, 10}, {5, 5}}},
        {{{20, 10}, {5, 5}}, 0, {}},
    };
    for (const auto& c : cases) {
        Rect common;
        EXPECT_EQ(IntersectRect(c.a, b, common), c.flags);
        EXPECT_EQ(common, c.common);
    }
}

/// The pixels of a line with x1 <= x2, walked from the record's start with its error term.
std::vector<Point> PixelsOf(const ClipLineRecord& line) {
    const int dx = line.twiceDx;
    const int dy = std::abs(line.twiceDy);
    const Point down{0, line.twiceDy < 0 ? -1 : 1};
    const Point across{1, 0};
    std::vector<Point> pixels{{line.x1, line.y1}};
    // Each step goes one pixel along the longer axis, and also along the shorter one when the
    // error reaches 0. From (0, 0) with deltas 8 and 4 and an error of -4, the walk visits (1, 1),
    // (2, 1), (3, 2) and (4, 2). The cap of 100 ends the walk of a record whose end is never met.
    for (int error = line.errorTerm; pixels.back() != Point{line.x2, line.y2} && pixels.size() < 100;) {
        Point next = pixels.back() + (dy < dx ? across : down);
        error += std::min(dx, dy);
        if (error >= 0) {
            error -= std::max(dx, dy);
            next += dy < dx ? down : across;
        }
        pixels.push_back(next);
    }
    return pixels;
}

TEST(Geometry, AClippedLineKeepsExactlyThePixelsOfTheWholeLine) {
    const Rect window{{-4, -3}, {9, 7}};
    std::mt19937 random{1};
    // Gives -12 to 12, so lines fall inside, across and beyond the window. The inner cast comes
    // before the subtraction because an unsigned remainder below 12 would wrap around.
    const auto coordinate = [&] { return static_cast<int16_t>(static_cast<int>(random() % 25) - 12); };
    for (int i = 0; i < 20000; ++i) {
        ClipLineRecord whole{coordinate(), coordinate(), coordinate(), coordinate()};
        ClipLineRecord clipped = whole;
        // Nothing is cut by this large window; the call is here to fill in the deltas and the
        // error term that PixelsOf reads. The copy for the real clipping is taken before it.
        ASSERT_EQ(ClipLine({{-50, -50}, {100, 100}}, whole), kClipUncut);
        std::vector<Point> inside = PixelsOf(whole);
        const size_t cut = std::erase_if(inside, [&](Point pixel) {
            Rect common;
            return IntersectRect({pixel, {1, 1}}, window, common) == 0;
        });

        const ClipFlags flags = ClipLine(window, clipped);
        ASSERT_EQ(flags == 0 ? std::vector<Point>{} : PixelsOf(clipped), inside);
        ASSERT_EQ(flags == kClipUncut, cut == 0);
    }
}

TEST(Geometry, ClipLineNamesTheEdgesOfARisingLineOfFullLength) {
    // Both deltas are 60000 in size, more than a signed 16-bit value holds. The line follows y =
    // -x, so it enters the window at x = -10 and leaves it at y = -5.
    ClipLineRecord line{30000, -30000, -30000, 30000};
    EXPECT_EQ(ClipLine({{-10, -5}, {21, 100}}, line), kClipLeft | kClipTop);
    EXPECT_TRUE(line.swapped);
    EXPECT_EQ(Point(line.x1, line.y1), Point(-10, 10));
    EXPECT_EQ(Point(line.x2, line.y2), Point(5, -5));
}

TEST(Geometry, TheDirtyBoxStaysWithinTheClipAndTheScreen) {
    BBox_init(320, 240);
    EXPECT_EQ(BBox_get(), std::nullopt);
    const Rect clip{{300, 10}, {100, 20}};
    BBox_setClip(&clip);
    // A point outside the clip is moved to the nearest pixel within it, not dropped.
    BBox_addPoint(0, 0);
    EXPECT_EQ(BBox_get(), (Rect{{300, 10}, {1, 1}}));
    BBox_addRect({{310, 15}, {500, 500}});
    EXPECT_EQ(BBox_get(), (Rect{{300, 10}, {20, 20}}));

    const Rect offScreen{{400, 300}, {10, 10}};
    BBox_setClip(&offScreen);
    BBox_reset();
    BBox_addPoint(405, 305);
    EXPECT_EQ(BBox_get(), (Rect{{319, 239}, {1, 1}}));
}

TEST(Geometry, TheDirtyBoxKeepsFarApartDrawingsApartUpToItsLimit) {
    BBox_init(320, 240);
    const auto areas = [] { return std::vector<Rect>(BBox_areas().begin(), BBox_areas().end()); };
    BBox_addRect({{0, 0}, {10, 10}});
    BBox_addRect({{300, 200}, {10, 10}});
    EXPECT_THAT(areas(), testing::UnorderedElementsAre(Rect{{0, 0}, {10, 10}}, Rect{{300, 200}, {10, 10}}));
    EXPECT_EQ(BBox_get(), (Rect{{0, 0}, {310, 210}}));

    // One that touches an area joins it, and the grown area takes in those that it now meets.
    BBox_addRect({{100, 0}, {10, 10}});
    BBox_addRect({{10, 0}, {90, 1}});
    EXPECT_THAT(areas(), testing::UnorderedElementsAre(Rect{{0, 0}, {110, 10}}, Rect{{300, 200}, {10, 10}}));

    // Past the limit, a drawing joins the area that grows least by it.
    BBox_addRect({{0, 100}, {5, 5}});
    // This is the fourth area and fills the list. The next rectangle joins the one at (300, 200),
    // which grows from 100 to 600 pixels; joining this one would cover 6600.
    BBox_addRect({{200, 100}, {5, 5}});
    BBox_addRect({{300, 150}, {10, 10}});
    EXPECT_EQ(areas().size(), static_cast<std::size_t>(kDirtyAreaLimit));
    EXPECT_TRUE(std::ranges::count(areas(), Rect{{300, 150}, {10, 60}}) == 1);
    EXPECT_EQ(BBox_get(), (Rect{{0, 0}, {310, 210}}));

    BBox_reset();
    EXPECT_TRUE(areas().empty());
}

TEST(Geometry, WideningStopsAtTheScreensEdges) {
    // The left edge would move to -1 and stops at 0; the bottom would move to 241 and stops at
    // 240.
    Rect rect{{1, 200}, {10, 39}};
    Screen_WidenRect(rect, 2);
    EXPECT_EQ(rect, (Rect{{0, 198}, {13, 42}}));
}

} // namespace
