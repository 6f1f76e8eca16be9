// The Lorvath's spark bursts when the key is let go, and its doggies hound the enemy and drain its energy.

#include <algorithm>
#include <utility>

#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/pilot/prediction.h"
#include "vtl/battle/ship/ship_behaviour.h"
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
    .flags = {ShipInfoFlag::HomingWeapon, ShipInfoFlag::HomingSpecial, ShipInfoFlag::FiresForward},
    .cost = 25,
    .crew = 36,
    .maxCrew = 36,
    .energy = 30,
    .maxEnergy = 30,
};

// With both waits at 0 the two counters are free for other uses: the weapon counter is held up
// while the key is down, and the special counter counts doggies. A doggy costs 30, the whole
// battery.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 27,
    .thrustIncrement = 3,
    .energyRegeneration = 1,
    .weaponEnergyCost = 5,
    .specialEnergyCost = 30,
    .energyWait = 4,
    .turnWait = 6,
    .thrustWait = 4,
    .weaponWait = 0,
    .specialWait = 0,
    .mass = 9,
};

constexpr int kBurstSound = 1;
constexpr int kDoggyBiteSound = 2;
constexpr int kDoggyDeathSound = 3;
constexpr int kDoggyLaunchSound = 4;

// Also the mark by which LorvathShrapnelCollision knows a doggy. Other Lorvath elements must keep
// a different mass: the ship has 9, the spark 6 and a piece of shrapnel 1.
constexpr int kDoggyMass = 4;

// Weapon

constexpr int kShrapnelSpeed = 96;
constexpr int kFirstFlashFrame = 7;
constexpr int kFlashLife = 7;
// The flash hurts things in a single frame, when its life has run down from 7 to this value.
constexpr int kFlashLifeAtStrike = 5;
constexpr int kFlashPixelsForShips = 76;
constexpr int kFlashPixelsForOthers = 52;
constexpr int kFirstSparkBlastFrame = 2;
constexpr int kSparkBlastFrames = 8;

/// The thrust counter is 1 for a piece that curves clockwise.
void LorvathShrapnelPreprocess(Element& piece) {
    // The course turns by one facing in each frame, so the piece flies an arc. The velocity is set
    // anew each time, at full shrapnel speed.
    const int spin = piece.thrustCounter == 1 ? 1 : -1;
    SetVelocityByFacing(piece.velocity, kShrapnelSpeed, piece.velocity.travelFacing() + spin);
}

// WeaponHit takes the damage from the mass points, so they must be zeroed before it is called. A
// friendly doggy then loses nothing, while the piece still goes through the ordinary hit.
void LorvathShrapnelCollision(Element& piece, Element& other, ContactPoints contact) {
    if (IsOwnedBy(other, ShipId::Lorvath) && other.side == piece.side && other.massPoints == kDoggyMass)
        piece.massPoints = 0;
    WeaponHit(piece, other, contact);
}

constexpr MissileSpec kShrapnel{
    .flags = ElementFlag::SparesKin,
    .speed = kShrapnelSpeed,
    .life = 15,
    .hitPoints = 1,
    .damage = 1,
    .frameIndex = 1,
    .preprocess = LorvathShrapnelPreprocess,
    .collision = LorvathShrapnelCollision,
};

// Strikes by distance instead of by collision, walking the whole queue once. Ships are reached
// from farther away than other things: at 60 pixels a ship is scorched, but an asteroid or a shot
// is not. Planets, non-solid elements and the flash's own side are passed over.
void LorvathFlashPreprocess(Element& flash) {
    ShowNextFrame(flash);
    if (flash.life != kFlashLifeAtStrike)
        return;
    for (Element& victim : ElementQueue) {
        if (!victim.isSolid() || victim.side == flash.side)
            continue;
        const Vec2 way = DirectWayTo(flash, victim);
        if (victim.isShip() && WithinPixels(way, kFlashPixelsForShips))
            ScorchShip(victim, 1);
        else if (!victim.isShip() && !victim.isPlanet() && WithinPixels(way, kFlashPixelsForOthers))
            ScorchObject(victim, 1);
    }
}

// One throw of the dice serves the whole ring, so all its pieces curve the same way. Going up by
// two facings leaves a gap of one between neighbours. A piece that cannot be made is left out, and
// the others still fly.
void LorvathSparkBurst(Element& spark) {
    const auto clockwise = static_cast<std::uint8_t>(RandomBelow(2));
    MissileSpec spec = FiredBy(spark, kShrapnel);
    for (spec.facing = 0; spec.facing < kFacingCount; spec.facing += 2)
        if (Element* piece = Launch(CreateMissileElement(spec), spark))
            piece->thrustCounter = clockwise;

    // The flash has no images of its own: it borrows the doggy's set, from frame 7 on.
    ElementSpec flash = EffectAt(spark, DescriptorOf(spark).specialFrames, kFirstFlashFrame, kFlashLife);
    flash.flags = kEffectFlags;
    flash.preprocess = LorvathFlashPreprocess;
    AppendElement(flash);
    QueueOwnSound(spark, kBurstSound);
}

// Adding 1 to the life makes up for the engine's countdown, so the spark does not age while the
// key is held. On release the life is cut to 1 and the burst is hung on as the postprocess, to go
// off in that last frame. A spark that strikes while the key is still down has no burst attached.
void LorvathSparkPreprocess(Element& spark) {
    if (spark.owner->status.has(ShipStatus::Weapon)) {
        ++spark.life;
    } else {
        spark.life = 1;
        spark.elem_postprocess = LorvathSparkBurst;
    }
}

void LorvathSparkCollision(Element& spark, Element& other, ContactPoints contact) {
    if (Element* blast = WeaponHit(spark, other, contact)) {
        // The blast is moved from the point of contact to the centre of what was hit, then plays 8
        // pictures from the spark's own images, starting at frame 2.
        blast->current.position = other.current.position;
        PlayFrames(*blast, *spark.next.images, kFirstSparkBlastFrame, kSparkBlastFrames);
    }
}

constexpr MissileSpec kSpark{
    .flags = ElementFlag::SparesKin,
    .startOffset = 16,
    .speed = 64,
    .life = 90,
    .hitPoints = 10,
    .damage = 6,
    .preprocess = LorvathSparkPreprocess,
    .collision = LorvathSparkCollision,
};

// The spark takes over half of the ship's velocity on top of its own.
Salvo LorvathSpawnWeapon(Element& ship) {
    return {AddDrift(MakeShot(ship, kSpark), VelocityOf(ship) / 2)};
}

// Special: specialCounter is no timer here. It starts each frame at 1, every doggy adds itself, and the engine's
// countdown leaves the number of doggies.

constexpr int kMaxDoggies = 4;
constexpr int kDoggySpeed = 32;
constexpr int kDoggyHitPoints = 3;
constexpr int kDoggyLaunchDistance = 144;
constexpr int kDoggyDrain = 10;
// Frames for which a doggy keeps its course after a bump before it hunts again.
constexpr int kDoggyDaze = 6;
constexpr int kDoggyDeathFrames = 6;

/// Straight at the target, unless that would be straight into its guns.
int FacingToHound(const Element& doggy, const Element& target) {
    // The target's frame index is taken as the way it faces. An offset of half a turn means that
    // the doggy is running into its nose. If the target faces 0 and the doggy is dead ahead, the
    // way toward it is half a turn, and the doggy takes half minus a quarter, a quarter turn, and
    // so runs across the line of fire.
    const int toward = AngleToFacing(DirectDelta(doggy.current.position, target.current.position).angle());
    const int offset = WrapFacing(toward - target.current.frameIndex());
    if (!FacingsWithin(offset, kHalfTurnFacings, 1))
        return toward;
    // The side step goes to the side the doggy is already on; exactly half a turn counts with the
    // upper side.
    return WrapFacing(toward + (offset < kHalfTurnFacings ? kQuarterTurnFacings : -kQuarterTurnFacings));
}

void LorvathDoggyPreprocess(Element& doggy) {
    // Must come before the early return: a dazed doggy still takes up a place, and if it were not
    // counted the ship could launch a fifth.
    ++doggy.owner->specialCounter;
    if (!CounterExpired(doggy.thrustCounter))
        return;
    // Once the daze is over the doggy picks a new course in every frame, at random when there is
    // nothing to hunt. The velocity is touched only when the course changes.
    const int course = doggy.velocity.travelFacing();
    const Element* target = FindTarget(doggy, course);
    const int wanted = target ? FacingToHound(doggy, *target) : RandomFacing();
    if (wanted != course)
        SetVelocityByFacing(doggy.velocity, kDoggySpeed, wanted);
}

void LorvathDoggyCollision(Element& doggy, Element& other, ContactPoints contact) {
    ShipHitsHeavyObject(doggy, other, contact);
    if (other.isShip() && other.side != doggy.side) {
        QueueOwnSound(doggy, kDoggyBiteSound);
        // The drain is capped at what the enemy has left, so a battery of 7 loses 7 and not 10.
        ChangeShipEnergy(other, -std::min(EnergyOf(other), kDoggyDrain));
    }
    // Repeated bumps cannot pile up the daze without end. A counter of 3 becomes 9, but one of 4
    // or more is left alone, so 9 is the most it reaches.
    if (doggy.thrustCounter <= kDoggyDaze / 2)
        doggy.thrustCounter += kDoggyDaze;
}

// The doggy stops where it died and shows its next six pictures there.
void LorvathDoggyDeath(Element& doggy) {
    QueueOwnSound(doggy, kDoggyDeathSound);
    LingerAsWreckage(doggy, kDoggyDeathFrames, ShowNextFrame);
    doggy.velocity = {};
}

// The doggy has no finite life and can only be worn down through its hit points. Its life has to
// be 1, as weapons hurt such an element at no other value.
void LorvathLaunchDoggy(Element& ship) {
    // This may run past the last facing. It is handed on unwrapped, both for the place and for the
    // velocity.
    const int astern = ship.owner->facing + kHalfTurnFacings;
    Element* doggy = AppendElement({
        .side = ship.side,
        .owner = ship.owner,
        .flags = ElementFlag::Appearing,
        .life = 1,
        .hitPoints = kDoggyHitPoints,
        .massPoints = kDoggyMass,
        .position = ship.next.position + AlongFacing(astern, kDoggyLaunchDistance),
        .look = PrimKind::Stamp,
        .images = &DescriptorOf(ship).specialFrames,
        .preprocess = LorvathDoggyPreprocess,
        .collision = LorvathDoggyCollision,
        .death = LorvathDoggyDeath,
    });
    if (!doggy)
        return;
    ship.flags.set(ElementFlag::Stuck);
    doggy->solidMark = true;
    SetVelocityByFacing(doggy->velocity, kDoggySpeed, astern);
    QueueOwnSound(*doggy, kDoggyLaunchSound);
}

// A raised counter of 2 becomes 6, and 5 after the countdown, so LorvathShipPostprocess refuses a
// launch even with no doggy out.
void LorvathShipPreprocess(Element& ship) {
    // A pilot that may not use the special has raised the counter, and is made to find the kennel full.
    if (ship.owner->specialCounter > 1)
        ship.owner->specialCounter += kMaxDoggies;
    // Makes up for the countdown while the key is held, so the counter cannot reach 0 and no
    // second spark is fired until the first has been let go.
    if (IsHeld(*ship.owner, ShipStatus::Weapon))
        ++ship.owner->weaponCounter;
}

// The count is read and set back to 1 in every frame, pressed or not; otherwise the doggies would
// add themselves to last frame's count. Payment is the last test, so energy is taken only when the
// key is down and there is room for one more.
void LorvathShipPostprocess(Element& ship) {
    const int doggies = std::exchange(ship.owner->specialCounter, 1);
    if (ship.owner->status.has(ShipStatus::Special) && doggies < kMaxDoggies && PayForSpecial(ship))
        LorvathLaunchDoggy(ship);
}

// Pilot

constexpr int kSparkAimMargin = 220;
constexpr int kInterceptDistance = 8;
constexpr int kPauseAfterIntercept = 3;

// Three kinds of enemy are worth charging: a nimble one that is already close, a slow one with a
// homing weapon of long range, and an orbital defence. The Lorvath's own flag and range of 4000
// would meet the second test, leaving only its maneuverability to decide.
bool IsBestMetHeadOn(const EvaluatedObject& enemy) {
    constexpr int kChaseDistance = 16;
    constexpr int kSniperRange = 3000;
    const ShipDescriptor& other = DescriptorOf(*enemy.object);
    const bool isSniper = other.maneuverability <= kSluggishManeuverability && other.weaponRange >= kSniperRange &&
                          other.info.flags.has(ShipInfoFlag::HomingWeapon);
    return (enemy.within(kChaseDistance) && other.maneuverability >= kNimbleManeuverability) || isSniper ||
           other.info.flags.has(ShipInfoFlag::OrbitalDefence);
}

// Searches from the tail of the queue backwards. A spark is known by the address of its image set,
// which must be that of this ship's descriptor, and it must still be solid, alive and have a
// preprocess.
const Element* FindFlyingSpark(const Element& self) {
    for (const Element* spark = ElementQueue.tail; spark; spark = spark->pred)
        if (spark->isSolid() && spark->next.images == &DescriptorOf(self).weaponFrames && spark->elem_preprocess &&
            spark->life > 0)
            return spark;
    return nullptr;
}

/// The spark is let burst once it can come no closer.
bool IsClosingOn(const Element& spark, const Element& enemy) {
    // The prediction gives the frames until the two meet, or 0 if they do not. More than 1 means
    // the spark is still on its way into the margin. At exactly 1 it is as good as there, and is
    // held only if it would hit with no margin at all.
    const int frames = PredictCollision(spark, enemy, spark.life, kSparkAimMargin);
    return frames > 1 || (frames == 1 && PredictCollision(spark, enemy, spark.life, 0) != 0);
}

// Works from the key as it was in the last frame. If it was up, a spark may be fired at the mark.
// If it was down and a spark is flying, that is steered by the enemy, even when it was fired at
// some other threat. With no spark or no enemy the key is let go.
void DecideOnSpark(const Element& self, const Element& mark, const Element* enemy, bool intercepting) {
    CombatShip& ship = *self.owner;
    if (!ship.previousStatus.has(ShipStatus::Weapon)) {
        if (ship.weaponCounter == 0 && WeaponWouldHit(self, mark, kSparkAimMargin))
            Press(self, ShipStatus::Weapon);
    } else if (const Element* spark = FindFlyingSpark(self); spark && enemy) {
        GuideShot(self, IsClosingOn(*spark, *enemy));
    } else {
        Release(self, ShipStatus::Weapon);
        if (intercepting)
            ship.weaponCounter = kPauseAfterIntercept;
    }
}

void LorvathShipAI(Element& self, EvaluatedObjects& objects) {
    const CombatShip& ship = *self.owner;
    const Element* enemy = objects.enemy.object;
    Release(self, ShipStatus::Special);
    // The mode has to be changed before the common pilot runs, since that is what acts on it.
    if (enemy && IsBestMetHeadOn(objects.enemy))
        objects.enemy.mode = EvalMode::Pursue;
    // A threat is shot at only while the special counter stands at 1, the value it is reset to,
    // with nothing added.
    const bool intercepting =
        ship.specialCounter == 1 && IsToBeEvaded(objects.threat) && objects.threat.within(kInterceptDistance);
    RunCommonShipAI(self, objects);

    const Element* mark = intercepting ? objects.threat.object : enemy;
    if (!mark)
        return;
    DecideOnSpark(self, *mark, enemy, intercepting);
    // Pressing starts above 15 energy, half the price; PayForSpecial still decides whether a doggy
    // comes out. The key is left alone while the pilot wants to fire or hold a spark.
    if (ship.specialCounter < kMaxDoggies && EnergyOf(self) > kCharacteristics.specialEnergyCost / 2 &&
        !Wants(self, ShipStatus::Weapon) && !(enemy && InfoFlagsOf(*enemy).has(ShipInfoFlag::OrbitalDefence)))
        Press(self, ShipStatus::Special);
}

} // namespace

// The callback has no name outside this source, so other code has to ask here to recognise a
// piece.
bool IsLorvathShrapnel(const Element& element) {
    return element.elem_preprocess == LorvathShrapnelPreprocess;
}

ShipDescriptor InitLorvathShip() {
    return WithRaceKeys<"lorvath">({
        .info = kInfo,
        .characteristics = kCharacteristics,
        .weaponRange = 4000,
        .shipFramesKey = {"ship.lorvath.graphics.broodhome"},
        .weaponFramesKey = {"ship.lorvath.graphics.spark"},
        .specialFramesKey = {"ship.lorvath.graphics.doggy"},
        .callbacks = {.ship_ai = LorvathShipAI,
                      .ship_preprocess = LorvathShipPreprocess,
                      .ship_postprocess = LorvathShipPostprocess,
                      .ship_spawn_weapon = LorvathSpawnWeapon},
    });
}
