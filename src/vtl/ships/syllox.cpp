// The Syllox draws its enemy into a steady beam, while three satellites shoot at whatever comes near.

#include <algorithm>
#include <array>
#include <utility>

#include "vtl/battle/battle_sounds.h"
#include "vtl/ships/common/defences.h"
#include "vtl/ships/common/dice.h"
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
    .flags = {ShipInfoFlag::HomingSpecial, ShipInfoFlag::OrbitalDefence, ShipInfoFlag::ImmediateWeapon,
              ShipInfoFlag::FiresForward},
    .cost = 30,
    .crew = 42,
    .maxCrew = 42,
    .energy = 42,
    .maxEnergy = 42,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 35,
    .thrustIncrement = 7,
    .energyRegeneration = 1,
    .weaponEnergyCost = 2,
    .specialEnergyCost = 1,
    .energyWait = 1,
    .turnWait = 3,
    .thrustWait = 5,
    .weaponWait = 0,
    .specialWait = 0,
    .mass = 9,
};

// Satellites: the turn counter is the angle on the orbit, and the thrust counter the wait for the next shot.

constexpr int kSatelliteCount = 3;
constexpr int kSatelliteDelay = 16;
constexpr int kSatelliteHitPoints = 10;
constexpr int kSatelliteMass = 10;
// Pictures 0 to 7 of the satellite are its spin, and the death pictures start at 8.
constexpr int kSatelliteSpinFrames = 8;
constexpr int kSatelliteDeathFrames = 4;
constexpr int kSatelliteSpeed = 80;
constexpr int kOrbitRadius = 256;
constexpr int kDefencePixels = 64;
constexpr int kDefenceWait = 2;
constexpr LaserSpec kDefenceLaser{.color = {255, 82, 82}};
constexpr PreyRank kToughestPrey{255, kDefencePixels + 1};

/// The trigger's target is its satellite.
std::optional<int> DistanceFromSatellite(const Element& trigger, const Element& other) {
    const Vec2 way = DirectWayTo(*trigger.target, other);
    // No value means that the element is no prey for this satellite, because it is hidden or too
    // far away.
    if (other.isHidden() || !WithinPixels(way, kDefencePixels))
        return std::nullopt;
    return PixelDistanceSquared(way);
}

void SylloxSatelliteDefence(Element& trigger) {
    Element* satellite = trigger.target;
    // The null test has to come before the search, because DistanceFromSatellite follows
    // trigger.target without a check. The wait starts only when Zap reports success, so a
    // satellite that found nothing can try again at once.
    const Element* victim = satellite ? FindWeakestPrey(trigger, kToughestPrey, DistanceFromSatellite) : nullptr;
    if (victim && Zap(*satellite, *victim, kDefenceLaser))
        satellite->thrustCounter = kDefenceWait;
}

void SylloxSatellitePreprocess(Element& satellite) {
    // A satellite is spawned with a life of 2, and this gives back what ageing takes, so that only
    // damage ends it.
    ++satellite.life;
    satellite.showFrame((satellite.current.frameIndex() + 1) % kSatelliteSpinFrames);
    satellite.turnCounter = static_cast<std::uint8_t>(WrapAngle(satellite.turnCounter + 1));
    const Element* ship = satellite.owner->element;
    // Without a ship there is no orbit to steer for, so the satellite keeps spinning and drifts on
    // at its last velocity.
    if (!ship)
        return;
    // Set anew in each frame because the death of any one satellite clears the flag. The survivors
    // thus restore it, and it stays clear once the last has gone.
    InfoFlagsOf(satellite).set(ShipInfoFlag::OrbitalDefence);

    const Point onOrbit = ship->next.position + AlongAngle(satellite.turnCounter, kOrbitRadius);
    const Vec2 way = WrappedDelta(satellite.current.position, onOrbit);
    // A point at most 80 units away is reached exactly, since the velocity is then the way itself.
    // From 200 units away the satellite covers 80 towards it and goes on chasing in the next
    // frame.
    const bool inReach = way.lengthSquared() <= kSatelliteSpeed * kSatelliteSpeed;
    SetVelocityXY(satellite.velocity,
                  inReach ? way * kVelocityScale : AlongAngle(way.angle(), kSatelliteSpeed * kVelocityScale));
}

void SylloxSatellitePostprocess(Element& satellite) {
    // A satellite that has just run out of life places no more triggers.
    if (!CounterExpired(satellite.thrustCounter) || satellite.life == 0)
        return;
    if (Element* trigger = AppendTrigger(satellite, SylloxSatelliteDefence))
        trigger->target = &satellite;
}

void SylloxSatelliteDeath(Element& satellite) {
    InfoFlagsOf(satellite).clear(ShipInfoFlag::OrbitalDefence);
    LingerAsWreckage(satellite, kSatelliteDeathFrames, AnimateFrameCycle);
    satellite.showFrame(kSatelliteSpinFrames);
    // Until now this counter was the angle on the orbit. It is reset so that the wreck's animation
    // doesn't start from an old angle.
    satellite.turnCounter = 1;
    satellite.animationPeriod() = 0;
}

void SpawnSatellite(const Element& ship, int angle, int hitPoints) {
    ElementSpec spec = EffectAt(ship, DescriptorOf(ship).specialFrames, RandomBelow(kSatelliteSpinFrames), 2);
    // EffectAt describes something that can't be touched. Clearing the flag lets shots and ships
    // hit the satellite.
    spec.flags.clear(ElementFlag::NonSolid);
    spec.position += AlongAngle(angle, kOrbitRadius);
    spec.hitPoints = hitPoints;
    spec.massPoints = kSatelliteMass;
    spec.preprocess = SylloxSatellitePreprocess;
    spec.postprocess = SylloxSatellitePostprocess;
    spec.death = SylloxSatelliteDeath;
    if (Element* satellite = WithTurnCounter(AppendElement(spec), angle))
        satellite->solidMark = true;
}

/// A ship that comes back from a retreat has the satellites that it left with.
void SylloxSpawnSatellites(Element& trigger) {
    CombatShip& ship = *trigger.owner;
    for (int i = 0; i < kSatelliteCount && ship.element; ++i) {
        // On the first entry each satellite has 10 hit points. Later the saved value is taken and
        // replaced by 0, so it can't be used twice, and a saved 0 brings no satellite back.
        const int hitPoints = ship.retreatCount == 0 ? kSatelliteHitPoints : std::exchange(ship.miscStorage[i], 0);
        // The added 1 rounds to the nearest angle. If a full turn were 64 steps, the three would
        // stand at 0, 21 and 43.
        if (hitPoints > 0)
            SpawnSatellite(*ship.element, (kFullTurn * i + 1) / kSatelliteCount, hitPoints);
    }
}

/// Runs once, as the ship enters.
void SylloxShipPreprocess(Element& ship) {
    if (Element* trigger = AppendTrigger(ship, SylloxSpawnSatellites)) {
        trigger->flags.set(ElementFlag::SparesKin);
        trigger->life = kSatelliteDelay;
    }
    // The callback removes itself from the descriptor. InitSylloxShip puts it back when the ship
    // is loaded again.
    DescriptorOf(ship).callbacks.ship_preprocess = nullptr;
}

// Weapon: specialCounter is the beam's colour step, which each beam hands on to the next as it dies.

constexpr int kBeamLength = 600;
constexpr int kBeamDamage = 2;
// Steps 1 and 3 share a colour, so the cycle brightens and darkens again without a jump.
constexpr std::array<Color, 4> kBeamColors{{{189, 0, 0}, {255, 24, 0}, {255, 140, 0}, {255, 24, 0}}};
// The weapon frames come in three groups: one per facing from 0 for the muzzle, one per facing
// from 16 for the flash, and the sparks from 32.
constexpr int kFirstMuzzleFlashFrame = 16;
constexpr int kFirstSparkFrame = 32;
constexpr int kSparkFrames = 9;
constexpr int kNearestSpark = 112;
constexpr int kNoSparkOneTimeIn = 8;

void SylloxBeamSpark(Element& beam) {
    // Stored before the early returns, so the colour moves on even when no spark is drawn.
    beam.owner->specialCounter = beam.turnCounter;
    const Element* ship = beam.owner->element;
    if (!ship || RandomBelow(kNoSparkOneTimeIn) == 0)
        return;
    const Vec2 toEnd = DirectDelta(ship->current.position, beam.current.position);
    // Besides keeping sparks off the ship, this keeps the random range at 1 or more. A length of
    // 300 gives distances from 112 to 300.
    if (toEnd.length() < kNearestSpark)
        return;
    const int distance = kNearestSpark + RandomBelow(toEnd.length() - kNearestSpark + 1);
    ElementSpec spark = EffectAt(beam, DescriptorOf(beam).weaponFrames, kFirstSparkFrame, kSparkFrames);
    spark.position = ship->current.position + AlongAngle(toEnd.angle(), distance);
    spark.preprocess = AnimateFrameCycle;
    AppendElement(spark);
}

Salvo SylloxSpawnWeapon(Element& ship) {
    const int facing = ship.owner->facing;
    const std::size_t step = ship.owner->specialCounter % kBeamColors.size();
    // The first weapon frames only mark where the muzzle is, by their corner.
    const Point muzzle = PixelsToWorld(Frame_AtIndex(DescriptorOf(ship).weaponFrames.large, facing)->hotSpot);
    Element* beam = CreateLaserElement({
        .origin = SnapToPixel(ship.next.position) - muzzle,
        .extent = AlongFacing(facing, kBeamLength),
        .side = ship.side,
        .facing = facing,
        .flags = ElementFlag::SparesKin,
        .damage = kBeamDamage,
        .color = kBeamColors[step],
    });
    if (beam) {
        beam->elem_death = SylloxBeamSpark;
        // The step goes 0, 1, 2, 3 and back to 0. It travels in the beam because
        // SylloxShipPostprocess clears specialCounter at the end of its pass.
        beam->turnCounter = static_cast<std::uint8_t>((step + 1) % kBeamColors.size());
    }
    return {beam};
}

// Special

constexpr int kPullPointDistance = 272;
constexpr int kPullForce = 384;

struct TractorGhost {
    int distance;
    Color color;
};
constexpr std::array<TractorGhost, 5> kTractorGhosts{{
    {32, {0, 0, 132}},
    {68, {0, 0, 115}},
    {112, {0, 0, 99}},
    {168, {0, 0, 74}},
    {240, {0, 0, 57}},
}};

/// They are linked behind the back of the post-process pass, so they first show in the next frame.
void CastGhosts(const Element& victim, int angle) {
    for (const TractorGhost& ghost : kTractorGhosts) {
        ElementSpec spec = EffectAt(victim, *victim.next.images, victim.next.frameIndex(), 1);
        spec.flags.clear(ElementFlag::Appearing);
        spec.position += AlongAngle(angle, ghost.distance);
        spec.look = PrimKind::FilledStamp;
        spec.color = ghost.color;
        // Sharing the victim's velocity keeps the ghosts in line with it as it moves.
        if (Element* image = PrependElement(spec))
            image->velocity = victim.velocity;
    }
}

// Drags the victim towards a point ahead of the ship's nose, not towards the ship itself. The push
// is divided by mass: a mass of 6 gets 384 / 6 = 64, and a mass of 0 counts as 1 to avoid dividing
// by zero.
void Pull(const Element& ship, Element& victim) {
    const Point pullPoint = ship.next.position + AlongFacing(ship.owner->facing, kPullPointDistance);
    const int angle = DirectDelta(victim.next.position, pullPoint).angle();
    AddVelocityXY(victim.velocity, AlongAngle(angle, kPullForce / std::max<int>(victim.massPoints, 1)));

    const int topSpeed = CharacteristicsOf(victim).maxThrust * kVelocityScale;
    // Squares are compared, which needs no root. At exactly top speed only AtTopSpeed is set,
    // above it both flags are, and below it both are cleared.
    const int excess = VelocityOf(victim).lengthSquared() - topSpeed * topSpeed;
    victim.owner->status.set(ShipStatus::AtTopSpeed, excess >= 0);
    victim.owner->status.set(ShipStatus::BeyondTopSpeed, excess > 0);
    CastGhosts(victim, angle);
}

void SylloxShipPostprocess(Element& ship) {
    CombatShip& state = *ship.owner;
    // Must run before the counter is cleared below. Steps 0 and 2 show the flash and 1 and 3
    // don't, so it flickers under steady fire.
    if (HasJustFired(ship, PrimKind::Line) && state.specialCounter % 2 == 0)
        AppendElement(EffectAt(ship, state.descriptor->weaponFrames, kFirstMuzzleFlashFrame + state.facing, 1));

    // Energy and sound are spent before a target is sought, so the key costs energy even with
    // nothing to pull.
    if (state.status.has(ShipStatus::Special) && PayForSpecial(ship)) {
        QueueShipSound(state, kSpecialSound, ship.target);
        Element* victim = FindTarget(ship, state.facing);
        if (victim && !victim->isImmovable())
            Pull(ship, *victim);
    }
    // If no dying beam writes a new step, the next beam starts from the first colour.
    state.specialCounter = 0;
}

// Pilot

constexpr int kTractorDistance = 12;

void SylloxShipAI(Element& self, EvaluatedObjects& objects) {
    RunCommonShipAI(self, objects);
    const Element* enemy = objects.enemy.object;
    // The pilot pulls only an enemy that is beyond the tractor distance and flies roughly its own
    // way, and never while it wants to fire.
    SetInput(self, ShipStatus::Special,
             self.owner->specialCounter == 0 && enemy && !Wants(self, ShipStatus::Weapon) &&
                 objects.enemy.distance > kTractorDistance &&
                 AnglesWithin(self.velocity.travelAngle, enemy->velocity.travelAngle, kQuarterTurn - 1));
}

} // namespace

ShipDescriptor InitSylloxShip() {
    return WithRaceKeys<"syllox">({
        .info = kInfo,
        .characteristics = kCharacteristics,
        .weaponRange = 200,
        .shipFramesKey = {"ship.syllox.graphics.avatar"},
        .weaponFramesKey = {"ship.syllox.graphics.muzzle"},
        .specialFramesKey = {"ship.syllox.graphics.satellite"},
        .callbacks = {.ship_ai = SylloxShipAI,
                      .ship_preprocess = SylloxShipPreprocess,
                      .ship_postprocess = SylloxShipPostprocess,
                      .ship_spawn_weapon = SylloxSpawnWeapon},
    });
}
