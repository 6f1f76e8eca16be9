// The Emrokai fires pairs of shots, and races on an afterburner that leaves a trail of fire.

#include <algorithm>

#include "graphics/frame.h"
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
    .cost = 10,
    .crew = 10,
    .maxCrew = 10,
    .energy = 16,
    .maxEnergy = 16,
};

// A full battery of 16 pays for eight pairs of shots, or for sixteen payments to the burner.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 28,
    .thrustIncrement = 7,
    .energyRegeneration = 1,
    .weaponEnergyCost = 2,
    .specialEnergyCost = 1,
    .energyWait = 6,
    .turnWait = 1,
    .thrustWait = 0,
    .weaponWait = 3,
    .specialWait = 0,
    .mass = 4,
};

// Weapon: the second shot comes from the right while moduleCounterB is 1, and otherwise from the left.

constexpr int kSideShotSpacing = 28;
constexpr int kSideShotOffset = 9;

constexpr MissileSpec kCinder{
    .flags = ElementFlag::SparesKin,
    .startOffset = 17,
    .speed = 72,
    .life = 10,
    .hitPoints = 2,
    .damage = 1,
    .blastOffset = 8,
};

// One shot leaves from the middle line and the other from 28 to the side, starting 9 ahead instead
// of 17. Both take on three quarters of the ship's velocity.
Salvo EmrokaiSpawnWeapon(Element& ship) {
    const Vec2 drift = VelocityOf(ship) * 3 / 4;
    const Vec2 right = Abeam(ship.owner->facing, kSideShotSpacing);
    MissileSpec sideShot = kCinder;
    sideShot.startOffset = kSideShotOffset;
    return {AddDrift(MakeTurnedShot(ship, kCinder), drift),
            AddDrift(MakeTurnedShot(ship, sideShot, ship.owner->moduleCounterB != 0 ? right : -right), drift)};
}

// Special

constexpr int kBurnerSpeed = 72;
constexpr int kBurnerThrust = 12;
constexpr int kFramesPerPayment = 2;
constexpr int kFlickerWait = 2;
constexpr int kLowestFlickerFrame = 6;
constexpr int kBurnsDownBelow = 19;

int LastFrameOf(const SizedImages& images) {
    return Frame_Count(images.large) - 1;
}

// The first call brings the patch to life: it becomes solid, gets its picture and has its track
// rebuilt to match. Later calls only make it flicker. The velocity is wiped in each call, so the
// patch stays put whatever has pushed it.
void EmrokaiNapalmPreprocess(Element& napalm) {
    napalm.velocity = {};
    if (napalm.flags.has(ElementFlag::NonSolid)) {
        napalm.flags.clear(ElementFlag::NonSolid);
        napalm.flags.set(ElementFlag::Appearing);
        napalm.prim().kind = PrimKind::Stamp;
        RebuildTrack(napalm);
    } else if (CounterExpired(napalm.turnCounter)) {
        const int frame = napalm.current.frameIndex();
        // The frames run downwards. At frame 6 a patch with a life of 30 jumps back to the last
        // frame, so it keeps flickering high; with a life of 18 it goes on to 5 and burns down.
        // Frame 0 also goes back to the last one, because there is none below it.
        const bool flaresUp = napalm.life >= kBurnsDownBelow && frame == kLowestFlickerFrame;
        napalm.showFrame(flaresUp || frame == 0 ? LastFrameOf(*napalm.next.images) : frame - 1);
        napalm.turnCounter = kFlickerWait;
    }
}

// NonSolid is more than a property here: it is the mark by which EmrokaiNapalmPreprocess knows its
// first call. With no speed given, the patch is laid where it stays.
constexpr MissileSpec kNapalm{
    .flags = {ElementFlag::SparesKin, ElementFlag::NonSolid, ElementFlag::Preprocessed},
    .life = 60,
    .hitPoints = 2,
    .damage = 2,
    .preprocess = EmrokaiNapalmPreprocess,
};

/// The patch lies unseen beneath everything until the next frame, when the ship has moved on.
void LayNapalm(const Element& ship) {
    MissileSpec spec = SpecialFiredBy(ship, kNapalm);
    spec.frameIndex = LastFrameOf(*spec.images);
    Element* napalm = WithTurnCounter(CreateMissileElement(spec), kFlickerWait);
    if (!napalm)
        return;
    napalm->owner = ship.owner;
    // EmrokaiNapalmPreprocess turns this into a stamp in its first call.
    napalm->prim().kind = PrimKind::None;
    InsertLinkBefore(ElementQueue, *napalm, ElementQueue.head);
}

// Thrusts along the facing up to 72, leaves a patch and takes the payment when it is due. The
// caller makes sure that there is some energy left.
void Afterburn(Element& element) {
    CombatShip& ship = *element.owner;
    // Old marks of having reached top speed belong to the ordinary engine, so they are cleared
    // once, as the key goes down.
    if (IsJustPressed(ship, ShipStatus::Special))
        ship.status.clear(kThrustLimit);
    // A counter of at least 1 keeps the ordinary engine from thrusting in the same frame.
    element.thrustCounter = std::max<std::uint8_t>(element.thrustCounter, 1);
    ThrustAs(element, ship.facing, kBurnerSpeed, kBurnerThrust);
    // A frame that finds the counter at 1 burns for nothing; at 0 or 2 a payment is taken and the
    // counter goes back to 2.
    if (ship.specialCounter == 0 || ship.specialCounter == kFramesPerPayment) {
        PayForSpecial(element);
        ship.specialCounter = kFramesPerPayment;
    }
    LayNapalm(element);
    QueueOwnSound(element, kSpecialSound);
}

void EmrokaiShipPreprocess(Element& element) {
    CombatShip& ship = *element.owner;
    // The side changes near the end of the wait after a shot, so it is settled before the next
    // one. The exclusive or swaps 0 and 1.
    if (ship.weaponCounter == 1)
        ship.moduleCounterB ^= 1;

    if (!ship.status.has(ShipStatus::Special)) {
        // Runs in the first frame after the key is let go. The burner's 72 is far above the ship's
        // own limit of 28, and this mark tells the rest of the flight code so.
        if (ship.previousStatus.has(ShipStatus::Special) && ship.status.has(ShipStatus::AtTopSpeed))
            ship.status.set(ShipStatus::BeyondTopSpeed);
    } else if (EnergyOf(element) > 0) {
        Afterburn(element);
    } else {
        PayForSpecial(element); // Lights the low-energy label.
    }
}

// Pilot

constexpr int kBrushDistance = 8;
constexpr int kDangerousVelocity = 16 * kVelocityScale;
constexpr int kFarOff = 24;
constexpr int kTrailDistance = 16;
constexpr int kOnItsTail = 11;
constexpr int kEnergyReserve = 2;

bool HoldsCourse(const Element& self) {
    return self.turnCounter == 0 && !Wants(self, kTurnControls);
}

// Used while the enemy is to be evaded. Beyond 24 a straight course is enough. From there down to
// 16 the burner stays off. Nearer still, the enemy must lie astern, where the fire is laid: at 14
// it must also be coming after the ship, while at 10 that no longer matters.
bool ShouldBurnAwayFrom(const Element& self, const EvaluatedObject& enemy) {
    constexpr int kFollowingAngle = 10;
    if (enemy.distance > kFarOff)
        return !Wants(self, kTurnControls);
    const int toward = DirectWayTo(self, *enemy.object).angle();
    const bool behind = AnglesWithin(toward, FacingToAngle(self.owner->facing) + kHalfTurn, kQuarterTurn);
    // An enemy that heads for this ship travels against the direction in which it is seen, hence
    // the half turn.
    const bool following = AnglesWithin(toward, enemy.object->velocity.travelAngle + kHalfTurn, kFollowingAngle);
    return enemy.within(kTrailDistance) && behind && (enemy.within(kOnItsTail) || following);
}

// Asks about the threat first, then about an enemy to evade, and last about one to pursue. Only
// the last case keeps a reserve, so it needs at least 3 energy; an escape may use up everything.
bool ShouldBurn(const Element& self, const EvaluatedObjects& objects) {
    const CombatShip& ship = *self.owner;
    if (IsToBeEvaded(objects.threat)) {
        // This is the facing from which the threat comes. The burner is refused only if the ship
        // is turning or waiting to turn, is not thrusting, and has the threat within two facings
        // of its bow, where a burst would carry it into the shot.
        const int whence = AngleToFacing(objects.threat.object->velocity.travelAngle + kHalfTurn);
        return Wants(self, ShipStatus::Thrust) || HoldsCourse(self) || !FacingsWithin(whence, ship.facing, 2);
    }
    if (!objects.enemy.object)
        return false;
    if (objects.enemy.mode == EvalMode::Evade)
        return ShouldBurnAwayFrom(self, objects.enemy);
    // Once the burner has reached a limit, letting go saves energy, and EmrokaiShipPreprocess
    // marks the speed as the ship's to keep.
    const bool flatOut = ship.status.has(ShipStatus::Special) && ship.status.hasAny(kThrustLimit);
    return EnergyOf(self) > kEnergyReserve && HoldsCourse(self) && !flatOut;
}

void EmrokaiShipAI(Element& self, EvaluatedObjects& objects) {
    EvaluatedObject& enemy = objects.enemy;
    // The squares are compared, so no root is needed. The distance test comes first and must fail
    // without an enemy, as the velocity is read through its object.
    const bool rushesBy = enemy.within(kBrushDistance) &&
                          VelocityOf(*enemy.object).lengthSquared() > kDangerousVelocity * kDangerousVelocity;
    enemy.mode = rushesBy ? EvalMode::Evade : EvalMode::Pursue;
    RunCommonShipAI(self, objects);
    // While a payment still has time to run, no new choice is made about the burner.
    if (self.owner->specialCounter != 0)
        return;

    SetInput(self, ShipStatus::Special, ShouldBurn(self, objects));
    // The burner thrusts by itself. With an empty battery it would not light, so ordinary thrust
    // is then left as the pilot chose it.
    if (Wants(self, ShipStatus::Special) && EnergyOf(self) > 0)
        Release(self, ShipStatus::Thrust);
}

} // namespace

ShipDescriptor InitEmrokaiShip() {
    return WithRaceKeys<"emrokai">({
        .info = kInfo,
        .fleetStrength = 150,
        .homeX = 2535,
        .homeY = 8358,
        .characteristics = kCharacteristics,
        .weaponRange = 360,
        .shipFramesKey = {"ship.emrokai.graphics.torch"},
        .weaponFramesKey = {"ship.emrokai.graphics.horn"},
        .specialFramesKey = {"ship.emrokai.graphics.napalm"},
        .callbacks = {.ship_ai = EmrokaiShipAI,
                      .ship_preprocess = EmrokaiShipPreprocess,
                      .ship_spawn_weapon = EmrokaiSpawnWeapon},
    });
}
