/*
 * Checks that the flagship's capacities, its energy rate and the spots of its gauges follow from
 * the modules in its slots. Each test starts with empty slots in the shared GameState, fits
 * modules, sets an amount and asks for the result. The gauge functions return the capacity and
 * hand the spot back through an optional, which stays empty when there is nothing to point at. The
 * storage and fuel gauges also leave their colours in the current graphics context, where the
 * tests read them.
 */
#include "vtl/status/flagship_capacities.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/context.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/status/outfit_gauges.h"

namespace {

using enum FlagshipModule;

// GameState is global, so the flagship is reset both before and after each test.
class FlagshipCapacities : public testing::Test {
protected:
    FlagshipCapacities() {
        GameState.flagship = {};
        // A zeroed slot is not taken to be empty: each of the three arrays is filled with its own
        // empty value.
        std::ranges::fill(GameState.flagship.moduleSlots, EmptyModuleSlot);
        std::ranges::fill(GameState.flagship.driveSlots, EmptyDriveSlot);
        std::ranges::fill(GameState.flagship.jetSlots, EmptyJetSlot);
    }
    ~FlagshipCapacities() override { GameState.flagship = {}; }

    static void Fit(int slot, FlagshipModule kind) { GameState.flagship.moduleSlots.at(slot) = kind; }

    HeadlessGraphics graphics;
};

TEST_F(FlagshipCapacities, FollowFromTheFittedModules) {
    EXPECT_EQ(CrewCapacity(), 0);
    // The ship holds 1000 fuel even without a tank.
    EXPECT_EQ(FuelCapacity(), 1000U);
    Fit(0, CrewPodModule);
    Fit(3, CrewPodModule);
    Fit(4, StorageBay);
    Fit(5, FuelTank);
    Fit(6, LargeFuelTank);
    Fit(7, GunModule1);
    GameState.flagship.driveSlots.at(2) = DriveUnit;
    // Two pods of 50 crew make 100, and the gun module adds nothing. The fuel is 1000 for the bare
    // ship, 5000 for the tank and 10000 for the large one.
    EXPECT_EQ(CrewCapacity(), 100);
    EXPECT_EQ(StorageCapacity(), 500);
    EXPECT_EQ(FuelCapacity(), 16000U);
    EXPECT_EQ(CountModules(CrewPodModule), 2);
    // The drive unit sits in driveSlots, so the count has to look beyond the module slots.
    EXPECT_EQ(CountModules(DriveUnit), 1);
    EXPECT_EQ(CountModules(JetUnit), 0);
}

TEST_F(FlagshipCapacities, WithoutAPodThereIsNoCrewSpot) {
    GameState.flagship.crew = 3;
    std::optional<Point> spot;
    EXPECT_EQ(CrewGaugeSpot(spot), 0);
    EXPECT_FALSE(spot);
}

TEST_F(FlagshipCapacities, TheCrewSpotIsTheNextDotInItsPod) {
    // Pods fill from the highest slot down, five dots to a row and two pixels apart. Crew 7 is 1
    // row and 2 dots: x 207 - 4 = 203, y 34 - 2 = 32. The next slot's pod starts 12 pixels to the
    // left.
    Fit(15, CrewPodModule);
    Fit(14, CrewPodModule);
    const struct {
        std::uint16_t crew;
        std::optional<Point> spot;
    } cases[] = {
        {0, Point{207, 34}},  // slot 15, row 0, column 0
        {7, Point{203, 32}},  // row 1, column 2
        {49, Point{199, 16}}, // the last dot of the first pod
        {50, Point{195, 34}}, // the second pod, from slot 14
        {100, std::nullopt},  // full: no next dot
    };
    for (const auto& c : cases) {
        GameState.flagship.crew = c.crew;
        std::optional<Point> spot;
        EXPECT_EQ(CrewGaugeSpot(spot), 100);
        EXPECT_EQ(spot, c.spot) << c.crew;
    }
}

TEST_F(FlagshipCapacities, TheStorageSpotShowsTheFillOfItsBay) {
    Fit(15, GunModule1); // not a bay: nothing shows there
    Fit(10, StorageBay);
    const struct {
        std::uint16_t cargo;
        Point spot;
        // A bay of 500 has ten rows of 50 units, two pixels apart. 120 units fill two rows, so the
        // spot is on the second, at y 34 - 2 = 32. Below 50 it stays on the bottom row, in black.
        Color color;
    } cases[] = {
        {0, {139, 34}, kBlack},           {30, {139, 34}, kBlack},
        {50, {139, 34}, {255, 255, 255}}, {120, {139, 32}, {231, 231, 231}},
        {500, {139, 16}, {41, 41, 41}},
    };
    for (const auto& c : cases) {
        GameState.flagship.cargoTotal = c.cargo;
        std::optional<Point> spot;
        // A colour that no case expects, so a case passes only if the gauge sets its own.
        Context_SetFgColor({1, 2, 3});
        EXPECT_EQ(StorageGaugeSpot(spot), 500);
        EXPECT_EQ(spot, c.spot) << c.cargo;
        EXPECT_EQ(CurrentContext->fg, c.color) << c.cargo;
    }
}

TEST_F(FlagshipCapacities, TheFuelSpotIsTheLevelOfTheTankBeingFilled) {
    // The first 1000 units belong to no tank, so 999 gives no spot. The tank in slot 15 takes 1000
    // to 5999 and the large one 6000 to 15999, a pixel higher for each 1000: 5999 is four steps
    // up, at y 27 - 4 = 23.
    Fit(15, FuelTank);
    Fit(13, LargeFuelTank);
    const struct {
        std::uint32_t fuel;
        std::optional<Point> spot;
        Color fg;
        Color bg;
    } cases[] = {
        {999, std::nullopt, {}, {}},
        {1000, Point{201, 27}, {123, 0, 0}, {156, 0, 0}},
        {5999, Point{201, 23}, {255, 24, 0}, {255, 57, 0}},
        {6000, Point{177, 30}, {123, 0, 0}, {156, 0, 0}},
        {15999, Point{177, 21}, {255, 173, 0}, {255, 198, 0}},
        {16000, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        GameState.flagship.fuel = c.fuel;
        std::optional<Point> spot;
        EXPECT_EQ(FuelGaugeSpot(spot), 16000U);
        EXPECT_EQ(spot, c.spot) << c.fuel;
        // Without a spot there is no colour to check; those cases only carry blanks.
        if (spot) {
            EXPECT_EQ(CurrentContext->fg, c.fg) << c.fuel;
            EXPECT_EQ(CurrentContext->bg, c.bg) << c.fuel;
        }
    }
}

TEST_F(FlagshipCapacities, RechargersStopAtTheShortestWaitAndGeneratorsAddEnergy) {
    EXPECT_EQ(FlagshipEnergyRate(), 22); // one unit each 11 frames: 2.2 a second
    for (int slot = 0; slot < 5; ++slot)
        Fit(slot, RechargerModule);
    // Rates are in tenths of a unit a second.
    EXPECT_EQ(FlagshipEnergyRate(), 48);
    Fit(5, GeneratorModule);
    // The wait is already at its shortest, so the generator raises the amount given each time: 4.8
    // a second becomes 9.6.
    EXPECT_EQ(FlagshipEnergyRate(), 96);
}

} // namespace
