// The Quelvin blows slow homing bubbles, and turns itself into a comet that rams.

#include <array>
#include <utility>

#include "vtl/battle/homing.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/ship/ship_behaviour.h"
#include "vtl/battle/weapons.h"
#include "vtl/ships/common/dice.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/nibbles.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::HomingWeapon, ShipInfoFlag::FiresForward},
    .cost = 20,
    .crew = 20,
    .maxCrew = 20,
    .energy = 24,
    .maxEnergy = 24,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 24,
    .thrustIncrement = 3,
    .energyRegeneration = 1,
    .weaponEnergyCost = 3,
    .specialEnergyCost = 3,
    .energyWait = 8,
    .turnWait = 4,
    .thrustWait = 0,
    .weaponWait = 0,
    .specialWait = 0,
    .mass = 5,
};

// Weapon

constexpr int kBubbleSpeed = 32;
constexpr int kBubbleSteerWait = 2;
constexpr int kBubbleWobbleWaits = 4;

void SteerBubble(Element& bubble) {
    int facing = bubble.velocity.travelFacing();
    const int offset = SteerTowardNearestTarget(bubble, facing);
    if (offset == kNoTarget)
        facing = RandomFacing();
    else
        facing += RandomBelow(kHalfTurnFacings) * (offset <= kHalfTurnFacings ? 1 : -1);
    SetVelocityByFacing(bubble.velocity, kBubbleSpeed, facing);
}

void QuelvinBubblePreprocess(Element& bubble) {
    auto [wobbleWait, steerWait] = Nibbles::of(bubble.turnCounter);
    if (CounterExpired(wobbleWait)) {
        ShowNextFrame(bubble);
        wobbleWait = static_cast<std::uint8_t>(RandomBelow(kBubbleWobbleWaits));
    }
    if (CounterExpired(steerWait)) {
        SteerBubble(bubble);
        steerWait = kBubbleSteerWait;
    }
    bubble.turnCounter = Nibbles{wobbleWait, steerWait}.byte();
}

constexpr MissileSpec kBubble{
    .flags = ElementFlag::SparesKin,
    .startOffset = 14,
    .speed = kBubbleSpeed,
    .life = 200,
    .hitPoints = 3,
    .damage = 2,
    .blastOffset = 3,
    .preprocess = QuelvinBubblePreprocess,
};

Salvo QuelvinSpawnWeapon(Element& ship) {
    return {MakeShot(ship, kBubble)};
}

// Special: the ship is a comet while it shows the special frames. Meanwhile specialWait keeps the turn wait that it
// will get back, and moduleCounterA is the pause between two rams.

constexpr int kCometSpeed = 60;
constexpr int kCometMass = 1;
constexpr int kCometTurnWait = 1;
constexpr int kRamDamage = 3;
constexpr int kRamBlastOffset = 10;
constexpr int kRamPause = 2;
constexpr std::array<Color, 3> kTrailColors{{{132, 0, 74}, {107, 0, 66}, {66, 0, 49}}};

struct QuelvinState {
    CollisionCallback usualCollision = ShipHitsHeavyObject;
};

/// A trail dot's death callback. The dot counts its steps in its turn counter.
void FadeCometTrail(Element& dot) {
    ++dot.colorStep;
    if (dot.turnCounter + 1U >= kTrailColors.size())
        return;
    ++dot.turnCounter;
    ReviveElement(dot, dot.thrustCounter);
    dot.prim().color = kTrailColors[dot.turnCounter];
    dot.flags.set(ElementFlag::Changed);
}

/// A dot is made with life 0, as every other fading effect is, and shows for the three frames of its colours. Made
/// with life 1 it would show for a fourth frame in its first colour.
void QuelvinCometTrail(Element& comet) {
    LeaveAfterImage(comet, kTrailColors.front(), FadeCometTrail, comet);
}

void QuelvinCometCollision(Element& comet, Element& other, ContactPoints contact) {
    CombatShip& ship = *comet.owner;
    const std::uint8_t thrustCounter = comet.thrustCounter;
    comet.blastOffset() = kRamBlastOffset;
    comet.massPoints = ship.moduleCounterA == 0 ? kRamDamage : 0;
    // The pause follows a ram that hurts a ship, not one that a shield stops or that comes second in a frame.
    if (other.isShip() && WouldDamage(comet, other))
        ship.moduleCounterA = kRamPause;
    StrikeAndSurvive(comet, other, contact);
    comet.thrustCounter = thrustCounter;
    comet.massPoints = kCometMass;

    if ((other.isShip() && other.life > 1) || other.isPlanet()) {
        ship.facing = WrapFacing(ship.facing + kHalfTurnFacings);
        comet.showFrame(ship.facing);
    }
    ShipHitsHeavyObject(comet, other, contact);
}

void IgniteComet(Element& comet) {
    ShipDescriptor& descriptor = DescriptorOf(comet);
    QueueOwnSound(comet, kSpecialSound);
    comet.turnCounter = comet.thrustCounter = 0;
    comet.massPoints = kCometMass;
    descriptor.characteristics.specialWait = std::exchange(descriptor.characteristics.turnWait, kCometTurnWait);
    descriptor.info.flags.set(ShipInfoFlag::ImmediateWeapon);
    descriptor.moduleState<QuelvinState>().usualCollision = std::exchange(comet.elem_collision, QuelvinCometCollision);
}

void FlyComet(Element& comet) {
    CombatShip& ship = *comet.owner;
    if (CounterExpired(comet.thrustCounter)) {
        // The turn itself is made later in this frame.
        const int facing = comet.turnCounter == 0 ? FacingAfterTurn(ship) : ship.facing;
        SetVelocityByFacing(comet.velocity, kCometSpeed, facing);
        QuelvinCometTrail(comet);
        ship.status.set(kThrustLimit);
    }
    ship.status.clear({ShipStatus::Thrust, ShipStatus::Weapon, ShipStatus::Special});
}

void QuenchComet(Element& comet) {
    ShipDescriptor& descriptor = DescriptorOf(comet);
    ShipCharacteristics& numbers = descriptor.characteristics;
    // A swap, so that the wait is not counted twice should the ship find no room and have to burn on.
    std::swap(numbers.turnWait, numbers.specialWait);
    numbers.energyWait = kCharacteristics.energyWait;
    numbers.energyRegeneration = kCharacteristics.energyRegeneration;
    descriptor.info.flags.clear(ShipInfoFlag::ImmediateWeapon);
    comet.velocity = {};
    comet.massPoints = kCharacteristics.mass;
    comet.elem_collision = descriptor.moduleState<QuelvinState>().usualCollision;
    comet.showFrame(descriptor.shipFrames, comet.next.frameIndex());
    comet.owner->status.clear(kAllControls | kThrustLimit);
}

void UpdateComet(Element& comet) {
    // Limpets slow the ship that the comet will be again, not the comet.
    ShipCharacteristics& numbers = CharacteristicsOf(comet);
    if (numbers.turnWait > kCometTurnWait)
        numbers.specialWait += std::exchange(numbers.turnWait, kCometTurnWait) - kCometTurnWait;

    if (EnergyOf(comet) > 0)
        FlyComet(comet);
    else
        QuenchComet(comet);
}

void QuelvinShipPreprocess(Element& ship) {
    if (ShowsSpecialFrames(ship)) {
        UpdateComet(ship);
    } else if (ship.owner->status.has(ShipStatus::Special)) {
        // The cost must be there but is not taken; failing to pay it lights the low-energy label.
        if (EnergyOf(ship) >= kCharacteristics.specialEnergyCost)
            ship.showFrame(DescriptorOf(ship).specialFrames, ship.next.frameIndex());
        else
            PayForSpecial(ship);
    }
}

/// Only now is it certain that no collision has taken the change of shape back.
void QuelvinShipPostprocess(Element& ship) {
    if (!ShowsSpecialFrames(ship))
        return;
    const bool ignites = ship.owner->status.has(ShipStatus::Special);
    if (ignites || EnergyOf(ship) == 0) {
        CharacteristicsOf(ship).energyRegeneration = -1;
        ship.owner->energyCounter = kCharacteristics.energyWait;
    }
    if (ignites)
        IgniteComet(ship);
    if (EnergyOf(ship) == 0) {
        ChangeShipEnergy(ship, 1);
        ship.owner->energyCounter = 1;
    }
}

// Pilot

constexpr int kRamDistance = 16;
constexpr int kBubbleDistance = 12;
constexpr int kPointBlank = 4;
constexpr int kEnergyForRamming = 8;

bool IsWorthRamming(const Element& enemy) {
    constexpr int kCrewOfOneRam = 3;
    constexpr int kCrewOfThreeRams = 9;
    const ShipDescriptor& descriptor = DescriptorOf(enemy);
    if (descriptor.weaponRange <= kShortWeaponRange && descriptor.info.crew > kCrewOfOneRam)
        return false;
    return descriptor.info.crew <= kCrewOfThreeRams || descriptor.maneuverability <= kSluggishManeuverability;
}

bool ShouldIgnite(const Element& self, const EvaluatedObjects& objects) {
    if (objects.threat.within(kPointBlank))
        return true;
    const Element* enemy = objects.enemy.object;
    if (!enemy || EnergyOf(self) < kEnergyForRamming)
        return false;
    return DescriptorOf(*enemy).weaponRange >= 2 * DescriptorOf(self).weaponRange ||
           (objects.enemy.distance < kRamDistance && IsWorthRamming(*enemy));
}

bool ShouldBlowBubble(const Element& self, const EvaluatedObject& enemy) {
    if (enemy.within(kPointBlank))
        return true;
    if (!enemy.within(kBubbleDistance) || enemy.mode == EvalMode::Pursue)
        return false;
    const Vec2 closing = VelocityOf(self) - VelocityOf(*enemy.object);
    return AnglesWithin(closing.angle(), WayTo(self, *enemy.object).angle(), kEighthTurn);
}

void PilotComet(Element& self, EvaluatedObjects& objects) {
    objects.crewPod.object = nullptr;
    EvaluatedObject& threat = objects.threat;
    if (IsToBeEvaded(threat)) {
        if (IsPassingShot(*threat.object))
            threat.mode = EvalMode::Avoid;
        else
            threat.object = nullptr;
    }
    RunCommonShipAI(self, objects);
}

void QuelvinShipAI(Element& self, EvaluatedObjects& objects) {
    if (ShowsSpecialFrames(self)) {
        PilotComet(self, objects);
        return;
    }
    const CombatShip& ship = *self.owner;
    EvaluatedObject& enemy = objects.enemy;
    if (enemy.within(kRamDistance) &&
        (ship.specialCounter > 0 || EnergyOf(self) < kEnergyForRamming || !IsWorthRamming(*enemy.object)))
        enemy.mode = EvalMode::Evade;
    RunCommonShipAI(self, objects);

    if (ship.specialCounter == 0)
        SetInput(self, ShipStatus::Special, ShouldIgnite(self, objects));
    if (!Wants(self, ShipStatus::Special) && ship.weaponCounter == 0 && ShouldBlowBubble(self, enemy))
        Press(self, ShipStatus::Weapon);
}

} // namespace

ShipDescriptor InitQuelvinShip() {
    return WithRaceKeys<"quelvin">({
        .info = kInfo,
        .fleetStrength = ShipDescriptor::kNoFleet,
        .homeX = 4999,
        .homeY = 4999,
        .characteristics = kCharacteristics,
        .weaponRange = 1000,
        .shipFramesKey = {"ship.quelvin.graphics.guardian"},
        .weaponFramesKey = {"ship.quelvin.graphics.bubble"},
        .specialFramesKey = {"ship.quelvin.graphics.blazer"},
        .callbacks = {.ship_ai = QuelvinShipAI,
                      .ship_preprocess = QuelvinShipPreprocess,
                      .ship_postprocess = QuelvinShipPostprocess,
                      .ship_spawn_weapon = QuelvinSpawnWeapon},
    });
}
