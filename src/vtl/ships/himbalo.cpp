// The Himbalo sprays from afar, and up close lashes out with a tongue that hurts only as it lands.

#include <algorithm>

#include "graphics/frame.h"
#include "vtl/battle/pilot/prediction.h"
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
    .flags = ShipInfoFlag::FiresForward,
    .cost = 8,
    .crew = 10,
    .maxCrew = 10,
    .energy = 10,
    .maxEnergy = 10,
};

// specialWait is also the tongue's full length, as the special counter sets how many segments are
// built.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 42,
    .thrustIncrement = 10,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 7,
    .energyWait = 4,
    .turnWait = 1,
    .thrustWait = 0,
    .weaponWait = 0,
    .specialWait = 6,
    .mass = 5,
};

// Weapon

constexpr int kSprayStepWait = 2;
constexpr int kSprayBraking = 8 * kVelocityScale;

// The turn counter serves as the clock of the spray's steps. Between steps the shot flies on
// unchanged; each step shows the next picture and brakes.
void HimbaloSprayPreprocess(Element& shot) {
    if (!CounterExpired(shot.turnCounter))
        return;
    shot.turnCounter = kSprayStepWait;
    ShowNextFrame(shot);
    int course = shot.velocity.travelAngle;
    // On reaching picture 1 the shot swerves by -1, 0 or 1 unit of angle and keeps its speed.
    if (shot.next.frameIndex() == 1) {
        course += RandomBelow(3) - 1;
        SetVelocityXY(shot.velocity, AlongAngle(course, VelocityOf(shot).length()));
    }
    // Brakes along the local course, which includes the swerve, so that the pull is straight back
    // against the new direction and does not bend it further.
    AddVelocityXY(shot.velocity, -AlongAngle(course, kSprayBraking));
}

// The speed is only the one it leaves with, since the preprocess takes some off at each step.
constexpr MissileSpec kSpray{
    .flags = ElementFlag::SparesKin,
    .startOffset = 13,
    .speed = 104,
    .life = 10,
    .hitPoints = 1,
    .damage = 1,
    .preprocess = HimbaloSprayPreprocess,
};

Salvo HimbaloSpawnWeapon(Element& ship) {
    return {AddDrift(MakeShot(ship, kSpray), VelocityOf(ship) / 3)};
}

// Special: the tongue is built anew in every frame, as long as the special counter says. A segment's turn counter is
// the number still to follow it.

/// Whatever the tongue touches stops it there, and it draws back from that length.
void HimbaloTongueCollision(Element& segment, Element& other, ContactPoints contact) {
    // A reference to the ship's own counter, so that shortening it here also shortens the tongue
    // of the following frames.
    std::uint8_t& length = segment.owner->specialCounter;
    // Only a tongue at full count does damage; while it draws back, a touch merely shortens it.
    if (length == CharacteristicsOf(segment).specialWait)
        WeaponHit(segment, other, contact);
    // At a count of 6, a touch by the segment with 4 still to follow leaves 2. That builds the
    // segments 2, 1 and 0, three in all, just as 6, 5 and 4 reached the point of contact. The
    // minimum keeps the unsigned count from wrapping below 0.
    length -= std::min(length, segment.turnCounter);
    // With nothing left to follow, HimbaloTongueGrow adds no segment beyond the one that touched.
    segment.turnCounter = 0;
    segment.flags.set(ElementFlag::NonSolid);
}

// A life of 1 suits a tongue that is rebuilt each frame. Facing, picture and place are filled in
// by HimbaloTongueSegment.
constexpr MissileSpec kTongueSegment{
    .flags = ElementFlag::SparesKin,
    .life = 1,
    .hitPoints = 1,
    .damage = 12,
    .blastOffset = 4,
    .collision = HimbaloTongueCollision,
};

/// Half the picture's size along each axis on which the facing advances.
Vec2 SegmentStride(const Frame& picture, int facing) {
    // The long vector keeps slight sideways parts from rounding to 0, and the clamp then reduces
    // each axis to its sign. A facing straight along x, with a picture 10 pixels wide, gives 5
    // pixels in x and none in y.
    const Vec2 direction = AlongFacing(facing, 1 << kSineShift);
    const auto stride = [](int along, int pixels) { return std::clamp(along, -1, 1) * PixelsToWorld(pixels / 2); };
    return {stride(direction.x, picture.size.width), stride(direction.y, picture.size.height)};
}

// Declared ahead because the two functions need each other: a new segment gets this as its
// postprocess, and this makes the next segment.
void HimbaloTongueGrow(Element& segment);

// The source is the ship for the first segment and the preceding segment for the others, which
// start one stride further on. A count of n therefore gives a chain of n + 1.
void HimbaloTongueSegment(const Element& source, int segmentsLeft) {
    MissileSpec spec = SpecialFiredBy(source, kTongueSegment);
    spec.frameIndex = spec.facing;
    if (!source.isShip())
        spec.origin += SegmentStride(*Frame_AtIndex(spec.images->large, spec.frameIndex), spec.facing);
    // If no element can be launched, the chain simply ends here for this frame.
    if (Element* segment = Launch(WithTurnCounter(CreateMissileElement(spec), segmentsLeft), source))
        segment->elem_postprocess = HimbaloTongueGrow;
}

void HimbaloTongueGrow(Element& segment) {
    if (segment.turnCounter > 0)
        HimbaloTongueSegment(segment, segment.turnCounter - 1);
}

void HimbaloShipPostprocess(Element& ship) {
    // Comes before the tongue is built, so that a new lick appears at its full count, the only one
    // that hurts.
    if (UseSpecial(ship))
        QueueOwnSound(ship, kSpecialSound);
    if (ship.owner->specialCounter > 0)
        HimbaloTongueSegment(ship, ship.owner->specialCounter);
}

// Pilot

constexpr int kLickDistance = 4;
constexpr int kSprayMargin = 80;

bool ShouldSpray(const Element& self, const EvaluatedObjects& objects) {
    const EvaluatedObject& threat = objects.threat;
    // A threat to be avoided draws no fire on its own account, but the enemy is tested as well.
    return (threat.object && threat.mode != EvalMode::Avoid && WeaponWouldHit(self, *threat.object, kSprayMargin)) ||
           (objects.enemy.object && WeaponWouldHit(self, *objects.enemy.object, kSprayMargin));
}

void HimbaloShipAI(Element& self, EvaluatedObjects& objects) {
    CombatShip& ship = *self.owner;
    // While the lick is ready and the enemy near, the ship closes in and holds its spray, which
    // would drain the energy that the tongue needs.
    const bool savesForLick = ship.specialCounter == 0 && objects.enemy.within(kLickDistance);
    if (savesForLick)
        objects.enemy.mode = EvalMode::Pursue;
    if (ship.specialCounter == 0)
        SetInput(self, ShipStatus::Special,
                 savesForLick && ship.facing == AngleToFacing(DirectWayTo(self, *objects.enemy.object).angle()));

    // The common pilot only steers: the spray is aimed with the same margin at every skill.
    ++ship.weaponCounter;
    RunCommonShipAI(self, objects);
    // Undone before the test below, which needs the true counter.
    --ship.weaponCounter;
    if (ship.weaponCounter == 0)
        SetInput(self, ShipStatus::Weapon, !savesForLick && ShouldSpray(self, objects));
}

} // namespace

ShipDescriptor InitHimbaloShip() {
    return WithRaceKeys<"himbalo">({
        .info = kInfo,
        .fleetStrength = 58,
        .homeX = 3761,
        .homeY = 5333,
        .characteristics = kCharacteristics,
        .weaponRange = 400,
        .shipFramesKey = {"ship.himbalo.graphics.stinger"},
        .weaponFramesKey = {"ship.himbalo.graphics.spit"},
        .specialFramesKey = {"ship.himbalo.graphics.proboscis"},
        .callbacks = {.ship_ai = HimbaloShipAI,
                      .ship_postprocess = HimbaloShipPostprocess,
                      .ship_spawn_weapon = HimbaloSpawnWeapon},
    });
}
