// The Vaspeen never slows down, throws lightning, and eats asteroids for its energy.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/homing.h"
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
    .flags = {ShipInfoFlag::HomingWeapon, ShipInfoFlag::NoCrewTransfer},
    .cost = 18,
    .crew = 12,
    .maxCrew = 12,
    .energy = 20,
    .maxEnergy = 20,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 60,
    .thrustIncrement = 60,
    .energyRegeneration = 0,
    .weaponEnergyCost = 2,
    .specialEnergyCost = 0,
    .energyWait = 10,
    .turnWait = 0,
    .thrustWait = 0,
    .weaponWait = 17,
    .specialWait = 20,
    .mass = 1,
};

// Flight: the ship spins whichever way it goes, so it does its own turning and thrust.

bool CallsForLongPulse(const Element& enemy) {
    constexpr std::array kShips{ShipId::Syllox, ShipId::Jeel, ShipId::Corrask, ShipId::Oxtevi};
    return std::ranges::any_of(kShips, [&](ShipId id) { return IsOwnedBy(enemy, id); });
}

void VaspeenShipPreprocess(Element& element) {
    if (element.flags.hasAny({ElementFlag::Appearing, ElementFlag::NonSolid}))
        return;
    CombatShip& ship = *element.owner;
    if (const Element* target = FindAnyTarget(element, ship.facing))
        ship.moduleCounterB = CallsForLongPulse(*target) ? 1 : 0;

    // The counters are set one too high, which keeps the usual turning and thrust from ever coming due.
    const ShipCharacteristics& numbers = CharacteristicsOf(element);
    if (IsJustPressed(ship, ShipStatus::Thrust))
        ship.facing = WrapFacing(ship.facing + kHalfTurnFacings);
    if (element.turnCounter == 0) {
        element.turnCounter = numbers.turnWait + 1;
        ship.facing = FacingAfterTurn(ship);
    }
    if (element.thrustCounter == 0) {
        element.thrustCounter = numbers.thrustWait + 1;
        SetVelocityByFacing(element.velocity, numbers.maxThrust, ship.facing);
        ship.status.set(ShipStatus::AtTopSpeed);
        ship.status.clear(ShipStatus::InGravityWell);
    }
    ShowNextFrame(element);
}

// Weapon: a shot is a pulse of strands, one a frame, that grow and shrink again as the weapon counter runs down. A
// segment's turn counter is the number still to follow it. Against some ships, which moduleCounterB marks, the pulse
// is longer but the strands are held to a range.

constexpr int kUsualPulse = 17;
constexpr int kLongPulse = 20;
constexpr int kStrandRange = 668;
constexpr int kStrandRangeMargin = 32;
/// The hit points that mark a segment whose successor must be short.
constexpr int kNearRangeEnd = 2;
constexpr std::array kLightningColors{ColorFromRGB15(31, 31, 31), ColorFromRGB15(22, 23, 31), ColorFromRGB15(6, 7, 31),
                                      ColorFromRGB15(0, 0, 24)};

int PulseLength(const CombatShip& ship) {
    return ship.moduleCounterB != 0 ? kLongPulse : kUsualPulse;
}

int StrandLength(const CombatShip& ship) {
    const int pulse = PulseLength(ship);
    return ship.weaponCounter > pulse / 2 ? pulse - ship.weaponCounter : ship.weaponCounter;
}

/// What decides a segment, beside the element that it starts from.
struct Bolt {
    std::uint32_t chance;
    int angle;
    int targetOffset; ///< As the steering functions give it.
    int segmentsLeft;
    Color color;
};

int JitteredAngle(const Bolt& bolt) {
    const auto any = static_cast<int>(bolt.chance % kFullTurn);
    if (bolt.targetOffset == kNoTarget || bolt.targetOffset == kHalfTurnFacings)
        return bolt.angle + any;
    if (bolt.targetOffset == 0)
        return bolt.angle + (any % 2 != 0 ? -1 : 1);
    return bolt.angle + (any % kQuarterTurn) * (bolt.targetOffset < kHalfTurnFacings ? 1 : -1);
}

int SegmentPixels(const Element& source, std::uint32_t chance) {
    constexpr struct {
        int mask;
        int least;
    } kShort{0xB, 2}, kUsual{0x1F, 4};
    const auto& range = source.hitPoints == kNearRangeEnd ? kShort : kUsual;
    return (static_cast<int>(chance >> 16) & range.mask) + range.least;
}

/// A hit ends the strand, and cuts the pulse down to strands of that length.
void VaspeenLightningCollision(Element& segment, Element& other, ContactPoints contact) {
    CombatShip& ship = *segment.owner;
    ship.weaponCounter = static_cast<std::uint8_t>(std::max(StrandLength(ship) - segment.turnCounter, 0));
    segment.turnCounter = 0;
    WeaponHit(segment, other, contact);
}

void VaspeenLightningPostprocess(Element& segment);

Element* MakeSegment(const Element& source, const Bolt& bolt) {
    Element* segment = CreateLaserElement({
        .origin = source.next.position,
        .side = source.side,
        .flags = ElementFlag::SparesKin,
        .color = bolt.color,
        .collision = VaspeenLightningCollision,
    });
    if (segment) {
        const int length = PixelsToWorld(SegmentPixels(source, bolt.chance));
        SetVelocityXY(segment->velocity, AlongAngle(JitteredAngle(bolt), length * kVelocityScale));
        segment->elem_postprocess = VaspeenLightningPostprocess;
    }
    return WithTurnCounter(segment, bolt.segmentsLeft);
}

/// Marks a segment that comes near the end of the range, and tells whether it is still within.
bool KeepWithinRange(Element& segment) {
    constexpr int kRangeSquared = kStrandRange * kStrandRange;
    const Vec2 way = DirectWayTo(*segment.owner->element, segment);
    const Vec2 padded{std::abs(way.x) + kStrandRangeMargin, std::abs(way.y) + kStrandRangeMargin};
    if (padded.lengthSquared() >= kRangeSquared)
        segment.hitPoints = kNearRangeEnd;
    return way.lengthSquared() <= kRangeSquared;
}

void VaspeenLightningPostprocess(Element& segment) {
    if ((segment.owner->moduleCounterB != 0 && !KeepWithinRange(segment)) || segment.turnCounter == 0)
        return;
    const std::uint32_t chance = Random_next();
    int facing = segment.velocity.travelFacing();
    const int offset = SteerTowardTarget(segment, facing);
    const Bolt bolt{chance, segment.velocity.travelAngle, offset, segment.turnCounter - 1, segment.prim().color};
    Launch(MakeSegment(segment, bolt), segment);
}

Element* StartStrand(Element& ship) {
    const std::uint32_t chance = Random_next();
    int facing = ship.owner->facing;
    ship.target = nullptr;
    const int offset = SteerTowardNearestTarget(ship, facing);
    ship.target = nullptr;
    const Color color = kLightningColors[(Random_next() >> 8) % kLightningColors.size()];
    return MakeSegment(ship, {chance, FacingToAngle(facing), offset, StrandLength(*ship.owner), color});
}

Salvo SpawnVaspeenLightning(Element& ship) {
    return {StartStrand(ship)};
}

// Special

constexpr int kAbsorbRadius = 78;
constexpr int kAbsorbedEnergy = 20;

bool IsEdible(const Element& ship, const Element& other) {
    return !other.flags.hasAny({ElementFlag::FiniteLife, ElementFlag::Ship, ElementFlag::Appearing}) &&
           other.side == kNeutralSide && !other.isPlanet() && MayCollide(ship, other) &&
           WithinPixels(DirectWayTo(ship, other), kAbsorbRadius);
}

bool VaspeenAbsorb(Element& ship) {
    bool absorbed = false;
    for (Element& other : ElementQueue) {
        if (!IsEdible(ship, other))
            continue;
        other.life = 0;
        other.flags.set(ElementFlag::NonSolid);
        absorbed = true;
    }
    if (absorbed) {
        QueueOwnSound(ship, kSpecialSound);
        ChangeShipEnergy(ship, kAbsorbedEnergy);
    }
    return absorbed;
}

void VaspeenShipPostprocess(Element& element) {
    CombatShip& ship = *element.owner;
    if (ship.weaponCounter > 0 && ship.weaponCounter < PulseLength(ship))
        Launch(StartStrand(element), element);
    if (IsSpecialDue(ship) && VaspeenAbsorb(element))
        ship.specialCounter = CharacteristicsOf(element).specialWait;
}

// Pilot

constexpr int kTooClose = 6;
constexpr int kReachDistance = 14;

void VaspeenShipAI(Element& self, EvaluatedObjects& objects) {
    if (ActivityWord.code() == ActivityCode::Encounter)
        objects.threat.object = nullptr;
    // In the planet's place, a meal comes before everything else.
    if (self.owner->specialCounter == 0 && EnergyOf(self) == 0 && !objects.planet.object)
        objects.planet = objects.asteroid;
    if (objects.enemy.within(kTooClose) && objects.enemy.mode == EvalMode::Pursue)
        objects.enemy.mode = EvalMode::Evade;

    // Thrust would turn it round.
    ++self.thrustCounter;
    RunCommonShipAI(self, objects);
    --self.thrustCounter;

    SetInput(self, ShipStatus::Weapon, objects.enemy.within(kReachDistance));
    SetInput(self, ShipStatus::Special, !HasFullEnergy(self) && objects.asteroid.within(kReachDistance));
}

} // namespace

ShipDescriptor InitVaspeenShip() {
    return WithRaceKeys<"vaspeen">({
        .info = kInfo,
        .fleetStrength = ShipDescriptor::kNoFleet,
        .homeX = 333,
        .homeY = 9812,
        .characteristics = kCharacteristics,
        .weaponRange = 400,
        .shipFramesKey = {"ship.vaspeen.graphics.probe"},
        .callbacks = {.ship_ai = VaspeenShipAI,
                      .ship_preprocess = VaspeenShipPreprocess,
                      .ship_postprocess = VaspeenShipPostprocess,
                      .ship_spawn_weapon = SpawnVaspeenLightning},
    });
}
