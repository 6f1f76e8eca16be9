// The Ovenduul station stands still inside a ring of generators, which shield its core and send out its hunters.

#include <array>

#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/collisions.h"
#include "vtl/ships/common/dice.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"
#include "vtl/state/state_bits.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::ImmediateWeapon, ShipInfoFlag::NoCrewTransfer},
    .cost = 16,
    .crew = 1,
    .maxCrew = 1,
    .energy = 42,
    .maxEnergy = 42,
};

// The two waits are read from this constant for timing, because the station's own copies are used
// up as counts. Sentinels and comets are launched without paying their energy cost.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 0,
    .thrustIncrement = 0,
    .energyRegeneration = 1,
    .weaponEnergyCost = 2,
    .specialEnergyCost = 3,
    .energyWait = 6,
    .turnWait = 0,
    .thrustWait = 0,
    .weaponWait = 240,
    .specialWait = 72,
    .mass = 100,
};

constexpr int kPlayerSide = 0;
constexpr int kDamageToSmallThings = 50;

// The station keeps its counts in characteristics that it has no other use for. Sentinels and comets count themselves
// anew in every frame.

std::uint16_t& LiveGenerators(const Element& element) {
    // Unlike the other two counts this is not taken anew in every frame: BuildGenerators sets it,
    // and each generator takes itself off when it dies.
    return CharacteristicsOf(element).maxThrust;
}
std::uint8_t& LiveSentinels(const Element& element) {
    return CharacteristicsOf(element).weaponWait;
}
std::uint8_t& LiveComets(const Element& element) {
    return CharacteristicsOf(element).specialWait;
}

/// Hurts the other, and goes on without a blast as if nothing had happened.
void Graze(Element& weapon, Element& other, ContactPoints contact) {
    // The blast is taken out of the queue again, and clearing the collision mark lets the weapon
    // keep its motion.
    if (Element* blast = StrikeAndSurvive(weapon, other, contact))
        RemoveElement(*blast);
    weapon.flags.clear(ElementFlag::Collided);
}

// Weapon: a sentinel is a chain. Its head makes a new head in every frame, and fades as a piece of the tail.

constexpr int kMaxSentinels = 3;
constexpr int kSentinelSpeed = 48;
constexpr int kSentinelDamage = 2;
constexpr int kSentinelTurnWait = 3;
// Frame 24 marks the live head, and 25 to 28 are the fading tail.
constexpr int kSentinelHeadFrame = 24;
constexpr int kLastSentinelFrame = 28;

void OvenduulSentinelPreprocess(Element& piece);

// Acts on the player's side alone. A ship is grazed, so the chain runs on through it, while lesser
// things get an ordinary hit that can destroy the head.
void OvenduulSentinelCollision(Element& head, Element& other, ContactPoints contact) {
    if (other.side != kPlayerSide)
        return;
    head.massPoints = other.isShip() ? kSentinelDamage : kDamageToSmallThings;
    if (other.isShip())
        Graze(head, other, contact);
    else
        WeaponHit(head, other, contact);
    // The head has already counted itself in this frame, so it is taken off at once and the
    // station may replace it. CounterExpired serves here as a decrement that stops at 0.
    if (head.flags.has(ElementFlag::Disappearing))
        CounterExpired(LiveSentinels(head));
}

constexpr MissileSpec kSentinel{
    .flags = ElementFlag::SparesKin,
    .life = 2,
    .hitPoints = 12,
    .damage = kSentinelDamage,
    .frameIndex = kSentinelHeadFrame,
    .preprocess = OvenduulSentinelPreprocess,
    .collision = OvenduulSentinelCollision,
};

/// From the station or from the head before it. False when the pool is used up.
bool SpawnOvenduulSentinel(const Element& source) {
    Element* head = Launch(MakeShot(source, kSentinel), source);
    if (!head)
        return false;
    // What makes the chain act as one sentinel is handed from head to head: target, velocity,
    // remaining hit points and the time to the next turn. Damage to one head thus carries over to
    // those that follow. A new chain sets out from the station in a random direction.
    head->target = source.target;
    if (source.isShip()) {
        SetVelocityByFacing(head->velocity, kSentinelSpeed, RandomFacing());
    } else {
        head->velocity = source.velocity;
        head->hitPoints = source.hitPoints;
        head->turnCounter = source.turnCounter;
    }
    // The wait of 3 passes from one head to the next, so the chain as a whole steers once in four
    // frames.
    if (CounterExpired(head->turnCounter)) {
        HomeAtSpeed(*head, kSentinelSpeed);
        head->turnCounter = kSentinelTurnWait;
    }
    return true;
}

void OvenduulSentinelPreprocess(Element& piece) {
    const int index = piece.current.frameIndex();
    // The piece is kept alive up to the last picture; from there on its life simply runs out.
    if (index < kLastSentinelFrame)
        ++piece.life;
    if (index == kSentinelHeadFrame) {
        ++LiveSentinels(piece);
        // The new head must be made before this piece is slowed, because it copies the velocity.
        // If no element is free the chain ends here. Only heads are counted, so a sentinel is one,
        // however long its tail.
        SpawnOvenduulSentinel(piece);
        piece.flags.set(ElementFlag::NonSolid);
        SetVelocityXY(piece.velocity, VelocityOf(piece) / 2);
    }
    ShowNextFrame(piece);
}

// Special: comets keep between the station and its enemy, and knock that away.

constexpr int kMaxComets = 4;
constexpr int kCometSpeed = 32;
constexpr int kCometPictures = 6;
constexpr int kCometBlastFrames = 6;
constexpr int kCometFirstTurnWait = 3;
constexpr int kCometRest = 12;
constexpr int kCometPush = 40 * kVelocityScale;
constexpr int kFastestPushedTo = 160 * kVelocityScale;

/// The enemy, unless that has slipped past.
const Element* GoalOf(Element& comet, int facing) {
    const Element* station = comet.owner->element;
    // If either the target or the station is missing, the other one is the goal, and with neither
    // the result is null.
    const Element* target = comet.target ? comet.target : FindTarget(comet, facing);
    if (!target || !station)
        return target ? target : station;
    // If the enemy is 100 from the station and the comet 150, the comet has been passed and turns
    // back to the station. If the comet is at 80, it goes for the enemy.
    return WayTo(*station, *target).lengthSquared() < WayTo(*station, comet).lengthSquared() ? station : target;
}

// A non-solid comet is one that has just finished its rest. It is made solid again with a fresh
// track, and needs a random course because its velocity was zeroed and gives none.
void SteerComet(Element& comet) {
    int facing = comet.velocity.travelFacing();
    if (comet.flags.has(ElementFlag::NonSolid)) {
        comet.flags.clear(ElementFlag::NonSolid);
        RebuildTrack(comet);
        facing = RandomFacing();
        SetVelocityByFacing(comet.velocity, kCometSpeed, facing);
    }
    const Element* goal = GoalOf(comet, facing);
    if (!goal)
        return;
    const Vec2 way = WayTo(comet, *goal);
    // Aims ahead of a moving goal and turns by one facing at most, the shorter way round. Exactly
    // half a turn goes upwards.
    const int offset = WrapFacing(AngleToFacing(WrapDelta(way + LeadOf(*goal, way)).angle()) - facing);
    if (offset != 0)
        facing += offset > kHalfTurnFacings ? -1 : 1;
    SetVelocityByFacing(comet.velocity, kCometSpeed, facing);
}

void OvenduulCometPreprocess(Element& comet) {
    ++LiveComets(comet);
    // Makes up for the countdown, so a comet lasts until it is destroyed.
    ++comet.life;
    if (CounterExpired(comet.thrustCounter)) {
        comet.showFrame((comet.current.frameIndex() + 1) % kCometPictures);
        comet.thrustCounter = 1;
    }
    // Steering normally happens every second frame. A bounce or a hit sets this counter too, which
    // delays the next steering.
    if (CounterExpired(comet.turnCounter)) {
        SteerComet(comet);
        comet.turnCounter = 1;
    }
}

void BounceOffComet(Element& comet, ContactPoints contact) {
    // A comet that has already bounced is left alone, and so are two that overlapped from the
    // start of the move; they are allowed to drift apart.
    if (comet.flags.has(ElementFlag::Stuck) || contact.self == comet.track.start.origin)
        return;
    const int away = DirectDelta(contact.other, contact.self).angle();
    SetVelocityXY(comet.velocity, AlongAngle(away, kCometSpeed * kVelocityScale));
    comet.flags.set({ElementFlag::Stuck, ElementFlag::Collided});
    comet.turnCounter = 1;
}

/// The comet then rests, non-solid from the hit.
void KnockAway(Element& comet, Element& ship) {
    // The order matters: the shove follows the comet's course, which is wiped at the end. Clearing
    // the disappearing mark undoes the death that WeaponHit brought about. After 12 frames
    // SteerComet sets the comet going again.
    StaggerShip(ship);
    Shove(ship, AlongAngle(comet.velocity.travelAngle, kCometPush), kFastestPushedTo);
    comet.flags.clear(ElementFlag::Disappearing);
    comet.flags.set(ElementFlag::Stuck);
    comet.turnCounter = kCometRest;
    comet.velocity = {};
}

void OvenduulCometCollision(Element& comet, Element& other, ContactPoints contact) {
    if (other.side == comet.side) {
        // Comets know each other by their shared preprocess. Anything else on their own side is
        // passed through.
        if (other.elem_preprocess == comet.elem_preprocess)
            BounceOffComet(comet, contact);
        return;
    }
    // WeaponHit uses up the comet, so its life and hit points are saved first and put back if it
    // struck something that can be shoved. Against such things a comet is not spent.
    const std::uint16_t life = comet.life;
    const std::uint16_t hitPoints = comet.hitPoints;
    comet.blastOffset() = 0;
    Element* blast = WeaponHit(comet, other, contact);
    if (CanBeShoved(other)) {
        comet.life = life;
        comet.hitPoints = hitPoints;
        KnockAway(comet, other);
    } else if (comet.flags.has(ElementFlag::Disappearing)) {
        // The comet counted itself earlier in this frame, so its place is freed at once. Its blast
        // pictures follow the 6 of its flight in the same image set.
        CounterExpired(LiveComets(comet));
        if (blast)
            PlayFrames(*blast, *blast->current.images, kCometPictures, kCometBlastFrames);
    }
}

constexpr MissileSpec kComet{
    .speed = kCometSpeed,
    .life = 2,
    .hitPoints = 10,
    .damage = 1,
    .preprocess = OvenduulCometPreprocess,
    .collision = OvenduulCometCollision,
};

// With the last generator gone nothing more is launched. A counter is set only after a launch has
// worked, so if no element is free the station tries again in the next frame.
void OvenduulShipPostprocess(Element& station) {
    CombatShip& state = *station.owner;
    if (LiveGenerators(station) == 0)
        return;
    if (state.weaponCounter == 0 && LiveSentinels(station) < kMaxSentinels && SpawnOvenduulSentinel(station))
        state.weaponCounter = kCharacteristics.weaponWait;
    if (state.specialCounter == 0 && LiveComets(station) < kMaxComets &&
        Launch(WithTurnCounter(MakeShot(station, kComet), kCometFirstTurnWait), station))
        state.specialCounter = kCharacteristics.specialWait;
}

// Structure

/// In pixels from the station.
constexpr std::array<Vec2, 8> kGeneratorRing{
    {{-136, -35}, {-47, -70}, {35, -67}, {118, -42}, {115, 46}, {64, 79}, {-96, 76}, {-145, 47}}};
// Positions are rounded to multiples of this, in arena units and not in pixels.
constexpr int kStructureGrid = 16;
constexpr int kGeneratorHitPoints = 15;
constexpr int kDamagePerSlowdown = 5;
constexpr int kGeneratorPictures = 10;
constexpr int kGeneratorExplosionPictures = 12;
constexpr int kBodyPictures = 10;
constexpr int kFirstCoreFrame = 11;
constexpr int kCoreHitPoints = 100;
constexpr int kCoreDamage = 1;
/// Weapons hurt what has no finite life only while its life is 1.
constexpr int kInvulnerableLife = 2;

void OvenduulGeneratorPreprocess(Element& generator) {
    if (!CounterExpired(generator.turnCounter))
        return;
    // Damage slows the spin. At 15 hit points the wait is 0 and the picture changes in every
    // frame; at 10 it is 1, every second frame; from 5 down it is 2, every third.
    generator.turnCounter = static_cast<std::uint8_t>((kGeneratorHitPoints - generator.hitPoints) / kDamagePerSlowdown);
    generator.showFrame((generator.current.frameIndex() + 1) % kGeneratorPictures);
}

// Shots and other things of finite life leave no collision mark on the generator.
void OvenduulGeneratorCollision(Element& generator, Element& other, ContactPoints) {
    if (!other.hasFiniteLife())
        generator.flags.set(ElementFlag::Collided);
}

/// Dies once a frame until the explosion is over; each of its pictures shows for two frames.
void OvenduulGeneratorDeath(Element& generator) {
    // The finite life set below doubles as a sign that the dying has begun, so the generator is
    // taken off the count once, though this runs again and again.
    if (!generator.hasFiniteLife()) {
        --LiveGenerators(generator);
        generator.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid});
        generator.elem_preprocess = nullptr;
        generator.turnCounter = kGeneratorExplosionPictures;
        generator.thrustCounter = 0;
        // The frame is set to the last picture of the spin because the step below adds 1. The
        // explosion thus shows frames 10 to 21, 24 frames of time in all.
        generator.showFrame(kGeneratorPictures - 1);
    }
    if (CounterExpired(generator.thrustCounter)) {
        if (CounterExpired(generator.turnCounter))
            return;
        generator.showFrame(generator.next.frameIndex() + 1);
        generator.thrustCounter = 1;
    }
    ReviveElement(generator, 1);
}

void OvenduulBodyPreprocess(Element& body) {
    // Runs through frames 1 to 10 and back: 9 leads to 10, and 10 to 1. Frame 0 is left out.
    body.showFrame(body.current.frameIndex() % kBodyPictures + 1);
}

void OvenduulCorePreprocess(Element& core) {
    if (LiveGenerators(core) > 0) {
        // The core has a finite life while the shield is up, so its countdown must be made up for.
        // Its pictures run from 11 to the end of the set and start over there.
        ++core.life;
        ShowNextFrame(core);
        if (core.next.frameIndex() == 0)
            core.showFrame(kFirstCoreFrame);
        return;
    }
    // With the last generator gone this runs once and removes itself. The core turns into a black,
    // immovable lump that weapons no longer hurt.
    core.elem_preprocess = nullptr;
    core.flags.clear(ElementFlag::FiniteLife);
    core.massPoints = kImmovableMass;
    core.life = kInvulnerableLife;
    core.prim().kind = PrimKind::FilledStamp;
    core.prim().color = kBlack;
}

void OvenduulCoreCollision(Element& core, Element& other, ContactPoints contact) {
    if (other.side != kPlayerSide)
        return;
    // While a generator lives the core is filled up to 100 hit points at each hit, so damage
    // cannot add up. It hurts whatever touches it: 1 to a ship, 50 to anything else.
    if (LiveGenerators(core) > 0) {
        core.massPoints = other.isShip() ? kCoreDamage : kDamageToSmallThings;
        core.hitPoints = kCoreHitPoints;
        core.life = 1;
        Graze(core, other, contact);
    } else if (!other.hasFiniteLife()) {
        core.flags.set(ElementFlag::Collided);
        // A ship that touches the blackened core with the bomb armed ends the battle. The filled
        // stamp is tested because the last generator may be gone before the core has had its turn
        // to go dark.
        if (other.isShip() && core.prim().kind == PrimKind::FilledStamp && GetState(State::BombArmed))
            ActivityWord.clear(ActivityFlag::BattleRunning);
    }
}

// Parts are placed around the centre of the arena, and the station lends only its ownership. Whole
// division rounds to the grid: 1000 / 16 * 16 gives 992.
ElementSpec StructurePart(const Element& station, const SizedImages& images, int frameIndex, Vec2 pixels = {}) {
    const Point place = kArenaCentre + pixels * kUnitsPerPixel;
    ElementSpec part = EffectAt(station, images, frameIndex, 1);
    // Replaces the flags of a mere effect. Without finite life, the life of 1 given above is what
    // lets weapons hurt a generator.
    part.flags = {ElementFlag::Appearing, ElementFlag::SparesKin};
    part.position = {place.x / kStructureGrid * kStructureGrid, place.y / kStructureGrid * kStructureGrid};
    return part;
}

void BuildGenerators(const Element& station) {
    LiveGenerators(station) = 0;
    for (const Vec2 pixels : kGeneratorRing) {
        ElementSpec generator =
            StructurePart(station, DescriptorOf(station).specialFrames, RandomBelow(kGeneratorPictures), pixels);
        generator.hitPoints = kGeneratorHitPoints;
        generator.massPoints = kImmovableMass;
        generator.preprocess = OvenduulGeneratorPreprocess;
        generator.collision = OvenduulGeneratorCollision;
        generator.death = OvenduulGeneratorDeath;
        // Counts only the generators that were really made. One counted but missing could not die,
        // and the core would stay shielded for good.
        if (PrependElement(generator))
            ++LiveGenerators(station);
    }
}

void BuildBodyAndCore(const Element& station) {
    ElementSpec body = StructurePart(station, DescriptorOf(station).shipFrames, 1);
    // The body is there to be seen; what touches the station meets the solid core.
    body.flags.set(ElementFlag::NonSolid);
    body.hitPoints = 1;
    body.preprocess = OvenduulBodyPreprocess;
    InsertElement(body, station.succ);

    ElementSpec core = StructurePart(station, DescriptorOf(station).shipFrames, kFirstCoreFrame);
    core.flags.set(ElementFlag::FiniteLife);
    core.life = 2;
    core.hitPoints = kCoreHitPoints;
    core.massPoints = kCoreDamage;
    core.preprocess = OvenduulCorePreprocess;
    core.collision = OvenduulCoreCollision;
    InsertElement(core, station.succ);
}

// The station sets the counts of sentinels and comets to 0, and they add themselves as their own
// turns come. On its first frame it builds the structure, generators first, because a core that
// finds none alive goes dark.
void OvenduulShipPreprocess(Element& station) {
    LiveSentinels(station) = 0;
    LiveComets(station) = 0;
    if (!station.isAppearing()) {
        ++station.turnCounter; // It never turns or thrusts.
        ++station.thrustCounter;
        return;
    }
    BuildGenerators(station);
    BuildBodyAndCore(station);
    // Half the usual waits, so the first sentinel can come after about 120 frames and the first
    // comet after about 36.
    station.owner->weaponCounter = kCharacteristics.weaponWait / 2;
    station.owner->specialCounter = kCharacteristics.specialWait / 2;
}

// Pilot

void OvenduulShipAI(Element& self, EvaluatedObjects& objects) {
    // The pilot adds nothing of its own: launching is done by OvenduulShipPostprocess, without
    // regard to the keys.
    RunCommonShipAI(self, objects);
}

} // namespace

ShipDescriptor InitOvenduulShip() {
    // There is no callback for spawning a weapon, since the station launches from its postprocess.
    // The captain and sound keys are spelled out because this descriptor does not go through
    // WithRaceKeys.
    return {
        .info = kInfo,
        .characteristics = kCharacteristics,
        .shipFramesKey = {"ship.ovenduul.graphics.ovenduul"},
        .weaponFramesKey = {"ship.ovenduul.graphics.sentinel"},
        .specialFramesKey = {"ship.ovenduul.graphics.generator"},
        .captainKey = "ship.ovenduul.graphics.captain",
        .soundsKey = "ship.ovenduul.sounds",
        .callbacks = {.ship_ai = OvenduulShipAI,
                      .ship_preprocess = OvenduulShipPreprocess,
                      .ship_postprocess = OvenduulShipPostprocess},
    };
}
