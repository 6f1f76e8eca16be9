// What a player does on a world and at the station, played by keys through the real game loop. Each test sets its
// scene up with the jumping driver, which puts the flagship where the piece begins, and then lets the piece play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "sound/effects.h"
#include "support/log.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/road/flown_world.h"
#include "tests/vtl/road/road_driver.h"
#include "vtl/activity_loop.h"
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

constexpr int kMercury = 0;
constexpr int kReactorFuel = 6;
constexpr int kJupiter = 4;
constexpr int kHomeWorld = 2;
constexpr int kStarbase = 0;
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

} // namespace
