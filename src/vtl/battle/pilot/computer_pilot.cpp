/*
 * Supplies the keys for a side under computer control, both while a ship is chosen and in flight.
 * ComputerShipIntelligence makes a working copy of the ship's element, has Survey sort the field
 * into the most pressing object of each kind, passes both to the module's ship_ai, and translates
 * the resulting inputBits into keys. Survey keeps running minima as it walks the queue, so what it
 * has already found affects how later elements are judged.
 */
#include "vtl/battle/pilot/computer_pilot.h"

#include <algorithm>

#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/field/crew_pods.h"
#include "vtl/battle/homing.h"
#include "vtl/battle/pilot/common_pilot.h"
#include "vtl/battle/pilot/prediction.h"

namespace {

constexpr Ticks kPickDelay = kTicksPerSecond / 2;

/// From world units to those of EvaluatedObject, in which the distances below are given.
constexpr int kDistanceShift = 6;

/// A homing weapon matters from this near; to a nimble ship with inertia only from half as near.
constexpr int kHomingAlarmDistance = 16;
/// Up to this top speed a ship minds even homing things that last.
constexpr int kSlowShipSpeed = 32;
constexpr int kShotMargin = 160;

// How far off the enemy must be for the pilot to go after any pod, or one that is coming its way.
constexpr int kSafeToCollectAny = 32;
constexpr int kSafeToCollectOwn = 8;

/// The frames that a pilot looks ahead for planets: one, two or three times this, the clumsier its ship.
constexpr int kPlanetLookAhead = 16;

/// One look over the field from a ship.
class Survey {
public:
    // The element is held by reference and may be changed: examinePlanet can raise its thrust
    // counter, and the pilot that runs after the survey then sees a ship that may not thrust.
    explicit Survey(Element& pilot)
        : self{pilot}, own{DescriptorOf(pilot)}, blocked{pilot.turnCounter != 0 && pilot.thrustCounter != 0} {}

    EvaluatedObjects run() {
        for (Element& other : ElementQueue)
            if (MayCollide(self, other))
                examine(other);
        return objects;
    }

private:
    Element& self;
    const ShipDescriptor& own;
    bool blocked; ///< It can neither turn nor thrust in this frame.
    EvaluatedObjects objects;

    bool isAgile() const {
        return own.characteristics.reachesTopSpeedAtOnce() && own.maneuverability >= kNimbleManeuverability;
    }

    Vec2 wayFrom(const Element& other) const { return WrappedDelta(other.next.position, self.next.position); }

    // At least 1, because examineWeapon takes 0 to mean no threat: 640 world units give 10, and 40
    // give 1 instead of 0.
    int distanceTo(const Element& other) const { return std::max(wayFrom(other).length() >> kDistanceShift, 1); }

    // The order of the tests matters. An enemy's crew pod that is not drifting crew is caught as a
    // weapon before the pod test can claim it, so boarders are threats and not something to
    // collect.
    void examine(Element& other) {
        if (other.isPlanet())
            examinePlanet(other);
        else if (other.isShip())
            examineShip(other);
        else if (other.owner && other.side != self.side && !IsDriftingCrew(other))
            examineWeapon(other);
        else if (other.flags.has(ElementFlag::CrewPod))
            examinePod(other);
        else if (!other.owner && !other.hasFiniteLife() && distanceTo(other) < objects.asteroid.distance)
            objects.asteroid = {&other, other.velocity.travelAngle, distanceTo(other), EvalMode::Pursue};
    }

    // An agile ship looks 16 frames ahead, one with inertia 32 if its maneuverability is above 45,
    // and 48 at 45 or below.
    int planetLookAhead() const {
        if (isAgile())
            return kPlanetLookAhead;
        return (own.maneuverability > kNimbleManeuverability ? 2 : 3) * kPlanetLookAhead;
    }

    void examinePlanet(Element& planet) {
        if (blocked || !planet.next.frame)
            return;
        const Extent picture = Frame_AtIndex(planet.next.frame, 0)->size;
        const int size = PixelsToWorld(picture.width + picture.height);
        // For a size of 800 the three margins are 2520, 940 and 960.
        const int wideBerth = 3 * size + 120;
        const int grazing = size + 140;
        const int nearMiss = size + 160;

        const int lookAhead = planetLookAhead();
        const int frames = PredictCollision(planet, self, lookAhead, wideBerth);
        if (frames == 0)
            return;
        // A first result above 1 means that the ship is still outside the wide berth and heading
        // in, so it steers. At 1 it is there already, and steers only if it would graze the planet
        // in the next frame or come too near later, within twice the look-ahead.
        if (frames > 1 || PredictCollision(planet, self, 1, grazing) != 0 ||
            PredictCollision(planet, self, 2 * lookAhead, nearMiss) > 1) {
            // The distance here is in frames. Avoid makes an agile ship sidestep; Evade leads
            // AiEvade to swing the others round the planet.
            objects.planet = {&planet, wayFrom(planet).angle(), frames, isAgile() ? EvalMode::Avoid : EvalMode::Evade};
        } else if (!isAgile() && GetVelocityXY(self.velocity) != Vec2{}) {
            // It will drift clear as long as it does not thrust.
            ++self.thrustCounter;
            // The thrust counter is now above zero, so the turn counter alone tells whether the
            // ship can do anything.
            blocked = self.turnCounter != 0;
        }
    }

    // Reach alone decides from 4000 up. Below that the ship needs a range above 200, an enemy
    // without long-range homing weapons, and at least equal thrust or range: range 1000 and thrust
    // 30 against 1200 and 36 means closing in, but with thrust 36 it keeps away.
    bool prefersDistanceFrom(const ShipDescriptor& enemy) const {
        if (own.weaponRange >= kLongWeaponRange)
            return true;
        const bool outgunned =
            enemy.weaponRange >= kLongWeaponRange && enemy.info.flags.has(ShipInfoFlag::HomingWeapon);
        const bool hasAnEdge =
            own.characteristics.maxThrust >= enemy.characteristics.maxThrust || own.weaponRange >= enemy.weaponRange;
        return own.weaponRange > kShortWeaponRange && !outgunned && hasAnEdge;
    }

    void examineShip(Element& enemy) {
        ComputeManeuverability(*enemy.owner);
        const int angle = FacingToAngle(enemy.owner->facing);
        if (distanceTo(enemy) <= objects.enemy.distance) {
            const bool evade =
                !blocked && enemy.massPoints <= kHeaviestFightingShip && prefersDistanceFrom(DescriptorOf(enemy));
            objects.enemy = {&enemy, angle, distanceTo(enemy), evade ? EvalMode::Evade : EvalMode::Pursue};
        }
        // Distance 1 is the most pressing there is. It replaces any weapon found so far and makes
        // examineWeapon pass over those that follow.
        if (DescriptorOf(enemy).info.flags.has(ShipInfoFlag::ImmediateWeapon) && WeaponWouldHit(enemy, self, 0))
            objects.threat = {&enemy, angle, 1, EvalMode::Avoid};
    }

    /// 0 when it is nothing to worry about yet.
    int homingThreatDistance(const Element& weapon) const {
        const bool minded = weapon.flags.hasAny({ElementFlag::FiniteLife, ElementFlag::CrewPod}) ||
                            own.characteristics.maxThrust <= kSlowShipSpeed;
        if (!minded || !AnglesWithin(weapon.velocity.travelAngle, wayFrom(weapon).angle(), kQuarterTurn))
            return 0;
        // At distance 12 a ship with inertia and maneuverability 60 ignores the weapon, while one
        // with 45 already reacts.
        const bool reactsLate = !isAgile() && own.maneuverability > kNimbleManeuverability;
        const int distance = distanceTo(weapon);
        return distance <= (reactsLate ? kHomingAlarmDistance / 2 : kHomingAlarmDistance) ? distance : 0;
    }

    void examineWeapon(Element& weapon) {
        if (objects.threat.distance <= 1 || weapon.life == 0)
            return;
        // The distance starts at 0, no threat. A weapon that does not home gets a prediction only
        // under BestPilot, so other pilots do not see it as a threat.
        EvaluatedObject threat{&weapon, weapon.velocity.travelAngle, 0, EvalMode::Avoid};
        if (IsHoming(weapon)) {
            threat.distance = homingThreatDistance(weapon);
            threat.mode = EvalMode::Evade;
        } else if (self.owner->controlMode.has(ControlFlag::BestPilot)) {
            threat.distance = PredictCollision(weapon, self, weapon.life, kShotMargin);
        }
        // On a tie the weapon to sidestep wins: a shot due in 5 frames replaces a homing weapon at
        // distance 5, but not the other way round.
        const bool asPressing = threat.distance == objects.threat.distance && threat.mode == EvalMode::Avoid;
        if (threat.distance > 0 && (threat.distance < objects.threat.distance || asPressing))
            objects.threat = threat;
    }

    // The enemy's distance counts as kFarAway until its ship has been examined, so the safety
    // check relies on ships coming before pods in the queue. The angle can stay 0, as AiPursue
    // reads it only for ships.
    void examinePod(Element& pod) {
        const bool comingHome = pod.side == self.side && !pod.flags.has(ElementFlag::SparesKin);
        const int safeDistance = pod.target == self.owner->element ? kSafeToCollectOwn : kSafeToCollectAny;
        if ((comingHome || IsDriftingCrew(pod)) && distanceTo(pod) < objects.crewPod.distance &&
            objects.enemy.distance > safeDistance)
            objects.crewPod = {&pod, 0, distanceTo(pod), EvalMode::Pursue};
    }
};

BattleKeyBits KeysWhileChoosing(int side) {
    if (!SideControlMode[side].has(ControlFlag::ComputerPicks))
        return {};
    if (!IsTwoPlayerBattle()) {
        LogPrint(LogLevel::Warning, "Warning: Unexpected state in computer_intelligence().");
        return {};
    }
    Thread_Sleep(kPickDelay);
    return BattleKey::Weapon;
}

} // namespace

// Without a ship the side is still choosing one. A ship that the computer does not fly gets the
// player's own input for that side.
BattleKeyBits computer_intelligence(InputContext& context, CombatShip* ship) {
    if (IsFinalBattle())
        return {};
    if (!ship)
        return KeysWhileChoosing(context.side);
    if (!ship->controlMode.has(ControlFlag::ComputerFlies))
        return SideBattleInput(context.side);
    // A player who lets the computer fight may still call the retreat.
    const BattleKeyBits escape = context.side == 0 ? SideBattleInput(0) & BattleKey::Escape : BattleKeyBits{};
    return ComputerShipIntelligence(*ship) | escape;
}

BattleKeyBits ComputerShipIntelligence(CombatShip& ship) {
    ComputeManeuverability(ship);
    if (!ship.hasCrew() || ship.element->prim().kind == PrimKind::None)
        return {};
    // Raised before the pilot runs, the counter is not zero when ship_ai looks at it, so a pilot
    // that waits for zero leaves the special alone.
    if (ship.controlMode.has(ControlFlag::NoSpecial))
        ++ship.specialCounter;

    // A turn or a thrust that is under way keeps its key held.
    Element self = *ship.element;
    if (self.turnCounter == 0)
        ship.inputBits.clear(kTurnControls);
    if (self.thrustCounter == 0)
        ship.inputBits.clear(ShipStatus::Thrust);

    const MutexGuard graphics{GraphicsMutex};
    // AiTurnToward turns the real ship's facing while the pilot plans. It has to be put back
    // afterwards, since the returned keys are what should turn the ship.
    const int facing = ship.facing;
    EvaluatedObjects objects = Survey{self}.run();
    if (ship.descriptor->callbacks.ship_ai)
        ship.descriptor->callbacks.ship_ai(self, objects);
    ship.facing = facing;
    return ControlsToKeys(ship.inputBits);
}

// Zero stands for not yet computed; any other value is kept, even if the characteristics change
// later. Thrust 36 with increment 9 and waits of 2 and 4 gives 324 / 6 = 54, which is nimble. With
// no waits at all the divisor is 2, which avoids a division by zero and gives 162.
void ComputeManeuverability(CombatShip& ship) {
    ShipDescriptor& descriptor = *ship.descriptor;
    if (descriptor.maneuverability != 0)
        return;
    const ShipCharacteristics& handling = descriptor.characteristics;
    const int waits = handling.turnWait + handling.thrustWait;
    descriptor.maneuverability =
        static_cast<std::uint16_t>(handling.maxThrust * handling.thrustIncrement / (waits != 0 ? waits : 2));
}
