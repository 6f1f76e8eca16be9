/*
 * Finds an enemy ship for a seeking element and turns a facing by at most one step towards it per
 * call. The lock is kept in seeker.target: a search stores the ship it finds there, and later
 * calls measure the way to that same ship. Both public steering functions run through Steer and
 * differ only in the filter they pass.
 */
#include "vtl/battle/homing.h"

#include <cstdlib>
#include <utility>

#include "support/random.h"
#include "vtl/battle/ship/combat_ship.h"

namespace {

bool IsAlive(const Element& element) {
    return element.life > 0 && (!element.owner || element.owner->hasCrew());
}

bool MayFind(const Element& seeker, const Element& candidate, TargetFilter filter) {
    if (!candidate.isShip() || candidate.side == seeker.side)
        return false;
    if (filter == TargetFilter::Any)
        return true;
    // The exception lets a ship that is just appearing find a hidden enemy; its weapons get no
    // such leave.
    if (candidate.isHidden() && !(seeker.isShip() && seeker.isAppearing()))
        return false;
    return filter == TargetFilter::Visible || !IsJamming(candidate);
}

int BlockDistance(Vec2 delta) {
    return std::abs(delta.x) + std::abs(delta.y);
}

int Steer(Element& seeker, int& facing, TargetFilter filter) {
    const std::optional<Vec2> way = AcquireTarget(seeker, filter);
    if (!way)
        return kNoTarget;
    const int offset = WrapFacing(AngleToFacing(way->angle()) - facing);
    facing = TurnedToward(facing, offset);
    return offset;
}

} // namespace

bool IsJamming(const Element& ship) {
    return IsOwnedBy(ship, ShipId::Dabrone) && ship.owner->moduleCounterB > 0;
}

std::optional<Vec2> AcquireTarget(Element& seeker, TargetFilter filter) {
    std::optional<Vec2> best;
    const auto consider = [&](Element& candidate) {
        const Vec2 way = DeltaBetween(seeker, candidate);
        // The strict comparison leaves a tie to the ship that comes first in the queue.
        if (IsAlive(candidate) && (!best || BlockDistance(way) < BlockDistance(*best))) {
            best = way;
            seeker.target = &candidate;
        }
    };
    // The filter is not applied to a lock, so a target that hides later stays locked. A dead one
    // yields nothing in this call, and the next call searches afresh.
    if (Element* locked = std::exchange(seeker.target, nullptr)) {
        consider(*locked);
        return best;
    }
    for (Element& candidate : ElementQueue)
        if (MayFind(seeker, candidate, filter))
            consider(candidate);
    return best;
}

int TurnedToward(int facing, int offset) {
    offset = WrapFacing(offset);
    if (offset == 0)
        return WrapFacing(facing);
    // A random number is drawn only for a target dead behind.
    const bool clockwise = offset == kHalfTurnFacings ? (Random_next() & 1) != 0 : offset < kHalfTurnFacings;
    return WrapFacing(facing + (clockwise ? 1 : -1));
}

int SteerTowardNearestTarget(Element& seeker, int& facing) {
    return Steer(seeker, facing, TargetFilter::Trackable);
}

int SteerTowardTarget(Element& seeker, int& facing) {
    return Steer(seeker, facing, TargetFilter::Any);
}

bool IsHoming(const Element& weapon) {
    const ShipDescriptor& descriptor = DescriptorOf(weapon);
    // The address of the frame set, not its contents, tells a special from a main weapon.
    const bool special = weapon.next.images == &descriptor.specialFrames;
    return descriptor.info.flags.has(special ? ShipInfoFlag::HomingSpecial : ShipInfoFlag::HomingWeapon);
}
