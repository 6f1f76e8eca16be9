/*
 * Covers the spark, which lives as long as its key is held and then bursts into a flash and
 * shrapnel, and the doggies, which are limited in number and drain energy instead of crew.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Lorvath = ShipTest;

TEST_F(Lorvath, ASparkLastsWhileTheKeyIsHeldAndThenBursts) {
    start(ShipId::Lorvath);
    battle->place(0, {}, 0);
    press(BattleKey::Weapon, 100);
    EXPECT_EQ(shots().size(), 1U);
    battle->step();
    EXPECT_EQ(battle->count(IsLorvathShrapnel), 8);
}

TEST_F(Lorvath, TheFlashTakesOneCrewInItsThirdFrame) {
    start(ShipId::Lorvath, ShipId::Reshpa, 600);
    press(BattleKey::Weapon, 4);
    battle->step();
    // Shrapnel without mass does no damage, so any crew lost comes from the flash.
    for (Element* piece : shots())
        piece->massPoints = 0;
    battle->step();
    EXPECT_EQ(crewLost(1), 0);
    battle->step();
    EXPECT_EQ(crewLost(1), 1);
}

TEST_F(Lorvath, AFifthDoggyCostsNothing) {
    start(ShipId::Lorvath);
    for (int doggy = 1; doggy <= 5; ++doggy) {
        recharge();
        // Each launch is from a new spot 400 units further down, which keeps the doggies apart.
        // The first four use up the full 30; the fifth leaves it untouched.
        battle->place(0, {-1500, 400 * doggy}, 12);
        press(BattleKey::Special);
        EXPECT_EQ(energy(), doggy <= 4 ? 0 : 30) << doggy;
        battle->step(3);
    }
    EXPECT_EQ(specials().size(), 4U);
}

TEST_F(Lorvath, ADoggyGetsClearAndDrainsTheEnemy) {
    for (int facing = 0; facing < kFacingCount; facing += 3) {
        start(ShipId::Lorvath, ShipId::Reshpa, 1000);
        battle->place(0, {-500, 0}, facing);
        press(BattleKey::Special);
        ASSERT_TRUE(battle->runUntil([] { return energy(1) < 40; }, 300)) << facing;
        EXPECT_EQ(energy(1), 30);
        EXPECT_EQ(crewLost(1), 0);
    }
}

} // namespace
