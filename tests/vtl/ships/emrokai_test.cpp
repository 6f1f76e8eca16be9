/*
 * Covers the alternating gun and the afterburner, whose burning patches are followed from birth
 * through growth to fading and contact.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Emrokai = ShipTest;

TEST_F(Emrokai, TheSecondShotChangesSides) {
    start(ShipId::Emrokai);
    // Y grows downwards, so for a ship facing right the first shot leaves on its left. The three
    // idle frames let the gun fire again.
    for (const int abeam : {-28, 28, -28}) {
        press(BattleKey::Weapon);
        EXPECT_EQ(shots().back()->current.position.y - element().current.position.y, abeam);
        battle->step(3);
    }
}

TEST_F(Emrokai, TheAfterburnerLaysAPatchAFrameForHalfAnEnergyEach) {
    start(ShipId::Emrokai);
    press(BattleKey::Special, 10);
    EXPECT_EQ(velocity(), (Vec2{72 * kVelocityScale, 0}));
    // Ten frames at half a unit each cost 5.
    EXPECT_EQ(energy(), 11);
    battle->step();
    EXPECT_TRUE(ship().status.has(ShipStatus::BeyondTopSpeed));
    EXPECT_EQ(specials().size(), 10U);
}

TEST_F(Emrokai, NapalmBurnsWhoeverRunsIntoItAndThenDiesDown) {
    start(ShipId::Emrokai);
    press(BattleKey::Special);
    battle->step(30);
    const Element& patch = *specials().at(0);
    EXPECT_GE(patch.current.frameIndex(), 6);
    battle->step(27);
    EXPECT_LE(patch.current.frameIndex(), 2);
    // Positions are given to place as offsets from the arena centre, so the patch's own position
    // has to be converted.
    battle->place(1, DirectDelta(kArenaCentre, patch.current.position), 0);
    battle->step();
    EXPECT_EQ(crewLost(1), 2);
}

} // namespace
