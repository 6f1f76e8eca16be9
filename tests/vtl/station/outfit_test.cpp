// The outfit screen: fuel bought and sold a unit at a time, modules fitted and sold back, and what may not be taken
// out or fitted where.

#include "vtl/station/outfit.h"

#include <gtest/gtest.h>

#include "tests/vtl/station/station_fixture.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"

namespace {

using enum FlagshipModule;

constexpr auto kCrewPod = static_cast<std::uint8_t>(CrewPodModule);
constexpr auto kLightGun = static_cast<std::uint8_t>(GunModule1);
constexpr auto kRecharger = static_cast<std::uint8_t>(RechargerModule);

class Outfit : public StationTest {
protected:
    Outfit() { GameState.flagship.resourceUnits = 10000; }
};

TEST_F(Outfit, FuelIsCountedInWholeUnitsFromTheMomentTheScreenOpens) {
    // Rounds to the nearest 100, with the half going up: 1249 becomes 1200 and 1250 becomes 1300.
    const struct {
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {{1234, 1200}, {1250, 1300}, {1249, 1200}, {0, 0}, {6000, 6000}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundFuelToUnit(c.before), c.after) << c.before;

    GameState.flagship.fuel = 1250;
    // The keys are queued first and played while RunScreen has the screen open. Leaving at once
    // still changes the fuel, so the rounding comes from opening the screen and not from a
    // purchase.
    player.wait(800).tap(SDLK_ESCAPE);
    RunScreen(OutfitScreen);
    EXPECT_EQ(GameState.flagship.fuel, 1300U);
}

TEST_F(Outfit, FuelIsBoughtAndSoldAUnitAtATimeWithinTheTanksAndTheUnits) {
    const std::uint32_t full = FuelCapacity();
    const std::uint32_t price = GameState.global.fuelPrice;
    // One unit is 100 of fuel at fuelPrice. The refused cases sit right at their limits: full
    // tanks, empty tanks, and one resource unit less than the price.
    const struct {
        const char* what;
        std::uint32_t fuel;
        std::uint32_t units;
        SDLKey key;
        std::uint32_t fuelAfter;
        std::uint32_t unitsAfter;
    } cases[] = {
        {"bought", 1000, 100, SDLK_UP, 1100, 100 - price},
        {"sold", 1000, 100, SDLK_DOWN, 900, 100 + price},
        {"no room in the tanks", full, 100, SDLK_UP, full, 100},
        {"nothing to sell", 0, 100, SDLK_DOWN, 0, 100},
        {"not enough units", 1000, price - 1, SDLK_UP, 1000, price - 1},
    };
    for (const auto& c : cases) {
        GameState.flagship.fuel = c.fuel;
        GameState.flagship.resourceUnits = c.units;
        // Return enters the fuel item, the arrow trades one unit, the first Escape leaves the item
        // and the second leaves the screen.
        player.wait(800).tap(SDLK_RETURN).tap(c.key).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
        RunScreen(OutfitScreen);
        EXPECT_EQ(GameState.flagship.fuel, c.fuelAfter) << c.what;
        EXPECT_EQ(GameState.flagship.resourceUnits, c.unitsAfter) << c.what;
    }
}

TEST_F(Outfit, AModuleIsFittedIntoAnEmptySlotAndSoldBackForWhatItCost) {
    const std::uint32_t price = OutfitPrice(kCrewPod);
    ASSERT_EQ(price, 2000U);
    ASSERT_EQ(GameState.flagship.moduleSlots[0], EmptyModuleSlot);
    // The second item opens the slots at the bow; select there offers a crew pod first, and select buys it.
    player.wait(800).tap(SDLK_DOWN).tap(SDLK_RETURN).tap(SDLK_RETURN).then([] {
        WritePicture("outfit-offer");
        EXPECT_EQ(GameState.flagship.moduleSlots[0], EmptyModuleSlot);
    });
    // 10000 - 2000 leaves 8000. The capacity comes to two pods because the flagship has another
    // besides the one in slot 0.
    player.tap(SDLK_RETURN).then([price] {
        WritePicture("outfit-fitted");
        EXPECT_EQ(GameState.flagship.moduleSlots[0], CrewPodModule);
        EXPECT_EQ(GameState.flagship.resourceUnits, 10000 - price);
        EXPECT_EQ(CrewCapacity(), 2 * kCrewPerPod);
    });
    // The same key on a filled slot sells the module, for the full 2000, which brings the units
    // back to 10000.
    player.tap(SDLK_RETURN).then([] { WritePicture("outfit-sold"); }).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(OutfitScreen);
    EXPECT_EQ(GameState.flagship.moduleSlots[0], EmptyModuleSlot);
    EXPECT_EQ(GameState.flagship.resourceUnits, 10000U);
}

TEST_F(Outfit, ALanderIsBoughtIntoTheRack) {
    const std::uint8_t landers = GameState.flagship.landers;
    // Down from the module slots reaches the rack, at its first place, which holds the lander of a new game.
    player.wait(800).tap(SDLK_DOWN).tap(SDLK_RETURN).tap(SDLK_DOWN).tap(SDLK_RIGHT).tap(SDLK_RETURN).tap(SDLK_RETURN);
    player.then([] { WritePicture("outfit-lander"); });
    player.tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(OutfitScreen);
    EXPECT_EQ(GameState.flagship.landers, landers + 1);
    // Code 0 stands for the lander in the price lookup.
    EXPECT_EQ(GameState.flagship.resourceUnits, 10000 - OutfitPrice(0));
}

TEST_F(Outfit, NothingIsTakenOutThatWouldLeaveCrewCargoOrFuelWithoutRoom) {
    auto& flagship = GameState.flagship;
    // With one module of each kind left, taking it out leaves no room for crew or cargo, and for
    // fuel just what the flagship holds without tanks.
    flagship.moduleSlots.fill(EmptyModuleSlot);
    flagship.moduleSlots[2] = CrewPodModule;
    flagship.moduleSlots[4] = StorageBay;
    flagship.moduleSlots[6] = FuelTank;
    const struct {
        const char* what;
        int slot;
        std::uint16_t crew;
        std::uint16_t cargo;
        std::uint32_t fuel;
        bool strands;
    } cases[] = {
        {"the only pod with one aboard", 2, 1, 0, 0, true},
        {"the only pod, empty", 2, 0, 0, 0, false},
        {"the only bay with cargo", 4, 0, 1, 0, true},
        {"the only bay, empty", 4, 0, 0, 0, false},
        {"a tank whose fuel fits the rest", 6, 0, 0, kBuiltInFuel, false},
        {"a tank whose fuel does not", 6, 0, 0, kBuiltInFuel + 100, true},
    };
    // The limit itself is allowed: kBuiltInFuel still fits when the tank is gone, 100 more does
    // not. All three loads are set each time, so nothing carries over from the case before.
    for (const auto& c : cases) {
        flagship.crew = c.crew;
        flagship.cargoTotal = c.cargo;
        flagship.fuel = c.fuel;
        EXPECT_EQ(RemovalStrands(c.slot), c.strands) << c.what;
    }
}

TEST_F(Outfit, OnlyPricedKindsAreOfferedAndGunsOnlyAtTheBowAndTheStern) {
    // A new game sells crew pods, storage bays, fuel tanks, rechargers and the light gun.
    const struct {
        std::uint8_t from;
        int slot;
        bool forward;
        std::uint8_t to;
    } cases[] = {
        {kRecharger, 5, true, kCrewPod},  {kRecharger, 0, true, kLightGun}, {kRecharger, 13, true, kLightGun},
        {kCrewPod, 5, false, kRecharger}, {kCrewPod, 15, false, kLightGun}, {0, 3, true, 0},
    };
    // Stepping wraps round and skips kinds that the slot cannot take. Forward from the recharger,
    // slot 5 passes over the gun to the crew pod, while slots 0 and 13 stop at the gun; backward
    // from the crew pod, slot 5 gives the recharger and slot 15 the gun.
    for (const auto& c : cases)
        EXPECT_EQ(StepCandidate(c.from, c.slot, c.forward), c.to) << int{c.from} << " at " << c.slot;
    EXPECT_FALSE(CandidateQualifies(kLightGun, 12));

    GameState.global.modulePrices.fill(0);
    // With one kind priced, the search goes all the way round and ends where it began.
    GameState.global.modulePrices[kCrewPod] = 1;
    EXPECT_EQ(StepCandidate(kCrewPod, 4, true), kCrewPod);
}

TEST_F(Outfit, AfterTheRefitTheLandersAndTheAlliancesSlotsAreOutOfReach) {
    const struct {
        std::uint8_t from;
        bool up;
        std::uint8_t before;
        std::uint8_t after;
    } cases[] = {{kDriveSlots, true, kLanderPlaces, kModuleSlots}, {kModuleSlots, false, kLanderPlaces, kDriveSlots}};
    for (const auto& c : cases) {
        EXPECT_EQ(StepSlotKind(c.from, c.up), c.before);
        // The same step is taken before and after the refit: the lander places between the drive
        // and the module slots are passed over once it is done. The state is cleared afterwards so
        // that the next case starts before the refit.
        SetState(State::FlagshipRefit, kRefitDone);
        EXPECT_EQ(StepSlotKind(c.from, c.up), c.after);
        SetState(State::FlagshipRefit, 0);
    }
    SetState(State::FlagshipRefit, kRefitDone);
    EXPECT_EQ(SlotRangeOf(kModuleSlots).first, kFirstRefitSlot);
    EXPECT_EQ(SlotRangeOf(kModuleSlots).last, 15);

    // The module slots open at the first that the flagship's own crew may fit.
    GameState.flagship.moduleSlots.fill(EmptyModuleSlot);
    player.wait(800).tap(SDLK_DOWN).tap(SDLK_RETURN).tap(SDLK_RETURN).tap(SDLK_RETURN).then([] {
        WritePicture("outfit-after-refit");
    });
    player.tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(OutfitScreen);
    // The same keys put a pod in slot 0 before the refit, so the pod's place shows where the
    // cursor started.
    EXPECT_EQ(GameState.flagship.moduleSlots[kFirstRefitSlot], CrewPodModule);
    EXPECT_EQ(GameState.flagship.moduleSlots[0], EmptyModuleSlot);
}

} // namespace
