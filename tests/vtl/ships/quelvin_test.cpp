/*
 * Covers the bubbles and the comet that the special key turns the ship into. While it is a comet
 * the ship's element carries the special frames, which is how the tests recognise the state.
 * Numbers that slow the ship belong to its normal form and have to outlast the comet.
 */
#include <algorithm>
#include <array>

#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Quelvin = ShipTest;

bool IsComet() {
    return HeadlessBattle::element(0).current.images == &HeadlessBattle::descriptor(0).specialFrames;
}

TEST_F(Quelvin, BubblesFindTheEnemy) {
    start(ShipId::Quelvin, ShipId::Reshpa, 600);
    press(BattleKey::Weapon, 4);
    EXPECT_EQ(shots().size(), 4U);
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 200));
    // Bubbles take crew in twos, and several may land in the same frame, so the test asks for an
    // even loss and no exact one.
    EXPECT_EQ(crewLost(1) % 2, 0);
}

TEST_F(Quelvin, TheCometNeedsThreeEnergy) {
    start(ShipId::Quelvin);
    // One short of the price. The counter on the next line keeps energy from growing to 3 before
    // the key is read.
    descriptor().info.energy = 2;
    ship().energyCounter = 8;
    press(BattleKey::Special);
    EXPECT_FALSE(IsComet());
    EXPECT_TRUE(ship().status.has(ShipStatus::LowEnergy));
}

TEST_F(Quelvin, TheCometRamsUnharmed) {
    start(ShipId::Quelvin, ShipId::Reshpa, 600);
    press(BattleKey::Special);
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 20));
    EXPECT_EQ(crewLost(1), 3);
    EXPECT_EQ(crewLost(0), 0);
    EXPECT_TRUE(element().isSolid());
}

TEST_F(Quelvin, OnlyARamThatHurtsPausesTheNext) {
    for (const bool shielded : {false, true}) {
        start(ShipId::Quelvin, ShipId::Reshpa, 600);
        if (shielded)
            element(1).life = 2; // Weapons hurt only a ship whose life is 1.
        press(BattleKey::Special);
        // A ram on the shielded ship costs no crew, so the turn away from facing 4 is the other
        // sign that contact took place.
        ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0 || ship().facing != 4; }, 20)) << shielded;
        EXPECT_EQ(crewLost(1), shielded ? 0 : 3);
        EXPECT_EQ(ship().moduleCounterA, shielded ? 0 : 1) << "a pause of 2, of which this frame took one";
    }
}

TEST_F(Quelvin, TheCometsTrailFadesInThreeFramesCountedByEachDot) {
    // Ordered from the newest dot to the oldest, so that an index here equals the age a dot keeps
    // in its turnCounter. A dot of {107, 0, 66} must hold 1.
    const std::array<Color, 3> kTrailColors{{{132, 0, 74}, {107, 0, 66}, {66, 0, 49}}};
    start(ShipId::Quelvin);
    press(BattleKey::Special, 6);
    int dots = 0;
    for (const Element& dot : ElementQueue) {
        const auto* color = std::ranges::find(kTrailColors, dot.prim().color);
        // Anything that is not a filled stamp in one of the trail colours is passed over, the ship
        // included.
        if (dot.isShip() || dot.prim().kind != PrimKind::FilledStamp || color == kTrailColors.end())
            continue;
        ++dots;
        EXPECT_EQ(dot.turnCounter, color - kTrailColors.begin());
        EXPECT_EQ(dot.life, 0);
    }
    // Six frames of flight still leave three dots, because older ones have gone.
    EXPECT_EQ(dots, 3);
}

TEST_F(Quelvin, TheCometBurnsOutAndKeepsWhatSlowedIt) {
    start(ShipId::Quelvin);
    battle->place(0, {}, 0);
    press(BattleKey::Special);
    // The addition does not show in the comet, whose turnWait reads 1 a frame later. It shows in
    // the 6 that the ship has once the comet has burnt out.
    descriptor().characteristics.turnWait += 2;
    battle->step();
    // Facing 0 is up, which is negative y.
    EXPECT_EQ(velocity(), (Vec2{0, -60 * kVelocityScale}));
    EXPECT_EQ(descriptor().characteristics.turnWait, 1);

    ASSERT_TRUE(battle->runUntil([] { return !IsComet(); }, 24 * 9));
    EXPECT_EQ(energy(), 0);
    EXPECT_EQ(velocity(), Vec2{});
    EXPECT_EQ(descriptor().characteristics.turnWait, 6);
    EXPECT_TRUE(battle->runUntil([] { return energy() == 2; }, 20));
}

} // namespace
