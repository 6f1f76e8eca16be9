/*
 * Checks what the computer pilot notices and which keys it presses. Each test arranges two ships
 * and then asks for one decision, either with the real pilot or with a callback that records the
 * objects it is given. Collision prediction, on which such decisions rest, is first compared with
 * a battle that really runs.
 */
#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/field/planet.h"
#include "vtl/battle/pilot/computer_pilot.h"
#include "vtl/battle/pilot/prediction.h"

namespace {

class Pilot : public DuelTest {
protected:
    /// What side 0's pilot is shown.
    EvaluatedObjects Look(ControlMode skill) {
        // Static so that the callback below can write to it without a capture. The recording
        // callback stays installed in side 0's descriptor for the rest of the test.
        static EvaluatedObjects seen;
        battle.ship(0).controlMode = skill;
        battle.descriptor(0).callbacks.ship_ai = [](Element&, EvaluatedObjects& objects) { seen = objects; };
        ComputerShipIntelligence(battle.ship(0));
        return seen;
    }

    BattleKeyBits Decide() {
        battle.ship(0).controlMode = kBestComputerControl;
        // Keys left from an earlier decision are cleared, so the result holds this decision alone.
        battle.ship(0).inputBits = {};
        return ComputerShipIntelligence(battle.ship(0));
    }
};

TEST_F(Pilot, PredictsTheFrameOfACollision) {
    battle.faceOff(1000);
    SetVelocityByFacing(first.velocity, 40, 4);
    // At 40 a frame the centres would meet after 25 frames, but the ships have width and touch
    // after 23. With a limit of 20 frames the collision is out of reach and the answer is 0.
    EXPECT_EQ(PredictCollision(first, second, 30, 100), 23);
    EXPECT_EQ(PredictCollision(first, second, 20, 100), 0);
    const int predicted = PredictCollision(first, second, 30, 0);
    const int start = battle.frames();
    // The second ship is at rest, so its first movement marks the frame of the impact.
    battle.runUntil([&] { return second.velocity != Velocity{}; });
    EXPECT_EQ(predicted, battle.frames() - start);

    battle.faceOff(1000);
    // One facing off the direct line is enough to pass the enemy.
    SetVelocityByFacing(first.velocity, 40, 3);
    EXPECT_EQ(PredictCollision(first, second, 30, 0), 0);
}

TEST_F(Pilot, TurnsToTheEnemyAndFiresOnlyWhenAShotWouldHit) {
    EXPECT_EQ(Decide(), BattleKey::Thrust);
    battle.faceOff(1000);
    EXPECT_EQ(Decide(), BattleKeyBits(BattleKey::Thrust, BattleKey::Weapon));
    battle.place(0, {-500, 0}, 0);
    EXPECT_EQ(Decide(), BattleKey::Right);
    EXPECT_EQ(battle.ship(0).facing, 0) << "trying a turn is not making it";
    EXPECT_EQ(battle.count(IsShot), 0);

    battle.faceOff(1000);
    // With the weapon flagged as homing, the same position no longer makes the pilot fire.
    battle.descriptor(0).info.flags.set(ShipInfoFlag::HomingWeapon);
    EXPECT_EQ(Decide(), BattleKey::Thrust);
}

TEST_F(Pilot, OnlyTheBestPilotSeesPlainShotsComing) {
    battle.faceOff(1000);
    battle.tap(1, BattleKey::Weapon);
    EXPECT_EQ(Look(kGoodComputerControl).threat.object, nullptr);
    EXPECT_EQ(Look(kBestComputerControl).threat.mode, EvalMode::Avoid);
    battle.descriptor(1).info.flags.set(ShipInfoFlag::HomingWeapon);
    battle.step(6);
    EXPECT_EQ(Look(kGoodComputerControl).threat.mode, EvalMode::Evade);
}

TEST_F(Pilot, SeesThatALaserWouldHitIt) {
    battle.descriptor(1).info.flags.set(ShipInfoFlag::ImmediateWeapon);
    // The weapon becomes a beam 600 long in the ship's facing. It reaches the other ship only once
    // the two face each other at that distance, and the threat reported is then the enemy ship
    // itself.
    battle.descriptor(1).callbacks.ship_spawn_weapon = [](Element& ship) -> Salvo {
        return {CreateLaserElement({.origin = ship.next.position, .extent = AlongFacing(ship.owner->facing, 600)})};
    };
    EXPECT_EQ(Look(kGoodComputerControl).threat.object, nullptr);
    battle.faceOff(600);
    EXPECT_EQ(Look(kGoodComputerControl).threat.object, &second);
}

TEST_F(Pilot, MindsThePlanetOnlyOnACollisionCourse) {
    SpawnBattlePlanet();
    Element& planet = *ElementQueue.tail;
    // Both positions are set so that the planet is already in place for the current frame and does
    // not jump in the next. It lies below the ship: facing 0 leads away from it, facing 8 straight
    // at it.
    planet.current.position = planet.next.position = first.current.position + Vec2{0, 2500};
    SetVelocityByFacing(first.velocity, 32, 0);
    EXPECT_EQ(Look(kGoodComputerControl).planet.object, nullptr);
    SetVelocityByFacing(first.velocity, 32, 8);
    EXPECT_EQ(Look(kGoodComputerControl).planet.object, &planet);
}

} // namespace
