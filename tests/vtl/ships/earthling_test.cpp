/*
 * Follows a missile from launch to hit, then checks the point defence on both sides of its range,
 * where having a target decides whether energy is spent.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Earthling = ShipTest;

TEST_F(Earthling, AMissileSpeedsUpAndHomes) {
    start(ShipId::Earthling);
    battle->place(0, {-1000, 0}, 1);
    press(BattleKey::Weapon);
    // The missile keeps its launch facing for three more frames and turns on the fourth.
    battle->step(3);
    EXPECT_EQ(shots()[0]->current.frameIndex(), 1);
    battle->step();
    EXPECT_EQ(shots()[0]->current.frameIndex(), 2);
    battle->step(8);
    EXPECT_EQ(GetVelocityXY(shots()[0]->velocity), (Vec2{80 * kVelocityScale, 0}));
    EXPECT_TRUE(battle->runUntil([] { return crewLost(1) == 4; }, 50));
}

TEST_F(Earthling, ThePointDefenceIsFreeWithNothingInRange) {
    // Just out of reach; the next test uses 400, which is inside.
    start(ShipId::Earthling, ShipId::Reshpa, 404);
    press(BattleKey::Special);
    EXPECT_EQ(energy(), 18);
    EXPECT_EQ(ship().specialCounter, 0);
}

TEST_F(Earthling, ThePointDefenceFiresAtEverythingForOnePayment) {
    start(ShipId::Earthling, ShipId::Reshpa, 400);
    battle->place(0, {-200, 0}, 0);
    press(BattleKey::Weapon);
    battle->step();
    press(BattleKey::Special);
    // One payment of 4 covers both the enemy and the ship's own missile, leaving 5.
    EXPECT_EQ(energy(), 18 - 9 - 4);
    EXPECT_EQ(crewLost(1), 1);
    EXPECT_TRUE(shots().empty());
}

} // namespace
