/*
 * Checks what a landing from orbit needs: the lander's fuel cost, the steps and pulse of the
 * landing cursor, and the drawing context of the scanned map. The cost and cursor tests are plain
 * arithmetic. The context tests need a HeadlessGame first and free the context before it goes,
 * because GetScanContext keeps one context and hands it out again until FreeScanContext.
 */
#include "vtl/planets/scan/scan_context.h"

#include <gtest/gtest.h>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/planets/scan/landing_cursor.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_visit.h"

namespace {

TEST(LanderFuelCost, IsTwiceTheGravityUpToThreeUnits) {
    SystemVisit visit;
    CurrentSystem = &visit;
    // The cost is twice the gravity, capped at 300: 149 gives 298, 150 just reaches the cap, and
    // 40000 stays there.
    const struct {
        std::uint16_t gravity;
        std::uint32_t cost;
    } cases[] = {{0, 0}, {1, 2}, {149, 298}, {150, 300}, {40000, 300}};
    for (const auto& c : cases) {
        visit.surface.gravity = c.gravity;
        EXPECT_EQ(LanderFuelCost(), c.cost) << c.gravity;
    }
    CurrentSystem = nullptr;
}

TEST(LandingCursor, WrapsAroundTheSurfaceAndStopsAtItsEdges) {
    // One step is 4 units. Sideways the position wraps with its remainder kept: 2 - 4 gives
    // kLandingWidth - 2. Up and down, a step that would leave rows 0 to 299 is refused whole, not
    // shortened: 295 moves to 299, but 296 stays.
    const struct {
        LandingPoint from;
        int dx, dy;
        LandingPoint to;
    } cases[] = {
        {{kLandingWidth - 4, 100}, 1, 0, {0, 100}},
        {{0, 100}, -1, 0, {kLandingWidth - 4, 100}},
        {{2, 100}, -1, 0, {kLandingWidth - 2, 100}},
        {{40, 296}, 0, 1, {40, 296}},
        {{40, 295}, 0, 1, {40, 299}},
        {{40, 3}, 0, -1, {40, 3}},
        {{40, 4}, 0, -1, {40, 0}},
    };
    for (const auto& c : cases) {
        const LandingPoint to = StepLandingPoint(c.from, c.dx, c.dy);
        EXPECT_EQ(to.x, c.to.x) << c.from.x << ", " << c.from.y;
        EXPECT_EQ(to.y, c.to.y) << c.from.x << ", " << c.from.y;
    }
    // The row goes into the upper 16 bits and the column into the lower 16.
    EXPECT_EQ(PackLandingPoint({0x123, 299}), (299U << 16) | 0x123U);
}

TEST(LandingCursor, PulsesFromBlackToLightGrey) {
    EXPECT_EQ(LandingCursorGrey(0), 0);
    EXPECT_EQ(LandingCursorGrey(2), 16);
    EXPECT_EQ(LandingCursorGrey(26), 214);
}

TEST(ScanContext, LiesAgainstTheSpaceWindowsFootAndIsMadeOnce) {
    HeadlessGame game;
    bool made = false;
    DrawContext* context = GetScanContext(&made);
    EXPECT_TRUE(made);
    EXPECT_EQ(GetScanContext(&made), context);
    EXPECT_FALSE(made);
    Rect clip{};
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope scope{context};
        Context_GetClipRect(clip);
    }
    EXPECT_EQ(clip.corner.x, 7);
    // The window is 75 rows high and ends 3 rows above the bottom of the screen.
    EXPECT_EQ(clip.corner.y, ScreenHeight - 3 - 75);
    EXPECT_EQ(clip.extent.width, ScreenWidth - 78);
    EXPECT_EQ(clip.extent.height, 75);
    FreeScanContext();
    // Only the flag matters here: after the free, the context must be made anew.
    GetScanContext(&made);
    EXPECT_TRUE(made);
    FreeScanContext();
}

TEST(ScanContext, RestoringFromAnOddRowStartsARowHigher) {
    HeadlessGame game;
    const Color saved{10, 200, 30};
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope scope{GetScanContext()};
        ClearToColor(saved);
        Screen_SaveToExtra(nullptr);
        // Black replaces the saved colour, so that only rows brought back from the extra screen
        // show it again.
        ClearToColor(kBlack);
        RestoreRectFromExtra({{20, 5}, {4, 2}});
    }
    PGX_DrainDrawQueue();
    // The context starts at x = 7 and y = ScreenHeight - 78, so this column is its x = 20, rows 3
    // to 7, with one row to spare on each side of the restored ones.
    const auto column = ScreenPixels({{7 + 20, ScreenHeight - 78 + 3}, {1, 5}});
    const bool restored[] = {false, true, true, true, false}; // rows 3..7: the rect grows from 5..6 to 4..6
    for (std::size_t row = 0; row < column.size(); ++row)
        EXPECT_EQ(column[row] == saved, restored[row]) << "row " << row + 3;
    FreeScanContext();
}

} // namespace
