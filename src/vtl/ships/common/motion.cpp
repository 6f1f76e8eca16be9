/*
 * Changes courses and velocities through the engine's thrust and homing routines, and uses the
 * same routines to find targets.
 */
#include "vtl/ships/common/motion.h"

#include <algorithm>

#include "vtl/battle/homing.h"
#include "vtl/battle/ship/thrust.h"

namespace {

constexpr int kAssumedClosingSpeed = 64;

} // namespace

int FacingAfterTurn(const CombatShip& ship) {
    return WrapFacing(ship.facing + TurnStep(ship.status));
}

void ThrustAs(Element& ship, int facing, int maxThrust, int thrustIncrement) {
    CombatShipStatus& status = ship.owner->status;
    const CombatShipStatus limit = ApplyThrust(ship.velocity, {facing, maxThrust, thrustIncrement, status});
    // The old limit flags go before the new ones are merged in; otherwise a limit that no longer
    // holds would stay set.
    status = status.without(kThrustLimit | ShipStatus::InGravityWell) | limit;
}

void Shove(Element& element, Vec2 push, int limit) {
    AddVelocityXY(element.velocity, push);
    const Vec2 velocity = VelocityOf(element);
    // A velocity of (30, 40) with limit 25 keeps its angle and drops to length 25, even if it was
    // over the limit before the push.
    if (velocity.lengthSquared() > limit * limit)
        SetVelocityXY(element.velocity, AlongAngle(velocity.angle(), limit));
}

Vec2 LeadOf(const Element& target, Vec2 way) {
    // A way of 640 gives 10 frames of lead; anything under 64 would give 0 and is raised to 1.
    return DisplacementOver(target.velocity, std::max(way.length() / kAssumedClosingSpeed, 1));
}

void HomeAtSpeed(Element& seeker, int speed) {
    int facing = seeker.velocity.travelFacing();
    if (SteerTowardNearestTarget(seeker, facing) > 0)
        SetVelocityByFacing(seeker.velocity, speed, facing);
}

Element* FindTarget(Element& seeker, int facing) {
    // Called for the target it stores in the seeker; `facing` is a local copy, so the turn is
    // dropped.
    SteerTowardNearestTarget(seeker, facing);
    return seeker.target;
}

Element* FindAnyTarget(Element& seeker, int facing) {
    SteerTowardTarget(seeker, facing);
    return seeker.target;
}
