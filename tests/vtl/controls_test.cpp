/*
 * Checks how key events become menu and battle input: repeats, short taps, waiting for a key, and
 * the pause. A scripted player sends keys as the test's clock moves on, and the controls see them
 * only when PollGameControls() runs.
 */
#include "vtl/controls.h"

#include <gmock/gmock.h>

#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/input_loop.h"
#include "vtl/state/activity.h"

namespace {

class Controls : public ScreenTest {
protected:
    /// Polls every millisecond, and gives the ticks between the polls on which the key acts.
    static std::vector<Ticks> RepeatsOf(MenuKey key, Ticks duration) {
        std::vector<Ticks> intervals;
        std::optional<Ticks> last;
        for (const Ticks end = Time_Now() + duration; Time_Now() < end; Thread_Yield()) {
            PollGameControls();
            // The first action only sets the starting time, so eight actions give seven intervals.
            if (MenuKeys[key])
                if (const auto before = std::exchange(last, Time_Now()))
                    intervals.push_back(Time_Now() - *before);
        }
        return intervals;
    }
};

TEST_F(Controls, AHeldKeyRepeatsFasterAndFaster) {
    player.press(SDLK_DOWN);
    // Each interval is 70 shorter than the last until it stays at 70. The seven add up to 1540; an
    // eighth would end at 1610, past the 1560 polled.
    EXPECT_THAT(RepeatsOf(MenuKey::Down, 1560), testing::ElementsAre(420, 350, 280, 210, 140, 70, 70));
}

TEST_F(Controls, InCombinedModeASecondKeyJoinsTheRhythmOfTheFirst) {
    SetKeyRepeatTimes({.minimum = 14, .initialDelay = 105, .step = 7, .combined = true});
    player.press(SDLK_LEFT).wait(50).press(SDLK_DOWN);
    // Down does not act when pressed, 50 into the first key's delay, but when that delay of 105
    // ends. From there it shares the shrinking intervals: 105 + 98 + 91 = 294, just inside 300.
    EXPECT_THAT(RepeatsOf(MenuKey::Down, 300), testing::ElementsAre(98, 91));
}

TEST_F(Controls, ATapBetweenTwoPollsShowsOnceAndOnItsOwnSide) {
    player.tap(SDLK_UP).tap(SDLK_a);
    // Both keys are up again long before the poll, so only a remembered press can show them.
    Thread_Sleep(kTicksPerSecond);
    PollGameControls();
    EXPECT_EQ(SideBattleInput(0), BattleKey::Thrust);
    EXPECT_EQ(SideBattleInputPulsed(1), BattleKey::Left);
    EXPECT_FALSE(AnyKeyPressed());
}

TEST_F(Controls, AWaitEndsOnAFreshKeyItsLimitOrAnAbort) {
    const auto wait = [] { return WaitAnyKey(HeldKey::ReleaseFirst, kTicksPerSecond, PendingInput::Keep); };
    player.press(SDLK_RETURN);
    // Lets the press arrive, so that the key is already held when the wait starts and does not
    // count as fresh.
    Thread_Yield();
    EXPECT_FALSE(wait());

    player.release(SDLK_RETURN).tap(SDLK_DOWN);
    EXPECT_TRUE(wait());

    player.then([] { ActivityWord.set(ActivityFlag::Abort); });
    // With no time limit, only the abort can end this wait.
    EXPECT_FALSE(WaitAnyKey(HeldKey::ReleaseFirst, kNoTimeLimit, PendingInput::Discard));
}

TEST_F(Controls, ThePauseBeginsAtTheNextPollAndLastsUntilItsKeyIsTappedAgain) {
    const auto before = Picture();
    player.press(SDLK_F1).wait(100).release(SDLK_F1).tap(SDLK_RETURN).wait(5000);
    player.then([&] { EXPECT_NE(Picture(), before); }).tap(SDLK_F1);
    Thread_Yield();

    // The first poll merely notes the pause and returns at once. The second stays inside it until
    // F1 is tapped again.
    EXPECT_EQ(TicksOf(PollGameControls), 0U);
    PollGameControls();
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(Picture(), before);
    // The Return tapped during the pause must not reach the game afterwards.
    EXPECT_FALSE(MenuKeys[MenuKey::Select]);
    EXPECT_EQ(ActivityWord.load(), Activity{});
}

} // namespace
