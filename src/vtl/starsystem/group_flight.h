#pragma once

// How an alien group flies in a star system, one frame at a time: its task takes it round a planet, on a tour of the
// planets, out of the system or round a planet from outside; it passes between the outer view and the planets' inner
// views as the flagship does, and once it comes close to the flagship its whole race hunts it. Pure arithmetic on the
// group and the system's layout (CurrentSystemLayout), so that it runs without a window. Game thread.

#include <cstdint>

#include "graphics/geometry.h"
#include "vtl/battle/engine/velocity.h"

struct SystemGroup;

/// The destination view of a group that leaves the system.
inline constexpr int kNoDestinationView = -1;

/// What the flight of one group keeps from frame to frame, beside its record.
struct GroupFlight {
    SystemGroup* group = nullptr;
    Velocity velocity{.travelAngle = kNoAngle};
    /// 0 steers now; 1..5 frames until it steers again; 255 steers at circling speed round its target.
    std::uint8_t stepCounter = 0;
    int destinationView = 0;
    Point startPosition; ///< Where the group stood as the frame began, for a step back.
};

/// Where the flagship is, as the groups see it.
struct GroupSky {
    int shownView = 0;   ///< The planet index + 1 of the inner view shown, 0 for the outer view.
    int outerScale = 0;  ///< The outer view's scale.
    Point flagship;      ///< The flagship's position in the orbit space of the view shown.
    Point flagshipEntry; ///< Where the flagship entered the inner view shown, in the outer view's orbit space.
};

/// The result of one frame of a group's flight.
struct GroupFrame {
    bool shown = false; ///< Drawn in the view shown.
    bool solid = false; ///< Can touch the flagship or another group.
    bool gone = false;  ///< Has left the system: its alive byte is 0 now.
};

/// The scale at which a view shows its orbit space: inner views at the whole system's, the outer one at its own.
int SystemViewScale(int view, int outerScale);
/// What a frame's move in orbit space is divided by in that view: nearer outer views move slower.
int SystemMovementDivisor(int view, int outerScale);

/// The cruising speed of a race's groups, in the flagship's velocity units; 0 for an unknown race.
int GroupCruisingSpeed(int race);

/// One frame of the group's flight: its wait, its orders, its steering and its move, including a change of view.
/// May give the whole race new orders (SetRaceGroupOrders) and draws from the game's generator.
GroupFrame FlySystemGroup(GroupFlight& flight, const GroupSky& sky);

/// Takes the group back to where it stood as the frame began.
void StepGroupBack(GroupFlight& flight);
