/*
 * Fits modules into the global flagship record, starts a battle from it and checks what the ship
 * can then do. The record must be filled before the battle starts, and one test relies on crew
 * written back to it by the battle before. A second fixture flies the same ship through
 * hyperspace, where fuel, the autopilot and the saved velocity come into play.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/state/game_state.h"

namespace {

using enum FlagshipModule;

// Each test starts from the same bare ship: drives and jets in two slots each, one crew pod and 50
// crew. Since the record is a reference into GameState, whatever a test fits is seen by the next
// encounter.
class Flagship : public ShipTest {
protected:
    Flagship() {
        record.moduleSlots.fill(EmptyModuleSlot);
        record.driveSlots = {DriveUnit, DriveUnit};
        record.jetSlots = {JetUnit, JetUnit};
        record.moduleSlots[1] = CrewPodModule;
        record.crew = 50;
    }

    // Call it after fit. The enemy is under human control but gets no keys unless a test presses
    // them, so it stays passive.
    void encounter(int distance = kOutOfReach, ControlMode control = kHumanControl) {
        start({.fleets = {{{ShipId::Flagship}, {ShipId::Krellim}}},
               .controls = {control, kHumanControl},
               .activity = ActivityCode::Encounter,
               .emptyField = true},
              distance);
    }

    void fit(FlagshipModule module, std::initializer_list<std::size_t> slots) {
        for (const std::size_t slot : slots)
            record.moduleSlots[slot] = module;
    }

    FlagshipRecord& record = GameState.flagship;
};

TEST_F(Flagship, TakesItsNumbersFromWhatIsFitted) {
    fit(GunModule1, {15, 2});
    fit(RechargerModule, {3, 4, 5, 6});
    fit(GeneratorModule, {7});
    encounter();
    EXPECT_EQ(descriptor().characteristics, (ShipCharacteristics{16, 4, 2, 3, 0, 4, 13, 5, 6, 9, 10}));
    // The 50 in the record plus the captain.
    EXPECT_EQ(crew(), 51);
    EXPECT_EQ(descriptor().info.maxCrew, 51);
}

TEST_F(Flagship, WritesItsCrewBackWithoutTheCaptain) {
    // The rounds build on each other: 51 minus 10 leaves 41, stored as 40. The second starts with
    // 41 and loses them all, which is stored as the special value.
    for (const auto& [lost, left] : {std::pair{10, 40}, {41, int{kFlagshipLostCrew}}}) {
        encounter();
        battle->damage(0, lost);
        battle->end();
        EXPECT_EQ(record.crew, left);
    }
}

TEST_F(Flagship, WithoutGunsOrDefenceTheKeysCostNothing) {
    encounter(300);
    press({BattleKey::Weapon, BattleKey::Special}, 20);
    EXPECT_EQ(energy(), 42);
    EXPECT_EQ(crewLost(1), 0);
}

TEST_F(Flagship, AllGunsFireForOnePayment) {
    fit(GunModule1, {15, 0});
    fit(GunModule2, {14});
    fit(GunModule3, {13});
    fit(TrackingModule, {2, 3, 4, 5});
    encounter();
    press(BattleKey::Weapon);
    std::vector<std::pair<int, int>> bolts;
    for (const Element* bolt : shots())
        bolts.emplace_back(WrapFacing(bolt->velocity.travelFacing() - ship().facing), bolt->massPoints);
    // Each pair is a course relative to the nose and a mass. Masses 2, 4 and 6 tell the gun
    // modules apart: the second kind fires one facing to either side, the third abeam, and the two
    // of the first kind ahead and astern.
    EXPECT_EQ(bolts, (std::vector<std::pair<int, int>>{{0, 2}, {1, 4}, {15, 4}, {4, 6}, {12, 6}, {8, 2}}));
    EXPECT_EQ(energy(), 42 - (1 + 2 + 4 + 6 + 2 + 9));
}

TEST_F(Flagship, TrackingBendsBoltsOntoTheEnemy) {
    fit(GunModule3, {15});
    // Storage bays come first as a control: the same shot flies past. The second round overwrites
    // those slots with trackers, and the bolt, fired at facing 2, bends towards an enemy at facing
    // 4.
    for (const auto& [module, damage] : {std::pair{StorageBay, 0}, {TrackingModule, 6}}) {
        fit(module, {2, 3, 4});
        encounter(1000);
        battle->place(0, {-500, 0}, 2);
        press(BattleKey::Weapon);
        battle->step(25);
        EXPECT_EQ(crewLost(1), damage);
    }
}

TEST_F(Flagship, PointDefenceBurnsByItsLevelWithinAHundredPixels) {
    fit(DefenceModule, {2, 3, 4, 5, 6, 7, 8, 9, 10});
    // At 100 pixels the burn takes 8 crew for 32 energy, leaving 10; at 102 it neither hurts nor
    // costs.
    for (const auto& [pixels, damage] : {std::pair{100, 8}, {102, 0}}) {
        encounter(PixelsToWorld(pixels));
        press(BattleKey::Special);
        EXPECT_EQ(crewLost(1), damage);
        EXPECT_EQ(energy(), 42 - 4 * damage);
    }
}

TEST_F(Flagship, ItsPilotWinsAFight) {
    fit(GunModule3, {15, 13});
    fit(TrackingModule, {2});
    fit(DefenceModule, {3});
    encounter(1500, kBestComputerControl);
    battle->step(HeadlessBattle::kUsualFrameLimit);
    EXPECT_EQ(battle->winner(), 0);
}

class FlagshipInFlight : public Flagship {
protected:
    /// The record's origin is the top left corner of the universe, and the ship starts facing up.
    void fly(Point target, std::uint32_t fuel) {
        // The old battle goes first, so nothing it does while ending can touch the state set
        // below.
        battle.reset();
        record.x = record.y = 0;
        record.fuel = fuel;
        GameState.global.location = {.autopilotTarget = target};
        GameState.global.flagshipVelocity = {};
        // The flagship warps in first, and obeys from the frame after.
        battle.emplace(BattleSetup{.activity = ActivityCode::Hyperspace}).warpIn();
        battle->step();
    }

    static Point target() { return GameState.global.location.autopilotTarget; }
};

TEST_F(FlagshipInFlight, CoastsToAStopAndThrustsOnlyWithFuel) {
    fly(kNoLocation, 100);
    press(BattleKey::Thrust, 40);
    EXPECT_EQ(velocity(), (Vec2{0, -12 * kVelocityScale}));
    EXPECT_EQ(GameState.global.flagshipVelocity, element().velocity);
    battle->step(40);
    EXPECT_EQ(velocity(), Vec2{});

    // Without fuel the ship stays put, yet in space layer 2 the same thrust moves it with the tank
    // still empty.
    record.fuel = 0;
    press(BattleKey::Thrust, 40);
    EXPECT_EQ(velocity(), Vec2{});
    SetState(State::SpaceLayer, 2);
    press(BattleKey::Thrust, 40);
    EXPECT_NE(velocity(), Vec2{});
}

TEST_F(FlagshipInFlight, TheAutopilotTurnsOntoItsCourseUntilAKeyCancelsIt) {
    // The universe's y axis points up, so 9999 is level with the ship in the top left corner.
    constexpr Point kDueEast{5000, 9999};
    fly(kDueEast, 100);
    battle->step(100);
    EXPECT_EQ(ship().facing, 4);
    EXPECT_EQ(velocity(), (Vec2{12 * kVelocityScale, 0}));
    EXPECT_EQ(target(), kDueEast);
    press(BattleKey::Left);
    EXPECT_EQ(target(), kNoLocation);

    // One unit away on either axis already counts as arrived, so the target is cleared at once.
    fly({1, 9998}, 100);
    EXPECT_EQ(target(), kNoLocation);
}

} // namespace
