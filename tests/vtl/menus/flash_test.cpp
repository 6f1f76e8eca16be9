/*
 * Checks the pulsing highlights drawn over the screen: blends with an image, brightened rectangles
 * and cross-fades. The screen starts as plain grey and one pixel's red value is read back as the
 * measure. Phases are either set directly or reached by sleeping on the fake clock and then
 * updating the flash.
 */
#include "vtl/menus/flash.h"

#include <gmock/gmock.h>

#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/support/fixtures/fake_clock.h"
#include "vtl/screen/screen_drawing.h"

namespace {

// Dark enough to be brightened by half and bright enough to be darkened by half without reaching
// either end of the range.
constexpr int kGrey = 100;

class Flash : public testing::Test {
protected:
    Flash() { ClearToColor({kGrey, kGrey, kGrey}); }

    static int RedAt(int x) { return ScreenPixel(x, 0).r; }

    // The flash changes only when it is updated, so the sleep has to come first.
    int redAfter(Ticks ticks) {
        Thread_Sleep(ticks);
        Flash_update(*flash);
        return RedAt(0);
    }

    FakeClock clock;
    HeadlessGraphics graphics;
    OwnedFrameSet white = FrameFromSketch({"W"}, SketchFormat::Keyed);
    Frame* image = FrameSet_FirstFrame(white.get());
    // Declared last and so destroyed first, while the image, the graphics and the clock still
    // exist.
    Owned<FlashContext, Flash_free> flash;
};

TEST_F(Flash, ABlendDarkensAndBrightensInNineSteps) {
    flash.reset(Flash_newBlend(graphics.screenContext, {}, image));
    Flash_setBlend(*flash, -3, 3, 16);
    Flash_setPhaseTimes(*flash, 80, 0, 80, 0);
    Flash_start(*flash);
    // The fall runs from +3/16 to -3/16 of white. 255 * 3 / 16 is about 47, and each ten of the 80
    // ticks take off an eighth of the range, about 12.
    const int levels[] = {47, 35, 23, 11, 0, -11, -23, -35, -47};
    for (Ticks step = 0; step < std::size(levels); ++step) {
        Flash_setPhase(*flash, FlashPhase::Fall, step * 10);
        EXPECT_NEAR(RedAt(0) - kGrey, levels[step], 1) << step;
    }
}

TEST_F(Flash, ARectShowsUnchangedUntilItFirstJumpsAndKeepsStillWhileHeld) {
    flash.reset(Flash_newRect(graphics.screenContext, {{}, {1, 1}}));
    Flash_setBlend(*flash, 1, 3, 2);
    // The factors are 1/2 and 3/2, so the grey of 100 can become 50 or 150. The first jump is due
    // at tick 105: nothing has changed at 100, the bright level shows at 110 and the dark one at
    // 220.
    Flash_start(*flash);
    EXPECT_EQ(redAfter(100), kGrey);
    EXPECT_EQ(Flash_nextEventTime(*flash), 105U);
    EXPECT_NEAR(redAfter(10), 150, 1);
    EXPECT_NEAR(redAfter(110), 50, 1);

    Flash_hold(*flash);
    EXPECT_EQ(Flash_nextEventTime(*flash), std::nullopt);
    EXPECT_NEAR(redAfter(110), 50, 1);
}

TEST_F(Flash, ACrossFadeWithoutACacheIsExact) {
    for (const int cacheSize : {0, 1}) {
        // The old flash is freed before the new one is created. A single reset would create the
        // new one first, while the old one's pixels were still on the screen.
        flash.reset();
        flash.reset(Flash_newTransition(graphics.screenContext, {}, nullptr, image));
        Flash_setCacheSize(*flash, cacheSize);
        Flash_setPhaseTimes(*flash, 100, 0, 0, 0);
        Flash_setPhase(*flash, FlashPhase::Rise, 20);
        Flash_start(*flash);
        // 20 of 100 ticks into the rise, a fifth of the way from 100 to 255 is done, which gives
        // 131.
        EXPECT_NEAR(RedAt(0), kGrey + 0.2 * (255 - kGrey), 1);
    }
}

TEST_F(Flash, MovingAndFreeingLeaveNoTrace) {
    flash.reset(Flash_newBlend(graphics.screenContext, {}, image));
    Flash_setPhase(*flash, FlashPhase::High, 0);
    Flash_start(*flash);
    // Moving the image must give the old pixel its grey back and paint the new one; freeing the
    // flash does the same for the last place.
    Flash_setImage(*flash, {1, 0}, image);
    EXPECT_EQ(RedAt(0), kGrey);
    EXPECT_EQ(RedAt(1), 255);
    flash.reset();
    EXPECT_EQ(RedAt(1), kGrey);
}

} // namespace
