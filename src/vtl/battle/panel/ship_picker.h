#pragma once

// The window in which the player chooses among the flagship and its escorts. The caller holds GraphicsMutex.

#include <cstdint>
#include <string_view>

#include "vtl/battle/ship/combat_ship.h"

/// Draws the window in the middle of the play area with a cell for each ship of the side's queue that has a captain,
/// and returns where it lies in the space window. Side 0 is the player's choice; the other side's window carries the
/// header of the after-battle report.
Rect DrawShipPicker(int side);

/// The same window with `caption` in the strip at its foot in place of the flagship's name.
Rect DrawPickerWindow(int side, std::string_view caption);

/// Null when the game is aborted, or no enemy is left to fight. The cell under the cursor flashes while the player
/// chooses.
CombatShip* RunShipPicker();
