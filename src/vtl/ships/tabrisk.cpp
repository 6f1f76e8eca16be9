// The Tabrisk charges its shot while the key is held, and can seize the enemy's helm. Down shows its range.

#include <utility>

#include "vtl/battle/panel/gauges.h"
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
    .cost = 20,
    .crew = 20,
    .maxCrew = 20,
    .energy = 42,
    .maxEnergy = 42,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 36,
    .thrustIncrement = 6,
    .energyRegeneration = 1,
    .weaponEnergyCost = 5,
    .specialEnergyCost = 20,
    .energyWait = 4,
    .turnWait = 4,
    .thrustWait = 4,
    .weaponWait = 1,
    .specialWait = 20,
    .mass = 7,
};

constexpr int kLevelGainedSound = 2;
constexpr int kReleaseSound = 3;

constexpr int kNoseOffset = 24;

// Shots inherit three quarters of the ship's velocity. The tracer and the confusion use the same
// share, so aiming agrees with the real flight.
Vec2 DriftOf(const Element& ship) {
    return VelocityOf(ship) * 3 / 4;
}

// Weapon: a charge is made anew at the ship's nose in every frame. Its thrust counter is the time to the next level,
// and its turn counter the level and the direction in which it pulses through that level's pictures.

constexpr int kTopLevel = 3;
constexpr int kFramesPerLevel = 72;
constexpr int kPicturesPerLevel = 5;
// The damage doubles with each level: 2, 4, 8 and 16.
constexpr int kWeakestCharge = 2;
constexpr std::uint8_t kPulsesDown = 0x80;
constexpr int kShotSpeed = 180;
constexpr int kShotLife = 10;
// Four levels of 5 pictures fill 0 to 19. A blast plays 3 pictures plus one per level, at most 20
// to 25, and the tracer begins at 26.
constexpr int kFirstBlastFrame = 20;
constexpr int kShortestBlast = 3;

int LevelOf(const Element& shot) {
    // The top bit of the counter is the pulse direction, so it is masked off to leave the level.
    return shot.turnCounter & ~kPulsesDown;
}

// Swings through the five pictures of the current level and turns back at either end. At level 1
// it runs 5 up to 9 and down to 5 again, so it doesn't stray into another level's pictures.
void Pulse(Element& shot) {
    const int index = shot.next.frameIndex();
    const int lastInDirection = (shot.turnCounter & kPulsesDown) != 0 ? 0 : kPicturesPerLevel - 1;
    if (index % kPicturesPerLevel == lastInDirection)
        shot.turnCounter ^= kPulsesDown;
    shot.showFrame(index + ((shot.turnCounter & kPulsesDown) != 0 ? -1 : 1));
}

void TabriskShotPreprocess(Element& shot) {
    // The old value is tested and then lowered, so a released shot pulses in every second frame.
    if (shot.thrustCounter-- % 2 == 0)
        Pulse(shot);
}

void TabriskShotCollision(Element& shot, Element& other, ContactPoints contact) {
    // Saved before the hit is worked out, and put back below if the shot outweighs what it struck,
    // so that its pulse keeps time.
    const std::uint8_t timer = shot.thrustCounter;
    shot.blastOffset() = static_cast<std::uint8_t>(shot.current.largeFrame()->size.width / 2);
    Element* blast = WeaponHit(shot, other, contact);
    if (other.massPoints < shot.massPoints) {
        shot.thrustCounter = timer;
    } else {
        shot.flags.set(ElementFlag::Disappearing);
        // Without this, a charge that is spent while still held would run TabriskChargePostprocess
        // and make itself anew.
        shot.elem_postprocess = nullptr;
        shot.blastOffset() = 0;
    }
    if (blast)
        PlayFrames(*blast, *shot.next.images, kFirstBlastFrame, kShortestBlast + LevelOf(shot));
}

// The short life is enough because each charge is soon replaced by a fresh one. ReleaseCharge
// gives the shot its real life and speed.
constexpr MissileSpec kCharge{
    .flags = ElementFlag::SparesKin,
    .startOffset = kNoseOffset,
    .speed = 96,
    .life = 2,
    .hitPoints = kWeakestCharge,
    .damage = kWeakestCharge,
    .collision = TabriskShotCollision,
};

/// The damage lags the level by a frame.
void CarryChargeOver(Element& fresh, const Element& old) {
    fresh.massPoints = static_cast<std::uint8_t>(kWeakestCharge << LevelOf(old));
    fresh.hitPoints = fresh.massPoints;
    fresh.turnCounter = old.turnCounter;
    fresh.thrustCounter = old.thrustCounter - 1;
    fresh.showFrame(old.current.frameIndex());
    if (fresh.thrustCounter == 0) {
        if (LevelOf(old) < kTopLevel) {
            // Adding 1 changes the level and leaves the direction bit alone: 0x81 becomes 0x82.
            // Moving on by 5 pictures keeps the same place in the pulse.
            ++fresh.turnCounter;
            fresh.showFrame(old.current.frameIndex() + kPicturesPerLevel);
            QueueOwnSound(fresh, kLevelGainedSound);
        }
        // At the top level the timer merely starts again, which keeps the pulse going without a
        // further gain.
        fresh.thrustCounter = kFramesPerLevel;
    }
    if (fresh.thrustCounter % 2 != 0)
        Pulse(fresh);
    // Both states get the same picture, because the next carry-over and the collision read the
    // current one.
    fresh.current.frame = fresh.next.frame;
}

void ReleaseCharge(Element& shot, const Element& ship) {
    shot.life = kShotLife;
    shot.elem_preprocess = TabriskShotPreprocess;
    // Ends the cycle of replacement, so from here on the shot flies and ages by itself.
    shot.elem_postprocess = nullptr;
    SetVelocityXY(shot.velocity, AlongFacing(ship.owner->facing, kShotSpeed * kVelocityScale));
    AddDrift(&shot, DriftOf(ship));
    QueueOwnSound(shot, kReleaseSound);
}

// Declared early because MakeCharge installs this callback, and the callback calls MakeCharge.
void TabriskChargePostprocess(Element& old);

Element* MakeCharge(const Element& ship) {
    Element* charge = MakeShot(ship, kCharge);
    if (charge) {
        charge->elem_postprocess = TabriskChargePostprocess;
        charge->thrustCounter = kFramesPerLevel;
    }
    return charge;
}

void TabriskChargePostprocess(Element& old) {
    // A charge that has just appeared is only held still. Later it is hidden, made untouchable and
    // replaced by a new one at the nose.
    if (old.isAppearing()) {
        old.velocity = {};
        return;
    }
    const Element& ship = *old.owner->element;
    old.prim().kind = PrimKind::None;
    old.flags.set(ElementFlag::NonSolid);
    ChangeShipEnergy(ship, 0); // Restarts the wait, so nothing regenerates while charging.

    Element* fresh = Launch(MakeCharge(ship), ship);
    // If no new charge can be made, the old one is already hidden and the charge is lost.
    if (!fresh)
        return;
    CarryChargeOver(*fresh, old);
    if (IsHeld(*ship.owner, ShipStatus::Weapon))
        ship.owner->weaponCounter = 1;
    else
        ReleaseCharge(*fresh, ship);
}

Salvo TabriskSpawnWeapon(Element& ship) {
    return {MakeCharge(ship)};
}

// Range tracer: moduleCounterB switches it on, and moduleCounterA paces it.

constexpr int kTracerFrame = 26;
constexpr int kTracerWait = 13;

void FadeTracerMark(Element& mark) {
    // The first death finds 0, stores 1 and revives the mark with the next picture. The second
    // finds 1 and lets it go, so a mark shows two pictures.
    if (std::exchange(mark.turnCounter, 1) == 0) {
        ReviveElement(mark, 1);
        ShowNextFrame(mark);
    }
}

void TabriskTracerPreprocess(Element& tracer) {
    ElementSpec mark = EffectAt(tracer, *tracer.current.images, tracer.current.frameIndex() + 1, 0);
    mark.flags = kEffectFlags | ElementFlag::LocalOnly | ElementFlag::Preprocessed;
    // Shifts the mark by the ship's own movement, so that the dotted line stays with the ship.
    mark.position += VelocityOf(*tracer.owner->element) >> kVelocityShift;
    mark.death = FadeTracerMark;
    PrependElement(mark);
}

/// Flies as a released charge would.
constexpr MissileSpec kTracer{
    .flags = {ElementFlag::LocalOnly, ElementFlag::SparesKin, ElementFlag::NonSolid},
    .startOffset = kNoseOffset,
    .speed = kShotSpeed,
    .life = kShotLife,
    .hitPoints = 200,
};

/// Only a player at this machine sees it. The pilot aims with it, so it then has the shape of a charge.
Element* MakeTracer(const Element& ship) {
    const ControlMode control = SideControlMode[ship.side];
    MissileSpec spec = kTracer;
    // The picture sets the shape that the pilot tests for a hit, so a computer pilot gets the
    // first charge picture.
    spec.frameIndex = control.has(ControlFlag::ComputerFlies) ? 0 : kTracerFrame;
    Element* tracer = AddDrift(MakeShot(ship, spec), DriftOf(ship));
    if (tracer && control.has(ControlFlag::Human)) {
        tracer->elem_preprocess = TabriskTracerPreprocess;
    } else if (tracer) {
        tracer->prim().kind = PrimKind::FilledStamp;
        tracer->prim().color = kBlack;
    }
    return tracer;
}

// Special: a confusion that hits leaves an unseen element at the head of the queue, where it rewrites the victim's
// keys before they are obeyed. Its turn counter holds the turn key that it presses.

constexpr int kConfusionPictures = 8;
constexpr int kConfusionLife = 400;
constexpr ElementFlags kLatchedFlags{ElementFlag::FiniteLife, ElementFlag::NonSolid, ElementFlag::Changed};

// Follows the victim from frame to frame, and ends the element once the victim is gone.
void ClingToTarget(Element& confusion) {
    if (confusion.target)
        confusion.next.position = confusion.target->next.position;
    else
        Vanish(confusion);
}

Element* InsertClinging(const Element& source, Element& victim, int frameIndex, Element* before) {
    ElementSpec spec = EffectAt(source, DescriptorOf(source).specialFrames, frameIndex, 1);
    spec.flags = kLatchedFlags;
    spec.target = &victim;
    spec.preprocess = ClingToTarget;
    return InsertElement(spec, before);
}

void SeizeHelm(Element& latch) {
    ClingToTarget(latch);
    if (!latch.target)
        return;
    const int pictures = Frame_Count(latch.current.frame);
    const int following = latch.current.frameIndex() + 1;
    // After the last picture it goes back eight, so the closing eight repeat for as long as the
    // latch lives.
    latch.showFrame(following < pictures ? following : pictures - kConfusionPictures);

    CombatShipStatus& keys = latch.target->owner->inputBits;
    // The victim keeps only its thrust and weapon keys. Its own turning, special and other keys
    // are dropped, and the turn key held in the latch is pressed instead.
    keys = (keys & CombatShipStatus{ShipStatus::Thrust, ShipStatus::Weapon}) |
           CombatShipStatus::fromBits(latch.turnCounter);
    InsertClinging(latch, *latch.target, latch.next.frameIndex(), nullptr); // Last, to be drawn over the victim.
}

Element* FindOrMakeLatch(const Element& shot, Element& victim) {
    // One latch serves each firing ship, so a further hit renews it and doesn't stack a second
    // one. A latch that is already disappearing doesn't count.
    for (Element& latch : ElementQueue)
        if (latch.elem_preprocess == SeizeHelm && latch.owner == shot.owner &&
            !latch.flags.has(ElementFlag::Disappearing))
            return &latch;
    Element* latch = InsertClinging(shot, victim, kConfusionPictures, ElementQueue.head);
    if (latch) {
        latch->prim().kind = PrimKind::None;
        // Replaces the plain following set by InsertClinging. The latch stays unseen, and
        // SeizeHelm adds a visible picture for each frame.
        latch->elem_preprocess = SeizeHelm;
    }
    return latch;
}

void TabriskConfusionCollision(Element& shot, Element& other, ContactPoints) {
    if (!other.isShip())
        return;
    if (Element* latch = FindOrMakeLatch(shot, other)) {
        // Runs for new and found latches alike: another hit restores the full 400 and draws the
        // turn direction again.
        latch->life = kConfusionLife;
        latch->turnCounter = static_cast<std::uint8_t>(RandomBelow(2) == 0 ? ShipStatus::Left : ShipStatus::Right);
    }
    Vanish(shot);
    shot.flags.set(ElementFlag::Collided);
}

void TabriskConfusionPreprocess(Element& shot) {
    shot.showFrame((shot.current.frameIndex() + 1) % kConfusionPictures);
}

constexpr MissileSpec kConfusion{
    .flags = ElementFlag::SparesKin,
    .startOffset = kNoseOffset,
    .speed = 120,
    .life = 20,
    .hitPoints = 50,
    .blastOffset = 4,
    .preprocess = TabriskConfusionPreprocess,
    .collision = TabriskConfusionCollision,
};

Element* MakeConfusion(const Element& ship) {
    return AddDrift(CreateMissileElement(SpecialFiredBy(ship, kConfusion)), DriftOf(ship));
}

void TabriskShipPostprocess(Element& ship) {
    CombatShip& state = *ship.owner;
    if (UseSpecial(ship))
        if (Element* confusion = Launch(MakeConfusion(ship), ship))
            QueueOwnSound(*confusion, kSpecialSound);

    if (IsJustPressed(state, ShipStatus::Down))
        state.moduleCounterB ^= 1;
    // The wait of 13 is longer than the tracer's life of 10, so one tracer is gone before the next
    // sets out.
    if (state.moduleCounterB != 0 && state.moduleCounterA == 0) {
        Launch(MakeTracer(ship), ship);
        state.moduleCounterA = kTracerWait;
    }
}

// Pilot

/// Enough for a charge, with the special's cost to spare.
constexpr int kEnergyToAttack = 25;

/// Runs the common pilot as if the weapon fired what `Make` makes.
template <Element* (*Make)(const Element&)>
void RunPilotArmedWith(Element& self, EvaluatedObjects& objects) {
    auto& spawnWeapon = DescriptorOf(self).callbacks.ship_spawn_weapon;
    spawnWeapon = [](Element& ship) { return Salvo{Make(ship)}; };
    RunCommonShipAI(self, objects);
    spawnWeapon = TabriskSpawnWeapon;
}

bool WouldConfusionHit(Element self, const EvaluatedObject& enemy) {
    const CombatShipStatus decided = self.owner->inputBits;
    ++self.turnCounter; // It only aims.
    ++self.thrustCounter;
    EvaluatedObjects enemyAlone{.enemy = enemy};
    RunPilotArmedWith<MakeConfusion>(self, enemyAlone);
    // self is a copy, but its owner is shared. The exchange therefore reads the keys of the trial
    // run and puts the earlier decisions back in one step.
    return std::exchange(self.owner->inputBits, decided).has(ShipStatus::Weapon);
}

void TabriskShipAI(Element& self, EvaluatedObjects& objects) {
    CombatShip& ship = *self.owner;
    const std::uint8_t weaponCounter = ship.weaponCounter;
    const bool charging = weaponCounter == 1;
    // The pilot would take the weapon for busy, so the counter is cleared during its run and
    // restored at the end.
    if (charging)
        ship.weaponCounter = 0;

    if (const Element* enemy = objects.enemy.object) {
        // With little energy and no charge in hand the ship keeps away. Otherwise it closes in,
        // unless the enemy has an immediate weapon, when the mode is left as it was.
        if (EnergyOf(self) < kEnergyToAttack && !ship.previousStatus.has(ShipStatus::Weapon))
            objects.enemy.mode = EvalMode::Evade;
        else if (!InfoFlagsOf(*enemy).has(ShipInfoFlag::ImmediateWeapon))
            objects.enemy.mode = EvalMode::Pursue;
    }
    // A pressed weapon key here means that a released charge would hit. While charging the key is
    // then flipped: a likely hit lets go, and a miss holds on.
    RunPilotArmedWith<MakeTracer>(self, objects);

    // To fire a charge is to let go of the key.
    if (charging)
        ship.inputBits.toggle(ShipStatus::Weapon);
    else if (ship.weaponCounter == 0 && (ship.specialCounter != 0 || EnergyOf(self) >= kEnergyToAttack))
        Press(self, ShipStatus::Weapon);

    SetInput(self, ShipStatus::Special, CanUseSpecial(self) && WouldConfusionHit(self, objects.enemy));
    // Restored only after WouldConfusionHit, because its trial run needs the cleared counter too.
    ship.weaponCounter = weaponCounter;
}

} // namespace

// The range of 1800 is the flight of a released charge, speed 180 for 10 frames, so it should
// change along with them.
ShipDescriptor InitTabriskShip() {
    return WithRaceKeys<"tabrisk">({
        .info = kInfo,
        .fleetStrength = ShipDescriptor::kNoFleet,
        .homeX = 4999,
        .homeY = 4999,
        .characteristics = kCharacteristics,
        .weaponRange = 1800,
        .shipFramesKey = {"ship.tabrisk.graphics.trader"},
        .weaponFramesKey = {"ship.tabrisk.graphics.pumpup"},
        .specialFramesKey = {"ship.tabrisk.graphics.confuse"},
        .callbacks = {.ship_ai = TabriskShipAI,
                      .ship_postprocess = TabriskShipPostprocess,
                      .ship_spawn_weapon = TabriskSpawnWeapon},
    });
}
