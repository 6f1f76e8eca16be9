/*
 * Checks firing, missile collisions, lasers and homing in a duel between two trainer ships. Each
 * test arranges the ships or adds its own elements to the queue, steps the battle by frames, and
 * then reads crew, energy, hit points or display primitives.
 */
#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/homing.h"

namespace {

using Weapons = DuelTest;

TEST_F(Weapons, AShotCostsEnergyWaitsAndDealsItsDamage) {
    battle.faceOff(1000);
    battle.hold(0, BattleKey::Weapon);
    battle.step(6);
    // The weapon waits between shots: the first is still alone after six steps, and the second
    // comes with the seventh.
    EXPECT_EQ(battle.count(IsShot), 1);
    battle.step();
    EXPECT_EQ(battle.count(IsShot), 2);
    // Two shots at 2 energy each, with 1 point regained in between.
    EXPECT_EQ(battle.energy(0), kTrainerEnergy - 2 * 2 + 1);
    battle.hold(0, {});
    battle.step(20);
    EXPECT_EQ(battle.crew(1), kTrainerCrew - 2 * kTrainerDamage);
    EXPECT_EQ(battle.crew(0), kTrainerCrew);
}

TEST_F(Weapons, WithoutEnergyNothingIsFired) {
    battle.descriptor(0).info.energy = 0;
    battle.tap(0, BattleKey::Weapon);
    EXPECT_EQ(battle.count(IsShot), 0);
    EXPECT_TRUE(battle.ship(0).status.has(ShipStatus::LowEnergy));
}

TEST_F(Weapons, TheTougherOfTwoMissilesFliesOn) {
    const auto launch = [&](int x, int facing, int hitPoints) {
        Element* missile = CreateMissileElement({.origin = kArenaCentre + Vec2{x, 800},
                                                 .facing = facing,
                                                 .speed = 40,
                                                 .life = 50,
                                                 .hitPoints = hitPoints,
                                                 .damage = 2,
                                                 .images = &battle.descriptor(0).weaponFrames,
                                                 .frameIndex = facing});
        // An element takes part in the battle only once it is in the queue.
        AppendLink(ElementQueue, *missile);
        return missile;
    };
    // Only the survivor's pointer is kept. Each missile deals 2: the tough one goes from 5 to 3,
    // the other from 2 to 0 and leaves the queue.
    const Element* tough = launch(-300, 4, 5);
    launch(300, 12, 2);
    battle.step(15);
    EXPECT_EQ(battle.count(IsShot), 1);
    EXPECT_EQ(tough->hitPoints, 3);
}

TEST_F(Weapons, ALaserIsDrawnUpToWhatItHits) {
    battle.faceOff(600);
    battle.step();
    // The beam is longer than the 600 between the ships, so it has to be cut short.
    Element* laser = CreateLaserElement({.origin = kArenaCentre, .extent = {900, 0}});
    AppendLink(ElementQueue, *laser);
    battle.step();
    EXPECT_EQ(battle.crew(1), kTrainerCrew - 1);
    EXPECT_EQ(laser->prim().point.x, kPlayArea.width / 2);
    EXPECT_GT(laser->prim().lineEnd.x, laser->prim().point.x);
    // The line stops at the near side of the ship, before its centre.
    EXPECT_LT(laser->prim().lineEnd.x, second.prim().point.x);
    EXPECT_EQ(battle.count([](const Element& e) { return e.current.images == &BlastFrames; }), 1);
}

TEST_F(Weapons, HomingFindsOnlyWhatItSeesButKeepsWhatItHas) {
    Element& seeker = *AppendElement({.side = 0, .life = 9, .position = kArenaCentre});
    // A stamp filled with the cloak's black is what homing takes for an unseen ship.
    second.prim().kind = PrimKind::FilledStamp;
    second.prim().color = kCloakBlack;
    int facing = 0;
    EXPECT_EQ(SteerTowardNearestTarget(seeker, facing), kNoTarget);
    // The result is the turn still needed before this step, and each call turns the facing by one.
    // From facing 0 to the target at 4 it gives 4, then 3, which leaves the facing at 2. The
    // second search succeeds despite the cloak because the seeker now has its target.
    EXPECT_EQ(SteerTowardTarget(seeker, facing), 4);
    EXPECT_EQ(SteerTowardNearestTarget(seeker, facing), 3);
    EXPECT_EQ(facing, 2);

    battle.damage(1, kTrainerCrew);
    EXPECT_EQ(SteerTowardNearestTarget(seeker, facing), kNoTarget);
    // A dead ship must be let go, or the seeker would go on following it.
    EXPECT_EQ(seeker.target, nullptr);
}

} // namespace
