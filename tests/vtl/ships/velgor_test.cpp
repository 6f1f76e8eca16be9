/*
 * Follows fighters from launch to return, and the defence that fires by itself. A fighter is a
 * crew member outside the ship: launching takes one from the crew and coming home gives it back,
 * so crew counts reveal where the fighters are. Launching also needs free elements, and a shortage
 * must not cost crew.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/battle/field/crew_pods.h"

namespace {

using Velgor = ShipTest;

TEST_F(Velgor, EachFighterIsACrewMemberAndOneStaysAboard) {
    // Two leave at a time if crew and pool allow. A crew of 2 sends one and a crew of 1 none, and
    // a single free element lets one go even with a full crew.
    const struct {
        int crew;
        int freeElements;
        int fighters;
    } cases[] = {{42, 50, 2}, {2, 50, 1}, {1, 50, 0}, {42, 1, 1}, {42, 0, 0}};
    for (const auto& c : cases) {
        start(ShipId::Velgor);
        battle->damage(0, 42 - c.crew);
        // Lets the elements of the warp expire first, so that the pool then holds exactly the
        // number of free ones asked for.
        battle->step(20);
        battle->fillPool(c.freeElements);
        press(BattleKey::Special);
        EXPECT_EQ(CountCrewPods(), c.fighters);
        EXPECT_EQ(crew(), c.crew - c.fighters);
    }
}

TEST_F(Velgor, FightersAttackAndThenComeHome) {
    start(ShipId::Velgor, ShipId::Krellim, 1500);
    // A larger crew keeps the enemy alive through the 260 frames of attack.
    element(1).hitPoints = descriptor(1).info.crew = descriptor(1).info.maxCrew = 42;
    press(BattleKey::Special);
    battle->step(260);
    EXPECT_GT(crewLost(1), 10);
    EXPECT_EQ(crew(), 40);
    EXPECT_TRUE(battle->runUntil([] { return crew() == 42; }, 200));
}

TEST_F(Velgor, AFighterBouncesOffTheEnemyAtARightAngle) {
    start(ShipId::Velgor, ShipId::Krellim);
    // Leaves 2 crew, so exactly one fighter is launched and specials() has a single entry to
    // follow.
    battle->damage(0, 40);
    press(BattleKey::Special);
    const Element& fighter = *specials().at(0);
    const int course = fighter.velocity.travelFacing();
    // Positions are given relative to the arena's centre. The enemy goes 135 ahead on the
    // fighter's own course, so they meet within a few frames.
    battle->place(1, DirectDelta(kArenaCentre, fighter.current.position) + AlongFacing(course, 135), 0);
    battle->runUntil([&] { return !fighter.isSolid(); }, 6);
    ASSERT_EQ(specials().size(), 1U);
    // Accepts a bounce to either side. Of 16 facings a quarter turn is 4, and the other way gives
    // 12, which is 4 again modulo 8.
    EXPECT_EQ(WrapFacing(specials().front()->velocity.travelFacing() - course) % kHalfTurnFacings, kQuarterTurnFacings);
}

TEST_F(Velgor, AFighterCaughtInsideAShipGetsOutWithoutFloodingThePool) {
    start(ShipId::Velgor, ShipId::Krellim);
    press(BattleKey::Special);
    battle->step(20);
    battle->place(1, DirectDelta(kArenaCentre, specials().at(0)->current.position), 0);
    battle->step();
    // Checked after a single frame, since repeated bounces inside the ship could use up elements
    // at once.
    EXPECT_LT(QueueLength(ElementQueue), kMaxElements / 2);
    battle->step(10);
    ASSERT_EQ(specials().size(), 2U);
    for (const Element* fighter : specials())
        EXPECT_FALSE(WithinPixels(DirectDelta(element(1).current.position, fighter->current.position), 15));
}

TEST_F(Velgor, TheDefenceShootsALimpetDownUnasked) {
    start(ShipId::Velgor, ShipId::Jeel, 1200);
    press(BattleKey::Special, 1, 1);
    // Side 0 presses nothing, so the drop to 40 is the price of a shot that the defence fired by
    // itself.
    EXPECT_TRUE(battle->runUntil([] { return energy() == 40; }, 60));
    battle->step(10);
    EXPECT_TRUE(specials(1).empty());
    EXPECT_EQ(ship().limpetCount, 0);
}

} // namespace
