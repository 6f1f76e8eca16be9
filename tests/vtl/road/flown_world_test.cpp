// What a player does on a world and at the station, played by keys through the real game loop. Each test sets its
// scene up with the jumping driver, which puts the flagship where the piece begins, and then lets the piece play.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "sound/effects.h"
#include "support/log.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/road/flown_world.h"
#include "tests/vtl/road/home_places.h"
#include "tests/vtl/road/road_driver.h"
#include "vtl/activity_loop.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/control_mode.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/station/outfit.h"

namespace {

using Kind = Step::Kind;

constexpr int kStronghold = 29;
constexpr int kStrongholdPlanet = 4;
constexpr int kStrongholdMoon = 0;
constexpr int kGuards = 6;
constexpr int kGenerators = 8;
/// What the lander's hold takes on one trip, without its upgrade.
constexpr int kLanderHold = 50;

class FlownWorld : public ScreenTest {
protected:
    ~FlownWorld() override {
        ActivityWord = Activity{};
        PendingActivity = Activity{};
    }

    /// A new game, played through the game loop until the driver's links are done.
    void Play() {
        const std::uint32_t gravesBefore = LogKeptLineCount();
        PlayOnGameThread([] {
            SideControlMode = {kHumanControl, kBestComputerControl};
            ASSERT_TRUE(SetPlayerInputAll());
            InitNewGameState();
            // The screens wait for their sounds to end, which they never do here.
            GameState.global.options.set(GameOption::MusicOff);
            GameState.global.options.set(GameOption::SoundOff);
            RunActivityLoop();
            StopSoundEffects();
            UnloadSystemGraphics();
            UnloadLanderGraphics();
            FreeGameQueues();
            ClearPlayerInputAll();
        });
        EXPECT_EQ(LogKeptLineCount(), gravesBefore) << log.text();
    }
};

/// What the game shows once the piece is done, as the link ends.
struct Seen {
    std::uint16_t held = 0;
    std::uint8_t landers = 0;
    bool inOrbit = false;
};

void See(Seen& seen, std::size_t mineralRow) {
    seen.held = GameState.flagship.minerals[mineralRow];
    seen.landers = GameState.flagship.landers;
    seen.inOrbit = CurrentSystem && CurrentSystem->orbitRequested && !CurrentLander;
}

TEST_F(FlownWorld, TheLanderDigsTheStorysRadioactivesAndComesBack) {
    // The worlds of the home system that hold radioactives: Mercury, and two of Jupiter's moons. Jupiter's first moon
    // quakes the most, and asks for two trips' worth.
    const struct {
        const char* world;
        int planet;
        int moon;
        int wanted;
    } cases[] = {
        {"Mercury", kMercury, kPlanetItself, 10},
        {"Jupiter's first moon", kJupiter, 0, 60},
        {"Jupiter's second moon", kJupiter, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        PieceRecord record;
        Seen before;
        Seen after;
        Link mining{.name = c.world,
                    .before = [&] { See(before, kReactorFuel); },
                    .steps = {{.kind = Kind::Orbit, .planet = c.planet, .moon = c.moon}},
                    .expect = [&] { See(after, kReactorFuel); },
                    .over = MineElementClass(player, kReactorFuel, c.wanted, &record)};
        RoadDriver driver{player, game.sound, {std::move(mining)}};
        Play();
        EXPECT_EQ(driver.link(), 1U);
        EXPECT_EQ(record.gaveUp, "");
        EXPECT_GE(after.held - before.held, c.wanted);
        EXPECT_EQ(record.mined, after.held - before.held);
        EXPECT_EQ(after.landers, before.landers - record.landersLost);
        EXPECT_TRUE(after.inOrbit);
        EXPECT_GE(record.trips, c.wanted / kLanderHold + 1);
        std::printf("%s: %d units in %d trips, %d frames, %d landers and %d crew lost\n", c.world, record.mined,
                    record.trips, record.frames, record.landersLost, record.crewLost);
    }
}

TEST_F(FlownWorld, TheStationBuysTheHoldAndSellsFuelLandersPodsAndCrew) {
    // An allied station, and a hold that the lander might have filled: radioactives, and a heavier load of another
    // class.
    constexpr int kRadioactives = 40;
    constexpr int kBaseMetals = 3;
    constexpr int kMetals = 900;
    constexpr int kFuelBought = 5;
    constexpr int kCrewHired = 10;
    std::vector<PieceRecord> records(5);
    FlagshipRecord before;
    FlagshipRecord afterSale;
    FlagshipRecord after;
    std::uint32_t saleWorth = 0;
    Link shopping{.name = "the hold sold and the flagship outfitted",
                  .before = [] { SetState(State::AllianceFounded, 1); },
                  .steps = {{.kind = Kind::Cargo, .planet = kReactorFuel, .amount = kRadioactives},
                            {.kind = Kind::Cargo, .planet = kBaseMetals, .amount = kMetals},
                            {.kind = Kind::Happen,
                             .happen =
                                 [&] {
                                     before = GameState.flagship;
                                     const auto& worth = GameState.global.mineralWorth;
                                     saleWorth = kRadioactives * worth[kReactorFuel] + kMetals * worth[kBaseMetals];
                                 }},
                            {.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kStarbase}},
                  .expect = [&] { after = GameState.flagship; }};
    // The sale's replies go through the driver's own recorder, which is there once the driver is.
    RoadDriver* driver = nullptr;
    shopping.over = [&, pieces = PlayPiece{}]() mutable {
        if (!pieces)
            pieces = InTurn({SellCargo(player, driver->talk, &records[0]),
                             [&] {
                                 afterSale = GameState.flagship;
                                 return true;
                             },
                             BuyFuel(player, kFuelBought, &records[1]),
                             BuyFitting(player, FlagshipModule::Lander, 1, &records[2]),
                             BuyFitting(player, FlagshipModule::CrewPodModule, 1, &records[3]),
                             HireCrew(player, kCrewHired, &records[4])});
        return pieces();
    };
    RoadDriver shop{player, game.sound, {std::move(shopping)}};
    driver = &shop;
    Play();
    EXPECT_EQ(shop.link(), 1U);
    for (const PieceRecord& record : records)
        EXPECT_EQ(record.gaveUp, "");

    EXPECT_EQ(afterSale.cargoTotal, 0);
    EXPECT_EQ(afterSale.resourceUnits, before.resourceUnits + saleWorth);
    EXPECT_EQ(after.fuel, before.fuel + kFuelBought * 100);
    EXPECT_EQ(after.landers, before.landers + 1);
    EXPECT_EQ(std::ranges::count(after.moduleSlots, FlagshipModule::CrewPodModule),
              std::ranges::count(before.moduleSlots, FlagshipModule::CrewPodModule) + 1);
    EXPECT_EQ(after.crew, before.crew + kCrewHired);
    const std::uint32_t spent =
        kFuelBought * GameState.global.fuelPrice + OutfitPrice(static_cast<std::uint8_t>(FlagshipModule::Lander)) +
        OutfitPrice(static_cast<std::uint8_t>(FlagshipModule::CrewPodModule)) + kCrewHired * GameState.global.crewPrice;
    EXPECT_EQ(after.resourceUnits, afterSale.resourceUnits - spent);
    int frames = 0;
    for (const PieceRecord& record : records)
        frames += record.frames;
    std::printf("Station: %u units earned, %u spent, %d frames\n", saleWorth, spent, frames);
}

TEST_F(FlownWorld, APurchaseTheStationRefusesLeavesItsMenuForTheNextPiece) {
    // No resource units for a module: the piece says so, and the sale after it still finds the menu.
    constexpr int kRadioactives = 20;
    std::vector<PieceRecord> records(2);
    std::uint32_t unitsBefore = 0;
    FlagshipRecord after;
    Link shopping{.name = "a module refused, and the hold sold",
                  .before = [] { SetState(State::AllianceFounded, 1); },
                  .steps = {{.kind = Kind::Cargo, .planet = kReactorFuel, .amount = kRadioactives},
                            {.kind = Kind::Happen,
                             .happen =
                                 [&] {
                                     unitsBefore = GameState.flagship.resourceUnits;
                                     ASSERT_LT(unitsBefore,
                                               OutfitPrice(static_cast<std::uint8_t>(FlagshipModule::CrewPodModule)));
                                 }},
                            {.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kStarbase}},
                  .expect = [&] { after = GameState.flagship; }};
    RoadDriver* driver = nullptr;
    shopping.over = [&, pieces = PlayPiece{}]() mutable {
        if (!pieces)
            pieces = InTurn({BuyFitting(player, FlagshipModule::CrewPodModule, 1, &records[0]),
                             SellCargo(player, driver->talk, &records[1])});
        return pieces();
    };
    RoadDriver shop{player, game.sound, {std::move(shopping)}};
    driver = &shop;
    Play();
    EXPECT_EQ(shop.link(), 1U);
    EXPECT_EQ(records[0].gaveUp, "the station did not sell the fitting");
    EXPECT_EQ(records[1].gaveUp, "");
    EXPECT_EQ(after.cargoTotal, 0);
    EXPECT_EQ(after.resourceUnits,
              unitsBefore + kRadioactives * std::uint32_t{GameState.global.mineralWorth[kReactorFuel]});
}

TEST_F(FlownWorld, TheLanderFetchesTheMoonbasesStrongboxByItsEnergyNode) {
    PieceRecord record;
    bool inOrbit = false;
    Link strongbox{.name = "the lunar strongbox fetched",
                   .steps = {{.kind = Kind::Orbit, .planet = kHomeWorld, .moon = kEarthsMoon}},
                   .expect = [&] { inOrbit = CurrentSystem && CurrentSystem->orbitRequested && !CurrentLander; },
                   .over = TakeEnergyNode(player, State::MoonbaseTaken, &record)};
    RoadDriver driver{player, game.sound, {std::move(strongbox)}};
    Play();
    EXPECT_EQ(driver.link(), 1U);
    EXPECT_EQ(record.gaveUp, "");
    EXPECT_EQ(record.trips, 1);
    EXPECT_EQ(GetState(State::MoonbaseTaken), 1);
    EXPECT_TRUE(inOrbit);
}

/// The flagship as the Syllox rebuild leaves it, with its hull in the first ten module slots and every drive and jet
/// fitted, and as a player might fit out the six slots that the refit leaves to them: three crew pods, a recharger,
/// and the heaviest guns in the two rear slots that fire ahead.
void FitOutForTheStronghold() {
    using enum FlagshipModule;
    constexpr std::array kRebuiltHull{SylloxVaneFore, SylloxVaneAft, SylloxConduit,  SylloxLattice, BombHousing,
                                      SylloxLattice,  SylloxConduit, SylloxVaneFore, SylloxVaneAft, SylloxCore};
    constexpr std::array kFitting{CrewPodModule, CrewPodModule, CrewPodModule, RechargerModule, GunModule3, GunModule3};
    FlagshipRecord& flagship = GameState.flagship;
    SetState(State::FlagshipRefit, kRefitDone);
    std::ranges::copy(kRebuiltHull, flagship.moduleSlots.begin());
    std::ranges::copy(kFitting, flagship.moduleSlots.begin() + kFirstRefitSlot);
    flagship.driveSlots.fill(DriveUnit);
    flagship.jetSlots.fill(JetUnit);
    flagship.crew = static_cast<std::uint16_t>(kCrewPerPod * std::ranges::count(flagship.moduleSlots, CrewPodModule));
}

/// The jumped road's way with a battle, for every battle but the final one, which is fought.
BattleOutcomeHook jumpedBattles = nullptr;
bool AllButTheFinalBattleDecided() {
    return !IsFinalBattle() && jumpedBattles();
}

/// The flagship at the stronghold's moon, after the TalkingPet's visit has sent the guard ring away, with six guards
/// to fight and the station behind them. Each try waits some days in hyperspace first, so that its battles draw other
/// numbers. With `guardsDecided` the guards fall to the jumped road's hook, and only the station is fought.
Link AtTheStronghold(int days, bool guardsDecided, PlayPiece piece) {
    Link link{.name = "the stronghold's battles fought by keys",
              .before =
                  [] {
                      SetState(State::AllianceFounded, 1);
                      SetState(State::StrongholdFound, 1);
                      SetState(State::NexariBattleDecided, 1);
                  },
              .steps = {{.kind = Kind::PassDays, .amount = days},
                        {.kind = Kind::GoTo, .special = kStronghold},
                        {.kind = Kind::Happen,
                         .happen =
                             [guardsDecided] {
                                 FitOutForTheStronghold();
                                 jumpedBattles =
                                     SetBattleOutcomeHook(guardsDecided ? AllButTheFinalBattleDecided : nullptr);
                             }},
                        {.kind = Kind::Orbit, .planet = kStrongholdPlanet, .moon = kStrongholdMoon}},
              .attack = true,
              .over = std::move(piece)};
    if (guardsDecided)
        link.battles = {Outcome::Win};
    return link;
}

void Print(const char* battle, int days, const BattleRecord& record) {
    std::printf("%s, after %d days: %s in %d frames, %d destroyed, crew %d to %d\n", battle, days,
                record.won ? "won" : (record.lost ? "lost" : "undecided"), record.frames, record.targetsDestroyed,
                record.crewBefore, record.crewAfter);
}

TEST_F(FlownWorld, TheGuardFightAndTheStationBattleAreFlownByKeysToTheirEnd) {
    // Each battle ends, won or with the flagship lost, and the flagship's guns destroy what they are aimed at.
    constexpr int kTries = 3;
    int guardsDestroyed = 0;
    for (int days = 0; days < kTries; ++days) {
        BattleRecord guards;
        BattleRecord station;
        RoadDriver driver{
            player,
            game.sound,
            {AtTheStronghold(days, false, InTurn({FlyBattle(player, &guards), FlyBattle(player, &station)}))}};
        Play();
        Print("guards", days, guards);
        EXPECT_GT(guards.frames, 0);
        EXPECT_EQ(guards.crewBefore, kCrewPerPod * 3);
        EXPECT_NE(guards.won, guards.lost);
        guardsDestroyed += guards.targetsDestroyed;
        if (guards.won) {
            Print("station", days, station);
            EXPECT_NE(station.won, station.lost);
        }
    }
    EXPECT_GT(guardsDestroyed, 0);
}

TEST_F(FlownWorld, TheStationBattleIsFlownByKeysToItsEnd) {
    constexpr int kTries = 3;
    for (int days = 0; days < kTries; ++days) {
        BattleRecord station;
        RoadDriver driver{player, game.sound, {AtTheStronghold(days, true, FlyBattle(player, &station))}};
        Play();
        Print("station", days, station);
        EXPECT_GT(station.frames, 0);
        EXPECT_NE(station.won, station.lost);
        EXPECT_EQ(station.won, station.targetsDestroyed == kGenerators);
    }
}

} // namespace
