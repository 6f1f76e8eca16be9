// The Velgor has a siege gun, sends its crew out in fighters, and shoots down small things by itself.

#include <algorithm>

#include "support/random.h"
#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/homing.h"
#include "vtl/battle/panel/gauges.h"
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
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::HomingSpecial},
    .cost = 30,
    .crew = 42,
    .maxCrew = 42,
    .energy = 42,
    .maxEnergy = 42,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 30,
    .thrustIncrement = 6,
    .energyRegeneration = 1,
    .weaponEnergyCost = 6,
    .specialEnergyCost = 8,
    .energyWait = 4,
    .turnWait = 4,
    .thrustWait = 6,
    .weaponWait = 6,
    .specialWait = 10,
    .mass = 9,
};

constexpr int kDefenceSound = 2;
constexpr int kFighterLaserSound = 3;
constexpr int kFighterAboardSound = 4;

// Weapon

constexpr MissileSpec kSiegeShot{
    .flags = ElementFlag::SparesKin,
    .startOffset = 34,
    .speed = 80,
    .life = 21,
    .hitPoints = 10,
    .damage = 6,
    .blastOffset = 8,
    .collision = HitOtherSidesOnly,
};

Salvo VelgorSpawnWeapon(Element& ship) {
    return {AddDrift(MakeTurnedShot(ship, kSiegeShot), VelocityOf(ship) * 3 / 4)};
}

// Special: a fighter's frame index is its facing, its turn counter the flank that it takes, its thrust counter the
// wait for its laser, and its colour step its bounces in this frame. It spares its kin only while it attacks, so one
// that returns meets the ship.

constexpr int kFighterSpeed = 32;
constexpr int kFighterLife = 800;
constexpr int kFighterLaunchFrames = 7;
constexpr int kFighterReturnsBelow = 530;
constexpr int kHangarDistance = 56;
constexpr int kFlankDistance = 144;
constexpr int kFlankFacings = 5;
// Also serves as a bit mask: VelgorFighterLaser draws a random delay with it, and 14 lets through
// the even numbers from 0 to 14. Another value would change that spread as well as the wait.
constexpr int kLaserWait = 14;
constexpr int kLaserRadius = 52;
constexpr LaserSpec kFighterLaser{.startOffset = 4, .color = {255, 255, 82}};
/// A fighter that begins a frame against a hull meets it whichever way it turns. So the last of its bounces in one
/// frame leads straight away, and nothing stops that one.
constexpr int kMaxBounces = 3;

enum Flank : std::uint8_t { Starboard, Port };

/// Every fighter reports here in every frame. The pilot starts the count afresh; without one it just wraps.
std::uint8_t& FighterCount(const Element& element) {
    // The count borrows the descriptor's byte for the special's wait. That works because
    // VelgorShipPostprocess takes the wait from kCharacteristics instead, and it must go on doing
    // so.
    return CharacteristicsOf(element).specialWait;
}

void SetCourse(Element& fighter, int facing, int speed) {
    fighter.showFrame(WrapFacing(facing));
    SetVelocityByFacing(fighter.velocity, speed, facing);
}

struct Course {
    int facing;
    int speed = kFighterSpeed;
};

/// To its place beside the ship; or, when it has just fired on the tail of one that it can keep up with, in formation.
Course EscortCourse(const Element& fighter, const Element& ship) {
    constexpr int kSlowestMatched = 16;
    constexpr int kSpeedJitterMask = 6;
    constexpr int kLag = 2;
    const int heading = ship.owner->facing;
    const int speed = VelocityOf(ship).length() / kVelocityScale;
    if (fighter.thrustCounter != 0 && speed >= kSlowestMatched && speed < kFighterSpeed &&
        IsAstern(AngleToFacing(WayTo(ship, fighter).angle()), heading)) {
        // The mask gives 0, 2, 4 or 6. After the lag, a ship at speed 20 is followed at 18 to 24,
        // and one at 30 at 28 to 32, where the cap cuts off the highest value.
        const auto jitter = static_cast<int>(Random_next() & kSpeedJitterMask);
        return {ship.velocity.travelFacing(), std::min(speed + jitter - kLag, kFighterSpeed)};
    }
    const int flank = heading + (fighter.turnCounter == Port ? -kFlankFacings : kFlankFacings);
    return {AngleToFacing((WayTo(fighter, ship) + AlongFacing(flank, kFlankDistance)).angle())};
}

Course ChooseCourse(Element& fighter) {
    const Element& mother = *fighter.owner->element;
    const bool hasHome = fighter.owner->hasCrew();
    // The search for a target runs only while life is even. In an odd frame the fighter counts as
    // busy and, if it has no target and is not due home, keeps its mother company.
    const bool idle = fighter.life % 2 == 0 && !fighter.target && !FindTarget(fighter, fighter.current.frameIndex());
    // At life 600 with a target the fighter attacks. At 529 it goes home even with a target,
    // provided that its ship still has crew. An idle fighter without a home passes both branches
    // and escorts.
    if (!idle && !(hasHome && fighter.life < kFighterReturnsBelow)) {
        fighter.flags.set(ElementFlag::SparesKin);
    } else if (hasHome) {
        fighter.flags.clear(ElementFlag::SparesKin);
        return {AngleToFacing(WayTo(fighter, mother).angle())};
    }
    return EscortCourse(fighter, fighter.target ? *fighter.target : mother);
}

void VelgorFighterPreprocess(Element& fighter);

bool IsFighter(const Element& element) {
    return element.elem_preprocess == VelgorFighterPreprocess;
}

void KeepApart(Element& fighter) {
    constexpr int kIdleGapSquared = 2048;
    constexpr int kAttackGapSquared = 22528;
    constexpr int kPush = 8 * kVelocityScale;
    // The gap is also the first value of nearest, so fighters farther off than that drop out. As
    // plain distances the gaps are about 45 when idle and about 150 with a target.
    int nearest = FindAnyTarget(fighter, fighter.next.frameIndex()) ? kAttackGapSquared : kIdleGapSquared;
    Vec2 toNearest;
    for (const Element& other : ElementQueue) {
        if (&other == &fighter || !IsFighter(other) || other.side != fighter.side || other.life == 0 ||
            other.thrustCounter != 0 || other.flags.has(ElementFlag::Disappearing))
            continue;
        const Vec2 way = WrappedDelta(fighter.next.position, other.current.position);
        if (way.lengthSquared() < nearest) {
            nearest = way.lengthSquared();
            toNearest = way;
        }
    }
    // Zero means that no fighter was close enough, or that one sits on the very same spot. Either
    // way there is no direction to move off in, and the length would be a division by 0.
    if (toNearest != Vec2{})
        AddVelocityXY(fighter.velocity, toNearest * -kPush / toNearest.length());
}

void VelgorFighterPreprocess(Element& fighter) {
    // Stands before the returns, so that fighters which have bounced or were just launched are
    // counted too.
    ++FighterCount(fighter);
    const bool justBounced = fighter.flags.has(ElementFlag::Changed);
    if (!justBounced)
        fighter.colorStep = 0;
    // After launch a fighter holds its course while its life goes from 800 to 794. A bounced one
    // keeps the course that Bounce gave it.
    if (justBounced || fighter.life > kFighterLife - kFighterLaunchFrames)
        return;

    const Course course = ChooseCourse(fighter);
    int facing = fighter.current.frameIndex();
    const int offset = WrapFacing(course.facing - facing);
    // At exactly half a turn neither way round is shorter, so the flanks part: starboard turns up,
    // port turns down.
    if (offset == kHalfTurnFacings)
        facing += fighter.turnCounter == Starboard ? 1 : -1;
    else
        facing = TurnedToward(facing, offset);
    SetCourse(fighter, facing, course.speed);
    // Has to follow SetCourse, which overwrites the velocity that the push is added to. Fighters
    // waiting for their laser aren't pushed, and KeepApart doesn't count them as neighbours
    // either.
    if (fighter.thrustCounter == 0)
        KeepApart(fighter);
}

void FireLaser(Element& fighter, const Element& victim) {
    if (Element* laser = Zap(fighter, victim, kFighterLaser)) {
        QueueOwnSound(*laser, kFighterLaserSound);
        fighter.thrustCounter += kLaserWait;
    }
}

/// The trigger's target is its fighter. Facing a shield, the fighters fall out of step, so as to catch it down.
void VelgorFighterLaser(Element& trigger) {
    Element& fighter = *trigger.target;
    const Element* victim = nullptr;
    bool shielded = false;
    // Walks from the trigger back to the head of the queue, and the last match wins. An enemy ship
    // with life above 1 counts as shielded at any distance; one with life 1 has to be within the
    // laser's radius.
    for (const Element* other = trigger.pred; other; other = other->pred) {
        if (!other->isShip() || other->side == trigger.side)
            continue;
        if (other->life > 1)
            shielded = true;
        else if (other->life == 1 && MayCollide(*trigger.owner->element, *other) && !other->isHidden() &&
                 WithinPixels(DirectWayTo(fighter, *other), kLaserRadius))
            victim = other;
    }
    if (victim)
        FireLaser(fighter, *victim);
    else if (shielded)
        fighter.thrustCounter += static_cast<std::uint8_t>(Random_next() & kLaserWait);
}

void VelgorFighterPostprocess(Element& fighter) {
    if (!CounterExpired(fighter.thrustCounter) || fighter.hitPoints == 0)
        return;
    if (Element* trigger = AppendTrigger(fighter, VelgorFighterLaser))
        trigger->target = &fighter;
}

int BounceAngle(const Element& fighter, ContactPoints contact) {
    const int toObstacle = DirectDelta(contact.self, contact.other).angle();
    // The colour step holds the bounces before this one, so at 2 this is the third and last.
    if (fighter.colorStep + 1 == kMaxBounces)
        return toObstacle + kHalfTurn;
    const int course = fighter.velocity.travelAngle;
    const int bearing = WrapAngle(toObstacle - course);
    if (bearing == 0)
        return course + RandomSign() * kQuarterTurn;
    // Taking a quarter turn as 90 degrees, an obstacle at bearing 30 changes the course by -90 and
    // one at 330 by +90, which is away from it both times.
    return course + (bearing > kHalfTurn ? kQuarterTurn : -kQuarterTurn);
}

/// A copy flies this frame over again, at a right angle away from what the fighter met.
void Bounce(const Element& fighter, ContactPoints contact) {
    Element* copy = AllocElement();
    // The fighter that bounced ends in any case, so without a free element it is lost, and its
    // crew member with it.
    if (!copy)
        return;
    CopyElement(*copy, fighter);
    ++copy->colorStep;
    // The copy has to go through the frame again: it counts as not yet processed, goes back to
    // where the frame began, and joins the end of the queue.
    copy->flags.clear(ElementFlag::Preprocessed);
    copy->next = copy->current;
    SetCourse(*copy, AngleToFacing(BounceAngle(fighter, contact)), kFighterSpeed);
    RebuildTrack(*copy);
    AppendLink(ElementQueue, *copy);
}

void VelgorFighterCollision(Element& fighter, Element& other, ContactPoints contact) {
    if (other.side == kNeutralSide || (other.isShip() && other.side != fighter.side) || IsFighter(other)) {
        if (fighter.colorStep == kMaxBounces)
            return;
        // Has to come before the changes at the end, or the copy would inherit 0 life and the
        // NonSolid flag.
        Bounce(fighter, contact);
    } else if (other.owner != fighter.owner) {
        fighter.blastOffset() = 0;
        WeaponHit(fighter, other, contact);
    } else if (other.isShip()) {
        QueueOwnSound(other, kFighterAboardSound);
        ChangeShipCrew(other, 1);
    } else {
        return;
    }
    fighter.hitPoints = fighter.life = 0;
    fighter.flags.clear(ElementFlag::Disappearing);
    fighter.flags.set({ElementFlag::NonSolid, ElementFlag::Collided});
    // The pre-process has already counted this fighter. A copy that flies on counts itself in its
    // own pre-process, so the two together make one.
    --FighterCount(fighter);
}

void LaunchFighter(Element& ship, Flank flank) {
    constexpr int kFanFacings = 2;
    const int astern = ship.owner->facing + kHalfTurnFacings;
    const int side = flank == Starboard ? 1 : -1;
    const int facing = WrapFacing(astern + side * kFanFacings);
    const Vec2 hangar = AlongFacing(astern, kHangarDistance) + Abeam(astern, kHangarDistance) * side;
    Element* fighter = AppendElement({
        .side = ship.side,
        .owner = ship.owner,
        .flags = {ElementFlag::CrewPod, ElementFlag::FiniteLife, ElementFlag::SparesKin, ElementFlag::Appearing},
        .life = kFighterLife,
        .hitPoints = 1,
        .position = ship.next.position + hangar,
        .look = PrimKind::Stamp,
        .images = &DescriptorOf(ship).specialFrames,
        .frameIndex = facing,
        .preprocess = VelgorFighterPreprocess,
        .postprocess = VelgorFighterPostprocess,
        .collision = VelgorFighterCollision,
    });
    if (!fighter)
        return;
    fighter->turnCounter = flank;
    fighter->thrustCounter = kLaserWait;
    AddDrift(fighter, AlongFacing(facing, kFighterSpeed * kVelocityScale));
    // Taken last, so that a failed launch costs no crew.
    ChangeShipCrew(ship, -1);
}

/// Somebody stays aboard.
void LaunchVelgorFighters(Element& ship) {
    // With 3 aboard both fighters go and 1 stays; with 2 only the port one goes. The caller has
    // made sure of at least 2.
    if (ship.hitPoints > 2)
        LaunchFighter(ship, Starboard);
    LaunchFighter(ship, Port);
}

// Defence: moduleCounterA is its wait.

constexpr int kDefenceRange = 640;
constexpr int kDefenceCost = 2;
constexpr int kDefenceWait = 22;
constexpr PreyRank kToughestPrey{3, kDefenceRange + 1};
constexpr int kDefenceMountDistance = 3;

void VelgorDefenceShotPreprocess(Element& shot) {
    const Element* prey = shot.target;
    if (!prey || prey->hitPoints == 0 || prey->isHidden())
        return;
    const int speed = VelocityOf(shot).length() / kVelocityScale;
    const Vec2 way = WayTo(shot, *prey);
    // At a distance of 400 and a speed of 80 this is 5 frames, and the shot aims ahead by half of
    // what the prey covers in them. The inner 1 prevents a division by 0, the outer one gives
    // close prey a lead as well.
    const int frames = std::max(way.length() / std::max(speed, 1), 1);
    const int wanted = AngleToFacing((way + DisplacementOver(prey->velocity, frames) / 2).angle());
    const int facing = shot.velocity.travelFacing();
    if (wanted == facing)
        return;
    // Takes two turning steps in one frame, the second measured from where the first one ended.
    const int halfway = TurnedToward(facing, wanted - facing);
    SetVelocityByFacing(shot.velocity, speed, TurnedToward(halfway, wanted - halfway));
}

void VelgorDefenceShotCollision(Element& shot, Element& other, ContactPoints contact) {
    if (other.owner == shot.owner)
        return;
    if (other.isShip())
        shot.massPoints = 0;
    HitWithoutBlast(shot, other, contact);
    Vanish(shot);
    shot.flags.set(ElementFlag::Collided);
}

// Its own speed carries it 80 * 8 = 640, which is kDefenceRange, so these numbers belong together.
constexpr MissileSpec kDefenceShot{
    .flags = ElementFlag::SparesKin,
    .startOffset = 9,
    .speed = 80,
    .life = 8,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 4,
    .frameIndex = 17,
    .preprocess = VelgorDefenceShotPreprocess,
    .collision = VelgorDefenceShotCollision,
};

/// Beams, lightning and shrapnel are not worth a shot.
bool IsTooFleeting(const Element& weapon) {
    switch (weapon.owner ? weapon.owner->shipId : ShipId::None) {
    case ShipId::Pembrik:
    case ShipId::Syllox:
    case ShipId::Vaspeen:
        return true;
    case ShipId::Lorvath:
        return IsLorvathShrapnel(weapon);
    case ShipId::Earthling:
    case ShipId::Jeel:
    case ShipId::Oxtevi:
        // For these ships, a weapon element without a pre-process is the kind that is not worth a
        // shot.
        return !weapon.elem_preprocess;
    default:
        return false;
    }
}

std::optional<int> DistanceFromShip(const Element& trigger, const Element& other) {
    const int distance = DirectWayTo(*trigger.owner->element, other).length();
    if (other.isShip() || IsTooFleeting(other) || distance > kDefenceRange)
        return std::nullopt;
    return distance;
}

void VelgorDefenceFire(Element& trigger) {
    Element& ship = *trigger.owner->element;
    Element* prey = FindWeakestPrey(trigger, kToughestPrey, DistanceFromShip);
    if (!prey || !ChangeShipEnergy(ship, -kDefenceCost))
        return;
    MissileSpec spec = SpecialFiredBy(ship, kDefenceShot);
    // Moves the mount back along the ship's own facing, so it has to come before the next line
    // turns the spec to the prey.
    spec.origin -= AlongFacing(spec.facing, kDefenceMountDistance);
    spec.facing = AngleToFacing(DirectWayTo(ship, *prey).angle());
    if (Element* shot = Launch(AddDrift(CreateMissileElement(spec), VelocityOf(ship)), ship))
        shot->target = prey;
    QueueOwnSound(ship, kDefenceSound);
    ship.owner->moduleCounterA = kDefenceWait;
}

void VelgorShipPostprocess(Element& element) {
    // The crew test comes first, so that a ship with one aboard never gets as far as using the
    // special.
    if (element.hitPoints > 1 && UseSpecial(element, kCharacteristics.specialWait)) {
        LaunchVelgorFighters(element);
        QueueOwnSound(element, kSpecialSound);
    }
    // Checked after a launch, which may have used up the energy. The cost itself is taken only
    // once the trigger has found prey.
    if (element.owner->moduleCounterA == 0 && EnergyOf(element) >= kDefenceCost)
        AppendTrigger(element, VelgorDefenceFire);
}

// Pilot

constexpr int kUsualWing = 6;
constexpr int kLargeWing = 12;
constexpr int kDogfightDistance = 12;

bool ShouldLaunch(const Element& self, const EvaluatedObject& enemy) {
    const ShipDescriptor& theirs = DescriptorOf(*enemy.object);
    // A quarter of 42 is 10 in whole numbers, so with 10 or fewer aboard no more fighters are
    // sent.
    if (CrewOf(self) <= DescriptorOf(self).info.maxCrew / 4 || enemy.object->isHidden() ||
        theirs.info.flags.hasAny({ShipInfoFlag::PointDefence, ShipInfoFlag::OrbitalDefence}))
        return false;
    const int fighters = FighterCount(self);
    const bool easyPrey = theirs.maneuverability <= kSluggishManeuverability && fighters < kLargeWing;
    const bool outTurned = enemy.within(kDogfightDistance) && Wants(self, kTurnControls);
    // With up to 5 fighters out nothing more is asked. From 6 on it takes half the energy and one
    // of two things: a sluggish enemy, which counts up to 11 fighters, or a close one while the
    // ship is still turning, where the size of the wing doesn't matter.
    return fighters < kUsualWing || (HasHalfEnergy(self) && (easyPrey || outTurned));
}

void VelgorShipAI(Element& self, EvaluatedObjects& objects) {
    objects.enemy.mode = EvalMode::Pursue;
    FaceHeavyThreat(objects);
    RunCommonShipAI(self, objects);
    // Follows the common pilot, because ShouldLaunch looks at the turn which that has asked for.
    SetInput(self, ShipStatus::Special,
             self.owner->specialCounter == 0 && objects.enemy.object && ShouldLaunch(self, objects.enemy));
    // Cleared only after ShouldLaunch has read it, so the fighters count up afresh until the pilot
    // runs again.
    FighterCount(self) = 0;
}

} // namespace

// The weapon range of 1680 is the siege shot's speed of 80 times its life of 21, so a change to
// either calls for a new range.
ShipDescriptor InitVelgorShip() {
    return WithRaceKeys<"velgor">({
        .info = kInfo,
        .fleetStrength = 484,
        .homeX = 5750,
        .homeY = 6000,
        .characteristics = kCharacteristics,
        .weaponRange = 1680,
        .shipFramesKey = {"ship.velgor.graphics.dreadnought"},
        .weaponFramesKey = {"ship.velgor.graphics.fusion"},
        .specialFramesKey = {"ship.velgor.graphics.special"},
        .callbacks = {.ship_ai = VelgorShipAI,
                      .ship_postprocess = VelgorShipPostprocess,
                      .ship_spawn_weapon = VelgorSpawnWeapon},
    });
}
