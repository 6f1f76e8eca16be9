#pragma once

// The window in which the player chooses among the flagship and its escorts. The caller holds GraphicsMutex.

#include <cstdint>

#include "vtl/battle/ship/combat_ship.h"

enum class PickerMode : std::uint8_t { Choose, WithHeader };

/// Draws the window in the middle of the play area, and returns its top-left corner.
Point DrawShipPicker(PickerMode mode);

/// Null when the game is aborted, or no enemy is left to fight.
CombatShip* RunShipPicker();
