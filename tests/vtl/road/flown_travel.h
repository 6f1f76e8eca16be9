#pragma once

// Travel as a player travels, by keys alone: each piece of play is called each time the game thread sleeps, looks at
// what the game shows, presses and releases keys through the scripted player, and returns true once it is done.
//
//     std::function<bool()> play = FlyIntoOrbit(player, kEarth, kStation);
//     while (!play()) ...one more frame of the game...
//
// In a system the flagship is steered by the turn and thrust keys: turned to the way it should be moving, thrust, and
// braked by turning against its drift. It enters a planet's view and a body's orbit by flying over its centre, as the
// game enters them. Between stars the course is set on the star map, whose search finds the star by the name typed,
// and the autopilot flies there.

#include <functional>
#include <string>

class ScriptedPlayer;
struct StarRecord;

/// With VANTREL_ROAD_TRACE set, the road says on the error stream what it does.
bool RoadTracing();

/// A piece of play: called each time the game thread sleeps, true once it is done.
using Play = std::function<bool()>;

/// The moon that stands for the planet itself.
inline constexpr int kTheWorldItself = -1;

/// Whether the flagship flies in a system, with no talk, menu or other screen in the way.
bool FlyingInSystem();
/// Whether the flagship flies in hyperspace or quasispace, with no screen in the way.
bool FlyingBetweenStars();

/// Whether the orbit menu waits for the player.
bool InOrbitMenu();
/// Whether the starbase menu waits for the player.
bool AtStarbaseMenu();

/// The star whose system the special generator `special` makes, or null.
const StarRecord* SpecialStar(int special);
/// The star's name as the star map shows it.
std::string StarName(const StarRecord& star);

/// From flight in the system: into the view of `planet`, and then into the orbit of its `moon`, or of the planet
/// itself. Done once the orbit is entered.
Play FlyIntoOrbit(ScriptedPlayer& player, int planet, int moon);

/// From the orbit menu: its last item, back to the system. Done once the flagship flies in the system again.
Play LeaveOrbit(ScriptedPlayer& player);

/// From the starbase menu, its last item: back to the system. Done once the flagship flies there again.
Play LeaveStarbase(ScriptedPlayer& player);

/// From flight in a system: out past the edge of the view, from a planet's view first. Done once the flagship flies
/// between the stars.
Play LeaveTheSystem(ScriptedPlayer& player);

/// From flight in a system or between the stars: the menu opened by its key, the star map chosen, the star's name
/// typed into its search, and the course set. Done once the autopilot has the star for its target and flight goes on.
Play SetCourseFor(ScriptedPlayer& player, const StarRecord& star);

/// Flight between the stars under the autopilot, until the flagship flies in the system of `star`.
Play ArriveAt(const StarRecord& star);
