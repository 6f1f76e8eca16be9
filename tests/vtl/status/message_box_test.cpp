/*
 * Checks the flagship's message box through the pixels it leaves on the screen. Tests draw a text,
 * or let the box name the space the ship is in, and compare the whole box or look for one colour
 * in it. The fuel warning shares the box, so its tests also watch the usual message and the
 * warning replace each other. A fake clock times the changes of colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/context.h"
#include "graphics/display.h"
#include "support/clock.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/support/fixtures/fake_clock.h"
#include "tests/vtl/status/status_fixture.h"
#include "vtl/core_content.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/fuel_warning.h"

namespace {

// In screen coordinates: 320 - 149 makes it 171 pixels wide.
constexpr Rect kMessageBox{{8, 2}, {ScreenWidth - 149, 7}};
constexpr Color kBoxBlue{0, 0, 165};
constexpr Color kBright{222, 0, 222};
constexpr Color kDim{148, 0, 148};

class MessageBox : public StatusTest {
protected:
    static std::vector<Color> Box() { return ScreenPixels(kMessageBox); }
};

TEST_F(MessageBox, ATextThatReachesTheRightMarginIsRefusedAndLeavesTheBox) {
    // The text starts 3 pixels in and must keep 2 more free before the box ends.
    std::string text;
    // Stops when one more M would touch the margin, so the text is the longest that fits, whatever
    // the font's widths. With 171 pixels, the text itself may take up to 165.
    while (3 + TextWidth(text + "M", TinyFont) + 2 < kMessageBox.extent.width)
        text += "M";
    // A cursor of -1 draws none, and the bright part covers the whole text.
    EXPECT_TRUE(DrawFlagshipMessageAt(text.c_str(), -1, text.size(), {}));
    const std::vector<Color> fitting = Box();
    EXPECT_TRUE(Shows(fitting, kBright));

    const std::string tooWide = text + "M";
    ASSERT_EQ(3 + TextWidth(tooWide, TinyFont) + 2 >= kMessageBox.extent.width, true);
    EXPECT_FALSE(DrawFlagshipMessageAt(tooWide.c_str(), 0, 0, {}));
    // The refusal comes before anything is drawn: the earlier text is still there, pixel for
    // pixel.
    EXPECT_EQ(Box(), fitting);
}

TEST_F(MessageBox, TheCursorStandsBeforeItsCharacterAndTheBrightPartComesFirst) {
    const int widthOfA = TextWidth("A", TinyFont) + 1; // the advance is one more than the ink
    EXPECT_TRUE(DrawFlagshipMessageAt("AAAA", 1, 2, {}));
    const std::vector<Color> box = Box();
    EXPECT_TRUE(Shows(box, kBright));
    EXPECT_TRUE(Shows(box, kDim));
    // The column just before the second A: the box's x, the margin of 3 and one advance, less 1.
    const int cursorX = kMessageBox.corner.x + 3 + widthOfA - 1;
    EXPECT_EQ(ScreenPixel(cursorX, kMessageBox.corner.y), kBlack);
    EXPECT_EQ(ScreenPixel(cursorX + 1, kMessageBox.corner.y), kBoxBlue);

    // A bright length of -1 makes the whole text bright, so no dim pixel is left. The wide cursor
    // reaches on over its character, one advance further.
    EXPECT_TRUE(DrawFlagshipMessageAt("AAAA", 1, -1, MessageFlag::WideCursor));
    EXPECT_EQ(ScreenPixel(cursorX + widthOfA, kMessageBox.corner.y), kBlack);
    EXPECT_FALSE(Shows(Box(), kDim));
}

TEST_F(MessageBox, WithoutATextItNamesTheSpaceTheFlagshipIsIn) {
    ActivityWord = Activity{ActivityCode::Hyperspace};
    DrawFlagshipMessage(nullptr);
    const std::vector<Color> hyperspace = Box();
    EXPECT_TRUE(Shows(hyperspace, kBright));
    // The activity stays the same; the layer alone has to change the text.
    SetState(State::SpaceLayer, 2);
    DrawFlagshipMessage(nullptr);
    EXPECT_NE(Box(), hyperspace);
}

TEST_F(MessageBox, TheFuelWarningBlinksThroughItsColoursAndGivesWay) {
    const FakeClock clock{1000};
    const Color first{82, 165, 198};
    const Color second{49, 132, 181};
    BlinkFuelWarning(true);
    GameState.flagship.fuel = 0;
    BlinkFuelWarning(false);
    EXPECT_TRUE(Shows(Box(), first));

    // Ticks are counted in milliseconds, so the 63 ticks to the next colour end within a tick of this.
    Thread_Sleep(61);
    BlinkFuelWarning(false);
    EXPECT_TRUE(Shows(Box(), first));
    // 61 + 3 = 64 milliseconds since the first colour, just past the change.
    Thread_Sleep(3);
    BlinkFuelWarning(false);
    EXPECT_TRUE(Shows(Box(), second));

    // Refuelled: the usual message comes back, and the next warning starts from the first colour.
    GameState.flagship.fuel = 100;
    BlinkFuelWarning(false);
    EXPECT_FALSE(Shows(Box(), second));
    // There is still fuel, so here it is the autopilot's target that brings the warning back.
    GameState.global.location.autopilotTarget = {100, 200};
    Thread_Sleep(63);
    BlinkFuelWarning(false);
    EXPECT_TRUE(Shows(Box(), first));

    // A lost flagship shows no warning.
    DrawFlagshipMessage("");
    GameState.flagship.crew = kFlagshipLostCrew;
    Thread_Sleep(63);
    BlinkFuelWarning(false);
    EXPECT_FALSE(Shows(Box(), second));
}

} // namespace
