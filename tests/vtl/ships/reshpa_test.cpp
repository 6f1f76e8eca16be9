/*
 * Checks how plasma loses strength, by distance or by being hit, and how the special trades all
 * energy for crew.
 */
#include <algorithm>

#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Reshpa = ShipTest;

TEST_F(Reshpa, PlasmaWeakensWithDistance) {
    const struct { int distance, damage; } cases[] = {{400, 10}, {2200, 6}};
    for (const auto& c : cases) {
        start(ShipId::Reshpa, ShipId::Reshpa, c.distance);
        press(BattleKey::Weapon);
        ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 143));
        EXPECT_EQ(crewLost(1), c.damage);
    }
}

TEST_F(Reshpa, PlasmaThatIsHitShrinksAtOnce) {
    start(ShipId::Reshpa);
    press(BattleKey::Weapon);
    Element& plasma = *shots()[0];
    plasma.hitPoints = 3;
    battle->step();
    // Life is set anew from the hit points, 13 frames for each, and this frame has used one: 3 *
    // 13 - 1 = 38. Mass and image follow the same 3 points.
    EXPECT_EQ(plasma.life, 3 * 13 - 1);
    EXPECT_EQ(plasma.massPoints, 3);
    EXPECT_EQ(plasma.current.frameIndex(), 8);
}

TEST_F(Reshpa, RegrowsUpToFourCrew) {
    for (const int lost : {0, 2, 9}) {
        start(ShipId::Reshpa);
        battle->damage(0, lost);
        press(BattleKey::Special);
        EXPECT_EQ(crewLost(0), std::max(lost - 4, 0));
        // With nothing to regrow the special is refused and costs nothing. A loss of 2 is made
        // good at the full price, and a loss of 9 leaves 5.
        EXPECT_EQ(energy(), lost == 0 ? 40 : 0);
    }
}

} // namespace
