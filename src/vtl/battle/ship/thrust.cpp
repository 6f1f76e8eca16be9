/*
 * Adds one push along the facing to a velocity and decides, by comparing squared lengths, whether
 * the result may stand. A push within the top speed is taken as it is. One beyond it stands if it
 * slows the ship or a gravity well carries it; otherwise the speed is capped or the course bent.
 * The result depends on the status from earlier thrusts, and the new bits are only returned, not
 * stored.
 */
#include "vtl/battle/ship/thrust.h"

namespace {

/// How fast any ship may get by thrusting in a gravity well.
constexpr int kSlingshotSpeed = 72;

constexpr int SquaredVelocity(int speed) {
    return speed * kVelocityScale * speed * kVelocityScale;
}

/// Bends the course of something that is too fast to speed up: half a step along the facing, less a whole one along
/// the course.
CombatShipStatus BendCourse(Velocity& velocity, const ThrustStep& step) {
    const int push = step.thrustIncrement * kVelocityScale;
    const Vec2 before = GetVelocityXY(velocity);
    const Vec2 bent = before + AlongFacing(step.facing, push / 2) - AlongAngle(velocity.travelAngle, push);
    const bool withinLimit = bent.lengthSquared() <= SquaredVelocity(step.maxThrust);
    // A bend that would leave the ship both over the limit and no slower is dropped, yet the limit
    // bits are still returned.
    if (withinLimit || bent.lengthSquared() < before.lengthSquared())
        SetVelocityXY(velocity, bent);
    return withinLimit ? CombatShipStatus{} : kThrustLimit;
}

} // namespace

bool IsThrustSpent(CombatShipStatus status) {
    return status.hasAny(kThrustLimit) && !status.has(ShipStatus::InGravityWell);
}

CombatShipStatus ApplyThrust(Velocity& velocity, const ThrustStep& step) {
    // One increment already reaches top speed, so the old velocity is replaced instead of added
    // to.
    if (step.thrustIncrement == step.maxThrust) {
        SetVelocityByFacing(velocity, step.maxThrust, step.facing);
        return ShipStatus::AtTopSpeed;
    }
    const bool alongCourse = velocity.travelAngle == FacingToAngle(step.facing);
    if (alongCourse && IsThrustSpent(step.status))
        return step.status & kThrustLimit;

    const Vec2 before = GetVelocityXY(velocity);
    const Vec2 pushed = before + AlongFacing(step.facing, step.thrustIncrement * kVelocityScale);
    const int limit = SquaredVelocity(step.maxThrust);
    if (pushed.lengthSquared() <= limit) {
        SetVelocityXY(velocity, pushed);
        return {};
    }
    const bool slingshot =
        step.status.has(ShipStatus::InGravityWell) && pushed.lengthSquared() <= SquaredVelocity(kSlingshotSpeed);
    if (slingshot || pushed.lengthSquared() < before.lengthSquared()) {
        SetVelocityXY(velocity, pushed);
        return kThrustLimit;
    }
    if (alongCourse && !step.status.has(ShipStatus::BeyondTopSpeed)) {
        // Caps the last push: with a top speed of 30 and an increment of 4, a ship at 28 gets 30,
        // not 32. A ship that is already faster keeps its speed.
        if (before.lengthSquared() <= limit)
            SetVelocityByFacing(velocity, step.maxThrust, step.facing);
        return ShipStatus::AtTopSpeed;
    }
    return BendCourse(velocity, step);
}

CombatShipStatus ApplyShipThrust(Element& element) {
    const ShipCharacteristics& handling = CharacteristicsOf(element);
    return ApplyThrust(element.velocity,
                       {element.owner->facing, handling.maxThrust, handling.thrustIncrement, element.owner->status});
}
