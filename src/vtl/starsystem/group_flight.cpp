#include "vtl/starsystem/group_flight.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "support/random.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_ships.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/groups/system_layout.h"

namespace {

/// By race index.
constexpr std::array<std::uint8_t, 24> kCruisingSpeeds{
    80, 54, 48, 80, 80, 70, 96, 80, 56, 60, 42, 60, 80, 40, 50, 54, 120, 36, 60, 80, 72, 60, 60, 180,
};
constexpr int kCirclingSpeed = 60;
constexpr int kOutsideCirclingSpeed = 30;

constexpr int kInnerCircleRadius = 2400;
constexpr int kOutsideCircleRadius = 1600;
constexpr int kWaypointMask = 15;
constexpr int kAnglesPerWaypoint = 4;

/// How close the flagship may come before a group notices it and its race hunts.
constexpr int kOuterSightRange = 1200;
constexpr int kInnerSightRange = 9600;
/// The warden drone watches a planet's whole inner view.
constexpr int kWardenRace = 23;
constexpr int kWardenSightRange = 19200;

constexpr std::uint8_t kCruiseSteps = 5;
constexpr std::uint8_t kCircling = 255;
constexpr std::uint32_t kTourWaits = 5;
constexpr std::uint32_t kTourWaitStep = 16;
/// Turns the angle of approach round to the waypoint on the far side of the planet.
constexpr int kApproachTurn = 34;
/// A group enters an inner view this far from the window's centre, in sixteenths of the window, just outside it.
constexpr int kEntrySixteenths = 9;

constexpr Velocity kStill{.travelAngle = kNoAngle};

bool IsTask(const SystemGroup& group, GroupTask task) {
    return (group.task & kGroupTaskMask) == static_cast<std::uint8_t>(task);
}

std::uint16_t NewTourWait(const SystemGroup& group) {
    if (!IsTask(group, GroupTask::Tour))
        return 0;
    return static_cast<std::uint16_t>(Random_next() % kTourWaits * kTourWaitStep);
}

int PlanetCount() {
    return CurrentSystemLayout.planetCount ? CurrentSystemLayout.planetCount() : 0;
}

Vec2 PlanetPoint(int planet) {
    if (!CurrentSystemLayout.planetOrbitPoint)
        return {};
    const Point at = CurrentSystemLayout.planetOrbitPoint(planet);
    return {at.x, at.y};
}

Vec2 PositionOf(const SystemGroup& group) {
    return {group.x, group.y};
}

void PlaceGroup(SystemGroup& group, Vec2 at) {
    // Orbit space is 16-bit; a group that drifts that far stops at its edge rather than wrapping to the other side.
    group.x = static_cast<std::int16_t>(std::clamp(at.x, -32768, 32767));
    group.y = static_cast<std::int16_t>(std::clamp(at.y, -32768, 32767));
}

std::int64_t DistanceSquared(Vec2 from, Vec2 to) {
    const std::int64_t dx = to.x - from.x;
    const std::int64_t dy = to.y - from.y;
    return dx * dx + dy * dy;
}

std::int64_t LengthSquared(Vec2 v) {
    return DistanceSquared({}, v);
}

/// The view the group makes for: the flagship's while it hunts, its target's inner view, or the outer view round
/// which it circles from outside; a leaving group has none.
int DestinationView(const SystemGroup& group, int shownView) {
    if (IsTask(group, GroupTask::Leave))
        return kNoDestinationView;
    if (group.target == 0)
        return shownView;
    return IsTask(group, GroupTask::Circle) ? 0 : group.target;
}

bool SeesFlagship(const SystemGroup& group, const GroupSky& sky) {
    if (group.view != sky.shownView)
        return false;
    int range = kOuterSightRange;
    if (sky.shownView != 0)
        range = group.race == kWardenRace ? kWardenSightRange : kInnerSightRange;
    return DistanceSquared(PositionOf(group), {sky.flagship.x, sky.flagship.y}) <
           static_cast<std::int64_t>(range) * range;
}

void CountDownWait(SystemGroup& group) {
    if (group.wait > 0)
        --group.wait;
    if (group.wait == 0) {
        group.task = static_cast<std::uint8_t>(group.task & ~kGroupWaiting);
        group.wait = NewTourWait(group);
    }
}

/// A free group hunts once its target is gone, and notices the flagship when it comes close.
void WatchForFlagship(GroupFlight& flight, const GroupSky& sky) {
    SystemGroup& group = *flight.group;
    if (group.target == 0 && !IsTask(group, GroupTask::Leave)) {
        if (flight.stepCounter > kCruiseSteps) {
            flight.stepCounter = 0;
            flight.velocity = kStill;
        }
    } else if (SeesFlagship(group, sky)) {
        flight.stepCounter = 0;
        flight.velocity = kStill;
        SetRaceGroupOrders(group.race, 0);
    }
}

Vec2 Waypoint(const SystemGroup& group) {
    const bool outside = IsTask(group, GroupTask::Circle);
    const Vec2 centre = outside ? PlanetPoint(group.target - 1) : Vec2{};
    const int radius = outside ? kOutsideCircleRadius : kInnerCircleRadius;
    return centre + AlongAngle((group.phase + 1) * kAnglesPerWaypoint, radius);
}

/// On a waypoint the group takes the next; a touring group that has waited its turns picks another planet.
Vec2 NextWaypoint(GroupFlight& flight) {
    SystemGroup& group = *flight.group;
    Vec2 waypoint = Waypoint(group);
    if (PositionOf(group) != waypoint)
        return waypoint;
    group.phase = static_cast<std::uint8_t>((group.phase + 1) & kWaypointMask);
    waypoint = Waypoint(group);
    flight.stepCounter = kCircling;
    if (group.wait != 0) {
        --group.wait;
    } else if (IsTask(group, GroupTask::Tour) && PlanetCount() > 0) {
        const auto target = static_cast<std::uint8_t>(Random_next() % static_cast<std::uint32_t>(PlanetCount()) + 1);
        if (target != group.target) {
            flight.stepCounter = 0;
            group.target = target;
        }
    }
    return waypoint;
}

struct Destination {
    Vec2 point;
    bool waypoint = false; ///< A point of the circle round its target.
};

Destination FindDestination(GroupFlight& flight, const GroupSky& sky, int destinationView) {
    const SystemGroup& group = *flight.group;
    const Vec2 position = PositionOf(group);
    const Vec2 away = position * 2;
    if (IsTask(group, GroupTask::Leave) || (IsTask(group, GroupTask::Circle) && group.target != 0 && group.view != 0))
        return {away};
    if (group.view == destinationView) {
        if (group.target == 0)
            return {{sky.flagship.x, sky.flagship.y}};
        return {NextWaypoint(flight), true};
    }
    if (group.view != 0)
        return {away};
    if (group.target == 0)
        return {{sky.flagshipEntry.x, sky.flagshipEntry.y}};
    return {PlanetPoint(group.target - 1)};
}

void Steer(GroupFlight& flight, int angle) {
    if (flight.stepCounter != 0 && flight.stepCounter != kCircling) {
        --flight.stepCounter;
        return;
    }
    if (flight.velocity.travelAngle == angle)
        return;
    const SystemGroup& group = *flight.group;
    const bool circling = flight.stepCounter == kCircling && group.target != 0;
    int speed = GroupCruisingSpeed(group.race);
    if (circling)
        speed = IsTask(group, GroupTask::Circle) ? kOutsideCirclingSpeed : kCirclingSpeed;
    SetVelocityXY(flight.velocity, AlongAngle(angle, speed));
    flight.velocity.travelAngle = static_cast<std::int16_t>(angle);
    if (!circling)
        flight.stepCounter = kCruiseSteps;
}

bool LeavesWindow(const SystemGroup& group, Vec2 next, int outerScale) {
    const Point display = OrbitToDisplayPoint(Point{next.x, next.y}, SystemViewScale(group.view, outerScale));
    return display.x < 0 || display.x >= kSystemViewWidth || display.y < 0 || display.y >= kSystemViewHeight;
}

/// Whether the group passes into another view in this frame. A group that reaches its waypoint stands on it.
bool ArrivesThisFrame(GroupFlight& flight, Destination destination, Vec2 step, int destinationView, int outerScale) {
    SystemGroup& group = *flight.group;
    const Vec2 position = PositionOf(group);
    if (destination.waypoint) {
        if (LengthSquared(step) >= DistanceSquared(position, destination.point)) {
            PlaceGroup(group, destination.point);
            flight.velocity = kStill;
        }
        return false;
    }
    if ((group.view == 0 && IsTask(group, GroupTask::Leave)) || (group.view != 0 && group.view != destinationView))
        return LeavesWindow(group, position + step, outerScale);
    return group.view == 0 && destinationView > 0 &&
           LengthSquared(step) >= DistanceSquared(position, destination.point);
}

/// From an inner view to the outer one at that planet; from the outer view into an inner one, just outside the edge
/// it comes from, or out of the system.
void ChangeView(GroupFlight& flight, GroupFrame& frame, int destinationView, int angle) {
    SystemGroup& group = *flight.group;
    frame.solid = false;
    flight.velocity = kStill;
    if (group.view != 0) {
        PlaceGroup(group, PlanetPoint(group.view - 1));
        group.view = 0;
        return;
    }
    if (destinationView == kNoDestinationView) {
        group.alive = 0;
        frame.gone = true;
        return;
    }
    if (destinationView == group.target) {
        group.phase = static_cast<std::uint8_t>(((angle + kApproachTurn) >> 2) & kWaypointMask);
        group.wait = static_cast<std::uint16_t>(Random_next() % kTourWaits * kTourWaitStep);
    }
    const int across = AlongAngle(angle, kSystemViewWidth * kEntrySixteenths / 16).x;
    const int down = AlongAngle(angle, kSystemViewHeight * kEntrySixteenths / 16).y;
    const Point entry =
        DisplayToOrbitPoint(Point{kSystemViewCentre.x - across, kSystemViewCentre.y - down}, kWholeSystemScale);
    PlaceGroup(group, {entry.x, entry.y});
    group.view = static_cast<std::uint8_t>(destinationView);
}

} // namespace

int SystemViewScale(int view, int outerScale) {
    return view != 0 ? kWholeSystemScale : outerScale;
}

int SystemMovementDivisor(int view, int outerScale) {
    const int scale = SystemViewScale(view, outerScale);
    if (scale == kClosestScale)
        return 4;
    return scale < kWholeSystemScale ? 2 : 1;
}

int GroupCruisingSpeed(int race) {
    if (race < 0 || static_cast<std::size_t>(race) >= kCruisingSpeeds.size())
        return 0;
    return kCruisingSpeeds[static_cast<std::size_t>(race)];
}

GroupFrame FlySystemGroup(GroupFlight& flight, const GroupSky& sky) {
    SystemGroup& group = *flight.group;
    flight.startPosition = {group.x, group.y};
    GroupFrame frame{.solid = true};

    if ((group.task & kGroupWaiting) != 0)
        CountDownWait(group);
    const bool ordered = (group.task & kGroupOrdered) != 0;
    const bool waiting = (group.task & kGroupWaiting) != 0;
    if (ordered && IsTask(group, GroupTask::Leave) && !waiting)
        frame.solid = false;
    if (!waiting && !ordered)
        WatchForFlagship(flight, sky);

    const int destinationView = DestinationView(group, sky.shownView);
    const auto takeStep = [&] {
        return StepVelocityXY(flight.velocity, kVelocityScale) / SystemMovementDivisor(group.view, sky.outerScale);
    };
    bool changesView = false;
    int angle = 0;
    Vec2 step;
    if (!waiting) {
        const Destination destination = FindDestination(flight, sky, destinationView);
        const Vec2 way = destination.point - PositionOf(group);
        angle = WrapAngle(FacingFromDelta(way.x, way.y));
        Steer(flight, angle);
        step = takeStep();
        changesView = ArrivesThisFrame(flight, destination, step, destinationView, sky.outerScale);
    } else {
        // A waiting group only drifts, and out of an inner view that it does not stay in.
        step = takeStep();
        angle = WrapAngle(flight.velocity.travelAngle);
        if (group.view != 0 && group.view != destinationView)
            changesView = LeavesWindow(group, PositionOf(group) + step, sky.outerScale);
    }

    if (changesView)
        ChangeView(flight, frame, destinationView, angle);
    else if (flight.velocity.travelAngle != kNoAngle)
        PlaceGroup(group, PositionOf(group) + step);

    frame.shown = !frame.gone && group.view == sky.shownView;
    if (!frame.shown) {
        frame.solid = false;
    } else if ((group.task & kGroupWaiting) != 0) {
        frame.solid = false;
        frame.shown = (group.wait & 1) == 0;
    }
    return frame;
}

void StepGroupBack(GroupFlight& flight) {
    flight.group->x = flight.startPosition.x;
    flight.group->y = flight.startPosition.y;
}
