/*
 * Counts frames to fix how long a shield lasts, when energy returns after it, and that holding the
 * key leaves no gap a steady enemy laser could use; a last test checks that one volley lands
 * twice.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Corrask = ShipTest;

TEST_F(Corrask, AFreshShieldLastsEightFramesAndDelaysTheEnergy) {
    start(ShipId::Corrask);
    press(BattleKey::Special);
    battle->step(7);
    EXPECT_EQ(element().current.images, &descriptor().specialFrames);
    battle->step();
    EXPECT_EQ(element().current.images, &descriptor().shipFrames);
    EXPECT_EQ(element().current.frameIndex(), ship().facing);
    battle->step(14);
    EXPECT_EQ(energy(), 8);
    battle->step();
    EXPECT_EQ(energy(), 10);
}

TEST_F(Corrask, AHeldShieldHasNoGapUntilTheEnergyIsGone) {
    start(ShipId::Corrask, ShipId::Jeel, 500);
    battle->hold(1, BattleKey::Weapon);
    // A fresh shield covers 8 frames and each renewal 7. At 2 a time, 10 energy pays for five: 36
    // frames.
    press({BattleKey::Special}, 8 + 4 * 7);
    EXPECT_EQ(crewLost(0), 0);
    recharge(1);
    press(BattleKey::Special);
    EXPECT_EQ(crewLost(0), 1);
}

TEST_F(Corrask, BothBarrelsHit) {
    start(ShipId::Corrask, ShipId::Krellim, 600);
    press(BattleKey::Weapon);
    battle->step(10);
    EXPECT_EQ(crewLost(1), 2);
}

} // namespace
