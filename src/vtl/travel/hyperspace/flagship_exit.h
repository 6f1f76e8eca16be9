#pragma once

// How the flagship leaves a flight and comes into one: its turn and warp into a star, a portal or a ship group, and its
// warp in at the start. The caller holds GraphicsMutex.

#include <cstdint>

#include "vtl/battle/engine/element.h"

/// What the flagship flies into as the flight ends.
enum class FlightExit : std::uint8_t { ShipGroup = 0, Star = 1, Portal = 2 };

/// The flagship turns to facing 0 and warps, flying to the object's centre meanwhile.
void StartFlagshipExit(const Element& object, Element& flagship, FlightExit kind);

/// The flagship's pre-process while it exits; ends the flight when its last frame has shown.
void FlagshipExitDone(Element& flagship);

/// The flagship's pre-process while it warps in, from its first frame until it has turned to its facing. A flight that
/// begins in a loaded game places it at once.
void FlagshipWarpAnimation(Element& flagship);

/// Ends a flight at the current star: into its system in hyperspace, out of quasispace through its exit.
void EnterStarSystem(Element& flagship);
/// Ends a flight through the natural or the player's portal, into the other space.
void PassPortal();
void RememberFlagshipFacing();
/// The group that touched the flagship goes first in the queue, and no group keeps its element past the flight.
void MoveEngagedGroupsToFront();
/// The flagship's element, or null.
Element* GetFlagshipElement();

/// The hyperspace exit of each star of quasispace but the last, which is a meeting.
Point QuasispaceExit(int star);
