/*
 * Opens the modal boxes over a known screen with their closing keys already queued, and checks
 * their answers, their response to an abort and that the screen comes back pixel for pixel.
 */
#include "vtl/menus/popups.h"

#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/menus/save_notices.h"
#include "vtl/state/activity.h"

namespace {

class Popups : public ScreenTest {
protected:
    /// Checks that the box shows until the last key, and leaves no trace.
    template <class Box>
    void expectBoxUntil(SDLKey key, Box box) {
        const auto before = Picture();
        player.wait(100).then([&] { EXPECT_NE(Picture(), before); }).wait(100).press(key);
        box();
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(Picture(), before);
        // The key was only pressed, so the box had to close on the press. Releasing it now lets
        // the next box start with the key up.
        player.release(key);
    }
};

TEST_F(Popups, TheQuitBoxAbortsOnlyWhenYesIsSelected) {
    expectBoxUntil(SDLK_RETURN, [] { EXPECT_FALSE(ConfirmQuitDialog()); });
    player.tap(SDLK_LEFT);
    expectBoxUntil(SDLK_ESCAPE, [] { EXPECT_FALSE(ConfirmQuitDialog()); });
    EXPECT_FALSE(AbortRequested());

    // F10 neither answers nor closes this box. No is selected at first, so one arrow reaches Yes.
    player.tap(SDLK_F10).tap(SDLK_RIGHT);
    expectBoxUntil(SDLK_RETURN, [] { EXPECT_TRUE(ConfirmQuitDialog()); });
    EXPECT_TRUE(AbortRequested());
}

TEST_F(Popups, AMessageOfAnySizeIgnoresPauseAndExit) {
    for (const std::string& text : {std::string{"Hello"}, std::string(40, '\n'), std::string(2000, 'x')}) {
        player.tap(SDLK_F1).tap(SDLK_F10);
        expectBoxUntil(SDLK_RETURN, [&] { ShowPopupMessage(text); });
    }
}

TEST_F(Popups, AnAbortEndsEveryBox) {
    ActivityWord.set(ActivityFlag::Abort);
    EXPECT_TRUE(ConfirmQuitDialog());
    // No key is queued, so only the abort can end these boxes.
    EXPECT_LT(TicksOf([] { ShowPopupMessage("Hello"); }), kTicksPerSecond);
    EXPECT_LT(TicksOf(ShowMessageBoxAndWait), kTicksPerSecond);
}

TEST_F(Popups, AFailedSaveIsShownBeforeAnyBattleWasFought) {
    expectBoxUntil(SDLK_SPACE, ShowMessageBoxAndWait);
}

} // namespace
