// The Oxtevi has two forms: a nimble one with twin lasers, and a fast, clumsy one with homing torpedoes.

#include <algorithm>
#include <utility>

#include "vtl/battle/homing.h"
#include "vtl/battle/ship/ship_behaviour.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::ImmediateWeapon},
    .cost = 19,
    .crew = 20,
    .maxCrew = 20,
    .energy = 10,
    .maxEnergy = 10,
};

// The form a ship starts in. EnterInTorpedoForm also uses it as the untouched laser numbers for a
// ship that comes back as a torpedo boat.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 20,
    .thrustIncrement = 5,
    .energyRegeneration = 2,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 10,
    .energyWait = 6,
    .turnWait = 1,
    .thrustWait = 1,
    .weaponWait = 0,
    .specialWait = 0,
    .mass = 3,
};

/// The form that shows the special frames.
constexpr ShipCharacteristics kTorpedoForm{
    .maxThrust = 50,
    .thrustIncrement = 5,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 10,
    .energyWait = 6,
    .turnWait = 14,
    .thrustWait = 0,
    .weaponWait = 20,
    .specialWait = 0,
    .mass = 3,
};

constexpr int kLaserRange = 200;
constexpr int kTorpedoRange = 3999;
constexpr int kTorpedoSound = 2;

// Weapon

constexpr int kGunsAhead = 16;
constexpr int kLaserLength = 592;
constexpr int kLaserSpacing = 40;
constexpr Color kLaserColor{255, 82, 82};
constexpr int kTorpedoSpacing = 16;
constexpr int kTorpedoSpeed = 78;
// Given in velocity units, because it is subtracted from the length of a velocity; kTorpedoSpeed
// still has to be multiplied by kVelocityScale.
constexpr int kTorpedoBraking = 10 * kVelocityScale;
constexpr int kTorpedoTurnWait = 5;

Point BetweenGuns(const Element& ship) {
    return ship.next.position + AlongFacing(ship.owner->facing, kGunsAhead);
}

// A laser passes through ships of its own side, but still strikes everything else it meets,
// whichever side that is on.
void OxteviLaserCollision(Element& laser, Element& other, ContactPoints contact) {
    if (!other.isShip() || other.side != laser.side)
        WeaponHit(laser, other, contact);
}

/// `wing` is 1 for starboard and -1 for port. The two lasers meet at their tips.
Element* MakeLaser(const Element& ship, int wing) {
    const int facing = ship.owner->facing;
    const Vec2 toGun = Abeam(facing, kLaserSpacing) * wing;
    // The offset added to the origin is taken off the extent again, so both beams end 592 ahead of
    // the point between the guns. The starboard beam starts 40 to the right and runs 592 forward
    // and 40 to the left.
    return CreateLaserElement({
        .origin = BetweenGuns(ship) + toGun,
        .extent = AlongFacing(facing, kLaserLength) - toGun,
        .side = ship.side,
        .facing = facing,
        .color = kLaserColor,
        .collision = OxteviLaserCollision,
    });
}

/// Whether its next turn leaves the launch facing, kept in the thrust counter, by more than one step clockwise.
bool IsVeeringOff(Element& torpedo) {
    // The steering turns this copy, so nothing is applied to the torpedo yet. It has to run before
    // the subtraction, which needs the facing after the turn.
    int facing = torpedo.next.frameIndex();
    // With a launch facing of 4, the port torpedo starts at 5: a turn to 6 gives 2 and counts, a
    // turn back to 4 gives 0 and does not. A step below 4 wraps round to the highest facing and so
    // counts as well.
    return SteerTowardNearestTarget(torpedo, facing) > 0 && WrapFacing(facing - torpedo.thrustCounter) > 1;
}

/// A torpedo sheds what speed it got from the ship as it veers.
void OxteviTorpedoPreprocess(Element& torpedo) {
    if (!CounterExpired(torpedo.turnCounter))
        return;
    constexpr int kOwnSpeed = kTorpedoSpeed * kVelocityScale;
    int facing = torpedo.next.frameIndex();
    int speed = VelocityOf(torpedo).length();
    if (speed > kOwnSpeed && IsVeeringOff(torpedo)) {
        // The floor keeps braking from making a torpedo slower than its own engine does. Without
        // the scale, one that veers at 95 drops to 85, and at the next veer to 78 rather than 75.
        speed = std::max(speed - kTorpedoBraking, kOwnSpeed);
        SetVelocityXY(torpedo.velocity, AlongFacing(facing, speed));
    }
    // The whole velocity is laid along the new facing, so any speed still left from the ship bends
    // with the torpedo instead of carrying it sideways.
    if (SteerTowardNearestTarget(torpedo, facing) > 0) {
        torpedo.showFrame(facing);
        SetVelocityXY(torpedo.velocity, AlongFacing(facing, speed));
    }
    torpedo.turnCounter = kTorpedoTurnWait;
}

constexpr MissileSpec kTorpedo{
    .flags = ElementFlag::SparesKin,
    .speed = kTorpedoSpeed,
    .life = 40,
    .hitPoints = 1,
    .damage = 1,
    .preprocess = OxteviTorpedoPreprocess,
};

/// The two torpedoes cross in front of the ship.
Element* MakeTorpedo(const Element& ship, int wing) {
    const int facing = ship.owner->facing;
    MissileSpec spec = FiredBy(ship, kTorpedo);
    spec.origin = BetweenGuns(ship) + Abeam(facing - 1, kTorpedoSpacing) * wing;
    // Starboard steers one step to port and port one step to starboard: from a ship facing 4 they
    // leave at 3 and 5.
    spec.facing = spec.frameIndex = WrapFacing(facing - wing);
    Element* torpedo = WithTurnCounter(CreateMissileElement(spec), kTorpedoTurnWait);
    if (torpedo) {
        // A torpedo has no use for a thrust wait, so the counter holds the ship's facing at
        // launch, not the torpedo's own, for IsVeeringOff to measure from.
        torpedo->thrustCounter = static_cast<std::uint8_t>(facing);
        // Two fifths of the ship's speed, multiplied first so that the integer division loses
        // less. It is added along the ship's course, swung one step the same way as the torpedo. A
        // ship at rest adds nothing, whatever its last travel angle was.
        const int boost = VelocityOf(ship).length() * 2 / 5;
        AddVelocityXY(torpedo->velocity, AlongAngle(ship.velocity.travelAngle - FacingToAngle(1) * wing, boost));
    }
    return torpedo;
}

// The picture decides the weapon, as it decides the form everywhere else here.
Salvo OxteviSpawnWeapon(Element& ship) {
    const auto make = ShowsSpecialFrames(ship) ? MakeTorpedo : MakeLaser;
    return {make(ship, 1), make(ship, -1)};
}

// Special

struct OxteviState {
    // The numbers of the form that is not in use. They are swapped, never copied from the
    // constants, so what happens to one form's numbers stays with that form.
    ShipCharacteristics otherForm = kTorpedoForm;
};

/// 1 in the torpedo form. It outlasts a retreat.
std::uint16_t& RememberedForm(const Element& ship) {
    return ship.owner->miscStorage.front();
}

// Changes the next picture only. The current one keeps the old form until the frame is over, and
// OxteviShipPostprocess compares the two to learn whether the change has held.
void ShowOtherForm(Element& ship) {
    const ShipDescriptor& descriptor = DescriptorOf(ship);
    ship.showFrame(ShowsSpecialFrames(ship) ? descriptor.shipFrames : descriptor.specialFrames, ship.next.frameIndex());
    ship.owner->specialCounter = descriptor.characteristics.specialWait;
}

// Expects the new picture to be in place already, and must run exactly once for each change: a
// second swap would give the ship the numbers of the form it has just left.
void TakeOnShownForm(Element& ship) {
    CombatShip& state = *ship.owner;
    ShipDescriptor& descriptor = *state.descriptor;
    const bool torpedoes = ShowsSpecialFrames(ship);
    QueueOwnSound(ship, kSpecialSound);
    RememberedForm(ship) = torpedoes ? 1 : 0;
    // The torpedo form waits 20 frames between salvos; what is left of that does not hold up the
    // lasers.
    state.weaponCounter = 0;
    // The torpedo form may reach 50 instead of 20, so a ship at its old limit can speed up again.
    // On the way back the limit stays in force, and if one of its flags was set, all are.
    state.status.set(kThrustLimit, !torpedoes && state.status.hasAny(kThrustLimit));

    std::swap(descriptor.characteristics, descriptor.moduleState<OxteviState>().otherForm);
    descriptor.maneuverability = 0;
    // Other pilots judge the ship by this. The Quelvin, with a range of 1000, ignites against 2000
    // or more, so the torpedo form provokes it at any distance.
    descriptor.weaponRange = torpedoes ? kTorpedoRange : kLaserRange;
    descriptor.info.flags.set(ShipInfoFlag::HomingWeapon, torpedoes);
    descriptor.info.flags.set(ShipInfoFlag::ImmediateWeapon, !torpedoes);
    descriptor.sounds = descriptor.sound(torpedoes ? kTorpedoSound : kWeaponSound);
}

void EnterInTorpedoForm(Element& ship) {
    // What a returning ship was given back are this form's numbers, limpets and all.
    ShipDescriptor& descriptor = DescriptorOf(ship);
    // The restored numbers are put aside and the laser form's take their place, so that the swap
    // in TakeOnShownForm brings the restored ones back into use.
    if (IsReturningShip(*ship.owner))
        descriptor.moduleState<OxteviState>().otherForm = std::exchange(descriptor.characteristics, kCharacteristics);
    ShowOtherForm(ship);
    TakeOnShownForm(ship);
    // Makes both pictures equal, or OxteviShipPostprocess would see a change and swap the numbers
    // back.
    ship.current = ship.next;
}

void OxteviShipPreprocess(Element& ship) {
    if (ship.isAppearing()) {
        if (RememberedForm(ship) == 1)
            EnterInTorpedoForm(ship);
    } else if (UseSpecial(ship)) {
        ShowOtherForm(ship);
    }
}

/// Only now is it certain that no collision has taken the change of shape back.
void OxteviShipPostprocess(Element& ship) {
    if (ship.next.images != ship.current.images)
        TakeOnShownForm(ship);
}

// Pilot

constexpr int kLaserDistance = 8;
constexpr int kTorpedoDistance = 16;
constexpr int kOutOfReachDistance = 32;

bool ShouldTransform(const Element& self, const EvaluatedObject& entry) {
    const Element& enemy = *entry.object;
    // For an enemy at rest both angles are 0, so it counts as approaching, and the laser form
    // changes only if that enemy is sluggish.
    const bool moving = VelocityOf(enemy) != Vec2{};
    const Vec2 toEnemy = moving ? WayTo(self, enemy) : Vec2{};
    const int fromEnemy = moving ? (-toEnemy).angle() : 0;

    if (!ShowsSpecialFrames(self)) {
        const bool approaching = AnglesWithin(fromEnemy, moving ? enemy.velocity.travelAngle : 0, kQuarterTurn);
        return entry.distance > kLaserDistance &&
               (DescriptorOf(enemy).maneuverability <= kSluggishManeuverability || !approaching);
    }
    // Compares the way to the enemy, less the ship's own velocity, with the way back. Up to 8 the
    // ship always returns to lasers; from there to 16 only if its speed carries it at the enemy;
    // from 16 to 32 never; beyond 32 only if the two directions are over a quarter turn apart.
    const int drift = (toEnemy - VelocityOf(self)).angle();
    if (entry.distance < kTorpedoDistance)
        return entry.distance <= kLaserDistance || AnglesWithin(fromEnemy, drift, kEighthTurn);
    return entry.distance > kOutOfReachDistance && !AnglesWithin(fromEnemy, drift, kQuarterTurn);
}

void OxteviShipAI(Element& self, EvaluatedObjects& objects) {
    RunCommonShipAI(self, objects);
    const bool hasEnemy = objects.enemy.object != nullptr;
    // Asked after the common pilot has chosen, since a ship that wants to fire does not change.
    // The enemy test must come before ShouldTransform, which dereferences the enemy.
    const bool transforms =
        CanUseSpecial(self) && hasEnemy && !Wants(self, ShipStatus::Weapon) && ShouldTransform(self, objects.enemy);
    // In the torpedo form the common pilot's trigger is then overruled: it fires whenever there is
    // an enemy and it is not changing.
    SetInput(self, ShipStatus::Special, transforms);
    if (ShowsSpecialFrames(self))
        SetInput(self, ShipStatus::Weapon, hasEnemy && !transforms);
}

} // namespace

ShipDescriptor InitOxteviShip() {
    return WithRaceKeys<"oxtevi">({
        .info = kInfo,
        .characteristics = kCharacteristics,
        .weaponRange = kLaserRange,
        .shipFramesKey = {"ship.oxtevi.graphics.xform"},
        .weaponFramesKey = {"ship.oxtevi.graphics.torpedo"},
        .specialFramesKey = {"ship.oxtevi.graphics.ywing"},
        .callbacks = {.ship_ai = OxteviShipAI,
                      .ship_preprocess = OxteviShipPreprocess,
                      .ship_postprocess = OxteviShipPostprocess,
                      .ship_spawn_weapon = OxteviSpawnWeapon},
        .moduleData = OxteviState{}, // Made here, so that no frame has to allocate it.
    });
}
