// The Corrask fires twin guns, and for moments at a time has a shield that no weapon gets through.

#include <utility>

#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/shield_piloting.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::ShieldSpecial},
    .cost = 18,
    .crew = 20,
    .maxCrew = 20,
    .energy = 10,
    .maxEnergy = 10,
};

// A full battery of 10 pays for five shields at 2 each, or for ten salvos at 1 each.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 32,
    .thrustIncrement = 8,
    .energyRegeneration = 2,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 2,
    .energyWait = 6,
    .turnWait = 2,
    .thrustWait = 3,
    .weaponWait = 0,
    .specialWait = 7,
    .mass = 3,
};

// Weapon

constexpr int kBarrelSpacing = 32;

constexpr MissileSpec kPellet{
    .flags = ElementFlag::SparesKin,
    .startOffset = 16,
    .speed = 80,
    .life = 10,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 1,
};

// Both pellets leave at the ship's facing, 32 to the right and 32 to the left of its middle line.
// They take on three quarters of its velocity. The multiplication has to come first: 3 / 4 by
// itself would be 0 in whole numbers.
Salvo CorraskSpawnWeapon(Element& ship) {
    const Vec2 drift = VelocityOf(ship) * 3 / 4;
    const Vec2 right = Abeam(ship.owner->facing, kBarrelSpacing);
    return {AddDrift(MakeTurnedShot(ship, kPellet, right), drift),
            AddDrift(MakeTurnedShot(ship, kPellet, -right), drift)};
}

// Special: the ship's life above 1 is what is left of the shield. moduleCounterB is the pause that it owes before
// its energy comes back.

constexpr int kShieldFrames = 7;
constexpr int kRecoveryFrames = 8;

// Takes one frame off the shield and stops at 1, the ordinary life of the ship. Once life is 1 the
// ship's own pictures come back, at the same frame index so that the facing on screen does not
// jump.
void AgeShield(Element& ship) {
    if (ship.life > 1)
        --ship.life;
    if (ship.life == 1 && ShowsSpecialFrames(ship))
        ship.showFrame(DescriptorOf(ship).shipFrames, ship.next.frameIndex());
}

// Starts a shield or renews one. A shield that is already on show is renewed without the sound.
void RaiseShield(Element& element) {
    CombatShip& ship = *element.owner;
    const SizedImages& shielded = ship.descriptor->specialFrames;
    if (element.current.images != &shielded)
        QueueOwnSound(element, kSpecialSound);
    element.showFrame(shielded, element.next.frameIndex());
    // A debt of 0 means that the last shield has been paid off, so this one is fresh:
    // specialCounter 8 and life 9. If the debt still stands, the shield gets 7 and 8. Either way
    // the debt is set back to 8.
    const bool fresh = std::exchange(ship.moduleCounterB, kRecoveryFrames) == 0;
    ship.specialCounter = fresh ? kShieldFrames + 1 : kShieldFrames;
    element.life = ship.specialCounter + 1;
}

// Ageing comes before raising, so a new shield loses nothing in its first frame: a life of 9 is
// back at 1 after eight more calls.
void CorraskShipPreprocess(Element& element) {
    if (element.isAppearing())
        return;
    CombatShip& ship = *element.owner;
    AgeShield(element);
    if (IsSpecialDue(ship) && PayForSpecial(element))
        RaiseShield(element);

    // Adding to the counter while the shield is up holds back the energy, and also keeps the
    // counter from being 0 below. The debt of 8 is therefore taken over only after the shield has
    // dropped, and it is taken once, because the exchange leaves 0 behind.
    if (element.life > 1)
        ++ship.energyCounter;
    if (ship.energyCounter == 0)
        ship.energyCounter = std::exchange(ship.moduleCounterB, 0);
}

// Pilot

constexpr int kShieldAboutToDrop = 2;

bool IsBoarder(const EvaluatedObject& threat) {
    return threat.object && threat.object->flags.has(ElementFlag::CrewPod);
}

/// A boarder that keeps coming is worth the shield too, but only at the last moment.
ShieldWish WeighThreat(EvaluatedObject& threat) {
    // Everything but a crew pod without a finite life goes to the shared rule.
    if (!IsToBeEvaded(threat) || !IsBoarder(threat) || threat.object->hasFiniteLife())
        return WeighShieldThreat(threat);
    // Doubling the distance makes the pod look twice as far off, so one at 3 is judged as if at 6.
    // The change is made in the caller's object, so the later steps of the pilot see it too.
    threat.distance *= 2;
    return ShieldWish::Strong;
}

void CorraskShipAI(Element& self, EvaluatedObjects& objects) {
    const ShieldWish wish = WeighThreat(objects.threat);
    if (self.owner->specialCounter == 0) {
        // A life of 2 or less means that the shield is down or about to drop, so a healthy shield
        // is not paid for twice.
        SetInput(self, ShipStatus::Special,
                 self.life <= kShieldAboutToDrop && IsTimeToShield(self, objects.threat, wish) && RandomBit(2));
        // The threat is dropped only after IsTimeToShield has looked at it. From here on the
        // common pilot steers as if it were not there, while a boarder stays in view.
        if (wish != ShieldWish::None && !IsBoarder(objects.threat))
            objects.threat.object = nullptr;
    }
    ChargeBehindShield(objects.enemy);
    RunCommonShipAI(self, objects);
}

} // namespace

ShipDescriptor InitCorraskShip() {
    return WithRaceKeys<"corrask">({
        .info = kInfo,
        .fleetStrength = 136,
        .homeX = 4970,
        .homeY = 40,
        .characteristics = kCharacteristics,
        .weaponRange = 266,
        .shipFramesKey = {"ship.corrask.graphics.terminator"},
        .weaponFramesKey = {"ship.corrask.graphics.missile"},
        .specialFramesKey = {"ship.corrask.graphics.shield"},
        .callbacks = {.ship_ai = CorraskShipAI,
                      .ship_preprocess = CorraskShipPreprocess,
                      .ship_spawn_weapon = CorraskSpawnWeapon},
    });
}
