// The Kapreth's cannon throws both its target and itself about, and it burns crew for energy.

#include "vtl/battle/panel/gauges.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = ShipInfoFlag::FiresForward,
    .cost = 17,
    .crew = 14,
    .maxCrew = 14,
    .energy = 32,
    .maxEnergy = 32,
};

// A full store of 32 energy lasts for eight shots at 4 each, and one crew member burned for 16
// pays for four more.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 20,
    .thrustIncrement = 2,
    .energyRegeneration = 1,
    .weaponEnergyCost = 4,
    .specialEnergyCost = 16,
    .energyWait = 50,
    .turnWait = 4,
    .thrustWait = 1,
    .weaponWait = 10,
    .specialWait = 30,
    .mass = 5,
};

// Weapon

constexpr int kKick = 24 * kVelocityScale;
// The limit passed to Shove for the target's kick and the recoil alike, so that repeated kicks
// don't add up without end.
constexpr int kFastestKickedTo = 96 * kVelocityScale;

void KaprethShellCollision(Element& shell, Element& other, ContactPoints contact) {
    WeaponHit(shell, other, contact);
    if (CanBeShoved(other)) {
        // The old notes about top speed no longer hold once the shove has changed the velocity.
        other.owner->status.clear(kThrustLimit);
        // The kick follows the shell's own heading, read from its picture, and not the line
        // between the two objects.
        Shove(other, AlongFacing(shell.next.frameIndex(), kKick), kFastestKickedTo);
    }
}

constexpr MissileSpec kShell{
    .flags = ElementFlag::SparesKin,
    .startOffset = 24,
    .speed = 120,
    .life = 20,
    .hitPoints = 4,
    .damage = 6,
    .blastOffset = 6,
    .collision = KaprethShellCollision,
};

Salvo KaprethSpawnWeapon(Element& ship) {
    return {AddDrift(MakeTurnedShot(ship, kShell), VelocityOf(ship) / 2)};
}

/// The recoil.
void KaprethShipPostprocess(Element& ship) {
    CombatShip& state = *ship.owner;
    // The counter equals the full wait only just after a shot, so holding the key through the wait
    // brings no further recoil.
    if (state.status.has(ShipStatus::Weapon) && state.weaponCounter == CharacteristicsOf(ship).weaponWait) {
        state.status.clear(ShipStatus::AtTopSpeed);
        // Half a turn from the facing is straight back, with the same force that the shell gives
        // its target.
        Shove(ship, AlongFacing(state.facing + kHalfTurnFacings, kKick), kFastestKickedTo);
    }
}

// Special

constexpr int kEnergyPerCrew = 16;

void KaprethShipPreprocess(Element& ship) {
    CombatShip& state = *ship.owner;
    // The last crew member is never burned, and none is wasted on a full store. Clearing the
    // status keeps the rest of the frame from taking the refused special for a used one.
    if (!IsSpecialDue(state) || ship.hitPoints == 1 || HasFullEnergy(ship)) {
        state.status.clear(ShipStatus::Special);
        return;
    }
    QueueOwnSound(ship, kSpecialSound);
    ChangeShipCrew(ship, -1);
    ChangeShipEnergy(ship, kEnergyPerCrew);
    // The wait is set by hand, as the exchange of crew for energy is done entirely here.
    state.specialCounter = CharacteristicsOf(ship).specialWait;
}

// Pilot

constexpr int kStandFastDistance = 28;
constexpr int kFireAtEnemyDistance = 12;
constexpr int kFireAtThreatDistance = 6;

/// Turns to the enemy without thrust, and without regard for its guns.
void StandFast(Element& self, EvaluatedObjects& objects) {
    // This refers to the enemy's real flags, not to a copy, so they have to be put back before
    // anything else reads them.
    ShipInfoFlags& enemyFlags = InfoFlagsOf(*objects.enemy.object);
    const ShipInfoFlags trueFlags = enemyFlags;
    for (const ShipInfoFlag direction : kFiringDirections)
        enemyFlags.clear(direction);
    objects.enemy.mode = EvalMode::Pursue;
    // A running thrust counter keeps the common pilot from thrusting; one that is already running
    // is left alone.
    if (self.thrustCounter == 0)
        self.thrustCounter = 1;
    RunCommonShipAI(self, objects);
    enemyFlags = trueFlags;
}

void KaprethShipAI(Element& self, EvaluatedObjects& objects) {
    // A ship thrown beyond its top speed, by its own recoil for instance, evades and adds no shots
    // at close range until it has slowed down.
    const bool reeling = self.owner->status.has(ShipStatus::BeyondTopSpeed);
    if (reeling)
        objects.enemy.mode = EvalMode::Evade;
    if (!reeling && objects.enemy.within(kStandFastDistance))
        StandFast(self, objects);
    else
        RunCommonShipAI(self, objects);

    // Comes after the common pilot, so that it adds to that pilot's choice and isn't overwritten
    // by it.
    if (!reeling && (objects.enemy.within(kFireAtEnemyDistance) || objects.threat.within(kFireAtThreatDistance)))
        Press(self, ShipStatus::Weapon);
    // Has to follow the weapon's decision: crew is burned only when a shot is wanted and there is
    // less than the 4 energy to pay for it.
    SetInput(self, ShipStatus::Special,
             Wants(self, ShipStatus::Weapon) && EnergyOf(self) < kCharacteristics.weaponEnergyCost &&
                 self.hitPoints > 1);
}

} // namespace

// No special frames are named, as burning crew puts nothing on the field.
ShipDescriptor InitKaprethShip() {
    return WithRaceKeys<"kapreth">({
        .info = kInfo,
        .fleetStrength = 254,
        .homeX = 9500,
        .homeY = 2792,
        .characteristics = kCharacteristics,
        .weaponRange = 2400,
        .shipFramesKey = {"ship.kapreth.graphics.mauler"},
        .weaponFramesKey = {"ship.kapreth.graphics.cannon"},
        .callbacks = {.ship_ai = KaprethShipAI,
                      .ship_preprocess = KaprethShipPreprocess,
                      .ship_postprocess = KaprethShipPostprocess,
                      .ship_spawn_weapon = KaprethSpawnWeapon},
    });
}
