/*
 * Flies a Zuvenne ship frame by frame through the battle fixture and checks how its flames spend
 * energy and how its cloak hides it, breaks homing and picks its colour.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Zuvenne = ShipTest;

TEST_F(Zuvenne, SideFlamesJoinInEverySecondFrameWhileEnergyLasts) {
    start(ShipId::Zuvenne);
    battle->hold(0, BattleKey::Weapon);
    // The count grows by three in frames one and three but by one in frames two, four and five: by
    // the fifth the energy no longer pays for side flames.
    for (const std::size_t flames : {3, 4, 7, 8, 9}) {
        battle->step();
        EXPECT_EQ(shots().size(), flames);
    }
    EXPECT_EQ(energy(), 3);
}

TEST_F(Zuvenne, TheCloakShakesOffHomingWeapons) {
    start(ShipId::Zuvenne, ShipId::Reshpa);
    press(BattleKey::Weapon, 1, 1);
    battle->step(5);
    press(BattleKey::Special);
    battle->step(4);
    EXPECT_EQ(shots(1)[0]->target, &element());
    battle->step();
    EXPECT_EQ(element().prim().color, kCloakBlue);
    battle->step(30);
    EXPECT_TRUE(element().isHidden());
    EXPECT_EQ(shots(1)[0]->target, nullptr);
}

TEST_F(Zuvenne, EitherKeyLiftsTheCloak) {
    // Each key gets a fresh start, so the second is not tried on a lifted cloak.
    for (const BattleKey key : {BattleKey::Weapon, BattleKey::Special}) {
        start(ShipId::Zuvenne);
        press(BattleKey::Special);
        battle->step(20);
        press(key);
        EXPECT_FALSE(element().isHidden());
        battle->step(5);
        EXPECT_EQ(element().prim().kind, PrimKind::Stamp);
    }
}

TEST_F(Zuvenne, AComputersCloakIsBlack) {
    start({.fleets = {{{ShipId::Zuvenne}, {ShipId::Reshpa}}},
           .controls = {kGoodComputerControl, kHumanControl},
           .emptyField = true},
          kOutOfReach);
    ASSERT_TRUE(battle->runUntil([] { return element().isHidden(); }, 10));
    EXPECT_EQ(element().prim().color, kCloakBlack);
}

} // namespace
