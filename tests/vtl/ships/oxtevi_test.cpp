/*
 * Switches a ship between its two forms with the special key and checks that numbers, weapon and
 * sounds follow. The numbers are read from the live descriptor, so the tests keep copies of them
 * to compare with after later switches.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Oxtevi = ShipTest;

TEST_F(Oxtevi, EachFormHasItsOwnNumbersAndWeapon) {
    start(ShipId::Oxtevi, ShipId::Reshpa, 500);
    const ShipCharacteristics laserForm = descriptor().characteristics;
    press(BattleKey::Weapon);
    EXPECT_EQ(crewLost(1), 2);

    recharge();
    press(BattleKey::Special);
    EXPECT_EQ(descriptor().characteristics.maxThrust, 50);
    EXPECT_TRUE(descriptor().info.flags.has(ShipInfoFlag::HomingWeapon));
    EXPECT_EQ(descriptor().sounds, descriptor().sound(2));
    recharge();
    battle->faceOff(1500);
    press(BattleKey::Weapon);
    EXPECT_EQ(shots().size(), 2U);
    // The loss adds up over the test: 2 from the laser and 2 more from this pair of shots.
    EXPECT_TRUE(battle->runUntil([] { return crewLost(1) == 4; }, 40));

    recharge();
    press(BattleKey::Special);
    EXPECT_EQ(descriptor().characteristics, laserForm);
    EXPECT_TRUE(descriptor().info.flags.has(ShipInfoFlag::ImmediateWeapon));
}

TEST_F(Oxtevi, WhatSlowsOneFormStaysWithItThroughARetreat) {
    start({.fleets = {{{ShipId::Oxtevi}, {ShipId::Reshpa}}}, .retreat = RetreatRule::Once, .emptyField = true},
          kOutOfReach);
    const ShipCharacteristics laserForm = descriptor().characteristics;
    press(BattleKey::Special);
    // Alters the numbers of the second form alone. They must survive the retreat, while the laser
    // form must come back unaltered by the later switch.
    descriptor().characteristics.maxThrust = laserForm.maxThrust;
    const ShipCharacteristics slowed = descriptor().characteristics;

    retreatAndReturn();
    // The images show which form has returned: the special frames belong to the second.
    EXPECT_EQ(element().current.images, &descriptor().specialFrames);
    EXPECT_EQ(descriptor().characteristics, slowed);
    recharge();
    press(BattleKey::Special);
    EXPECT_EQ(descriptor().characteristics, laserForm);
}

} // namespace
