// The real executable, played through its window and its keyboard.

#include <gmock/gmock.h>

#include "tests/play/fixtures/game_screens.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/loopback.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/teams/team_files.h"

using testing::HasSubstr;

namespace {

// Battle sides
constexpr int kLowerSide = 0;
constexpr int kUpperSide = 1;

TeamRecord TeamOfOne(const char* name, ShipId ship) {
    TeamRecord team;
    TeamRecord_setName(team, name);
    team.ships[0] = static_cast<SkirvaneShipIndex>(MasterListIndexOf(ship));
    return team;
}

MatchSetup Match(const TeamRecord& upper, const TeamRecord& lower) {
    MatchSetup setup;
    setup.sideTeams = {upper, lower};
    return setup;
}

/// The menu comes by itself in the end, and has no use for this key.
void SkipTitle(RunningGame& game) {
    game.await("the title", TitleOrMainMenu());
    game.tap("Escape");
}

void EnterSkirvane(RunningGame& game) {
    SkipTitle(game);
    Choose(game, MainItem::Skirvane);
}

void ExpectOrderlyEnd(RunningGame& game) {
    EXPECT_EQ(game.awaitExit(), 0) << game.log();
    EXPECT_THAT(game.log(), testing::Not(testing::ContainsRegex("Error|PANIC|Could not|out of sync")));
}

class Play : public testing::Test {
protected:
    /// Makes Skirvane open with these teams, flown by two humans.
    void Prepare(const TempDir& directory, const MatchSetup& setup) const {
        SideControlMode = {kHumanControl, kHumanControl};
        ASSERT_TRUE(saveMeleeCfg(setup));
        directory.write("melee.cfg", reference.config.read("melee.cfg"));
    }

    LogCapture quiet;
    HeadlessGame reference;
    TempDir config;

    // The Garnuk's special blows it up, which ends a match whatever the seed.
    const TeamRecord upper = TeamOfOne("Bystander", ShipId::Velgor);
    const TeamRecord lower = TeamOfOne("Short fuse", ShipId::Garnuk);
    const MatchSetup match = Match(upper, lower);

    const Sight panels = PickPanelsShown(match);
    const Sight lowerLost = ShipLost(match, kLowerSide);
    const Sight result = [this](const Picture& now) { return panels(now) && lowerLost(now); };
    const Sight shipsChosen = [this](const Picture& now) { return !panels(now) || result(now); };
    const Sight resultGone = [this](const Picture& now) { return !result(now); };
};

} // namespace

TEST_F(Play, FromTheTitleThroughAMatchToAnOrderlyQuit) {
    Prepare(config, match);
    RunningGame game{config};
    EnterSkirvane(game);
    Choose(game, MeleeItem::Start);

    game.await("the choice of ships", panels);
    game.tapUntil({"Control_R", "space"}, "the battle", shipsChosen);
    game.tapUntil({"slash"}, "the result", result);
    game.tapUntil({"Escape"}, "the result to go", resultGone);

    game.await("the fleets", FleetsShown(match));
    game.awaitFrames();
    game.tapUntil({"Right"}, "the buttons", SkirvaneShown(match, MeleeItem::Start)); // In case of a surplus Escape.
    config.write("melee.cfg", "");
    Choose(game, MeleeItem::Quit);
    Choose(game, MainItem::Quit);

    ExpectOrderlyEnd(game);
    EXPECT_THAT(game.log(), HasSubstr("loading music/battle"));
    EXPECT_EQ(config.read("melee.cfg"), reference.config.read("melee.cfg"));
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
        Prepare(config, match);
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
    Prepare(config, Match({}, lower));
    Prepare(guestConfig, Match(upper, {}));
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
