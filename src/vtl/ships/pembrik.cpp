// The Pembrik is a skiff without inertia. Its laser aims itself, and it teleports.

#include <optional>

#include "vtl/battle/field/placement.h"
#include "vtl/battle/homing.h"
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
    .flags = ShipInfoFlag::ImmediateWeapon,
    .cost = 16,
    .crew = 6,
    .maxCrew = 6,
    .energy = 20,
    .maxEnergy = 20,
};

// Thrust and limit are equal and there is no thrust wait, so one frame of thrust gives full speed.
// PembrikShipPreprocess takes it away again.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 42,
    .thrustIncrement = 42,
    .energyRegeneration = 1,
    .weaponEnergyCost = 2,
    .specialEnergyCost = 3,
    .energyWait = 6,
    .turnWait = 0,
    .thrustWait = 0,
    .weaponWait = 1,
    .specialWait = 0,
    .mass = 1,
};

// Weapon

constexpr int kLaserLength = 396;
constexpr int kLaserOffset = 9;
constexpr Color kLaserColor{255, 255, 82};

/// The angle of the nearest visible enemy, off by one step unless that is dead ahead.
int PembrikAim(Element& ship, int angle) {
    const std::optional<Vec2> way = AcquireTarget(ship, TargetFilter::Visible);
    ship.target = nullptr;
    // Stays 0 both when nobody is visible and when the enemy is dead ahead; either way the shot
    // goes straight along the given angle.
    const int offset = way ? WrapAngle(way->angle() - angle) : 0;
    if (offset == 0)
        return angle;
    // Lopsided on purpose: the error is clockwise only within an eighth of a turn.
    const int error = offset == kHalfTurn ? RandomSign() : (offset < kEighthTurn ? 1 : -1);
    // An enemy a sixteenth of a turn clockwise is missed by a step on its far side, one a quarter
    // turn clockwise by a step on its near side. Anticlockwise offsets wrap to more than half a
    // turn, so those are overshot. Directly astern, chance picks the side.
    return WrapAngle(angle + offset + error);
}

Salvo PembrikSpawnWeapon(Element& ship) {
    const int angle = PembrikAim(ship, FacingToAngle(ship.owner->facing));
    return {CreateLaserElement({
        .origin = ship.next.position,
        .extent = AlongAngle(angle, kLaserLength),
        .side = ship.side,
        .facing = AngleToFacing(angle),
        .flags = ElementFlag::SparesKin,
        .startOffset = kLaserOffset,
        .color = kLaserColor,
    })};
}

// Special: during a teleport the element's life counts the frames, and previousStatus keeps the thrust key.

constexpr int kTeleportFrames = 14;
// Falls among the lives 5 to 12, while WarpPicture shows the largest picture. The jump frame
// itself keeps the picture of the frame before.
constexpr int kLifeAtJump = 10;
constexpr int kWeaponWaitOnArrival = 12;
constexpr int kHelmWaitOnArrival = 3;
constexpr int kLongestHop = 1240;
constexpr int kHopScatter = 120;
constexpr int kSafeDistance = 1600;
// Special stays live during a teleport, because EndTeleport reads it as the wish for another one.
constexpr CombatShipStatus kFrozenControls = kAllControls.without(ShipStatus::Special);

// Starts the count afresh, both for a first teleport and for one that follows straight on from
// another.
void Dematerialise(Element& ship) {
    ship.life = kTeleportFrames;
    ship.showFrame(DescriptorOf(ship).specialFrames, 0);
    QueueOwnSound(ship, kSpecialSound);
}

/// Only a hop lets go of the other keys. Begun without thrust, the teleport still turns and fires the ship in this
/// frame, and a peer must do the same.
void BeginTeleport(Element& ship) {
    CombatShip& state = *ship.owner;
    ship.velocity = {};
    // The finite life drives the count. NonSolid together with the special frames is how
    // PembrikShipPreprocess knows that a teleport is under way.
    ship.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid});
    ship.placementExempt = true;
    if (state.status.has(ShipStatus::Thrust)) {
        state.previousStatus.set(ShipStatus::Thrust);
        state.status.clear(kFrozenControls.without(ShipStatus::Thrust) | ShipStatus::AtTopSpeed);
    } else {
        // Otherwise a thrust key held in the frame before would be restored by ContinueTeleport
        // and turn the random jump into a hop.
        state.previousStatus.clear(ShipStatus::Thrust);
    }
    Dematerialise(ship);
}

// A scatter of 1240 gives 1002 to 1240 ahead, one of 120 gives -118 to 120 sideways. The two axes
// draw separately, so the result is not quite a straight line. Keep one draw to a statement:
// within a single sum C++ does not fix which operand is evaluated first, and peers could draw in
// different orders.
Vec2 RandomHop(int facing) {
    const auto scattered = [](int most) { return most - 2 * RandomBelow(kHopScatter); };
    Vec2 hop;
    hop.x = AlongFacing(facing, scattered(kLongestHop)).x;
    hop.x += AlongFacing(facing + kHalfTurnFacings, scattered(kHopScatter)).y;
    hop.y = AlongFacing(facing, scattered(kHopScatter)).x;
    hop.y += AlongFacing(facing, scattered(kLongestHop)).y;
    return hop;
}

Point ChooseDestination(Element& ship) {
    const int facing = ship.owner->facing;
    if (ship.owner->status.has(ShipStatus::Thrust))
        return WrapIntoArena(ship.current.position + RandomHop(facing));

    // Without an enemy the first place drawn will do. Otherwise it draws until one is more than
    // 1600 away by the wrapped distance, compared in squares to spare the root.
    const Element* enemy = FindAnyTarget(ship, facing);
    while (true) {
        const Point place = RandomShipPosition();
        if (!enemy || WrappedDelta(place, enemy->current.position).lengthSquared() > kSafeDistance * kSafeDistance)
            return place;
    }
}

/// A ship that cannot afford to try again arrives anyway, and as it is appearing is destroyed by what it is inside.
void EndTeleport(Element& ship) {
    CombatShip& state = *ship.owner;
    // The ship's own picture is back in both states before the overlap test, so the test is made
    // on the ship as it would arrive.
    ship.showFrame(state.descriptor->shipFrames, state.facing);
    ship.current.images = ship.next.images;
    ship.current.frame = ship.next.frame;

    const bool asked = state.status.has(ShipStatus::Special);
    if (EnergyOf(ship) >= kCharacteristics.specialEnergyCost && (asked || OverlapsAnyElement(ship))) {
        // A retry forced by an obstacle drops the thrust key, so the ship goes to a random place
        // instead of hopping on. One the player asked for keeps the key and may hop again.
        if (!asked) {
            state.status.clear(ShipStatus::Thrust);
            state.previousStatus.clear(ShipStatus::Thrust);
        }
        PayForSpecial(ship);
        Dematerialise(ship);
        // FiniteLife and NonSolid are still set here, which is what lets the next frame carry on
        // with the teleport.
        return;
    }
    ship.flags.clear({ElementFlag::FiniteLife, ElementFlag::NonSolid});
    ship.flags.set(ElementFlag::Appearing);
    RebuildTrack(ship);
    ship.placementExempt = false;
    // The ship can neither turn nor thrust for 3 frames, nor fire for 12, after it arrives.
    ship.turnCounter = ship.thrustCounter = kHelmWaitOnArrival;
    state.weaponCounter = kWeaponWaitOnArrival;
}

// Counting down, lives 14 and 13 show picture 1, 12 to 5 show 2, 4 and 3 show 1, and 2 shows 0.
int WarpPicture(int life) {
    constexpr int kFirstLifeAtFullSize = 12;
    constexpr int kLastLifeAtFullSize = 5;
    if (life == 2)
        return 0;
    return life < kLastLifeAtFullSize || life > kFirstLifeAtFullSize ? 1 : 2;
}

void ContinueTeleport(Element& ship) {
    CombatShip& state = *ship.owner;
    // Must come first: ChooseDestination and EndTeleport both read the thrust key from the status
    // restored here. What the player presses meanwhile is dropped, except Special.
    state.status = state.status.without(kFrozenControls) | (state.previousStatus & kFrozenControls);
    // Time stands still: each of these is counted down again in this frame.
    for (std::uint8_t* counter :
         {&state.weaponCounter, &state.specialCounter, &state.energyCounter, &ship.turnCounter, &ship.thrustCounter})
        ++*counter;

    if (ship.life == 1)
        EndTeleport(ship);
    else if (ship.life == kLifeAtJump)
        ship.next.position = ChooseDestination(ship);
    else
        ship.showFrame(WarpPicture(ship.life));

    // Made after the branches above, so that it copies the picture and place they have just
    // chosen. It lasts one frame and is made anew in each.
    ElementSpec image = EffectAt(ship, *ship.next.images, ship.next.frameIndex(), 1);
    image.look = ship.prim().kind;
    PrependElement(image);
    ship.flags.set(ElementFlag::Changed);
}

void PembrikShipPreprocess(Element& ship) {
    // Stops the ship in every frame in which it could thrust, so it moves only while the key is
    // held. A thrust counter still running leaves the velocity alone.
    if (ship.thrustCounter == 0) {
        ship.velocity = {};
        ship.owner->status.clear(ShipStatus::AtTopSpeed);
    }
    // While a teleport runs, UseSpecial is not reached, so holding the key costs nothing until
    // EndTeleport charges for a retry.
    if (ship.flags.has(ElementFlag::NonSolid) && ShowsSpecialFrames(ship))
        ContinueTeleport(ship);
    else if (UseSpecial(ship))
        BeginTeleport(ship);
}

// Pilot

constexpr int kAlarmDistance = 6;
constexpr int kHomingAlarmDistance = 1;
constexpr int kFleeOneTimeIn = 4;
// Enough for two teleports at 3 each. A shot costs 2, so the pilot still fires at 7, and at 6
// holds back.
constexpr int kEnergyKeptForFleeing = 6;

bool IsAboutToBeHit(const Element& self, const EvaluatedObject& threat) {
    return threat.within(kAlarmDistance) && IsPressing(self, threat, kHomingAlarmDistance);
}

void PembrikShipAI(Element& self, EvaluatedObjects& objects) {
    // Pressed before the common pilot runs, which therefore starts from a ship under thrust and an
    // enemy to be evaded.
    Press(self, ShipStatus::Thrust);
    objects.enemy.mode = EvalMode::Evade;
    RunCommonShipAI(self, objects);

    if (self.owner->specialCounter == 0) {
        // The die is rolled only when a hit is near, then flees one time in four; a threat that
        // lasts several frames gets a roll in each.
        const bool flees = IsAboutToBeHit(self, objects.threat) && RandomBelow(kFleeOneTimeIn) == 0;
        SetInput(self, ShipStatus::Special, flees);
        // Letting go of thrust matters most: BeginTeleport then picks a random place far from the
        // enemy instead of a hop ahead.
        if (flees)
            Release(self, kTurnControls | ShipStatus::Thrust | ShipStatus::Weapon);
    }
    if (EnergyOf(self) <= kEnergyKeptForFleeing)
        Release(self, ShipStatus::Weapon);
}

} // namespace

// The range that pilots reckon with is 198, half of the laser's real length of 396.
ShipDescriptor InitPembrikShip() {
    return WithRaceKeys<"pembrik">({
        .info = kInfo,
        .fleetStrength = 44,
        .homeX = 438,
        .homeY = 6372,
        .characteristics = kCharacteristics,
        .weaponRange = 198,
        .shipFramesKey = {"ship.pembrik.graphics.skiff"},
        .specialFramesKey = {"ship.pembrik.graphics.warp"},
        .callbacks = {.ship_ai = PembrikShipAI,
                      .ship_preprocess = PembrikShipPreprocess,
                      .ship_spawn_weapon = PembrikSpawnWeapon},
    });
}
