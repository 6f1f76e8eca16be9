/*
 * Checks that a rectangle of the screen blinks while its task runs, and that the pixels under it
 * come back when it moves or stops. Each test runs beside a renderer and paints a known grey
 * first, so that any trace left behind shows. The rectangle is set with GraphicsMutex held. The
 * mutex has to be let go while a test waits for a blink, because the task needs it to draw.
 */
#include "vtl/status/flash_rectangle.h"

#include <gtest/gtest.h>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "support/options.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/support/fixtures/game_thread.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/core_content.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"

namespace {

// Dark enough to leave room for a clear rise in brightness.
constexpr Color kGrey{100, 100, 100};
constexpr Rect kArea{{40, 40}, {20, 10}};

class FlashRect : public testing::Test {
protected:
    // Works in screen coordinates whichever context is current, so a test can paint before it
    // chooses its own.
    static void PaintGrey(const Rect& area) {
        const ContextScope screen{ScreenContext};
        Context_SetFgColor(kGrey);
        Draw_FilledRect(area);
    }

    /// Waits, with GraphicsMutex released, until the pixel has been seen brightened and then plain again.
    static bool SeenBlinking(Point at) {
        // The caller must hold GraphicsMutex. Keeping it during the wait would hold up the
        // blinking that is waited for.
        const MutexRelease released{GraphicsMutex};
        // Remembered from one poll to the next. The pixel is grey before the first blink too, so
        // grey counts only after red has been seen above 140.
        bool brightened = false;
        return WaitUntil([&] {
            const Color seen = ScreenPixel(at.x, at.y);
            if (seen.r > kGrey.r + 40)
                brightened = true;
            return brightened && seen == kGrey;
        });
    }

    HeadlessGame game;
};

TEST_F(FlashRect, BlinksBrighterAndPutsTheScreenBackWhenItStops) {
    RunWithRenderer([] {
        const MutexGuard graphics{GraphicsMutex};
        PaintGrey(kArea);
        const ContextScope screen{ScreenContext};
        SetFlashRectangle(&kArea);
        EXPECT_EQ(FlashRectangle(), kArea);
        EXPECT_TRUE(FlashTaskRunning());
        EXPECT_TRUE(SeenBlinking({45, 45}));

        // A null rectangle ends the task and puts the saved pixels back before returning, so the
        // screen can be read at once.
        SetFlashRectangle(nullptr);
        EXPECT_FALSE(FlashTaskRunning());
        // A width of 0 is how an absent rectangle reads.
        EXPECT_EQ(FlashRectangle().extent.width, 0);
        EXPECT_EQ(ScreenPixel(45, 45), kGrey);
        // The last pixel of the area, at 40 + 20 - 1 and 40 + 10 - 1.
        EXPECT_EQ(ScreenPixel(59, 49), kGrey);
    });
}

TEST_F(FlashRect, MovesRelativeToTheClipAndLeavesNoTraceBehind) {
    RunWithRenderer([] {
        const MutexGuard graphics{GraphicsMutex};
        PaintGrey(kArea);
        // The same place as the status line below: the column is 64 wide, so its x of 2 is
        // ScreenWidth - 62 on the screen.
        PaintGrey({{ScreenWidth - 62, 130}, {60, 7}});
        {
            const ContextScope screen{ScreenContext};
            SetFlashRectangle(&kArea);
        }
        {
            const ContextScope status{StatusContext};
            const Rect line{{2, 130}, {60, 7}};
            SetFlashRectangle(&line);
        }
        // Given relative to the status column, the rectangle is reported in screen coordinates.
        EXPECT_EQ(FlashRectangle(), (Rect{{ScreenWidth - 62, 130}, {60, 7}}));
        EXPECT_TRUE(SeenBlinking({ScreenWidth - 30, 133}));
        // Moving the flash has to restore the first area, not only start on the second.
        EXPECT_EQ(ScreenPixel(45, 45), kGrey);

        // The status menu's area flashes with icon menus, or when asked for always; with text menus it stops.
        const Rect menuArea{{ScreenWidth - 60, ScreenHeight - 56}, {56, 53}};
        // The option is global, so it is put back before the test ends.
        const PresentationStyle menus = opt_textmenu;
        opt_textmenu = PresentationStyle::ThreeDo;
        SetFlashRectangle(FlashArea::StatusMenu);
        EXPECT_EQ(FlashRectangle(), menuArea);
        opt_textmenu = PresentationStyle::Pc;
        SetFlashRectangle(FlashArea::StatusMenuAlways);
        EXPECT_EQ(FlashRectangle(), menuArea);
        SetFlashRectangle(FlashArea::StatusMenu);
        EXPECT_FALSE(FlashTaskRunning());
        opt_textmenu = menus;
        EXPECT_EQ(ScreenPixel(ScreenWidth - 30, 133), kGrey);
    });
}

TEST_F(FlashRect, StopsWhenTheGameEndsWithTheWindowClosedDuringIt) {
    RunWithRenderer([] {
        {
            // The block ends before the clean-up, so FreeStatusGraphics runs without this thread
            // holding the mutex.
            const MutexGuard graphics{GraphicsMutex};
            PaintGrey(kArea);
            const ContextScope screen{ScreenContext};
            SetFlashRectangle(&kArea);
            EXPECT_TRUE(SeenBlinking({45, 45}));
        }
        ActivityWord.set(ActivityFlag::Abort);
        FreeStatusGraphics();
        EXPECT_FALSE(FlashTaskRunning());
        EXPECT_EQ(ScreenPixel(45, 45), kGrey);
        ActivityWord = Activity{};
    });
}

TEST_F(FlashRect, TheSameRectangleAgainTakesAFreshCopyOfTheScreen) {
    RunWithRenderer([] {
        const MutexGuard graphics{GraphicsMutex};
        PaintGrey(kArea);
        const ContextScope screen{ScreenContext};
        SetFlashRectangle(&kArea);
        // Draws over the area while its flash is on. If the second call kept the first copy
        // because the rectangle is the same, stopping would bring back the grey.
        Context_SetFgColor({0, 0, 200});
        Draw_FilledRect(kArea);
        SetFlashRectangle(&kArea);
        SetFlashRectangle(nullptr);
        EXPECT_EQ(ScreenPixel(45, 45), (Color{0, 0, 200}));
    });
}

} // namespace
