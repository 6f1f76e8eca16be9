/*
 * Tests a ship that is never at rest, its lightning and its way of feeding on asteroids. Lightning
 * is made of line elements, so counting lines gives its length. Since the ship flies on by itself,
 * tests that need a fixed distance put ships or asteroids in place again.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/battle/field/asteroids.h"

namespace {

using Vaspeen = ShipTest;

int Segments() {
    return HeadlessBattle::count([](const Element& e) { return e.prim().kind == PrimKind::Line; });
}

TEST_F(Vaspeen, AlwaysFliesFlatOutAndReversesOnEachPressOfThrust) {
    start(ShipId::Vaspeen);
    battle->step();
    EXPECT_EQ(velocity(), (Vec2{60 * kVelocityScale, 0}));
    // Held for four frames, yet it reverses once. A reversal in each frame would have cancelled
    // out and left the ship flying forward.
    press(BattleKey::Thrust, 4);
    EXPECT_EQ(velocity(), (Vec2{-60 * kVelocityScale, 0}));
}

TEST_F(Vaspeen, APulseOfLightningSwellsAndEbbs) {
    start(ShipId::Vaspeen);
    battle->place(1, {0, kOutOfReach}, 0);
    press(BattleKey::Weapon);
    // The first count belongs to the frame of the press, before the observer is set. The 17 steps
    // add one each, which makes the 18 values expected below.
    std::vector strands{Segments()};
    battle->observer = [&] { strands.push_back(Segments()); };
    battle->step(17);
    EXPECT_EQ(strands, (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 0}));
}

TEST_F(Vaspeen, LightningSeeksTheEnemyAndAHitNeverLengthensTheWait) {
    for (const ShipId enemy : {ShipId::Krellim, ShipId::Corrask}) {
        start(ShipId::Vaspeen, enemy);
        battle->observer = [&] {
            EXPECT_LE(ship().weaponCounter, 17);
            // Repeated in each frame, because the ship would otherwise fly out of range during the
            // 40 frames of fire.
            battle->faceOff(400);
        };
        press(BattleKey::Weapon, 40);
        EXPECT_GT(crewLost(1), 0);
    }
}

TEST_F(Vaspeen, RechargesByEatingAnAsteroidInReach) {
    start(ShipId::Vaspeen);
    descriptor().info.energy = 0;
    SpawnBattleAsteroid(nullptr);
    Element& asteroid = *ElementQueue.tail;
    // The asteroid is still where it was spawned, out of reach, so this press must bring nothing.
    press(BattleKey::Special, 2);
    EXPECT_EQ(energy(), 0);
    // 200 to the side is within reach. The asteroid that feeds the ship is used up, which shows in
    // its no longer being solid.
    asteroid.current.position = element().current.position + Vec2{0, 200};
    PrimeElement(asteroid);
    press(BattleKey::Special);
    EXPECT_EQ(energy(), 20);
    EXPECT_FALSE(asteroid.isSolid());
}

} // namespace
