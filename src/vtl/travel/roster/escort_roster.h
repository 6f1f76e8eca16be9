#pragma once

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "vtl/state/fleet_records.h"

struct Frame;

// The roster of the escort ships around the flagship in the status column: a cursor picks an escort and shows its
// crew, and in transfer mode crew moves one at a time between the flagship and that escort. Game thread only.

struct RosterState {
    /// The points of the escorts, the left column from the top down and then the right one.
    std::array<Point, kMaxEscorts> cursorPoints{};
    std::uint16_t count = 0;
    Point current{};
    Frame* icon = nullptr; ///< Of the escort at the current point.
    bool transferMode = false;
};

/// Shows the roster until the player leaves it: false, showing nothing, when there are no escorts.
/// The caller holds no graphics lock.
bool RunEscortRoster();

/// Sets up the cursor's points for the escorts that there are.
void SetUpRoster(RosterState& roster);

/// The entry that the cursor moves to from `current` for a key, in the order of `cursorPoints`.
enum class RosterMove { LeftOrRight, Up, Down };
int NextRosterEntry(const RosterState& roster, int current, RosterMove move);

/// The escort at the current point, or null.
FleetShipEntry* FindRosterEscort(const RosterState& roster);

/// Puts the cursor on that entry and shows its crew. The caller holds GraphicsMutex.
void SelectRosterEntry(RosterState& roster, int index);

/// Moves one crew member to the escort (+1) or back to the flagship (-1), or with 0 only shows the crew. False when
/// refused: the escort is full, or would be left without crew. The caller holds GraphicsMutex.
bool ChangeEscortCrew(RosterState& roster, int delta);

/// The colour that the cursor blinks in next: red brightening towards pink, then red again.
Color NextRosterCursorColor(Color color);
