/*
 * Tests the charged shot, the confusing special and the tracer that the down key toggles. A shot
 * grows while the weapon key is held and flies off when it is let go, so the length of a press
 * decides the damage. The other two tests follow effects that last beyond the press and look for
 * the elements that carry them.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Tabrisk = ShipTest;

TEST_F(Tabrisk, AChargeDoublesEveryThreeSecondsUpToSixteen) {
    // A doubling takes 72 frames, so 72 held still does 2 and 73 does 4. At 150 two doublings have
    // passed and at 220 three. The damage stays at 16 from there, as 400 shows.
    const struct { int framesHeld, damage; } cases[] = {{1, 2}, {72, 2}, {73, 4}, {150, 8}, {220, 16}, {400, 16}};
    for (const auto& c : cases) {
        start(ShipId::Tabrisk, ShipId::Reshpa, 1500);
        press(BattleKey::Weapon, c.framesHeld);
        // The energy is the same for each length of press: the shot is paid for once, and the
        // growth is free.
        EXPECT_EQ(energy(), 37) << c.framesHeld;
        battle->step(12);
        EXPECT_EQ(crewLost(1), c.damage) << c.framesHeld;
    }
}

TEST_F(Tabrisk, AChargeIsLostWhenThePoolRunsOut) {
    start(ShipId::Tabrisk);
    battle->step(20); // Until the ghosts of the warp have given their room back.
    battle->hold(0, BattleKey::Weapon);
    battle->step();
    // Leaves no free element while the key is still down, so the charge cannot be carried into the
    // next frame.
    battle->fillPool();
    battle->step();
    EXPECT_TRUE(shots().empty());
}

TEST_F(Tabrisk, ConfusionSpinsTheVictimAndBlocksItsSpecialForAWhile) {
    start(ShipId::Tabrisk, ShipId::Zuvenne, 600);
    const auto confused = [] { return ship(1).status.hasAny(kTurnControls); };
    press(BattleKey::Special);
    ASSERT_TRUE(battle->runUntil(confused, 10));
    battle->step(100);
    press(BattleKey::Special);
    battle->step(10);
    // Such a long life marks the element that carries the confusion. Two would mean that hits pile
    // up.
    EXPECT_EQ(battle->count([](const Element& e) { return e.life > 100; }), 1) << "A second hit renews the first.";

    // The victim holds its special throughout. Its unchanged image and crew show that the key had
    // no effect, and the confusion, renewed within the 10 frames before, outlasts all 380.
    press(BattleKey::Special, 380, 1);
    EXPECT_TRUE(confused());
    EXPECT_EQ(element(1).prim().kind, PrimKind::Stamp);
    EXPECT_EQ(crewLost(1), 0);
    battle->step(20);
    EXPECT_FALSE(confused());
}

TEST_F(Tabrisk, DownSwitchesAHarmlessTracer) {
    const auto isTrace = [](const Element& e) { return e.flags.has(ElementFlag::LocalOnly); };
    start(ShipId::Tabrisk, ShipId::Reshpa, 600);
    press(BattleKey::Down, 18);
    EXPECT_GT(battle->count(isTrace), 1);
    // A frame without the key makes the next press a new one. Holding it for 18 frames switched
    // the tracer once, not 18 times.
    battle->step();
    press(BattleKey::Down);
    battle->step(15);
    EXPECT_EQ(battle->count(isTrace), 0);
    EXPECT_EQ(crewLost(1), 0);
}

} // namespace
