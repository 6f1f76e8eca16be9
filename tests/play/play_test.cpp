// The real executable, played through its window and its keyboard.

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "tests/play/fixtures/saved_places.h"
#include "tests/play/fixtures/short_match.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/loopback.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleet_records.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"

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

/// Docking at the starbase, after the alliance was founded.
void AtTheStarbase() {
    PutFlagshipAt(SavedPlace::Starbase);
}

/// In the orbit of the home system's innermost planet.
void InOrbit() {
    ActivityWord = Activity{ActivityCode::SolarSystem};
    FlagshipLocation& location = GameState.global.location;
    location.savedPlanet = 1;
    location.savedOrbit = 1;
}

/// In hyperspace, short of the home star, where no ship comes.
void InHyperspace() {
    ActivityWord = Activity{ActivityCode::Hyperspace};
    const DisplayPoint at = UniverseToDisplay({1752, 1600});
    GameState.flagship.x = at.x;
    GameState.flagship.y = at.y;
    for (RaceListEntry& race : GameState.global.raceList)
        race.strength = 0;
}

/// Met by a ship of the Kapreth in the home system, whose talk ends in battle.
void MetByTheKapreth() {
    ActivityWord = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::StartEncounter);
    CloneRaceShip(Race::Kapreth, GameState.global.encounterQueue);
    SetState(State::BattleFollows, 1);
}

/// A game far enough on that its save is larger than `bytes`: its star scans are noise, which packs to no less.
void WithScansOfMoreThan(std::size_t bytes) {
    std::vector<std::uint8_t> scans(bytes);
    std::mt19937 random{5};
    std::ranges::generate(scans, [&] { return static_cast<std::uint8_t>(random()); });
    StateFile& file = *StateFileOpen(StateFileIndex::StarInfo, "wb");
    StateFileWrite(scans, 1, file);
    StateFileClose(file);
}

/// Every file of the directory of saved games, by name.
std::map<std::string, std::string> SavedGames(const TempDir& config) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator{config.path("save")})
        files[entry.path().filename().string()] = config.read("save/" + entry.path().filename().string());
    return files;
}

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

namespace {

void ToTheSavedGames(RunningGame& game) {
    SkipTitle(game);
    Choose(game, MainItem::LoadGame);
    game.await("the saved games", LoadMenuShown());
}

void LoadTheGame(RunningGame& game) {
    ToTheSavedGames(game);
    // A second select would open the first screen's menu item.
    game.tapOnStill("Return");
}

void ToTheStarbase(RunningGame& game) {
    LoadTheGame(game);
    game.await("the starbase", StarbaseMenuShown(0));
    game.awaitFrames();
}

void ToItsTalk(RunningGame& game) {
    ToTheStarbase(game);
    game.tap("Return");
    game.await("the talk", [](const Picture& now) { return !StarbaseMenuShown(0)(now); });
    game.awaitFrames();
    EXPECT_THAT(game.log(), HasSubstr("conversations/commander"));
}

void ToTheOrbit(RunningGame& game) {
    LoadTheGame(game);
    game.awaitLog("the orbit's music", "music/orbit");
    game.await("the orbit's menu",
               GameMenuShown(GroupFirst(GameMenuGroup::Orbit), ItemNumber(GameMenuItem::PlanetScan)));
    game.awaitFrames();
}

/// The scan's menu numbers its items from its first.
void ToTheSurface(RunningGame& game) {
    constexpr int kScanAll = 4;
    constexpr int kLander = 5;
    ToTheOrbit(game);
    game.tap("Return");
    game.await("the scan's menu", GameMenuShown(GroupFirst(GameMenuGroup::Scan), kScanAll));
    game.awaitFrames();
    game.tap("Down");
    game.await("the lander's item", GameMenuShown(GroupFirst(GameMenuGroup::Scan), kLander));
    game.awaitFrames();
    // Once to choose the place and once to land there; a surplus fires the lander's gun.
    game.tapUntil({"Return"}, "the surface", SurfaceShown());
    game.awaitFrames();
}

/// The flagship stands still there, and nothing is drawn until it moves; nor does the menu of the flight draw.
void ToHyperspace(RunningGame& game) {
    LoadTheGame(game);
    game.awaitLog("hyperspace's music", "music/hyperspace");
    game.await("hyperspace", GameFrameShown());
}

void ToTheFlightMenu(RunningGame& game) {
    ToHyperspace(game);
    // A surplus cancel does nothing in the main group of the menu.
    game.tapUntil({"Escape"}, "the flight menu",
                  GameMenuShown(GroupFirst(GameMenuGroup::Navigation), ItemNumber(GameMenuItem::StarMap)));
}

void ToTheStarMap(RunningGame& game) {
    ToTheFlightMenu(game);
    game.tapOnStill("Return");
    game.await("the star map", StarMapShown());
}

/// The Kapreth ship waits for the alarm to end; then the player attacks, and fights in the flagship.
void ToTheBattle(RunningGame& game) {
    constexpr int kEncounter = GroupFirst(GameMenuGroup::Encounter);
    LoadTheGame(game);
    game.awaitLog("the red alert", "music/redalert");
    game.await("the encounter's menu", GameMenuShown(kEncounter, static_cast<int>(EncounterChoice::Converse)));
    game.tapOnStill("Down");
    game.await("the attack", GameMenuShown(kEncounter, static_cast<int>(EncounterChoice::Attack)));
    game.tapOnStill("Return");
    const Sight picker = ShipPickerShown();
    game.await("the ship picker", picker);
    // A surplus select in the battle does nothing.
    game.tapUntil({"Return"}, "the battle", [&](const Picture& now) { return !picker(now); });
    game.awaitFrames();
}

/// The screens of a game in progress, each reached from the start of the game with the saved game it needs.
struct Stop {
    const char* screen;
    std::function<void()> place;
    std::function<void(RunningGame&)> reach;
};

std::vector<Stop> Stops() {
    return {
        {"the saved games", AtTheStarbase, ToTheSavedGames},
        {"the starbase", AtTheStarbase, ToTheStarbase},
        {"its talk", AtTheStarbase, ToItsTalk},
        {"the orbit", InOrbit, ToTheOrbit},
        {"the lander on a surface", InOrbit, ToTheSurface},
        {"hyperspace", InHyperspace, ToHyperspace},
        {"the star map", InHyperspace, ToTheStarMap},
        {"an encounter's battle", MetByTheKapreth, ToTheBattle},
    };
}

/// The game must leave the saved games as it found them.
void VisitEachStopAndLeave(const HeadlessGame& reference, const TempDir& config,
                           const std::function<void(RunningGame&)>& leave) {
    for (const Stop& stop : Stops()) {
        SCOPED_TRACE(stop.screen);
        SaveArrangedGame(reference, config, stop.place);
        const auto saved = SavedGames(config);
        RunningGame game{config};
        stop.reach(game);
        leave(game);
        ExpectOrderlyEnd(game);
        EXPECT_EQ(SavedGames(config), saved);
    }
}

} // namespace

TEST_F(Play, ClosingTheWindowOnEachScreenOfTheAdventureEndsInOrder) {
    VisitEachStopAndLeave(reference, config, [](RunningGame& game) { game.closeWindow(); });
}

TEST_F(Play, TheExitKeyOnEachScreenOfTheAdventureLeavesTheGameInOrder) {
    VisitEachStopAndLeave(reference, config, [](RunningGame& game) {
        game.tapUntil({"F10"}, "the question whether to quit", QuitQuestionShown(false));
        // The answer is no until an arrow changes it; a surplus arrow would change it back.
        game.tapOnStill("Left");
        game.await("yes", QuitQuestionShown(true));
        game.tapOnStill("Return");
        game.await("the main menu", TitleOrMainMenu());
        Choose(game, MainItem::Quit);
    });
}

TEST_F(Play, ASaveThatCannotBeWrittenKeepsTheOldOneAndSaysSo) {
    // Far below a saved game with the scans, far above the log of a run.
    constexpr std::uint64_t kRoom = 512 << 10;
    const struct {
        const char* directory;
        std::function<void()> place;
        std::function<void()> restrict;
        RoomOnDisk room;
    } cases[] = {
        {"read-only", InHyperspace,
         [&] {
             std::filesystem::permissions(config.path("save"),
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                          std::filesystem::perm_options::replace);
         },
         std::nullopt},
        {"full",
         [] {
             InHyperspace();
             WithScansOfMoreThan(2 * kRoom);
         },
         [] {}, kRoom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        SaveArrangedGame(reference, config, c.place);
        const auto saved = SavedGames(config);
        c.restrict();
        RunningGame game{config, {}, LeakCheck::On, c.room};
        ToTheFlightMenu(game);
        for (const int item : {static_cast<int>(kSubmenuEntry), ItemNumber(GameMenuItem::GameMenu)}) {
            game.tapOnStill("Down");
            game.await("the next item down", GameMenuShown(GroupFirst(GameMenuGroup::Navigation), item));
        }
        game.tapOnStill("Return");
        game.await("the save item", GameMenuShown(GroupFirst(GameMenuGroup::Options), 0));
        game.tapOnStill("Return");
        game.await("the slots to save in", LoadMenuShown(true));
        game.tapOnStill("Return");
        game.await("the word that saving failed", SaveFailedShown());
        EXPECT_EQ(SavedGames(config), saved);
        game.tapOnStill("Return");
        game.await("the slots again", LoadMenuShown(true));
        game.closeWindow();
        EXPECT_EQ(game.awaitExit(), 0) << game.log();
        EXPECT_EQ(SavedGames(config), saved);
        std::filesystem::permissions(config.path("save"), std::filesystem::perms::owner_all);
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
