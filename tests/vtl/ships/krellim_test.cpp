/*
 * Checks the courses and slowing of the forward burst, and a rear shot that has to steer to reach
 * its enemy.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Krellim = ShipTest;

TEST_F(Krellim, TheBurstFansOutAndSlowsDown) {
    start(ShipId::Krellim);
    press(BattleKey::Weapon);
    std::vector<int> courses;
    for (const Element* shot : shots())
        courses.push_back(shot->velocity.travelAngle);
    // Facing 4 is angle 16, so the shots leave straight ahead and one angle to either side.
    ASSERT_EQ(courses, (std::vector{16, 17, 15}));
    battle->step(4);
    EXPECT_EQ(GetVelocityXY(shots().front()->velocity), (Vec2{(100 - 2 * 12) * kVelocityScale, 0}));
}

TEST_F(Krellim, TheRearShotTurnsAfterAnEnemyOffItsLine) {
    start(ShipId::Krellim);
    battle->place(0, {}, 0);
    // To the right and below, while the shot leaves straight down.
    battle->place(1, {400, 500}, 0);
    press(BattleKey::Special);
    ASSERT_EQ(specials().size(), 1U);
    EXPECT_EQ(specials().front()->velocity.travelFacing(), 8);
    battle->step(25);
    EXPECT_EQ(crewLost(1), 2);
}

} // namespace
