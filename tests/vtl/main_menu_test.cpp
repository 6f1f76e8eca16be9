/*
 * Queues key presses and waits in a scripted player, then calls ChooseGame(), which uses them up
 * while the menu runs. The script must be complete before that call, as it returns only when the
 * menu is left: true for a game to play, false for quitting.
 */
#include "vtl/main_menu.h"

#include "resources/resource_index.h"
#include "sound/music.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/controls.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

class MainMenu : public ScreenTest {
protected:
    static constexpr std::uint32_t kFadeMilliseconds = 1500;

    /// From the first item, which up leaves for the last.
    void quit() { player.tap(SDLK_UP).tap(SDLK_RETURN); }

    void expectQuitAtTheScriptsEnd() {
        EXPECT_FALSE(ChooseGame());
        EXPECT_TRUE(player.finished());
    }
};

TEST_F(MainMenu, LoadGameLeavesTheMenuToChooseASavedGame) {
    player.wait(kFadeMilliseconds).tap(SDLK_DOWN).tap(SDLK_RETURN);
    EXPECT_TRUE(ChooseGame());
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(PreviousActivity, Activity{ActivityFlag::LoadPending}) << "a load, not a new game";
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
    // These globals outlive the test, so they are cleared for the next one.
    ActivityWord = PreviousActivity = Activity{};
}

TEST_F(MainMenu, ANewGameLeavesTheMenuForTheSolarSystem) {
    player.wait(kFadeMilliseconds).tap(SDLK_RETURN);
    EXPECT_TRUE(ChooseGame());
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(ActivityWord.code(), ActivityCode::SolarSystem);
    EXPECT_TRUE(PreviousActivity.has(ActivityFlag::NewGame));
    EXPECT_FALSE(MusicPlaying(kAnyMusic));
    ActivityWord = PreviousActivity = Activity{};
}

TEST_F(MainMenu, GivesWayToTheTitleAndTheCreditsWhenIdleAndComesBack) {
    Res_removeKey("music.mainmenu");
    const auto creditsRoll = [] { return MusicPlaying(kAnyMusic); };
    // No music plays 34 s into the script, 19 s after the key, but at 44 s it does. The menu's own
    // music was removed, so this is taken for the credits.
    player.wait(15'000).tap(SDLK_LEFT).wait(19'000).then([&] { EXPECT_FALSE(creditsRoll()); });
    player.wait(10'000).then([&] { EXPECT_TRUE(creditsRoll()); });
    player.tap(SDLK_ESCAPE).wait(2 * kFadeMilliseconds);
    quit();
    expectQuitAtTheScriptsEnd();
}

TEST_F(MainMenu, ALongStayInTheSetupMenuIsNotIdleness) {
    // Two Ups from the first item stop one short of the last, so a single Down later reaches the
    // item that quits.
    player.wait(kFadeMilliseconds).tap(SDLK_UP, 2).tap(SDLK_RETURN).wait(130'000).tap(SDLK_ESCAPE);
    player.wait(kFadeMilliseconds).tap(SDLK_DOWN).tap(SDLK_RETURN);
    expectQuitAtTheScriptsEnd();
}

TEST_F(MainMenu, FollowsAWhiteFlashWhenTheBombWentOffAboard) {
    GameState.flagship.crew = kFlagshipLostCrew;
    SetState(State::BombAboard, 1);
    player.wait(1000).then([] { EXPECT_EQ(ScreenPixel(9, 9), kWhite); });
    player.wait(3000 + kFadeMilliseconds);
    quit();
    expectQuitAtTheScriptsEnd();
    // The menu must clear the flag itself, as nothing in the test does.
    EXPECT_EQ(GetState(State::BombAboard), 0);
}

} // namespace
