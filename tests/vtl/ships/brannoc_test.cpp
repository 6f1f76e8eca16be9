/*
 * Holds the keys for set numbers of frames to check how the lances and the shield exclude each
 * other, what they cost, and how long the shield outlives its energy.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Brannoc = ShipTest;

TEST_F(Brannoc, SixLancesCostNothingButNoneLeavesTheShield) {
    start(ShipId::Brannoc);
    press({BattleKey::Weapon, BattleKey::Special}, 3);
    EXPECT_TRUE(shots().empty());
    press(BattleKey::Weapon);
    EXPECT_EQ(shots().size(), 6U);
    EXPECT_EQ(energy(), 9);
}

TEST_F(Brannoc, TheShieldTurnsDamageIntoEnergy) {
    start(ShipId::Brannoc, ShipId::Velgor, 600);
    press(BattleKey::Weapon, 1, 1);
    press(BattleKey::Special, 10);
    EXPECT_EQ(crewLost(0), 0);
    // Ten frames of holding cost two payments of 1, and the hit returns 6, so 14 is left.
    EXPECT_EQ(energy(), 10 - 2 + 6);
}

TEST_F(Brannoc, AnUnpaidShieldLastsOutItsCounter) {
    start(ShipId::Brannoc);
    descriptor().info.energy = 1;
    press(BattleKey::Special, 12);
    EXPECT_EQ(element().life, 2);
    press(BattleKey::Special);
    EXPECT_EQ(element().life, 1);
    EXPECT_EQ(element().prim().kind, PrimKind::Stamp);
}

} // namespace
