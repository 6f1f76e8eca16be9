/*
 * Tests the beam, the tractor and the satellites that circle the ship. Satellites are elements of
 * their own with hit points, read back as a list in the order in which specials() yields them. The
 * tests run a few frames before they rely on the satellites, both after a start and after a return
 * from retreat.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

class Syllox : public ShipTest {
protected:
    static std::vector<int> satelliteHitPoints() {
        std::vector<int> hitPoints;
        for (const Element* satellite : specials())
            hitPoints.push_back(satellite->hitPoints);
        return hitPoints;
    }
};

TEST_F(Syllox, TheBeamCyclesThroughItsColours) {
    start(ShipId::Syllox);
    battle->hold(0, BattleKey::Weapon);
    // The key stays down across the steps, so each pass sees the next colour of one cycle. Green
    // alone tells the colours apart, and exactly one line must have it.
    for (const int green : {0, 24, 140, 24, 0}) {
        battle->step();
        const auto isBeam = [&](const Element& e) {
            return e.prim().kind == PrimKind::Line && e.prim().color.g == green;
        };
        EXPECT_EQ(battle->count(isBeam), 1) << green;
    }
}

TEST_F(Syllox, TheBeamTakesTwoCrewAFrame) {
    start(ShipId::Syllox, ShipId::Reshpa, 650);
    press(BattleKey::Weapon, 3);
    EXPECT_EQ(crewLost(1), 6);
}

TEST_F(Syllox, TheTractorPullsByTheVictimsMass) {
    start(ShipId::Syllox);
    press(BattleKey::Special);
    // Integer division drops the fraction: -384 / 7 is -54. Negative x is towards side 0, which
    // stands to the left of the victim.
    EXPECT_EQ(velocity(1), (Vec2{-384 / 7, 0}));
    EXPECT_EQ(energy(), 41);
}

TEST_F(Syllox, SatellitesShootDownAMissile) {
    start(ShipId::Syllox, ShipId::Earthling, 2000);
    battle->step(5);
    press(BattleKey::Weapon, 1, 1);
    ASSERT_TRUE(battle->runUntil([] { return shots(1).empty(); }, 40));
    EXPECT_EQ(crewLost(0), 0);
    // All three are there at their full 10, so shooting the missile down cost them nothing.
    EXPECT_EQ(satelliteHitPoints(), (std::vector{10, 10, 10}));
}

TEST_F(Syllox, ComesBackFromARetreatWithTheSatellitesItLeftWith) {
    start({.fleets = {{{ShipId::Syllox}, {ShipId::Reshpa}}}, .retreat = RetreatRule::Unlimited, .emptyField = true},
          kOutOfReach);
    battle->step(5);
    specials()[0]->hitPoints = 4;
    // One satellite is hurt and one is gone, so {4, 10} must return: no healing and no
    // replacement.
    specials()[1]->life = specials()[1]->hitPoints = 0;
    retreatAndReturn();
    battle->step(5);
    ASSERT_EQ(satelliteHitPoints(), (std::vector{4, 10}));

    for (Element* satellite : specials())
        satellite->life = satellite->hitPoints = 0;
    retreatAndReturn();
    battle->step(5);
    // Having lost all of them must not be taken for never having had any, or a new set would
    // appear.
    EXPECT_TRUE(specials().empty());
}

} // namespace
