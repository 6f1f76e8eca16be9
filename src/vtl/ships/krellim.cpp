// The Krellim fires a spreading burst ahead, and drops homing shots behind as it runs.

#include "vtl/battle/homing.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::HomingSpecial, ShipInfoFlag::FiresForward, ShipInfoFlag::FiresAft,
              ShipInfoFlag::AvoidChase},
    .cost = 16,
    .crew = 30,
    .maxCrew = 30,
    .energy = 10,
    .maxEnergy = 10,
};

// The burst and the rear shot cost 3 each and draw on the same battery of 10, so a full one pays
// for three uses in any mix and leaves 1.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 48,
    .thrustIncrement = 12,
    .energyRegeneration = 1,
    .weaponEnergyCost = 3,
    .specialEnergyCost = 3,
    .energyWait = 10,
    .turnWait = 1,
    .thrustWait = 1,
    .weaponWait = 5,
    .specialWait = 7,
    .mass = 5,
};

// Weapon

constexpr int kBurstSpacing = 4;
// A counter set to 1 lets one frame pass and expires in the next, so a shot brakes every second
// frame.
constexpr int kBurstBrakeWait = 1;
constexpr int kBurstBraking = 12 * kVelocityScale;

// Braking works against the course the shot really travels, drift included, and not against the
// facing it was fired at. From a ship at rest, a speed of 100 drops to about 88, then to about 76,
// as each braking takes off 12.
void KrellimShotPreprocess(Element& shot) {
    if (!CounterExpired(shot.turnCounter))
        return;
    AddVelocityXY(shot.velocity, -AlongAngle(shot.velocity.travelAngle, kBurstBraking));
    shot.flags.set(ElementFlag::Changed);
    shot.turnCounter = kBurstBrakeWait;
}

constexpr MissileSpec kBurstShot{
    .flags = ElementFlag::SparesKin,
    .startOffset = 16,
    .speed = 100,
    .life = 10,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 1,
    .preprocess = KrellimShotPreprocess,
};

// Makes the middle shot first, then one to either side. A side of 1 or -1 both moves the muzzle
// abeam and turns the course by one step of angle, so the three spread as they fly.
Salvo KrellimSpawnWeapon(Element& ship) {
    const int facing = ship.owner->facing;
    Salvo salvo;
    for (const int side : {0, 1, -1}) {
        Element* shot = MakeTurnedShot(ship, kBurstShot, Abeam(facing, kBurstSpacing) * side);
        // This replaces the whole velocity, so the ship's drift must be added afterwards or it
        // would be lost.
        if (shot)
            SetVelocityXY(shot->velocity, AlongAngle(FacingToAngle(facing) + side, kBurstShot.speed * kVelocityScale));
        salvo.add(WithTurnCounter(AddDrift(shot, VelocityOf(ship)), kBurstBrakeWait));
    }
    return salvo;
}

// Special

constexpr int kRearShotSpeed = 40;
constexpr int kRearShotSteerWait = 1;

// The shot's picture doubles as its memory of where it is heading: the facing is read from the
// frame, turned, and written back with the new velocity. A shot whose target is hidden keeps its
// facing and flies straight on until the target shows again.
void KrellimRearShotPreprocess(Element& shot) {
    if (!CounterExpired(shot.turnCounter))
        return;
    shot.turnCounter = kRearShotSteerWait;
    int facing = shot.current.frameIndex();
    if (!shot.target) {
        // A result of zero or less leaves both picture and velocity as they are.
        if (SteerTowardNearestTarget(shot, facing) <= 0)
            return;
    } else if (!shot.target->isHidden()) {
        facing = TurnedToward(facing, AngleToFacing(WayTo(shot, *shot.target).angle()) - facing);
    }
    shot.showFrame(facing);
    SetVelocityByFacing(shot.velocity, kRearShotSpeed, facing);
}

constexpr MissileSpec kRearShot{
    .startOffset = 20,
    .speed = kRearShotSpeed,
    .life = 25,
    .hitPoints = 1,
    .damage = 2,
    .blastOffset = 4,
    .preprocess = KrellimRearShotPreprocess,
};

void SpawnKrellimRearShot(const Element& ship) {
    MissileSpec spec = SpecialFiredBy(ship, kRearShot);
    // Picture and course must be reversed together, because KrellimRearShotPreprocess takes the
    // course from the frame index. With the facing alone reversed, the shot would swing round to
    // the ship's own heading at its first steering.
    spec.frameIndex = spec.facing = WrapFacing(spec.facing + kHalfTurnFacings);
    if (Element* shot = Launch(CreateMissileElement(spec), ship))
        QueueOwnSound(*shot, kSpecialSound);
}

// The sound is queued on the shot itself, so a launch that yields no element stays silent.
void KrellimShipPostprocess(Element& ship) {
    if (UseSpecial(ship))
        SpawnKrellimRearShot(ship);
}

// Pilot

constexpr int kRearShotDistance = 24;
constexpr int kOnItsTail = 8;

// Needs an enemy object, whose position and velocity are read at once. The enemy must lie behind
// the ship and be either very close or coming after it. Coming after is judged from its course: if
// it lies due south and travels north, the way toward it is astern of its own travel, so it is
// closing in.
bool ShouldDropRearShot(const Element& self, const EvaluatedObject& enemy) {
    const CombatShip& ship = *self.owner;
    const int toward = AngleToFacing(DirectDelta(self.current.position, enemy.object->current.position).angle());
    const bool following = enemy.within(kOnItsTail) || IsAstern(toward, enemy.object->velocity.travelFacing());
    // A hurtling ship may be moving another way than it points, so the enemy must then lie astern
    // of its course as well as of its nose.
    const bool hurtling = ship.status.hasAny({ShipStatus::BeyondTopSpeed, ShipStatus::InGravityWell});
    return IsAstern(toward, ship.facing) && following && (!hurtling || IsAstern(toward, self.velocity.travelFacing()));
}

void KrellimShipAI(Element& self, EvaluatedObjects& objects) {
    RunCommonShipAI(self, objects);
    // Set after the common pilot has run, so that this decision on the special is the one that
    // stands.
    SetInput(self, ShipStatus::Special,
             self.owner->specialCounter == 0 && objects.enemy.within(kRearShotDistance) &&
                 ShouldDropRearShot(self, objects.enemy));
}

} // namespace

ShipDescriptor InitKrellimShip() {
    return WithRaceKeys<"krellim">({
        .info = kInfo,
        .fleetStrength = 180,
        .homeX = 2549,
        .homeY = 3600,
        .characteristics = kCharacteristics,
        .weaponRange = 700,
        .shipFramesKey = {"ship.krellim.graphics.eluder"},
        .weaponFramesKey = {"ship.krellim.graphics.missile"},
        .specialFramesKey = {"ship.krellim.graphics.butt"},
        .callbacks = {.ship_ai = KrellimShipAI,
                      .ship_postprocess = KrellimShipPostprocess,
                      .ship_spawn_weapon = KrellimSpawnWeapon},
    });
}
