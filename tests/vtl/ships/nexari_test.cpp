/*
 * Follows saws from flight to rest, and the gas ring as a screen and as a weapon. A saw flies
 * while the key is held and stays where it stops once released.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Nexari = ShipTest;

TEST_F(Nexari, ASawFliesWhileTheKeyIsHeldAndThenWaits) {
    start(ShipId::Nexari);
    press(BattleKey::Weapon, 12);
    ASSERT_EQ(shots().size(), 1U);
    EXPECT_EQ(GetVelocityXY(shots()[0]->velocity).x, 64 * kVelocityScale);
    battle->step(200);
    ASSERT_EQ(shots().size(), 1U);
    EXPECT_EQ(GetVelocityXY(shots()[0]->velocity), Vec2{});
}

TEST_F(Nexari, AWaitingSawCreepsUpOnANearbyShip) {
    start(ShipId::Nexari, ShipId::Reshpa, 900);
    press(BattleKey::Weapon);
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 200));
    EXPECT_EQ(crewLost(1), 4);
    EXPECT_TRUE(shots().empty());
}

TEST_F(Nexari, ANinthSawRemovesTheOldest) {
    start(ShipId::Nexari);
    for (std::uint16_t saw = 1; saw <= 9; ++saw) {
        recharge();
        press(BattleKey::Weapon);
        // Hit points serve as a serial number. The newest saw is at the front, so after nine
        // launches the front holds 9 and the back 2, which shows that the first is gone.
        shots().front()->hitPoints = saw;
        battle->step(8);
    }
    ASSERT_EQ(shots().size(), 8U);
    EXPECT_EQ(shots().front()->hitPoints, 9);
    EXPECT_EQ(shots().back()->hitPoints, 2);
}

TEST_F(Nexari, TheGasRingStopsShotsAndBurnsShips) {
    start(ShipId::Nexari, ShipId::Reshpa, 500);
    press(BattleKey::Special);
    EXPECT_EQ(specials().size(), 16U);
    EXPECT_EQ(energy(), 21);
    press(BattleKey::Weapon, 1, 1);
    battle->step(40);
    EXPECT_EQ(crewLost(0), 0);

    start(ShipId::Nexari, ShipId::Reshpa, 350);
    press(BattleKey::Special);
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 30));
    // Several clouds may touch the ship in the same frame, so only a multiple of 4 is certain.
    EXPECT_EQ(crewLost(1) % 4, 0);
}

} // namespace
