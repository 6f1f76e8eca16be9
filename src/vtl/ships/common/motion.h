#pragma once

#include "vtl/battle/engine/element.h"

/// In 1/32 world units a frame, as is every velocity here.
inline Vec2 VelocityOf(const Element& element) {
    return GetVelocityXY(element.velocity);
}

/// The way from one element to another as the frame began, across the arena's edge where that is shorter.
inline Vec2 WayTo(const Element& from, const Element& to) {
    return WrappedDelta(from.current.position, to.current.position);
}

/// Between the next positions, and never across the edge.
inline Vec2 DirectWayTo(const Element& from, const Element& to) {
    return DirectDelta(from.next.position, to.next.position);
}

/// Whether a facing lies in the rear half of something that heads that way.
constexpr bool IsAstern(int facing, int heading) {
    return FacingsWithin(facing, heading + kHalfTurnFacings, kQuarterTurnFacings);
}

/// The ship's facing after one step of the turn that its status asks for, if any.
int FacingAfterTurn(const CombatShip& ship);

/// One thrust step with other numbers than the ship's own.
void ThrustAs(Element& ship, int facing, int maxThrust, int thrustIncrement);

/// Whether it is a ship that a hit may throw about.
inline bool CanBeShoved(const Element& element) {
    return element.isShip() && element.hitPoints > 0 && !element.isImmovable();
}

/// Adds to the velocity, and then cuts it to at most `limit` along its new course.
void Shove(Element& element, Vec2 push, int limit);

/// How far the target will have moved when a small craft has come that way to it.
Vec2 LeadOf(const Element& target, Vec2 way);

/// Turns the seeker's course one step towards the nearest enemy, and then flies at that speed.
void HomeAtSpeed(Element& seeker, int speed);

/// The nearest enemy that homing finds, which becomes the seeker's target; null for none. Draws what a turn would.
Element* FindTarget(Element& seeker, int facing);
/// The same for any enemy ship, hidden or not.
Element* FindAnyTarget(Element& seeker, int facing);

/// That far to the right of a facing.
constexpr Vec2 Abeam(int facing, int distance) {
    const Vec2 ahead = AlongFacing(facing, distance);
    return {-ahead.y, ahead.x};
}
