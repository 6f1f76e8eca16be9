// The Tizzek holds a cone of noise before it at no cost, and gets about by jumping backwards.

#include <algorithm>
#include <utility>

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
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::ImmediateWeapon},
    .cost = 7,
    .crew = 10,
    .maxCrew = 10,
    .energy = 24,
    .maxEnergy = 24,
};

// One recharge brings 24, the whole battery, but only after an energyWait of 150. The descriptor
// gets a copy of these numbers and the pilot writes into its specialWait, so code that needs the
// real wait has to read this constant.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 18,
    .thrustIncrement = 6,
    .energyRegeneration = 24,
    .weaponEnergyCost = 0,
    .specialEnergyCost = 1,
    .energyWait = 150,
    .turnWait = 4,
    .thrustWait = 3,
    .weaponWait = 0,
    .specialWait = 2,
    .mass = 2,
};

// Weapon: a new cone in every frame. The special frames hold each step of its ripple in all facings.

constexpr int kFiringTurnDelay = 7;

// Outlasts the cones, which live for a frame each, so the ripple can run on from one to the next.
// The -1 matches no frame index and makes the first shot align itself.
struct TizzekState {
    int alignedTo = -1; ///< The index of the ship's frame that coneFrame belongs to.
    int coneFrame = 0;
};

// Moves the shared ripple on for the next cone; this one has its frame already. A step of
// kFacingCount keeps the facing, so frame 3 is followed by 3 + kFacingCount, and the remainder
// leads from the last step back to the first as long as the frames come in whole sets of facings.
void TizzekConePreprocess(Element& cone) {
    int& frame = DescriptorOf(cone).moduleState<TizzekState>().coneFrame;
    frame = (frame + kFacingCount) % Frame_Count(cone.current.frame);
    cone.flags.set(ElementFlag::Appearing);
}

void TizzekConeCollision(Element& cone, Element& other, ContactPoints contact) {
    HitWithoutBlast(cone, other, contact);
    cone.flags.clear(ElementFlag::Disappearing);
}

constexpr MissileSpec kCone{
    .flags = ElementFlag::SparesKin,
    .life = 1,
    .hitPoints = 100,
    .damage = 1,
    .preprocess = TizzekConePreprocess,
    .collision = TizzekConeCollision,
};

Salvo TizzekSpawnWeapon(Element& ship) {
    auto& state = DescriptorOf(ship).moduleState<TizzekState>();
    // A ship that has turned starts over at the first step of its new facing. One that holds its
    // frame goes on from where the last cone's pre-process left coneFrame.
    if (state.alignedTo != ship.next.frameIndex())
        state = {ship.next.frameIndex(), ship.owner->facing};

    MissileSpec spec = SpecialFiredBy(ship, kCone);
    spec.frameIndex = state.coneFrame;
    Element* cone = CreateMissileElement(spec);
    if (cone) {
        // So that its pre-process runs in the one frame that it has.
        cone->flags.clear(ElementFlag::Appearing);
        PrimeElement(*cone);
    }
    return {cone};
}

// Special: moduleCounterA counts the frames that are paid for, and the special counter marks a frame with a jump.

constexpr int kJumpLength = 120;
constexpr int kFramesPerPayment = 2;
constexpr int kFramesPerPaymentUnderThrust = 5;

void Jump(Element& element) {
    CombatShip& ship = *element.owner;
    if (ship.moduleCounterA == 0) {
        PayForSpecial(element);
        // The length of the paid stretch is settled here: pressing or releasing thrust during it
        // changes nothing until the counter is back at 0. One unit of energy buys 2 frames, or 5
        // under thrust.
        ship.moduleCounterA = ship.status.has(ShipStatus::Thrust) ? kFramesPerPaymentUnderThrust : kFramesPerPayment;
    }
    AddVelocityXY(element.velocity, AlongFacing(ship.facing + kHalfTurnFacings, kJumpLength * kVelocityScale));
    ship.status.clear(kThrustLimit);
    QueueOwnSound(element, kSpecialSound);
    // Taken from the constant, since the descriptor's specialWait holds the pilot's last distance
    // and can be as high as 255. TizzekShipPostprocess needs only a value above 0.
    ship.specialCounter = kCharacteristics.specialWait;
}

void TizzekShipPreprocess(Element& element) {
    if (element.isAppearing())
        return;
    CombatShip& ship = *element.owner;
    // A ship that fires does its turning here, and its wait becomes 4 + 7 = 11. The new frame is
    // shown at once, which is how TizzekSpawnWeapon notices the turn.
    if (ship.status.has(ShipStatus::Weapon) && ship.status.hasAny(kTurnControls) && element.turnCounter == 0) {
        ship.facing = FacingAfterTurn(ship);
        element.showFrame(ship.facing);
        element.turnCounter = CharacteristicsOf(element).turnWait + kFiringTurnDelay;
    }
    if (element.thrustCounter == 0 && ship.status.has(ShipStatus::Special) && EnergyOf(element) > 0)
        Jump(element);
}

// Ends a jump after one frame of movement. The exchange reads the mark and clears it in one step,
// and the speed from before the jump is lost along with the jump's own.
void TizzekShipPostprocess(Element& ship) {
    if (std::exchange(ship.owner->specialCounter, 0) > 0)
        ship.velocity = {};
}

// Pilot: it jumps at the enemy tail first. Taking its weapon for a long one makes the common pilot turn its back,
// and specialWait remembers the distance of the last frame of a jump.

constexpr int kFacingRange = kShortWeaponRange;
constexpr int kTailFirstRange = 32000;
// The largest value that a byte holds, and the cap that CloseIn puts on distances. With this in
// specialWait, SteerJump can't find the enemy farther off than before.
constexpr int kNotJumping = 255;
constexpr int kThreatDistance = 3;
constexpr int kConeDistance = 15;
constexpr int kBestJumpDistance = 24;
constexpr int kShortestJumpDistance = 6;
constexpr int kSwingDistance = 8;

struct Approach {
    int distance;
    bool enemyAstern;
    bool wasJumping;
};

bool ShouldApproachTailFirst(const Element& self, const Element& enemy, const Approach& approach) {
    constexpr int kUnitsPerDistance = 64;
    // How far the battery still reaches: 24 energy gives 24 * 120 / 64 = 45, and a distance of 45
    // or more is refused. Without energy the limit is 0, which refuses every distance.
    if (approach.distance >= EnergyOf(self) * kJumpLength / kUnitsPerDistance)
        return false;
    const bool sluggish = DescriptorOf(enemy).maneuverability <= kSluggishManeuverability;
    return approach.wasJumping || approach.enemyAstern || (approach.distance > kShortestJumpDistance && sluggish) ||
           (approach.distance > kConeDistance && approach.distance <= kBestJumpDistance);
}

void SteerJump(const Element& self, const Approach& approach) {
    Release(self, ShipStatus::Thrust);
    std::uint8_t& lastDistance = CharacteristicsOf(self).specialWait;
    const bool steady = self.turnCounter == 0 && !self.owner->previousStatus.hasAny(kTurnControls);
    // The ship is getting farther away again. With 20 remembered and 22 now, it lets go of the
    // special and thrusts, and TizzekShipAI then resets the memory to kNotJumping. At 18 it would
    // jump on and remember 18.
    if (approach.wasJumping && lastDistance < approach.distance) {
        Release(self, kTurnControls | ShipStatus::Special);
        Press(self, ShipStatus::Thrust);
    } else if (approach.wasJumping || (approach.enemyAstern && (steady || approach.distance <= kConeDistance))) {
        Press(self, ShipStatus::Special);
        lastDistance = static_cast<std::uint8_t>(approach.distance);
        if (approach.distance <= kSwingDistance && steady)
            PressRandomTurn(self);
    }
}

void FlyNoseFirst(Element& self, EvaluatedObjects& objects) {
    DescriptorOf(self).weaponRange = kFacingRange;
    RunCommonShipAI(self, objects);
    Release(self, ShipStatus::Special);
}

/// Gives whether the enemy lay straight astern.
bool CloseIn(Element& self, EvaluatedObjects& objects, bool wasJumping) {
    constexpr int kAsternAngle = 10;
    const Element& enemy = *objects.enemy.object;
    const int astern = FacingToAngle(self.owner->facing + kHalfTurnFacings);
    const Approach approach{std::min(objects.enemy.distance, kNotJumping),
                            AnglesWithin(DirectWayTo(self, enemy).angle(), astern, kAsternAngle), wasJumping};
    if (ShouldApproachTailFirst(self, enemy, approach)) {
        DescriptorOf(self).weaponRange = kTailFirstRange;
        RunCommonShipAI(self, objects);
        SteerJump(self, approach);
    } else {
        FlyNoseFirst(self, objects);
    }
    return approach.enemyAstern;
}

void TizzekShipAI(Element& self, EvaluatedObjects& objects) {
    const bool wasJumping = self.owner->previousStatus.has(ShipStatus::Special);
    if (IsToBeEvaded(objects.threat) && (objects.threat.distance > kThreatDistance || wasJumping))
        objects.threat.object = nullptr;
    FaceOrSidestep(objects.threat);

    bool enemyAstern = false;
    // CloseIn follows the enemy pointer, so a missing enemy has to be caught here. On this branch
    // enemyAstern stays false, which leaves the cone free to fire.
    if (self.owner->specialCounter != 0 || objects.planet.object || !objects.enemy.object)
        FlyNoseFirst(self, objects);
    else
        enemyAstern = CloseIn(self, objects, wasJumping);

    if (objects.enemy.within(kConeDistance) && !enemyAstern)
        Press(self, ShipStatus::Weapon);
    if (!Wants(self, ShipStatus::Special))
        CharacteristicsOf(self).specialWait = kNotJumping;
}

} // namespace

ShipDescriptor InitTizzekShip() {
    return WithRaceKeys<"tizzek">({
        .info = kInfo,
        .fleetStrength = 150,
        .homeX = 1798,
        .homeY = 6000,
        .characteristics = kCharacteristics,
        .weaponRange = 16000,
        .shipFramesKey = {"ship.tizzek.graphics.drone"},
        .weaponFramesKey = {"ship.tizzek.graphics.spritz", FrameSizes::LargeOnly},
        .specialFramesKey = {"ship.tizzek.graphics.cone"},
        .callbacks = {.ship_ai = TizzekShipAI,
                      .ship_preprocess = TizzekShipPreprocess,
                      .ship_postprocess = TizzekShipPostprocess,
                      .ship_spawn_weapon = TizzekSpawnWeapon},
    });
}
