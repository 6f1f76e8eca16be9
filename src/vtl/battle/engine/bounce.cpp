#include <algorithm>
#include <cstdlib>

#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/ship/combat_ship.h"

namespace {

/// Nothing leaves a bounce more slowly than this, measured as |x| + |y|.
constexpr int kMinimumRebound = 4 * kVelocityScale;
/// Bodies that stay stuck are pushed this far off their courses.
constexpr int kUnstickAngle = 24;
/// Each such push is up to twice the last, so bodies that stay wedged would otherwise be flung off at any speed.
constexpr int kHardestUnstickImpact = 128 * kVelocityScale;

constexpr std::uint8_t kStaggerTurnFrames = 1;
constexpr std::uint8_t kStaggerThrustFrames = 3;

bool HasMoved(const Element& element) {
    return element.next.position != element.current.position;
}

void Push(Element& body, const Element& pusher, int angle, int impact) {
    if (body.isImmovable())
        return;
    if (body.isShip() && body.flags.has(ElementFlag::Stuck))
        body.owner->status.clear(kThrustLimit);
    else if (body.isShip())
        StaggerShip(body);

    const int totalMass = std::max(body.massPoints + pusher.massPoints, 1);
    AddVelocityXY(body.velocity, AlongAngle(angle, impact * pusher.massPoints / totalMass));
    const Vec2 rebound = GetVelocityXY(body.velocity);
    if (std::abs(rebound.x) + std::abs(rebound.y) < kMinimumRebound)
        SetVelocityXY(body.velocity, AlongAngle(angle, kMinimumRebound - 1));
}

} // namespace

void StaggerShip(Element& ship) {
    ship.owner->status.clear(kThrustLimit);
    ship.turnCounter = std::max(ship.turnCounter, kStaggerTurnFrames);
    if (ship.thrustCounter < kStaggerThrustFrames)
        ship.thrustCounter += kStaggerThrustFrames;
}

void BounceElements(Element& a, Element& b) {
    const int apart = DirectDelta(b.next.position, a.next.position).angle();
    const Vec2 closing = GetVelocityXY(a.velocity) - GetVelocityXY(b.velocity);
    int incidence = WrapAngle(closing.angle() - apart);
    int pushA = apart;
    int pushB = apart - kHalfTurn;
    if (AnglesWithin(incidence, 0, kQuarterTurn)) {
        // They touch without closing in on each other: each goes back the way it came.
        incidence = kHalfTurn;
        pushA = a.velocity.travelAngle + kHalfTurn;
        pushB = b.velocity.travelAngle + kHalfTurn;
    }

    int impact = AlongAngle(incidence, 2 * closing.length()).y;
    if (!HasMoved(a) && !HasMoved(b)) {
        if ((a.flags & b.flags).has(ElementFlag::Stuck)) {
            pushA = a.velocity.travelAngle + kUnstickAngle;
            pushB = b.velocity.travelAngle + kUnstickAngle;
            a.velocity = b.velocity = {};
            impact = std::min(impact, kHardestUnstickImpact);
        }
        a.flags.set({ElementFlag::Stuck, ElementFlag::Collided});
        b.flags.set({ElementFlag::Stuck, ElementFlag::Collided});
    }

    Push(a, b, pushA, impact);
    Push(b, a, pushB, impact);
}
