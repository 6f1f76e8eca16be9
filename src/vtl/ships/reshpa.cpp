// The Reshpa's plasma homes and dwindles as it flies, and the ship regrows its crew.

#include <algorithm>

#include "vtl/battle/panel/gauges.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::HomingWeapon},
    .cost = 15,
    .crew = 20,
    .maxCrew = 20,
    .energy = 40,
    .maxEnergy = 40,
};

// The special costs 40, the whole battery, and a shot costs 20. A hurt ship that fires therefore
// puts off its regrowth, which is why ReshpaShipAI weighs the two against each other.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 27,
    .thrustIncrement = 9,
    .energyRegeneration = 1,
    .weaponEnergyCost = 20,
    .specialEnergyCost = 40,
    .energyWait = 4,
    .turnWait = 6,
    .thrustWait = 6,
    .weaponWait = 5,
    .specialWait = 0,
    .mass = 7,
};

constexpr int kUsualRange = 3200;

// Weapon: a plasma's life, hit points, damage and picture all tell its size.

constexpr int kPlasmaSpeed = 32;
constexpr int kPlasmaStrength = 10;
constexpr int kPlasmaPictures = 11;
constexpr int kFramesPerPicture = 13;
// Eleven pictures of 13 frames make a life of 143. ReshpaPlasmaPreprocess converts life to
// pictures and hit points with the same constants, so change them together.
constexpr int kPlasmaLife = kPlasmaPictures * kFramesPerPicture;
constexpr int kPlasmaFirstTurnWait = 3;
constexpr int kBlastPictures = 8;

// Meant for a value of zero or more and a positive divisor: 14 over 13 gives 2, and 0 gives 0. A
// plasma with life left thus keeps at least one hit point.
constexpr int DividedRoundingUp(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

void ReshpaPlasmaPreprocess(Element& plasma) {
    // massPoints still holds the hit points of the last frame, so a lower hitPoints means that
    // something struck the plasma. Its life is then cut to match: 6 points give 6 * 13 = 78
    // frames. Otherwise the points follow the life: at 72 frames, 720 / 143 rounds up to 6.
    const bool wasHit = plasma.massPoints > plasma.hitPoints;
    if (wasHit)
        plasma.life = static_cast<std::uint16_t>(plasma.hitPoints * kFramesPerPicture);
    else
        plasma.hitPoints = static_cast<std::uint16_t>(DividedRoundingUp(plasma.life * kPlasmaStrength, kPlasmaLife));
    plasma.massPoints = static_cast<std::uint8_t>(plasma.hitPoints);

    // Life 143 gives picture 0, life 78 gives 5 and life 1 gives 10, the last one before the blast
    // pictures.
    const int picture = kPlasmaPictures - DividedRoundingUp(plasma.life, kFramesPerPicture);
    if (picture != plasma.current.frameIndex())
        plasma.showFrame(picture);

    if (CounterExpired(plasma.turnCounter)) {
        HomeAtSpeed(plasma, kPlasmaSpeed);
        plasma.turnCounter = 1;
    }
}

/// It grows for as many frames as its thrust counter says, and shrinks again.
void ReshpaBlastPreprocess(Element& blast) {
    blast.showFrame(blast.current.frameIndex() + (blast.life >= blast.thrustCounter ? 1 : -1));
    if (blast.target)
        blast.next.position = blast.target->next.position;
}

void ReshpaPlasmaCollision(Element& plasma, Element& other, ContactPoints contact) {
    if (other.owner == plasma.owner && !other.isShip())
        return;
    // At strength 10 the growth is 8, and the blast lasts 2 * 8 - 1 = 15 frames. The floor of 1
    // matters because a growth of 0 would ask for -1 frames.
    const int growth = std::max(DividedRoundingUp(plasma.massPoints * kBlastPictures, kPlasmaStrength), 1);
    Element* blast = WeaponHit(plasma, other, contact);
    if (!blast)
        return;
    PlayFrames(*blast, *plasma.next.images, kPlasmaPictures, 2 * growth - 1);
    blast->elem_preprocess = ReshpaBlastPreprocess;
    blast->thrustCounter = static_cast<std::uint8_t>(growth);
    blast->owner = plasma.owner;
    // A struck ship carries the blast along, as ReshpaBlastPreprocess copies its position. For
    // anything else the target stays null and nothing is followed.
    blast->target = other.isShip() ? &other : nullptr;
    blast->current.position = other.current.position;
}

/// It can hit its own ship.
constexpr MissileSpec kPlasma{
    .startOffset = 24,
    .speed = kPlasmaSpeed,
    .life = kPlasmaLife,
    .hitPoints = kPlasmaStrength,
    .damage = kPlasmaStrength,
    .preprocess = ReshpaPlasmaPreprocess,
    .collision = ReshpaPlasmaCollision,
};

Salvo ReshpaSpawnWeapon(Element& ship) {
    return {WithTurnCounter(MakeShot(ship, kPlasma), kPlasmaFirstTurnWait)};
}

// Special

constexpr int kCrewRegrown = 4;

int MissingCrew(const Element& ship) {
    return DescriptorOf(ship).info.maxCrew - ship.hitPoints;
}

void ReshpaShipPostprocess(Element& ship) {
    // Testing the crew first keeps a full ship from using its special. The smaller number wins
    // below, so 18 of 20 regrow 2, not 4.
    if (MissingCrew(ship) > 0 && UseSpecial(ship)) {
        QueueOwnSound(ship, kSpecialSound);
        ChangeShipCrew(ship, std::min(MissingCrew(ship), kCrewRegrown));
    }
}

// Pilot

constexpr int kRangeWhileHurt = 4576;
constexpr int kFireWhileHurtDistance = 16;

/// A ship that is faster than its plasma would run into it, unless the enemy is astern of its course.
bool HasSafeShot(const Element& self, const Element& enemy) {
    const CombatShip& ship = *self.owner;
    const int toEnemy = AngleToFacing(WayTo(self, enemy).angle());
    return FacingsWithin(toEnemy, ship.facing, kQuarterTurnFacings) &&
           (!ship.status.hasAny({ShipStatus::BeyondTopSpeed, ShipStatus::InGravityWell}) ||
            FacingsWithin(toEnemy, self.velocity.travelFacing() + kHalfTurnFacings, 2));
}

void ReshpaShipAI(Element& self, EvaluatedObjects& objects) {
    EvaluatedObject& threat = objects.threat;
    FaceOrSidestep(threat);
    RunCommonShipAI(self, objects);
    if (threat.mode == EvalMode::Pursue)
        Release(self, ShipStatus::Thrust);

    const bool hurt = MissingCrew(self) > 0;
    const Element* enemy = objects.enemy.object;
    // A hurt ship holds its fire to save the battery for regrowth, unless the enemy is close.
    if (self.owner->weaponCounter == 0 && enemy && (!hurt || objects.enemy.within(kFireWhileHurtDistance)) &&
        HasSafeShot(self, *enemy))
        Press(self, ShipStatus::Weapon);

    if (self.owner->specialCounter == 0) {
        // 4576 is 32 * 143, the whole flight of a plasma. The range is set after RunCommonShipAI,
        // so it can only guide a later run.
        DescriptorOf(self).weaponRange = hurt ? kRangeWhileHurt : kUsualRange;
        SetInput(self, ShipStatus::Special, hurt && CanUseSpecial(self) && !Wants(self, ShipStatus::Weapon));
    }
}

} // namespace

ShipDescriptor InitReshpaShip() {
    return WithRaceKeys<"reshpa">({
        .info = kInfo,
        .fleetStrength = 194,
        .homeX = 6392,
        .homeY = 2200,
        .characteristics = kCharacteristics,
        .weaponRange = kUsualRange,
        .shipFramesKey = {"ship.reshpa.graphics.podship"},
        .weaponFramesKey = {"ship.reshpa.graphics.plasma"},
        .callbacks = {.ship_ai = ReshpaShipAI,
                      .ship_postprocess = ReshpaShipPostprocess,
                      .ship_spawn_weapon = ReshpaSpawnWeapon},
    });
}
