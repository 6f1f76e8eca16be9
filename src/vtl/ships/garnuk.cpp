// The Garnuk has a small gun, and blows itself up along with everything near it.

#include <array>

#include "graphics/frame.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/pilot/prediction.h"
#include "vtl/ships/common/dice.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"
#include "vtl/state/state_bits.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = ShipInfoFlag::FiresForward,
    .cost = 5,
    .crew = 6,
    .maxCrew = 6,
    .energy = 4,
    .maxEnergy = 4,
};

// The special costs no energy and has no wait here, because the arming further down counts changes
// of the key rather than uses of the special.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 35,
    .thrustIncrement = 5,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 0,
    .energyWait = 11,
    .turnWait = 1,
    .thrustWait = 0,
    .weaponWait = 3,
    .specialWait = 0,
    .mass = 1,
};

/// The worn-out scout that the Garnuk fly until they have been recruited. It cannot blow up.
void MakeOld(ShipDescriptor& descriptor) {
    descriptor.shipFramesKey = {"ship.garnuk.graphics.oldscout"};
    // CanSelfDestruct looks for the special frames, so this key decides whether the blast can be
    // armed at all.
    descriptor.specialFramesKey = {};
    descriptor.captainKey = "ship.garnuk.graphics.oldcaptain";
    // A reference, so the slower numbers land in the descriptor itself. What isn't set here, such
    // as mass and energy costs, stays as in kCharacteristics.
    ShipCharacteristics& numbers = descriptor.characteristics;
    numbers.maxThrust = 8;
    numbers.thrustIncrement = 4;
    numbers.turnWait = 4;
    numbers.thrustWait = 3;
    numbers.weaponWait = 10;
}

// Weapon

constexpr MissileSpec kRivet{
    .flags = ElementFlag::SparesKin,
    .startOffset = 15,
    .speed = 84,
    .life = 10,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 1,
};

// The shot takes on three quarters of the ship's velocity. Multiplying before dividing matters
// with whole numbers: a component of 10 gives 7, whereas 3 / 4 by itself would be 0.
Salvo GarnukSpawnWeapon(Element& ship) {
    return {AddDrift(MakeTurnedShot(ship, kRivet), VelocityOf(ship) * 3 / 4)};
}

// Special: each press and each release moves the captain's picture on, and the last step sets off the blast.

constexpr int kBlastRadius = 180;
constexpr int kCentreStrength = 10;
// Lies below kCentreStrength, so strengths of 8, 9 and 10 all do the same 8 damage.
constexpr int kMaxBlastDamage = 8;

// By the life of the dying ship.
constexpr int kYellowFlashAt = 35;
// Must stay below kYellowFlashAt, or the ship would be hidden before its yellow flash.
constexpr int kBurstAt = 33;

constexpr int kCloudLife = 8;
constexpr std::array kCloudColors{kWhite, ColorFromRGB15(31, 31, 10), ColorFromRGB15(31, 10, 10),
                                  ColorFromRGB15(20, 10, 0), ColorFromRGB15(20, 0, 0)};

bool CanSelfDestruct(const Element& ship) {
    return DescriptorOf(ship).specialFrames.large != nullptr;
}

// The captain's current picture is itself the arming counter; no other count is kept. With 8
// pictures, index 0 leaves 5 steps and index 5 leaves none, so the blast goes off on the third
// picture from the end.
int ArmingStepsLeft(const Element& ship) {
    constexpr int kPosesOfOneStep = 3;
    const Frame* step = DescriptorOf(ship).captainPanel.special;
    return Frame_Count(step) - Frame_Index(step) - kPosesOfOneStep;
}

int BlastDamage(const Element& victim, Vec2 way) {
    const int strength = StrengthAt(way, kBlastRadius, kCentreStrength);
    if (strength >= kMaxBlastDamage)
        return kMaxBlastDamage;
    // The extra point goes only to a ship that survives it. At strength 3 a ship with 5 hit points
    // takes 4 and one with 4 takes 3, so both are left with 1.
    return victim.isShip() && victim.hitPoints - 1 > strength ? strength + 1 : strength;
}

void GarnukBlast(Element& trigger) {
    for (Element& victim : ElementQueue) {
        const Vec2 way = DirectWayTo(*trigger.owner->element, victim);
        // Boarded marines are asked for by name because the test for solid objects alone would
        // miss them.
        if (!(victim.isSolid() || IsBoardedMarine(victim)) || !WithinPixels(way, kBlastRadius))
            continue;
        const int damage = BlastDamage(victim, way);
        // Ships take the damage as it is, and other objects half as much again, rounded down: 5
        // becomes 7 and 8 becomes 12. Planets are spared.
        if (victim.isShip())
            ScorchShip(victim, damage);
        else if (!victim.isPlanet())
            ScorchObject(victim, damage + damage / 2);
    }
}

void SpreadCloud(Element& cloud) {
    ShowNextFrame(cloud);
    // Stops at the last colour: with five of them, step 3 still moves on to 4, and step 4 stays
    // for the rest of the cloud's life.
    if (cloud.colorStep + 1U < kCloudColors.size())
        cloud.prim().color = kCloudColors[++cloud.colorStep];
}

// Stands in for the ship's own preprocess while it dies: it flashes the silhouette until life is
// down to kBurstAt, then swaps the ship for a cloud.
void GarnukExplosionPreprocess(Element& ship) {
    ship.flags.set(ElementFlag::Changed);
    if (ship.life > kBurstAt) {
        ship.prim().kind = PrimKind::FilledStamp;
        ship.prim().color = ship.life == kYellowFlashAt ? kCloudColors[1] : kWhite;
        return;
    }
    ship.prim().kind = PrimKind::None;
    // Taking itself off the ship means that just one cloud is made; otherwise each later frame
    // would add another.
    ship.elem_preprocess = nullptr;
    AppendElement({
        .owner = ship.owner,
        .life = kCloudLife,
        .position = ship.current.position,
        .look = PrimKind::FilledStamp,
        .color = kCloudColors.front(),
        .images = &DescriptorOf(ship).specialFrames,
        .preprocess = SpreadCloud,
    });
}

// The blast is left to a trigger element, which finds the ship again through its owner. NonSolid
// then keeps the ship from being picked as a victim of its own blast.
void GarnukSelfDestruct(Element& ship) {
    AppendTrigger(ship, GarnukBlast);
    ship.flags.set(ElementFlag::NonSolid);
    ship.life = 0;
    ship.elem_preprocess = GarnukExplosionPreprocess;
}

void GarnukShipPostprocess(Element& ship) {
    // The difference of the two states shows a press and a release alike, while a key held down
    // shows nothing.
    const CombatShipStatus changed = ship.owner->status ^ ship.owner->previousStatus;
    if (!changed.has(ShipStatus::Special) || !CanSelfDestruct(ship))
        return;
    // A reference to the descriptor's pointer, so that the step is remembered from frame to frame
    // and the panel has the new picture. It moves on before the count is tested, so the step that
    // reaches 0 fires at once.
    Frame*& step = DescriptorOf(ship).captainPanel.special;
    step = Frame_Next(step);
    if (ArmingStepsLeft(ship) == 0)
        GarnukSelfDestruct(ship);
}

// Pilot

constexpr int kStepsOfOnePress = 2;
constexpr int kDetonationDistance = 4;

bool IsDoomed(const Element& self, const Element* threat) {
    if (!threat)
        return false;
    if (threat->isShip() && CrewOf(self) == 1)
        return true;
    // The coin is tossed last, and so only when a collision is foreseen with something at least as
    // heavy as the crew is large.
    return PredictCollision(*threat, self, 2, 0) != 0 && threat->massPoints >= CrewOf(self) && RandomBelow(2) == 1;
}

/// It arms the blast at once, all but the last press.
bool ShouldPressSpecial(const Element& self, const EvaluatedObjects& objects) {
    // With 5 steps left it presses and releases twice, down to 1, and then waits: the next press
    // sets off the blast.
    return ArmingStepsLeft(self) > kStepsOfOnePress || objects.enemy.within(kDetonationDistance) ||
           IsDoomed(self, objects.threat.object);
}

void GarnukShipAI(Element& self, EvaluatedObjects& objects) {
    RunCommonShipAI(self, objects);
    // A special that is already wanted is let go, since only a change of the key counts as a step
    // and holding it would arm nothing.
    if (self.owner->specialCounter == 0)
        SetInput(self, ShipStatus::Special,
                 !Wants(self, ShipStatus::Special) && CanSelfDestruct(self) && ShouldPressSpecial(self, objects));
}

} // namespace

ShipDescriptor InitGarnukShip() {
    ShipDescriptor descriptor = WithRaceKeys<"garnuk">({
        .info = kInfo,
        .characteristics = kCharacteristics,
        .weaponRange = 840,
        .shipFramesKey = {"ship.garnuk.graphics.scout"},
        .weaponFramesKey = {"ship.garnuk.graphics.missile"},
        .specialFramesKey = {"ship.garnuk.graphics.destruct"},
        .callbacks = {.ship_ai = GarnukShipAI,
                      .ship_postprocess = GarnukShipPostprocess,
                      .ship_spawn_weapon = GarnukSpawnWeapon},
    });
    // Comes after WithRaceKeys, so that the old scout's keys replace those set above. Outside an
    // encounter the scout is the full one, recruited or not.
    if (ActivityWord.code() == ActivityCode::Encounter && !GetState(State::GarnukRecruited))
        MakeOld(descriptor);
    return descriptor;
}
