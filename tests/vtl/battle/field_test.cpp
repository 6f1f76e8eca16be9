/*
 * Drives a headless battle frame by frame and checks the things that share the field with the
 * ships: planets, asteroids, crew pods and reticles. A spawned object is picked up at
 * ElementQueue.tail straight after the spawn, so nothing may be appended between the two steps.
 * The last test needs no running battle and checks the loading of planet pictures directly.
 */
#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/damage.h"
#include "vtl/battle/field/asteroids.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/crew_pods.h"
#include "vtl/battle/field/planet.h"
#include "vtl/planets/planet_types.h"

namespace {

using Field = DuelTest;
using FieldArt = BattleTest;

bool IsAsteroid(const Element& element) {
    return element.elem_death == AsteroidBreak;
}

void PutPlanetNear(const Element& ship, Vec2 offset) {
    // The lock covers both the spawn and the move. The move relies on the spawn having appended
    // the planet last.
    const MutexGuard graphics{GraphicsMutex};
    SpawnBattlePlanet();
    ElementQueue.tail->current.position = ship.current.position + offset;
}

TEST_F(Field, GravityReaches255Pixels) {
    PutPlanetNear(first, {0, PixelsToWorld(256)});
    PutPlanetNear(second, {0, PixelsToWorld(255)});
    battle.step();
    EXPECT_EQ(GetVelocityXY(first.velocity), Vec2{});
    // Y grows downwards and the planet lies below, so one frame of gravity adds one unit of speed
    // towards it.
    EXPECT_EQ(GetVelocityXY(second.velocity), (Vec2{0, kVelocityScale}));
    EXPECT_TRUE(battle.ship(1).status.has(ShipStatus::InGravityWell));
}

TEST_F(Field, HittingThePlanetCostsAQuarterOfTheCrew) {
    PutPlanetNear(first, {0, 500});
    const Element& planet = *ElementQueue.tail;
    ASSERT_TRUE(battle.runUntil([&] { return battle.crew(0) < kTrainerCrew; }));
    // The trainer starts with 40 crew, so a quarter is 10 and 30 remain.
    EXPECT_EQ(battle.crew(0), 30);
    EXPECT_LT(GetVelocityXY(first.velocity).y, 0);
    EXPECT_EQ(planet.velocity, Velocity{});
}

TEST_F(Field, ABrokenAsteroidIsReplacedAsSoonAsThereIsRoom) {
    opt_reticles = false;
    SpawnBattleAsteroid(nullptr);
    Element& asteroid = *ElementQueue.tail;
    battle.step(20);
    DamageElement(asteroid, 1);
    battle.step(5);
    EXPECT_EQ(battle.count(IsAsteroid), 0);

    // With the pool full there is no element for a replacement, so the count stays at zero until
    // the tail is removed.
    battle.fillPool();
    battle.step(3);
    EXPECT_EQ(battle.count(IsAsteroid), 0);
    RemoveElement(*ElementQueue.tail);
    battle.step();
    EXPECT_EQ(battle.count(IsAsteroid), 1);
}

TEST_F(Field, CrewPodsDriftToTheShipThatCalledThem) {
    battle.damage(1, 10);
    battle.place(0, {0, 400}, 0);
    battle.place(1, {0, 1200}, 0);
    LaunchCrewPods(first, second, 3);
    EXPECT_EQ(battle.crew(0), kTrainerCrew - 3);
    ASSERT_TRUE(battle.runUntil([] { return CountCrewPods() == 0; }));
    // 40 - 10 + 3 = 33, which is 82.5 percent of 40 and is reported as 82.
    EXPECT_EQ(battle.crew(1), kTrainerCrew - 7);
    EXPECT_EQ(ShipStatusPercent(battle.ship(1), 0), 82);
}

TEST_F(Field, ReticlesMarkOnlyAMirrorMatch) {
    const auto isReticle = [](const Element& e) { return e.current.images == &ReticleFrames; };
    battle.step(2);
    EXPECT_EQ(battle.count(isReticle), 2);
    battle.ship(1).shipId = ShipId::Yib;
    battle.step();
    EXPECT_EQ(battle.count(isReticle), 0);
}

TEST_F(FieldArt, EveryPlanetTypeHasItsPictures) {
    for (int type = 0; type < kPlanetTypeCount; ++type)
        EXPECT_TRUE(LoadPlanetImages(static_cast<std::uint8_t>(type))) << type;
    // A failed load must also clear the frames, or the pictures of the last valid type would stay
    // in use.
    EXPECT_FALSE(LoadPlanetImages(kPlanetTypeCount + 1));
    EXPECT_EQ(PlanetFrames.large, nullptr);
}

} // namespace
