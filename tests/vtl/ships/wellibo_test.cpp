/*
 * Tests a ship that fires three ways, gains energy only by taunting and may be reborn after its
 * death. Whether a rebirth is to come is decided by chance on entry and shows as a rebirthWatcher
 * on the descriptor. The tests on rebirth therefore search for a lucky start first, then kill the
 * ship and wait until it is back or its side has no ships left.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/battle/input_context.h"

namespace {

class Wellibo : public ShipTest {
protected:
    /// Tries seeds until the ship enters with a rebirth to come.
    void startLucky(BattleSetup setup = {}) {
        // Overwrites fleets and field but keeps the caller's retreat rule. The setup is a copy, so
        // counting its seed up does not reach the caller.
        setup.fleets = {{{ShipId::Wellibo}, {ShipId::Krellim}}};
        setup.emptyField = true;
        do {
            ++setup.seed;
            start(setup, kOutOfReach);
        } while (!descriptor().rebirthWatcher);
    }

    bool dieAndComeBack() {
        battle->damage(0, crew());
        // Waits for either outcome: no ship left, or one with crew that is solid again. The second
        // check of the ships left tells the two apart.
        return battle->runUntil([] { return SideShipsLeft[0] == 0 || (crew() > 0 && element().isSolid()); }) &&
               SideShipsLeft[0] > 0;
    }
};

TEST_F(Wellibo, FiresAheadAndToBothSides) {
    start(ShipId::Wellibo);
    press(BattleKey::Weapon);
    std::vector<int> courses;
    for (const Element* shot : shots())
        courses.push_back(shot->velocity.travelFacing());
    // The ship faces 4, so 8 is to its right and 0 to its left.
    EXPECT_EQ(courses, (std::vector{4, 8, 0}));
    EXPECT_EQ(energy(), 11);
}

TEST_F(Wellibo, GainsEnergyOnlyByTauntsSeventeenFramesApart) {
    start(ShipId::Wellibo);
    press(BattleKey::Weapon, 12);
    // Fifty idle frames after the energy is spent bring nothing back.
    battle->step(50);
    EXPECT_EQ(energy(), 0);
    // One taunt falls in the first frame and the next is not due within the 17, so holding the key
    // earns 2 and the following press 2 more.
    press(BattleKey::Special, 17);
    EXPECT_EQ(energy(), 2);
    press(BattleKey::Special);
    EXPECT_EQ(energy(), 4);
}

TEST_F(Wellibo, IsRebornWholeWithoutCountingAsALoss) {
    for (const RetreatRule rule : {RetreatRule::None, RetreatRule::Unlimited}) {
        startLucky({.retreat = rule});
        // Slowing the ship and spending energy beforehand makes the restored 64 and 12 visible.
        descriptor().characteristics.maxThrust = 8;
        press(BattleKey::Weapon, 3);
        ASSERT_TRUE(dieAndComeBack());
        EXPECT_EQ(crew(), 8);
        EXPECT_EQ(energy(), 12);
        EXPECT_EQ(descriptor().characteristics.maxThrust, 64);
        EXPECT_EQ(ship().moduleCounterB, 1);
        press(BattleKey::Weapon);
        EXPECT_EQ(shots().size(), 3U);
    }
}

TEST_F(Wellibo, TheSixthRebirthIsTheLast) {
    startLucky();
    // The counter holds the rebirths already used: the previous test sees it go to 1 after the
    // first. At 5 one more is granted, and the watcher is then cleared.
    ship().moduleCounterB = 5;
    ASSERT_TRUE(dieAndComeBack());
    EXPECT_EQ(descriptor().rebirthWatcher, nullptr);
    EXPECT_FALSE(dieAndComeBack());
    EXPECT_FALSE(battle->step(200));
    EXPECT_EQ(battle->winner(), 1);
}

TEST_F(Wellibo, ShotDownWhileRetreatingItStaysDead) {
    startLucky({.retreat = RetreatRule::Unlimited});
    battle->step();
    press(BattleKey::Escape);
    // The escape must have begun before the ship is killed, or an ordinary rebirth would follow.
    ASSERT_TRUE(ship().retreated);
    EXPECT_FALSE(dieAndComeBack());
}

TEST_F(Wellibo, TheWeakestPilotGivesItsRebirthUp) {
    startLucky();
    SideControlMode[0] = kWeakComputerControl;
    // Follows the change of control mode so that the new pilot takes over, and the step after it
    // lets that pilot act before the ship dies.
    SetPlayerInput(0);
    battle->step();
    EXPECT_FALSE(dieAndComeBack());
}

} // namespace
