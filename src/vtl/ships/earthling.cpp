// The earthling cruiser fires homing missiles, and its point defence zaps everything close by.

#include <algorithm>

#include "vtl/battle/homing.h"
#include "vtl/ships/common/defences.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::HomingWeapon, ShipInfoFlag::PointDefence, ShipInfoFlag::FiresForward},
    .cost = 12,
    .crew = 18,
    .maxCrew = 18,
    .energy = 18,
    .maxEnergy = 18,
};

// A full battery of 18 holds two nukes at 9 each, or four zaps at 4 each with 2 left over.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 24,
    .thrustIncrement = 3,
    .energyRegeneration = 1,
    .weaponEnergyCost = 9,
    .specialEnergyCost = 4,
    .energyWait = 8,
    .turnWait = 1,
    .thrustWait = 4,
    .weaponWait = 10,
    .specialWait = 9,
    .mass = 6,
};

// Weapon

constexpr int kNukeLife = 60;
constexpr int kNukeLaunchSpeed = 40;
constexpr int kNukeTopSpeed = 80;
constexpr int kNukeAcceleration = 4;
constexpr int kNukeTurnWait = 3;

// A nuke's frame index is also its facing, so turning it means showing another frame. The counter
// starts again even if there was no target, so the search runs at the same pace either way.
void EarthlingNukePreprocess(Element& nuke) {
    int facing = nuke.next.frameIndex();
    if (CounterExpired(nuke.turnCounter)) {
        if (SteerTowardNearestTarget(nuke, facing) > 0)
            nuke.showFrame(facing);
        nuke.turnCounter = kNukeTurnWait;
    }
    // Speed follows from the life already spent: 40 at a life of 60, 60 at 55, and the limit of 80
    // from 50 on. The velocity is set anew in each frame along the facing, so a turn takes effect
    // at once and nothing is left of the old direction.
    const int speed = kNukeLaunchSpeed + kNukeAcceleration * (kNukeLife - nuke.life);
    SetVelocityByFacing(nuke.velocity, std::min(speed, kNukeTopSpeed), facing);
}

/// It can hit its own ship.
constexpr MissileSpec kNuke{
    .startOffset = 42,
    .speed = kNukeLaunchSpeed,
    .life = kNukeLife,
    .hitPoints = 1,
    .damage = 4,
    .blastOffset = 8,
    .preprocess = EarthlingNukePreprocess,
};

// The full wait is set at launch, so that the nuke flies straight at first.
Salvo EarthlingSpawnWeapon(Element& ship) {
    return {WithTurnCounter(MakeTurnedShot(ship, kNuke), kNukeTurnWait)};
}

// Special

bool IsNotWorthZapping(const Element& other) {
    // Planets are passed over, and so is anything of the Tizzek that has a mass of exactly 1.
    return other.isPlanet() || (IsOwnedBy(other, ShipId::Tizzek) && other.massPoints == 1);
}

/// Sides do not matter: the cruiser's own missiles are shot down too.
void EarthlingPointDefence(Element& trigger) {
    FirePointDefence(
        trigger,
        {.energyCost = kCharacteristics.specialEnergyCost, .laser = {.color = kWhite}, .ignores = IsNotWorthZapping});
}

// Only the trigger is queued here. No energy is taken at this point: the price goes to
// FirePointDefence when the trigger runs.
void EarthlingShipPostprocess(Element& ship) {
    if (IsSpecialDue(*ship.owner))
        AppendTrigger(ship, EarthlingPointDefence);
}

// Pilot

constexpr int kZapThreatDistance = 2;
constexpr int kZapEnemyDistance = 4;
constexpr int kFireWhileTurningDistance = 12;

// Special is decided first, while the threat is still known. The threat is then dropped, so the
// common pilot does not steer away from what the point defence is there to shoot down.
void EarthlingShipAI(Element& self, EvaluatedObjects& objects) {
    SetInput(self, ShipStatus::Special,
             self.owner->specialCounter == 0 &&
                 (objects.threat.within(kZapThreatDistance) || objects.enemy.within(kZapEnemyDistance)));
    objects.threat.object = nullptr;
    RunCommonShipAI(self, objects);
    // This adds shots to those of the common pilot, since a homing nuke needs no exact aim. Beyond
    // 12 the ship fires only when it is not turning; closer in, it fires during a turn as well.
    // The object must be tested by itself, because not turning would be enough even with no enemy
    // about.
    if (self.owner->weaponCounter == 0 && objects.enemy.object &&
        (!Wants(self, kTurnControls) || objects.enemy.within(kFireWhileTurningDistance)))
        Press(self, ShipStatus::Weapon);
}

} // namespace

ShipDescriptor InitEarthlingShip() {
    return WithRaceKeys<"earthling">({
        .info = kInfo,
        .homeX = 1752,
        .homeY = 1450,
        .characteristics = kCharacteristics,
        .weaponRange = 4000,
        .shipFramesKey = {"ship.earthling.graphics.human"},
        .weaponFramesKey = {"ship.earthling.graphics.saturn"},
        .callbacks = {.ship_ai = EarthlingShipAI,
                      .ship_postprocess = EarthlingShipPostprocess,
                      .ship_spawn_weapon = EarthlingSpawnWeapon},
    });
}
