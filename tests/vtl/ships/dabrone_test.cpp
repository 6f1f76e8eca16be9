/*
 * Checks the two ways this ship moves other than along its nose: reverse thrust, and a glide held
 * with Special whose direction comes from the other keys. The ship starts at facing 4, to the
 * right, so expected courses are relative to that.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Dabrone = ShipTest;

TEST_F(Dabrone, DownThrustsBackwards) {
    start(ShipId::Dabrone);
    press(BattleKey::Down, 10);
    EXPECT_EQ(velocity(), (Vec2{-40 * kVelocityScale, 0}));
}

TEST_F(Dabrone, GlidesInEightDirectionsWithoutTurning) {
    using enum BattleKey;
    const struct {
        BattleKeyBits keys;
        // Clockwise from the nose in sixteenths of a circle: Left gives 4 + 12, which wraps to 0,
        // straight up. Thrust beats Down when both are held.
        int turn;
    } cases[] = {{Thrust, 0},        {{Thrust, Right}, 2}, {Right, 4},           {{Down, Right}, 6}, {Down, 8},
                 {{Down, Left}, 10}, {Left, 12},           {{Thrust, Left}, 14}, {{Thrust, Down}, 0}};
    for (const auto& c : cases) {
        start(ShipId::Dabrone);
        press(c.keys | Special, 13);
        EXPECT_EQ(ship().facing, 4);
        EXPECT_EQ(element().velocity.travelFacing(), WrapFacing(4 + c.turn));
        EXPECT_NEAR(velocity().length(), 80 * kVelocityScale, 2);
        EXPECT_EQ(energy(), 6);
        // One frame without keys halves the glide's speed.
        battle->step();
        EXPECT_NEAR(velocity().length(), 40 * kVelocityScale, 2);
    }
}

TEST_F(Dabrone, AGlideShakesOffHomingWeapons) {
    start(ShipId::Dabrone, ShipId::Jeel);
    press(BattleKey::Special, 1, 1);
    battle->step(2);
    const Element& limpet = *specials(1).at(0);
    EXPECT_EQ(limpet.target, &element());
    press({BattleKey::Special, BattleKey::Left}, 3);
    EXPECT_EQ(limpet.target, nullptr);
}

} // namespace
