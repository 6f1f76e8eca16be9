// The Jeel arrives at its enemy's elbow, with a long laser and limpets that slow a ship for good.

#include <utility>

#include "graphics/frame.h"
#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/field/placement.h"
#include "vtl/battle/homing.h"
#include "vtl/battle/panel/status_panel.h"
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
    .flags = {ShipInfoFlag::HomingSpecial, ShipInfoFlag::ImmediateWeapon, ShipInfoFlag::FiresForward},
    .cost = 13,
    .crew = 20,
    .maxCrew = 20,
    .energy = 36,
    .maxEnergy = 36,
};

// energyWait is only the usual wait: launching limpets puts the next energy off further, in
// JeelShipPostprocess.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 21,
    .thrustIncrement = 7,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 2,
    .energyWait = 7,
    .turnWait = 6,
    .thrustWait = 4,
    .weaponWait = 0,
    .specialWait = 7,
    .mass = 6,
};

// Entrance

constexpr int kAmbushRange = 656;
/// Beside a target that hugs the planet, there may be no free place.
constexpr int kAmbushTries = 1000;

// Tries one random place in a square around the target, with offsets from -656 to 655 on each
// axis. The ship is moved whether or not the place is free, so the caller has to put it back.
bool TryAmbush(Element& ship, Point target) {
    const int x = RandomBelow(2 * kAmbushRange) - kAmbushRange;
    const int y = RandomBelow(2 * kAmbushRange) - kAmbushRange;
    const Vec2 offset{x, y};
    ship.current.position = SnapToPixel(WrapIntoArena(target + offset));
    // The negated offset points from the ship back to the target. It is taken before wrapping, so
    // it holds across the arena's edge too.
    ship.current.frame = Frame_AtIndex(ship.current.frame, AngleToFacing((-offset).angle()));
    // Both states get the new place, so that the ship doesn't seem to travel there from the old
    // one.
    ship.next = ship.current;
    return IsPlaceFree(ship);
}

void Ambush(Element& ship, Point target) {
    const ElementState usualPlace = ship.current;
    bool placed = false;
    for (int tries = 0; tries < kAmbushTries && !placed; ++tries)
        placed = TryAmbush(ship, target);
    // After a thousand failures the ship enters where it would have without the ambush.
    if (!placed)
        ship.current = usualPlace;
    PrimeElement(ship);
    // TryAmbush turns only the picture, so the ship's facing has to be brought into line with it,
    // whichever place was taken.
    ship.owner->facing = ship.current.frameIndex();
}

/// Runs once, as the ship enters.
void JeelShipPreprocess(Element& ship) {
    // Cleared before the early return, so that an encounter uses up the one run as well.
    DescriptorOf(ship).callbacks.ship_preprocess = nullptr;
    if (ActivityWord.code() == ActivityCode::Encounter)
        return;
    if (const Element* target = FindTarget(ship, ship.owner->facing))
        Ambush(ship, target->current.position);
    // The search was for the entrance only, so no target is kept from it.
    ship.target = nullptr;
}

// Weapon

constexpr int kLaserRange = 648;

// The beam starts from the ship's next position, so that it stays attached to the moving ship.
Salvo JeelSpawnWeapon(Element& ship) {
    return {CreateLaserElement({
        .origin = ship.next.position,
        .extent = AlongFacing(ship.owner->facing, kLaserRange),
        .side = ship.side,
        .facing = ship.owner->facing,
        .flags = ElementFlag::SparesKin,
        .startOffset = 12,
        .color = {82, 255, 82},
    })};
}

// Special: moduleCounterB gathers the frames by which limpets put off the next energy.

constexpr int kStuckSound = 2;
constexpr int kCrippledSound = 3;
// Used both at launch and when steering, so that a limpet's turns don't alter its speed.
constexpr int kLimpetSpeed = 25;
constexpr int kEnergyDelayPerLimpet = 2;
// The laser needs no pictures, so the weapon frames hold the marks for the victim's status
// display. Only the large size is ever drawn from.
constexpr SizedImagesKey kMarksKey{"ship.jeel.graphics.slime", FrameSizes::LargeOnly};

// The worst that limpets can do.
constexpr int kLeastMaxThrust = 8;
constexpr int kLeastThrustIncrement = 4;
constexpr int kCrippledTurnWait = 156;
constexpr int kCrippledThrustWait = 48;

// Stops at 255, since wrapping to 0 would turn the longest wait into none.
void Lengthen(std::uint8_t& wait) {
    if (wait < UINT8_MAX)
        ++wait;
}

void SlowDown(ShipCharacteristics& numbers) {
    Lengthen(numbers.turnWait);
    Lengthen(numbers.thrustWait);
    // Such a ship keeps its nature: top speed drops by 1 and the increment stays equal to it, as
    // from 40 to 39 for both.
    if (numbers.reachesTopSpeedAtOnce()) {
        numbers.thrustIncrement = --numbers.maxThrust;
        return;
    }
    // Takes off about a tenth, rounded: 36 loses 4 and 20 loses 2. StickTo calls this only above
    // kLeastMaxThrust, so at least 1 is lost and the result is never below 8.
    numbers.maxThrust -= (numbers.maxThrust + 4) / 10;
    // Keeps the increment under the shrinking maximum. With 10 and 11, the maximum falls to 10 and
    // the increment is cut to 4.
    if (numbers.thrustIncrement >= numbers.maxThrust)
        numbers.thrustIncrement = kLeastThrustIncrement;
}

// Sets fixed values, so further limpets change nothing more. The increment comes first because its
// test has to see the old numbers.
void Cripple(ShipCharacteristics& numbers) {
    numbers.thrustIncrement = numbers.reachesTopSpeedAtOnce() ? kLeastMaxThrust : kLeastThrustIncrement;
    numbers.maxThrust = kLeastMaxThrust;
    numbers.turnWait = kCrippledTurnWait;
    numbers.thrustWait = kCrippledThrustWait;
}

void StampMark(const Element& ship, const SizedImages& marks) {
    Frame* mark = Frame_AtIndex(marks.large, RandomBelow(Frame_Count(marks.large)));
    StampStatusSilhouette(ship, {.frame = mark}, SilhouetteStamp::DrawAnywhere);
}

void StickTo(Element& victim, const Element& limpet) {
    ShipDescriptor& descriptor = DescriptorOf(victim);
    // Judged before the slowing, so the limpet that brings a ship from 9 down to 8 still counts as
    // an ordinary one, and the next one cripples it.
    const bool atWorst = descriptor.characteristics.maxThrust <= kLeastMaxThrust;
    if (atWorst)
        Cripple(descriptor.characteristics);
    else
        SlowDown(descriptor.characteristics);
    QueueShipSound(*limpet.owner, atWorst ? kCrippledSound : kStuckSound, &victim);
    descriptor.maneuverability = 0;
    // The marks come from the limpet's side, not from the victim's own weapon frames.
    StampMark(victim, DescriptorOf(limpet).weaponFrames);
    ++victim.owner->limpetCount;
}

// Two kinds of ship shrug limpets off while they show their special frames. The limpet is used up
// all the same.
bool ShedsLimpets(const Element& ship) {
    return (IsOwnedBy(ship, ShipId::Quelvin) || IsOwnedBy(ship, ShipId::Tizzek)) && ShowsSpecialFrames(ship);
}

void JeelLimpetCollision(Element& limpet, Element& other, ContactPoints) {
    if (other.isShip() && !ShedsLimpets(other))
        StickTo(other, limpet);
    Vanish(limpet);
    limpet.flags.set(ElementFlag::Collided);
}

void JeelLimpetPreprocess(Element& limpet) {
    const int course = limpet.velocity.travelFacing();
    // The steering call changes the facing it is given, but that result is dropped: the whole
    // offset it returns is added to the course, so the limpet turns all the way at once.
    int discarded = course;
    if (const int offset = SteerTowardNearestTarget(limpet, discarded); offset > 0)
        SetVelocityByFacing(limpet.velocity, kLimpetSpeed, course + offset);
    ShowNextFrame(limpet);
}

// Has no damage of its own; all its effect lies in the collision function.
constexpr MissileSpec kLimpet{
    .flags = ElementFlag::SparesKin,
    .startOffset = 8,
    .speed = kLimpetSpeed,
    .life = 80,
    .hitPoints = 1,
    .preprocess = JeelLimpetPreprocess,
    .collision = JeelLimpetCollision,
};

void SpawnJeelLimpet(Element& ship) {
    MissileSpec spec = SpecialFiredBy(ship, kLimpet);
    // Taking the target's offset for a facing scatters the limpets as they leave; they find it anyway.
    if (int facing = spec.facing; SteerTowardNearestTarget(ship, facing) > 0)
        spec.facing = SteerTowardNearestTarget(ship, facing);
    Launch(CreateMissileElement(spec), ship);
}

void JeelShipPostprocess(Element& element) {
    CombatShip& ship = *element.owner;
    if (UseSpecial(element)) {
        QueueOwnSound(element, kSpecialSound);
        SpawnJeelLimpet(element);
        // Gathered here rather than added to the energy counter, which may still be running.
        ship.moduleCounterB += kEnergyDelayPerLimpet;
    }
    // Waits for the running count to end. Three limpets make 6, so the energy counter is set to 7
    // and the gathered frames go back to 0.
    if (ship.energyCounter == 0 && ship.moduleCounterB != 0)
        ship.energyCounter = std::exchange(ship.moduleCounterB, 0) + 1;
}

// Pilot

constexpr int kLimpetDistance = 12;

void JeelShipAI(Element& self, EvaluatedObjects& objects) {
    objects.enemy.mode = EvalMode::Pursue;
    FaceOrSidestep(objects.threat);
    RunCommonShipAI(self, objects);
    // Asked after the common pilot, whose wish to turn is part of the test: limpets go out while
    // the ship is still swinging round, and only with energy to spare for the laser.
    SetInput(self, ShipStatus::Special,
             self.owner->specialCounter == 0 && objects.enemy.within(kLimpetDistance) && Wants(self, kTurnControls) &&
                 HasHalfEnergy(self));
}

} // namespace

ShipDescriptor InitJeelShip() {
    return WithRaceKeys<"jeel">({
        .info = kInfo,
        .fleetStrength = 162,
        .homeX = 4412,
        .homeY = 1558,
        .characteristics = kCharacteristics,
        .weaponRange = 200,
        .shipFramesKey = {"ship.jeel.graphics.intruder"},
        .weaponFramesKey = kMarksKey,
        .specialFramesKey = {"ship.jeel.graphics.limpets"},
        .callbacks = {.ship_ai = JeelShipAI,
                      .ship_preprocess = JeelShipPreprocess,
                      .ship_postprocess = JeelShipPostprocess,
                      .ship_spawn_weapon = JeelSpawnWeapon},
    });
}

// Draws one mark without needing a Jeel in play, so it loads the pictures itself and frees them
// again. The ship's limpet count and numbers stay as they are; if loading fails, no mark is drawn.
void DrawLimpetMark(Element& ship) {
    SizedImages marks;
    if (!LoadSizedImages(marks, kMarksKey)) {
        LogPrint(LogLevel::Error, "Error: Cannot load JEEL weapon resources to draw limpets.\n");
        return;
    }
    StampMark(ship, marks);
    FreeSizedImages(marks);
}
