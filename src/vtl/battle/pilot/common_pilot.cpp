/*
 * Turns the surveyed objects into control bits on the real ship. RunCommonShipAI chooses one
 * object to steer by and looks for a shot; DecideMove hands that object to AiPursue or AiEvade,
 * which come back to AiTurnToward and AiThrustToward to set the bits. Since those two also change
 * `self` and the facing, the shot is judged from the ship as already turned.
 */
#include "vtl/battle/pilot/common_pilot.h"

#include <algorithm>

#include "support/random.h"
#include "vtl/battle/pilot/prediction.h"
#include "vtl/battle/ship/thrust.h"

namespace {

// How far off a shot may be for a pilot to take it.
constexpr int kGoodAimMargin = 80;
constexpr int kPoorAimMargin = 160;

int AimMargin(ControlMode mode) {
    if (mode.has(ControlFlag::BestPilot))
        return 0;
    return mode.has(ControlFlag::GoodPilot) ? kGoodAimMargin : kPoorAimMargin;
}

/// A sluggish ship does not try to dodge, unless it is a boarder that comes.
bool IsWorthReactingTo(const Element& self, const EvaluatedObject& threat) {
    return threat.mode == EvalMode::Pursue || threat.object->flags.has(ElementFlag::CrewPod) ||
           DescriptorOf(self).maneuverability >= kNimbleManeuverability;
}

} // namespace

void RunCommonShipAI(Element& self, EvaluatedObjects& objects) {
    CombatShip& ship = *self.owner;
    bool maySteer = self.turnCounter == 0 || self.thrustCounter == 0;
    // The weapon bit is cleared only once the weapon is ready, so it has to be earned anew by a
    // shot that would hit.
    bool mayFire = ship.weaponCounter == 0 && !ship.descriptor->info.flags.has(ShipInfoFlag::HomingWeapon);
    if (ship.weaponCounter == 0)
        ship.inputBits.clear(ShipStatus::Weapon);

    // The order of this list is the steering priority. A threat that is not worth a reaction
    // leaves the steering to the pod or the enemy, and an object that takes the steering does not
    // stop a later one from being fired at.
    for (EvaluatedObject* entry : {&objects.planet, &objects.threat, &objects.crewPod, &objects.enemy}) {
        if (!entry->object)
            continue;
        const bool isThreat = entry == &objects.threat;
        if (maySteer && (!isThreat || IsWorthReactingTo(self, *entry))) {
            DecideMove(self, *entry);
            maySteer = false;
        }
        // A threat in mode Avoid is only dodged, while a homing weapon, surveyed as Evade, may be
        // shot down.
        const bool isTarget = entry == &objects.enemy || (isThreat && entry->mode != EvalMode::Avoid);
        if (mayFire && isTarget && WeaponWouldHit(self, *entry->object, AimMargin(ship.controlMode))) {
            ship.inputBits.set(ShipStatus::Weapon);
            mayFire = false;
        }
    }
}

void DecideMove(Element& self, EvaluatedObject& entry) {
    entry.distance = std::max(entry.distance, 1);
    if (entry.mode == EvalMode::Pursue)
        AiPursue(self, entry);
    else if (entry.mode != EvalMode::Ignore)
        AiEvade(self, entry);
}

bool AiTurnToward(Element& self, int angle) {
    CombatShip& ship = *self.owner;
    const int offset = WrapFacing(AngleToFacing(angle) - ship.facing);
    if (offset == 0)
        return false;
    // The offset wraps, so one step to the left shows up as nearly a full turn, and anything above
    // half a turn is shorter to the left. At exactly half a turn a coin decides.
    const bool left = offset == kHalfTurnFacings ? (Random_next() & 1) != 0 : offset > kHalfTurnFacings;
    const int step = left ? -1 : 1;
    ship.inputBits.set(left ? ShipStatus::Left : ShipStatus::Right);
    ship.facing = WrapFacing(ship.facing + step);
    self.next.frame = Frame_Offset(self.current.frame, step);
    return true;
}

bool AiThrustToward(Element& self, int angle) {
    CombatShip& ship = *self.owner;
    // A thrust bit that is still set belongs to a thrust under way, which goes on without the
    // tests of course and facing.
    if (!ship.inputBits.has(ShipStatus::Thrust)) {
        const int wanted = AngleToFacing(angle);
        if (self.velocity.travelFacing() == wanted && IsThrustSpent(ship.status))
            return false;
        // Beyond the top speed even a push from the side helps, since it also brakes.
        const int tolerance = ship.status.has(ShipStatus::BeyondTopSpeed) ? kQuarterTurnFacings : 0;
        if (!FacingsWithin(wanted, ship.facing, tolerance))
            return false;
    }
    ApplyShipThrust(self);
    ship.inputBits.set(ShipStatus::Thrust);
    return true;
}
