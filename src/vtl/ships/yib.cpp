// The Yib turns its turret with special and left or right, sends marines with special and fire, and recalls them
// with special and down.

#include <algorithm>
#include <array>
#include <bitset>

#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/homing.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/battle/ship/ion_trail.h"
#include "vtl/battle/ship/thrust.h"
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
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::HomingSpecial},
    .cost = 22,
    .crew = 18,
    .maxCrew = 18,
    .energy = 20,
    .maxEnergy = 20,
};

// A marine costs no energy, since launching one takes a crew member instead. A shell costs 6 of at
// most 20 energy, so a full ship can fire three in a row and keeps 2.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 36,
    .thrustIncrement = 5,
    .energyRegeneration = 1,
    .weaponEnergyCost = 6,
    .specialEnergyCost = 0,
    .energyWait = 6,
    .turnWait = 1,
    .thrustWait = 0,
    .weaponWait = 4,
    .specialWait = 12,
    .mass = 4,
};

constexpr int kLaunchSound = 1;
constexpr int kBoardSound = 2;
constexpr int kKillSound = 3;
constexpr int kMarineDeathSound = 4;

// The special frames begin with the turret's facings.
constexpr int kFirstFlashFrame = 16;
constexpr int kAttackingFrame = 20;
constexpr int kReturningFrame = 21;
// Each slot has a mark of its own, so slots 0 to 7 use frames 22 to 29.
constexpr int kFirstMarkFrame = 22;
constexpr int kCalmMarkFrame = -2; // From the end.
constexpr int kKillingMarkFrame = -1;

// Special, on board: a marine's turn counter is its slot on the victim's silhouette, and its thrust counter the wait
// for its next fight.

constexpr int kMaxMarines = 8;
constexpr int kFightWait = 12;
// A roll of 0 to 15 kills the marine (1 in 16) and 16 to 143 kills a crew member (1 in 2). With
// 144 to 255 nothing happens.
constexpr int kFightOdds = 256;
constexpr int kMarineDiesBelow = 16;
constexpr int kCrewDiesBelow = 144;

void YibMarinePreprocess(Element& marine);

/// The element of the ship that a marine or the turret belongs to; null when there is none, and they do nothing.
Element* ShipElementOf(const Element& element) {
    return element.owner ? element.owner->element : nullptr;
}

/// In the last frame before everything that the ship owns is taken away.
bool IsGoing(const Element& ship) {
    return ship.hitPoints == 0 && ship.life == 1 && ship.flags.has({ElementFlag::FiniteLife, ElementFlag::NonSolid});
}

// Works only for a marine on board, whose turn counter is its slot. The slots fill rows of four:
// slot 5 is column 1 of row 1, at 16 + 9 = 25 across and 14 + 11 = 25 down. A negative frame index
// counts from the end of the frames.
void StampMark(const Element& marine, const Element& victim, int frameIndex, SilhouetteStamp mode) {
    constexpr int kColumns = 4;
    constexpr Point kFirstSlot{16, 14};
    constexpr Extent kSlotSize{9, 11};
    const int slot = marine.turnCounter;
    const Point place = kFirstSlot + Vec2{slot % kColumns * kSlotSize.width, slot / kColumns * kSlotSize.height};
    Frame* const pictures = DescriptorOf(marine).specialFrames.large;
    StampStatusSilhouette(victim, {place, Frame_Offset(pictures, frameIndex)}, mode);
}

// Relies on the marine still showing the frame of its slot that Board gave it, so it has to come
// before Disembark changes that frame.
void EraseMark(const Element& marine, const Element& victim) {
    StampMark(marine, victim, marine.next.frameIndex(), SilhouetteStamp::Erase);
}

// Called when the fight wait has run out. The wait is restarted first, whatever the roll brings.
void Fight(Element& marine, Element& victim) {
    marine.thrustCounter = kFightWait;
    const int roll = RandomBelow(kFightOdds);
    if (roll < kMarineDiesBelow) {
        Vanish(marine);
        QueueOwnSound(marine, kMarineDeathSound);
        EraseMark(marine, victim);
    } else if (roll < kCrewDiesBelow) {
        KillCrewMember(victim);
        // The extra count makes the next frame find exactly kFightWait and put the calm mark back.
        // That frame takes the extra count off again, so the next fight comes no later than after
        // a quiet roll.
        ++marine.thrustCounter;
        StampMark(marine, victim, kKillingMarkFrame, SilhouetteStamp::Draw);
        QueueOwnSound(marine, kKillSound);
    }
}

// Turns a passenger back into a flying marine when its victim is dead or gone. Both counters
// change their meaning here, so both must be rewritten: a leftover fight wait would be read as
// flight status, and a slot as a facing and a wait.
void Disembark(Element& marine) {
    marine.flags.clear(ElementFlag::NonSolid);
    marine.flags.set(ElementFlag::CrewPod);
    marine.prim().kind = PrimKind::Stamp;
    marine.showFrame(kReturningFrame);
    // The marine was carried along by writing its next position, so the current state is brought
    // level with it before the track is rebuilt.
    marine.current = marine.next;
    RebuildTrack(marine);
    marine.thrustCounter = 0;
    marine.turnCounter = Nibbles{.high = static_cast<std::uint8_t>(RandomFacing())}.byte();
    marine.elem_preprocess = YibMarinePreprocess;
}

// The marine's preprocess while on board. It stays in the queue unseen, keeps to the victim's
// position and fights whenever its wait is over. Once the victim has no crew left or is no longer
// in the queue, it flies again from the last position it was given.
void YibMarineAboard(Element& marine) {
    const Element* ship = ShipElementOf(marine);
    if (!ship)
        return;
    // There is no return here, so the code below still gets to erase the mark. The checks on the
    // marine's life keep it from fighting or disembarking after this.
    if (IsGoing(*ship))
        Vanish(marine);
    // Only the countdown matters here, so the result is dropped.
    CounterExpired(marine.thrustCounter);

    // The victim is looked up anew in each frame rather than remembered, so no pointer to it can
    // outlive it.
    const auto victim = std::ranges::find_if(
        ElementQueue, [&](const Element& element) { return element.isShip() && element.side != marine.side; });
    if (victim != ElementQueue.end()) {
        // True only in the frame after a kill, when the counter went from 13 to 12. After boarding
        // or a fight without a kill it starts at 12 and is already 11 here, so the mark stays as
        // it is.
        if (marine.thrustCounter == kFightWait) {
            --marine.thrustCounter;
            StampMark(marine, *victim, kCalmMarkFrame, SilhouetteStamp::Draw);
        }
        marine.next.position = victim->next.position;
        if (victim->hitPoints > 0 && marine.life > 0) {
            if (marine.thrustCounter == 0)
                Fight(marine, *victim);
            return;
        }
        EraseMark(marine, *victim);
    }
    if (marine.life > 0)
        Disembark(marine);
}

// The count takes in marines in flight and on board, while the slots are those of marines on board
// only.
struct MarineRoll {
    int count = 0;
    std::bitset<kMaxMarines> takenSlots;
};

// Marines are known by their frames, which the turret and its muzzle flash share. Those two have a
// finite life and marines are launched without one, so the flag tells them apart.
MarineRoll CountYibSpecialElements(const CombatShip& ship) {
    MarineRoll roll;
    for (const Element& element : ElementQueue) {
        if (element.next.images != &ship.descriptor->specialFrames || element.life == 0 ||
            element.flags.hasAny({ElementFlag::FiniteLife, ElementFlag::Disappearing}))
            continue;
        ++roll.count;
        // In flight the turn counter holds a facing and a wait, so it may be read as a slot only
        // on board.
        if (element.elem_preprocess == YibMarineAboard)
            roll.takenSlots.set(element.turnCounter);
    }
    return roll;
}

// Takes the lowest free slot: with 0, 1 and 3 taken it is slot 2, with frame 24. The marine itself
// still has its flight callback, so it claims no slot in the count. The search stops at slot 7
// whatever is taken, which keeps the index within the bitset.
void Board(Element& marine, Element& victim) {
    const MarineRoll roll = CountYibSpecialElements(*marine.owner);
    std::uint8_t slot = 0;
    while (slot < kMaxMarines - 1 && roll.takenSlots[slot])
        ++slot;
    marine.turnCounter = slot;
    marine.thrustCounter = kFightWait;
    marine.showFrame(kFirstMarkFrame + slot);
    marine.flags.clear(ElementFlag::CrewPod);
    marine.flags.set(ElementFlag::NonSolid);
    marine.prim().kind = PrimKind::None;
    marine.elem_preprocess = YibMarineAboard;
    StampMark(marine, victim, kFirstMarkFrame + slot, SilhouetteStamp::Draw);
}

// Special, in flight: a marine's turn counter holds its facing and a wait, and its thrust counter the status that a
// ship would have, shifted down. It attacks for as long as it passes through its own ship.

constexpr int kMarineHitPoints = 3;
constexpr int kMarineTopSpeed = 32;
constexpr int kMarineThrust = 8;
// The counter has eight bits, so bits 6 to 13 of the status survive from one frame to the next and
// the others are lost.
constexpr int kMarineStatusShift = 6;
constexpr int kMarineDaze = 5;
constexpr int kLaunchDistance = 56;
constexpr int kPlanetAlarmDistance = 1020;
constexpr int kDodgedFacings = 2;
constexpr int kTooNearToLead = 64;
constexpr int kSparkDistance = 8;
constexpr std::array<Color, 5> kSparkColors{{{255, 173, 0}, {255, 115, 0}, {255, 24, 0}, {222, 0, 0}, {156, 0, 0}}};

bool IsAttacking(const Element& marine) {
    return marine.flags.has(ElementFlag::SparesKin);
}

// With the flag gone the marine no longer passes through its own ship, and touching it is what
// brings it home in MeetShip.
void TurnBack(Element& marine) {
    marine.flags.clear(ElementFlag::SparesKin);
    marine.showFrame(kReturningFrame);
}

CombatShipStatus FlightStatus(const Element& marine) {
    return CombatShipStatus::fromBits(static_cast<std::uint16_t>(marine.thrustCounter << kMarineStatusShift));
}

void SetFlightStatus(Element& marine, CombatShipStatus status) {
    marine.thrustCounter = static_cast<std::uint8_t>(status.bits() >> kMarineStatusShift);
}

/// Targets a planet in its way, else the enemy, else its own ship. True when a planet is near, in its way or not.
bool LookAround(Element& marine) {
    bool planetNear = false;
    marine.target = nullptr;
    // The order of the queue does not matter between ships: an enemy replaces the marine's own
    // ship as target, but its own ship never replaces an enemy. A planet in the way ends the
    // search at once, while one merely near lets it go on.
    for (Element& other : ElementQueue) {
        const Vec2 way = WayTo(marine, other);
        if (other.isPlanet() && way.lengthSquared() <= kPlanetAlarmDistance * kPlanetAlarmDistance) {
            planetNear = true;
            // What counts is the way the marine is drifting, which may differ from the way it
            // faces.
            if (FacingsWithin(AngleToFacing(way.angle()), marine.velocity.travelFacing(), kDodgedFacings)) {
                marine.target = &other;
                break;
            }
        } else if (other.isShip() && other.hitPoints > 0 && !other.isHidden() &&
                   (other.side != marine.side ? IsAttacking(marine) : !marine.target)) {
            marine.target = &other;
        }
    }
    return planetNear;
}

// Leaves the facing alone unless it points near the planet, then turns towards the opposite side.
// With the marine at 4 and the planet at 5 the offset is 5 + 8 - 4 = 9 of 16, which is shorter the
// other way round, so away from the planet.
int FacingAwayFrom(Vec2 toPlanet, int facing) {
    const int toward = AngleToFacing(toPlanet.angle());
    if (!FacingsWithin(toward, facing, kDodgedFacings))
        return facing;
    return TurnedToward(facing, toward + kHalfTurnFacings - facing);
}

// Aims ahead of a distant ship by one and a half times its lead, but straight at one that is close
// or jamming. Multiplying before dividing matters, as 3 / 2 alone would be 1.
int FacingToIntercept(const Element& ship, Vec2 way, int facing) {
    if (way.length() > kTooNearToLead && !IsJamming(ship))
        way = way + LeadOf(ship, way) * 3 / 2;
    return TurnedToward(facing, AngleToFacing(way.angle()) - facing);
}

// Needs a target. It may also change the marine's state: an attacker left with only its own ship
// to aim at gives up the attack.
int NextFacing(Element& marine, int facing) {
    const Element& target = *marine.target;
    if (target.isPlanet())
        return FacingAwayFrom(WayTo(marine, target), facing);
    if (target.side == marine.side && IsAttacking(marine))
        TurnBack(marine);
    return FacingToIntercept(target, WayTo(marine, target), facing);
}

void SpawnYibSpark(const Element& marine, int facing) {
    const Point behind = marine.current.position + AlongFacing(facing + kHalfTurnFacings, kSparkDistance);
    if (Element* spark = SpawnExhaustDot(behind, [](Element& dot) { FadeThroughColors(dot, kSparkColors); }))
        spark->owner = marine.owner;
}

// The marine's preprocess in flight. It waits out any daze, picks a target, then either turns or
// thrusts, and packs facing and status back into its two counters for the next frame.
void YibMarinePreprocess(Element& marine) {
    const Element* ship = ShipElementOf(marine);
    if (!ship)
        return;
    if (IsGoing(*ship)) {
        Vanish(marine);
        return;
    }
    const auto [oldFacing, wait] = Nibbles::of(marine.turnCounter);
    if (wait > 0) {
        // The wait is the low nibble and above zero here, so the decrement never borrows from the
        // facing: 0x45 becomes 0x44, still facing 4.
        --marine.turnCounter;
        return;
    }

    const bool planetNear = LookAround(marine);
    const int facing = marine.target ? NextFacing(marine, oldFacing) : oldFacing;
    // Without a target it counts as turning, so it coasts instead of thrusting.
    const bool turning = !marine.target || facing != oldFacing;
    marine.turnCounter = Nibbles{.high = static_cast<std::uint8_t>(facing)}.byte();

    CombatShipStatus status = FlightStatus(marine);
    status.set(ShipStatus::InGravityWell, planetNear);
    // A turning marine gets no thrust, unless it is beyond its top speed with no planet near.
    if (!turning || (status.has(ShipStatus::BeyondTopSpeed) && !planetNear)) {
        status = ApplyThrust(marine.velocity, {facing, kMarineTopSpeed, kMarineThrust, status});
        // Flying straight at its speed limit, away from planets, it leaves no sparks.
        if (planetNear || turning || !status.hasAny(kThrustLimit))
            SpawnYibSpark(marine, facing);
    }
    SetFlightStatus(marine, status);
}

/// Neither bounces off the other.
void MeetShip(Element& marine, Element& ship) {
    ship.flags.clear(ElementFlag::Collided);
    marine.flags.clear(ElementFlag::Collided);
    if (ship.side == marine.side) {
        // Gives back the crew member that the launch took.
        ChangeShipCrew(ship, 1);
        Vanish(marine);
    } else if (IsAttacking(marine) && ship.hitPoints > 0) {
        // The marine boards only if a crew member was really killed, but the sound is played
        // either way.
        if (KillCrewMember(ship))
            Board(marine, ship);
        QueueShipSound(*marine.owner, kBoardSound, &ship);
    }
}

void YibMarineCollision(Element& marine, Element& other, ContactPoints) {
    if (marine.life == 0 || marine.flags.hasAny({ElementFlag::Collided, ElementFlag::NonSolid}) ||
        other.hasFiniteLife())
        return;
    // A bump makes the old speed limits stale and dazes the marine for five frames, keeping its
    // facing in the high nibble. If it then boards in MeetShip, its slot replaces the daze, so
    // this has to come first.
    if (other.side != marine.side) {
        SetFlightStatus(marine, FlightStatus(marine).without(kThrustLimit));
        marine.turnCounter = Nibbles{Nibbles::of(marine.turnCounter).high, kMarineDaze}.byte();
        marine.flags.set(ElementFlag::Collided);
    }
    if (other.isPlanet()) {
        marine.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid});
        marine.hitPoints = marine.life = 0;
    } else if (other.isShip() && other.life == 1) {
        MeetShip(marine, other);
    }
}

// Asks for at least two crew, so that a launch cannot empty the ship, and for fewer than eight
// marines, those on board an enemy included. Crew and wait are charged only once the marine
// exists, so a full element pool costs nothing.
void LaunchMarineIfAsked(Element& ship) {
    CombatShip& state = *ship.owner;
    if (!IsSpecialDue(state) || !state.status.has(ShipStatus::Weapon) || ship.hitPoints < 2 ||
        CountYibSpecialElements(state).count >= kMaxMarines || !FindTarget(ship, state.facing))
        return;
    Element* marine = AppendElement({
        .side = ship.side,
        .owner = &state,
        .flags = {ElementFlag::CrewPod, ElementFlag::SparesKin, ElementFlag::Appearing},
        .life = 1,
        .hitPoints = kMarineHitPoints,
        .massPoints = 1,
        .position = ship.current.position - AlongFacing(state.facing, kLaunchDistance),
        .look = PrimKind::Stamp,
        .images = &state.descriptor->specialFrames,
        .frameIndex = kAttackingFrame,
        .preprocess = YibMarinePreprocess,
        .collision = YibMarineCollision,
    });
    if (!marine)
        return;
    // It starts behind the ship and faces backwards, with no wait.
    marine->turnCounter =
        Nibbles{.high = static_cast<std::uint8_t>(WrapFacing(state.facing + kHalfTurnFacings))}.byte();
    ChangeShipCrew(ship, -1);
    QueueOwnSound(*marine, kLaunchSound);
    state.specialCounter = CharacteristicsOf(ship).specialWait;
}

// Reaches only marines in flight, as those on board run another preprocess. With the target
// cleared and the attack over, LookAround settles on their own ship next.
void RecallMarines(const CombatShip& ship) {
    for (Element& marine : ElementQueue) {
        if (marine.owner != &ship || marine.elem_preprocess != YibMarinePreprocess)
            continue;
        TurnBack(marine);
        marine.current.frame = marine.next.frame;
        marine.target = nullptr;
    }
}

// Weapon: moduleCounterB is the turret's offset from the ship's facing. Where the turret belongs is known only once
// the ship has moved and collided, too late to move an element, so a new one is made there in every frame.

constexpr int kTurretTurnWait = 3;
constexpr int kRecoilDistance = 8;
constexpr int kMuzzleDistance = 56;
constexpr int kFlashFrames = 4;

// The offset is a byte that may wrap, which does no harm because 256 is a multiple of the 16
// facings: one step left of 0 is stored as 255, and 2 + 255 = 257 wraps to facing 1.
int TurretFacing(const CombatShip& ship) {
    return WrapFacing(ship.facing + ship.moduleCounterB);
}

/// Turns the turret one step if the keys ask for it, the way that they would turn the ship.
bool Traverse(CombatShip& ship) {
    if (!ship.status.has(ShipStatus::Special) || !ship.status.hasAny(kTurnControls))
        return false;
    ship.moduleCounterB = static_cast<std::uint8_t>(ship.moduleCounterB + TurnStep(ship.status));
    return true;
}

// Sets up the element that shows the turret for one frame. The wait is checked first, so the keys
// are not even looked at before it has run out.
void PointTurret(Element& turret, const Element& ship) {
    if (CounterExpired(turret.turnCounter) && Traverse(*ship.owner))
        turret.turnCounter = kTurretTurnWait;
    const int facing = TurretFacing(*ship.owner);
    const std::size_t quadrant = WrapFacing(facing + kQuarterTurnFacings / 2) / kQuarterTurnFacings;
    for (std::size_t i = 0; i < kFiringDirections.size(); ++i)
        InfoFlagsOf(ship).set(kFiringDirections[i], i == quadrant);

    // One frame of life, so that it has run out by the next postprocess and the turret is renewed
    // again.
    turret.life = 1;
    turret.showFrame(facing);
    turret.next.position = ship.next.position;
    if (HasJustFired(ship, PrimKind::Stamp)) {
        turret.next.position -= AlongFacing(facing, kRecoilDistance);
        ElementSpec flash = EffectAt(turret, *turret.next.images, kFirstFlashFrame, kFlashFrames);
        flash.position += AlongFacing(facing, kMuzzleDistance);
        flash.preprocess = ShowNextFrame;
        AppendElement(flash);
    }
    turret.current = turret.next;
    // The turret takes its look from the ship, so it is hidden or tinted whenever the ship is.
    turret.prim().kind = ship.prim().kind;
    turret.prim().color = ship.prim().color;
}

/// Gives the turret that takes over; with the pool used up, that is the old one.
Element& RenewTurret(Element& old) {
    Element* fresh = AllocElement();
    if (!fresh)
        return old;
    CopyElement(*fresh, old);
    // The copy joins the queue in the middle of a frame, and the flags mark it as already handled
    // in this one.
    fresh->flags.set({ElementFlag::Preprocessed, ElementFlag::Postprocessed});
    fresh->target = nullptr;
    InsertLinkBefore(ElementQueue, *fresh, old.succ);
    old.prim().kind = PrimKind::None;
    // The old element must lose its callback, because FindTurret knows the turret by it and would
    // otherwise find two.
    old.elem_postprocess = nullptr;
    return *fresh;
}

// Runs once the turret's single frame of life is used up. Each renewal keeps the turret going;
// without a ship it is hidden and not renewed, so it ends there.
void YibTurretPostprocess(Element& turret) {
    if (turret.life != 0)
        return;
    Element* ship = ShipElementOf(turret);
    if (!ship) {
        turret.prim().kind = PrimKind::None;
        return;
    }
    PointTurret(RenewTurret(turret), *ship);
    LaunchMarineIfAsked(*ship);
}

Element* FindTurret(const CombatShip& ship) {
    for (Element& element : ElementQueue)
        if (element.owner == &ship && element.elem_postprocess == YibTurretPostprocess)
            return &element;
    return nullptr;
}

// Goes into the queue right behind the ship. It stays invisible until its first postprocess, when
// PointTurret gives it the look of the ship.
void MountTurret(const Element& ship) {
    ElementSpec turret = EffectAt(ship, DescriptorOf(ship).specialFrames, ship.owner->facing, 1);
    turret.flags.clear(ElementFlag::Appearing);
    turret.look = PrimKind::None;
    turret.postprocess = YibTurretPostprocess;
    InsertElement(turret, ship.succ);
}

// A speed of 120 over 12 frames carries it 1440, which is the weapon range given to the pilot
// below.
constexpr MissileSpec kShell{
    .flags = ElementFlag::SparesKin,
    .startOffset = 14,
    .speed = 120,
    .life = 12,
    .hitPoints = 2,
    .damage = 3,
    .blastOffset = 1,
    .collision = HitOtherSidesOnly,
};

Salvo YibSpawnWeapon(Element& ship) {
    CombatShip& state = *ship.owner;
    // A turret that points straight ahead may take its first step with the shot itself. The
    // turret's postprocess still counts one off, so the wait starts at 4 to leave the usual 3.
    if (state.moduleCounterB == 0 && Traverse(state))
        WithTurnCounter(FindTurret(state), kTurretTurnWait + 1);
    MissileSpec shell = FiredBy(ship, kShell);
    shell.facing = shell.frameIndex = TurretFacing(state);
    // The shell inherits only half of the ship's drift.
    return {AddDrift(CreateMissileElement(shell), VelocityOf(ship) / 2)};
}

// Mounts a turret if there is none, then blocks keys that special has given another meaning. A
// counter of 1 is enough to hold the ship's own turn or shot back for now, and a counter already
// running is left alone. Turning is also held back in the frame after special is let go.
void YibShipPreprocess(Element& ship) {
    CombatShip& state = *ship.owner;
    if (!FindTurret(state))
        MountTurret(ship);

    // With the special held, the other keys do not work the ship.
    const bool special = state.status.has(ShipStatus::Special);
    if (special && state.status.has(ShipStatus::Down))
        RecallMarines(state);
    else if ((special || state.previousStatus.has(ShipStatus::Special)) && state.status.hasAny(kTurnControls) &&
             ship.turnCounter == 0)
        ship.turnCounter = 1;
    if (special && state.status.has(ShipStatus::Weapon) && state.weaponCounter == 0)
        state.weaponCounter = 1;
}

// Pilot

constexpr int kHoldCourseDistance = 24;
constexpr int kClosingAngle = 12;
constexpr int kBoardingDistance = 12;
constexpr int kMarinesKeptOut = 2;

/// Coasting at full speed, and not towards the enemy, it leaves the aiming to the turret.
bool ShouldHoldCourse(const Element& self, const EvaluatedObject& enemy) {
    // Adding kClosingAngle before wrapping lets one comparison cover both sides: a course 12 to
    // the left becomes 0 and one 11 to the right becomes 23, both below 24 and so towards the
    // enemy.
    const int offCourse =
        WrapAngle(self.velocity.travelAngle - DirectWayTo(self, *enemy.object).angle() + kClosingAngle);
    return self.turnCounter == 0 && enemy.mode == EvalMode::Evade && enemy.distance < kHoldCourseDistance &&
           self.owner->status.hasAny(kThrustLimit) && !Wants(self, ShipStatus::Thrust) &&
           offCourse >= 2 * kClosingAngle;
}

void AimTurret(const Element& self, Element& turret) {
    int facing = self.owner->facing;
    int offset = SteerTowardNearestTarget(turret, facing);
    if (offset <= 0)
        return;
    // Straight behind, neither way is shorter, so chance makes the offset 7 or 9, which means
    // right or left.
    if (offset == kHalfTurnFacings)
        offset += RandomSign();
    Press(self, {ShipStatus::Special, offset < kHalfTurnFacings ? ShipStatus::Right : ShipStatus::Left});
}

// Keeps more than 18 / 4 = 4 crew members at home, so it needs at least five. Then one reason is
// enough: a sluggish enemy, a close one, or fewer than two marines out.
bool ShouldSendMarine(const Element& self, const EvaluatedObject& enemy) {
    const ShipDescriptor& other = DescriptorOf(*enemy.object);
    return self.hitPoints > DescriptorOf(self).info.maxCrew / 4 &&
           !other.info.flags.has(ShipInfoFlag::OrbitalDefence) &&
           (other.maneuverability < kSluggishManeuverability || enemy.within(kBoardingDistance) ||
            CountYibSpecialElements(*self.owner).count < kMarinesKeptOut);
}

// Lets the common pilot choose first, then corrects its keys. Special is released before the
// turret and the marines get their turn, so that it ends up pressed only for one of them.
void YibShipAI(Element& self, EvaluatedObjects& objects) {
    const CombatShip& ship = *self.owner;
    // A trial shot may start the turret's wait, and has counted on a frame of it passing.
    Element* turret = FindTurret(ship);
    if (turret)
        ++turret->turnCounter;
    RunCommonShipAI(self, objects);
    if (turret)
        --turret->turnCounter;

    if (!objects.enemy.object) {
        Release(self, ShipStatus::Special);
        return;
    }
    if (ship.specialCounter == 1)
        return;
    if (ShouldHoldCourse(self, objects.enemy))
        Release(self, kTurnControls);
    Release(self, ShipStatus::Special);
    // The turret is aimed only while the ship neither turns nor fires, since special would take
    // those keys away from it.
    if (self.turnCounter == 0 && !Wants(self, kTurnControls | ShipStatus::Weapon) && turret && turret->turnCounter == 0)
        AimTurret(self, *turret);
    if (ship.specialCounter == 0 && !Wants(self, ShipStatus::Weapon) && ShouldSendMarine(self, objects.enemy))
        Press(self, {ShipStatus::Weapon, ShipStatus::Special});
}

} // namespace

// Board installs this callback and Disembark replaces it, so it holds exactly while the marine is
// on a ship.
bool IsBoardedMarine(const Element& element) {
    return element.elem_preprocess == YibMarineAboard;
}

// The ship has no postprocess of its own: the turret and the launching of marines run from the
// turret element's postprocess.
ShipDescriptor InitYibShip() {
    return WithRaceKeys<"yib">({
        .info = kInfo,
        .fleetStrength = 60,
        .homeX = 3608,
        .homeY = 2637,
        .characteristics = kCharacteristics,
        .weaponRange = 1440,
        .shipFramesKey = {"ship.yib.graphics.nemesis"},
        .weaponFramesKey = {"ship.yib.graphics.howitzer"},
        .specialFramesKey = {"ship.yib.graphics.turret"},
        .callbacks = {.ship_ai = YibShipAI, .ship_preprocess = YibShipPreprocess, .ship_spawn_weapon = YibSpawnWeapon},
    });
}
