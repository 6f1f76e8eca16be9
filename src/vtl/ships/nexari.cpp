// The Nexari throws saws that stop when the key is let go and lie in wait, and breathes a ring of gas.

#include "vtl/battle/pilot/prediction.h"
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
    .cost = 30,
    .crew = 42,
    .maxCrew = 42,
    .energy = 42,
    .maxEnergy = 42,
};

// A full battery of 42 pays for six saws or two rings of gas. The special wait given here is only
// a starting value: the ship's own copy is overwritten with the count of saws.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 30,
    .thrustIncrement = 6,
    .energyRegeneration = 1,
    .weaponEnergyCost = 7,
    .specialEnergyCost = 21,
    .energyWait = 4,
    .turnWait = 4,
    .thrustWait = 6,
    .weaponWait = 6,
    .specialWait = 9,
    .mass = 9,
};

// Weapon: saws lie in the queue behind their ship, the newest first, and count themselves as they move. The ones
// that come too late in that count are the oldest.

constexpr int kMaxSaws = 8;
// Kept at this value while the key is held and halved on release, which is how the pilot tells a
// guided saw from one that has been let go.
constexpr int kSawLife = 64;
constexpr int kSawHomingPixels = 224;
constexpr int kSawHomingSpeed = 8;
constexpr int kSawHomingWait = 4;
constexpr int kFirstBreakUpFrame = 2;
constexpr int kBreakUpFrames = 5;

// Borrows the special wait of the ship's own characteristics. Code that needs the real wait must
// take it from kCharacteristics.
std::uint8_t& SawsCounted(const Element& element) {
    return CharacteristicsOf(element).specialWait;
}

void NexariSawStep(Element& saw) {
    // With nine saws out the newest counts as 1 and the oldest as 9, which is over the limit, so
    // that one goes. Once the ship has no hit points left the counting stops, and its saws are no
    // longer thinned out.
    if (saw.owner->element->hitPoints > 0 && ++SawsCounted(saw) > kMaxSaws) {
        saw.flags.set(ElementFlag::Disappearing);
        saw.life = 1;
        return;
    }
    // Balances the engine's countdown, so a saw lasts until it is destroyed or crowded out. The
    // picture flips between frames 0 and 1 to make it spin.
    ++saw.life;
    saw.showFrame(saw.current.frameIndex() == 0 ? 1 : 0);
}

// A waiting saw looks for prey in every frame. When something comes within 224 pixels it creeps
// that way for a few frames before it looks again; when nothing is near it stands still. Comparing
// squares, 224 * 224 = 50176, saves a square root.
void NexariSawHome(Element& saw) {
    if (CounterExpired(saw.thrustCounter)) {
        const Element* target = saw.target ? saw.target : FindTarget(saw, saw.velocity.travelFacing());
        if (target && PixelDistanceSquared(WayTo(saw, *target)) < kSawHomingPixels * kSawHomingPixels) {
            saw.thrustCounter = kSawHomingWait;
            SetVelocityByFacing(saw.velocity, kSawHomingSpeed, AngleToFacing(WayTo(saw, *target).angle()));
        } else {
            saw.velocity = {};
        }
    }
    NexariSawStep(saw);
}

// Halving drops the remainder, so the velocity really does reach zero: a component of 5 goes to 2,
// 1 and 0. The saw then changes over to homing from the next frame.
void NexariSawDecelerate(Element& saw) {
    const Vec2 slower = VelocityOf(saw) / 2;
    SetVelocityXY(saw.velocity, slower);
    if (slower == Vec2{})
        saw.elem_preprocess = NexariSawHome;
    NexariSawStep(saw);
}

// Letting go of the key is final for this saw, since the later stages do not look at it. Its life
// falls from 64 to 32, below the mark FindFlyingSaw sets, so the pilot stops steering it.
void NexariSawFly(Element& saw) {
    if (!saw.owner->status.has(ShipStatus::Weapon)) {
        saw.life /= 2;
        saw.elem_preprocess = NexariSawDecelerate;
    }
    NexariSawStep(saw);
}

void NexariSawCollision(Element& saw, Element& other, ContactPoints contact) {
    WeaponHit(saw, other, contact);
    // A saw can outlast a hit, so it breaks up only if WeaponHit has marked it as disappearing.
    // The break-up pictures start at frame 2, after the two of the spin.
    if (saw.flags.has(ElementFlag::Disappearing)) {
        LingerAsWreckage(saw, kBreakUpFrames, ShowNextFrame);
        saw.showFrame(kFirstBreakUpFrame);
    }
}

/// An element cannot move in the queue during its own callback, so a copy takes the saw's part from the next frame.
void NexariSawReinsert(Element& launched) {
    // Cleared before the copy is made, or the copy would inherit it and be reinserted in its turn.
    // If no element is free, the launched saw simply flies on from where it is in the queue.
    launched.elem_postprocess = nullptr;
    Element* saw = AllocElement();
    if (!saw)
        return;
    CopyElement(*saw, launched);
    // The copy begins where the launched saw ended this frame, with a track rebuilt to match and
    // without the marks of the processing already done.
    saw->current = saw->next;
    RebuildTrack(*saw);
    saw->flags.clear(
        {ElementFlag::Appearing, ElementFlag::Changed, ElementFlag::Preprocessed, ElementFlag::Postprocessed});
    // Placing the copy directly behind the ship keeps the newest saw first, which the count in
    // NexariSawStep depends on.
    InsertLinkBefore(ElementQueue, *saw, launched.owner->element->succ);
    launched.life = 0;
}

constexpr MissileSpec kSaw{
    .flags = ElementFlag::SparesKin,
    .startOffset = 28,
    .speed = 64,
    .life = kSawLife,
    .hitPoints = 10,
    .damage = 4,
    .preprocess = NexariSawFly,
    .collision = NexariSawCollision,
};

Salvo NexariSpawnWeapon(Element& ship) {
    Element* saw = AddDrift(MakeShot(ship, kSaw), VelocityOf(ship) / 2);
    if (saw)
        saw->elem_postprocess = NexariSawReinsert;
    return {saw};
}

// The ship stands before its saws in the queue, so the count is back at 0 before the first of them
// adds itself. Holding the counter at 1 keeps a second saw from being thrown while the key is
// down; a wait that is still running is left as it is.
void NexariShipPreprocess(Element& ship) {
    SawsCounted(ship) = 0;
    if (ship.owner->weaponCounter == 0 && IsHeld(*ship.owner, ShipStatus::Weapon))
        ship.owner->weaponCounter = 1;
}

// Special

constexpr int kFramesPerGasPicture = 3;
constexpr int kGasDamageToShips = 4;
constexpr int kGasDamageToOthers = 50;

// Sets the damage for this one hit, in place of the 3 in the spec: 4 for a ship, 50 for anything
// else.
void NexariGasCollision(Element& puff, Element& other, ContactPoints contact) {
    puff.massPoints = other.isShip() ? kGasDamageToShips : kGasDamageToOthers;
    WeaponHit(puff, other, contact);
}

constexpr MissileSpec kGasPuff{
    .flags = ElementFlag::SparesKin,
    .startOffset = 20,
    .speed = 16,
    .hitPoints = 6,
    .damage = 3,
    .blastOffset = kFramesPerGasPicture - 1, // Also its animation period.
    .preprocess = AnimateFrameCycle,
    .collision = NexariGasCollision,
};

void NexariSpawnGas(const Element& ship) {
    MissileSpec spec = SpecialFiredBy(ship, kGasPuff);
    // The life follows from the number of pictures: with 8 of them it is 3 * 8 - 1 = 23 frames.
    spec.life = kFramesPerGasPicture * Frame_Count(spec.images->large) - 1;
    // One puff leaves in each facing. All take on the ship's full velocity, so the ring stays
    // centred on a ship that holds its course.
    for (spec.facing = 0; spec.facing < kFacingCount; ++spec.facing)
        if (Element* puff = Launch(WithTurnCounter(CreateMissileElement(spec), 1), ship))
            AddVelocityXY(puff->velocity, VelocityOf(ship));
}

void NexariShipPostprocess(Element& ship) {
    // The wait is passed in because the ship's own copy holds the count of saws at this point.
    if (!UseSpecial(ship, kCharacteristics.specialWait))
        return;
    NexariSpawnGas(ship);
    QueueOwnSound(ship, kSpecialSound);
}

// Pilot

constexpr int kGasDistance = 8;
constexpr int kSawAimMargin = 320;

// The search starts right behind the ship, where the newest saw lies. More than 48 life means that
// the key is still holding it, since release cuts 64 to 32.
const Element* FindFlyingSaw(const Element& self) {
    for (const Element* saw = self.owner->element->succ; saw; saw = saw->succ)
        if (saw->isSolid() && saw->next.images == &DescriptorOf(self).weaponFrames && saw->life > kSawLife * 3 / 4)
            return saw;
    return nullptr;
}

void NexariShipAI(Element& self, EvaluatedObjects& objects) {
    const CombatShip& ship = *self.owner;
    EvaluatedObject& threat = objects.threat;
    // Crew pods that would be dodged are chased instead when they are near. This must be set
    // before the common pilot reads the mode.
    if (threat.within(kGasDistance) && IsToBeEvaded(threat) && threat.object->flags.has(ElementFlag::CrewPod))
        threat.mode = EvalMode::Pursue;
    RunCommonShipAI(self, objects);
    SetInput(self, ShipStatus::Special, CanUseSpecial(self) && threat.within(kGasDistance));

    const Element* enemy = objects.enemy.object;
    if (!enemy)
        return;
    if (ship.previousStatus.has(ShipStatus::Weapon)) {
        if (const Element* saw = FindFlyingSaw(self)) {
            // The key stays down while the saw is still due to pass within the margin of the
            // enemy. Once it is not, the saw is let go and left lying in wait.
            GuideShot(self, PredictCollision(*saw, *enemy, saw->life, kSawAimMargin) != 0);
            return;
        }
        Release(self, ShipStatus::Weapon);
    } else if (ship.weaponCounter == 0 && WeaponWouldHit(self, *enemy, kSawAimMargin)) {
        Press(self, ShipStatus::Weapon);
    }
    // Gas is used on the enemy only at close range, with no saw being fired, and while the pilot
    // is turning.
    if (CanUseSpecial(self) && !Wants(self, ShipStatus::Weapon) && objects.enemy.within(kGasDistance) &&
        Wants(self, kTurnControls))
        Press(self, ShipStatus::Special);
}

} // namespace

ShipDescriptor InitNexariShip() {
    return WithRaceKeys<"nexari">({
        .info = kInfo,
        .fleetStrength = 484,
        .homeX = 6000,
        .homeY = 6250,
        .characteristics = kCharacteristics,
        .weaponRange = 200,
        .shipFramesKey = {"ship.nexari.graphics.marauder"},
        .weaponFramesKey = {"ship.nexari.graphics.buzzsaw"},
        .specialFramesKey = {"ship.nexari.graphics.gas"},
        .callbacks = {.ship_ai = NexariShipAI,
                      .ship_preprocess = NexariShipPreprocess,
                      .ship_postprocess = NexariShipPostprocess,
                      .ship_spawn_weapon = NexariSpawnWeapon},
    });
}
