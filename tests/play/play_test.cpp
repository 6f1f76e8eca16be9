// The real executable, played through its window and its keyboard.

#include <gmock/gmock.h>

#include <functional>

#include "tests/play/fixtures/saved_places.h"
#include "tests/play/fixtures/short_match.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/loopback.h"
#include "vtl/melee/pick/pick_panels.h"

using testing::HasSubstr;

namespace {

void ExpectOrderlyEnd(RunningGame& game) {
    EXPECT_EQ(game.awaitExit(), 0) << game.log();
    EXPECT_THAT(game.log(), testing::Not(testing::ContainsRegex("Error|PANIC|Could not|out of sync")));
}

struct Surroundings {
    LogCapture quiet;
    HeadlessGame reference;
    TempDir config;
};

struct Play : testing::Test, Surroundings, ShortMatch {};

} // namespace

TEST_F(Play, FromTheTitleThroughAMatchToAnOrderlyQuit) {
    PrepareSkirvane(reference, config, match);
    RunningGame game{config};
    EnterSkirvane(game);
    playMatch(game);
    config.write("melee.cfg", "");
    Choose(game, MeleeItem::Quit);
    Choose(game, MainItem::Quit);

    ExpectOrderlyEnd(game);
    EXPECT_THAT(game.log(), HasSubstr("loading music/battle"));
    EXPECT_EQ(config.read("melee.cfg"), reference.config.read("melee.cfg"));
}

TEST_F(Play, ANewGameReachesTheHomeSystemAndEndsWithTheWindow) {
    RunningGame game{config};
    SkipTitle(game);
    Choose(game, MainItem::NewGame);
    game.await("the home system", GameFrameShown());
    game.awaitFrames();
    game.closeWindow();
    ExpectOrderlyEnd(game);
}

TEST_F(Play, AGameLoadedAtTheStarbaseVisitsTheOutfitScreenAndLeavesIntoTheSystem) {
    SaveGameAt(reference, config, SavedPlace::Starbase);
    RunningGame game{config};
    SkipTitle(game);
    Choose(game, MainItem::LoadGame);
    // A second select would open the starbase's talk: one, once the saved games are up.
    game.await("the saved games", LoadMenuShown());
    game.tapOnStill("Return");
    game.await("the starbase", StarbaseMenuShown(0));
    game.awaitFrames();
    game.tap("Down");
    game.await("the outfit item", StarbaseMenuShown(1));
    game.awaitFrames();
    game.tap("Return");
    game.await("the outfit screen", GameFrameShown());
    // Cancel leaves the outfit screen; the starbase's menu has no use for it.
    game.tapUntil({"Escape"}, "the starbase again", StarbaseMenuShown(1));
    for (const int item : {0, 3}) {
        game.awaitFrames();
        game.tap("Up");
        game.await("the next item up", StarbaseMenuShown(item));
    }
    game.awaitFrames();
    game.tap("Return");
    game.await("the home system", GameFrameShown());
    game.closeWindow();
    ExpectOrderlyEnd(game);
    EXPECT_THAT(game.log(), HasSubstr("loading music/outfit"));
}

TEST_F(Play, ClosingTheWindowOnTheSavedGamesTheStarbaseOrItsTalkEndsInOrder) {
    SaveGameAt(reference, config, SavedPlace::Starbase);
    const auto toTheSavedGames = [](RunningGame& game) {
        SkipTitle(game);
        Choose(game, MainItem::LoadGame);
        game.await("the saved games", LoadMenuShown());
    };
    const auto toTheStarbase = [&](RunningGame& game) {
        toTheSavedGames(game);
        game.tapOnStill("Return");
        game.await("the starbase", StarbaseMenuShown(0));
        game.awaitFrames();
    };
    const auto toItsTalk = [&](RunningGame& game) {
        toTheStarbase(game);
        game.tap("Return");
        game.await("the talk", [](const Picture& now) { return !StarbaseMenuShown(0)(now); });
        game.awaitFrames();
        EXPECT_THAT(game.log(), HasSubstr("conversations/commander"));
    };
    const struct {
        const char* screen;
        std::function<void(RunningGame&)> reach;
    } stops[] = {{"the saved games", toTheSavedGames}, {"the starbase", toTheStarbase}, {"its talk", toItsTalk}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.screen);
        RunningGame game{config};
        stop.reach(game);
        game.closeWindow();
        ExpectOrderlyEnd(game);
    }
}

TEST_F(Play, ASettingTakesEffectAndIsFoundAgainAfterARestart) {
    const Sight smallWindow = [](const Picture& now) { return now.size.width == ScreenWidth; };
    RunningGame game{config};
    SkipTitle(game);
    Choose(game, MainItem::Setup);
    EXPECT_FALSE(smallWindow(game.await("the setup menu", SetupPageShown(SetupPage::Main))));
    game.tapForChange("Return");
    game.await("the graphics page", SetupPageShown(SetupPage::Graphics));
    for (const char* key : {"Left", "Return", "Escape"})
        game.tapForChange(key);
    game.await("the setup menu again", SetupPageShown(SetupPage::Main));
    game.tapForChange("Escape");
    game.await("a smaller window", smallWindow);
    Choose(game, MainItem::Quit);
    ExpectOrderlyEnd(game);
    EXPECT_THAT(config.read("vtl.cfg"), HasSubstr("reswidth = INT32:320"));

    RunningGame restarted{config};
    EXPECT_TRUE(smallWindow(restarted.await("the title", TitleOrMainMenu())));
    restarted.closeWindow();
    ExpectOrderlyEnd(restarted);
}

TEST_F(Play, OpenGlShowsTheSamePictureAsPlainSdl) {
    const auto skirvaneUnder = [&](const char* option, const char* driverInLog) {
        PrepareSkirvane(reference, config, match);
        RunningGame game{config, {option}, LeakCheck::Off}; // Mesa is unloaded with a few blocks still in hand.
        EnterSkirvane(game);
        MoveToItem(game, MeleeItem::LowerLoad);
        Picture picture = game.await("Skirvane", SkirvaneShown(match, MeleeItem::LowerLoad));
        game.closeWindow();
        ExpectOrderlyEnd(game);
        EXPECT_THAT(game.log(), HasSubstr(driverInLog));
        return picture;
    };
    const Picture plain = skirvaneUnder("--nogl", "Initializing Pure-SDL graphics.");
    const Picture openGl = skirvaneUnder("--opengl", "OpenGL renderer: ");
    EXPECT_TRUE(plain == openGl);
}

TEST_F(Play, TwoProcessesExchangeTeamsAndAgreeOnAMatch) {
    const LoopbackPort port;
    const TempDir guestConfig;
    PrepareSkirvane(reference, config, Match({}, lower));
    PrepareSkirvane(reference, guestConfig, Match(upper, {}));
    RunningGame host{config, {"--netport2=" + port.number}};
    RunningGame guest{guestConfig, {"--nethost1=127.0.0.1", "--netport1=" + port.number}};
    const auto both = {&host, &guest};
    for (RunningGame* game : both)
        EnterSkirvane(*game);

    Choose(host, MeleeItem::UpperNetwork);
    host.await("the connection dialog", NetDialogShown());
    host.tapForChange("Return");
    Choose(guest, MeleeItem::LowerNetwork);
    guest.await("the connection dialog", NetDialogShown());
    for (const char* key : {"Down", "Down", "Return"})
        guest.tapForChange(key);
    for (RunningGame* game : both)
        game->await("the peer's team", FleetsShown(match));

    // News of the teams that is still on its way withdraws a confirmation. This key picks no ship.
    host.tapUntil({"KP_Enter"}, "the choice of ships", [&](const Picture& now) {
        guest.tap("KP_Enter");
        return panels(now);
    });
    guest.await("the choice of ships", panels);
    host.tapUntil({"Control_R"}, "the battle", [&](const Picture& now) {
        guest.tap("space");
        return shipsChosen(now);
    });
    const Picture hostResult = host.tapUntil({"slash"}, "the result", result);
    const Picture guestResult = guest.await("the result", result);
    EXPECT_TRUE(hostResult.agreesWith(guestResult, GetPickCellRect(kUpperSide, 0, 0)));

    for (RunningGame* game : both)
        game->tapUntil({"Escape"}, "the result to go", resultGone);
    for (RunningGame* game : both)
        game->await("the fleets", FleetsShown(match));
    for (RunningGame* game : both) {
        game->closeWindow();
        ExpectOrderlyEnd(*game);
    }
}
