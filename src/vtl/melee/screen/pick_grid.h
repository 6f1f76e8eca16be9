#pragma once

// The grid of all kinds of ship, from which the fleet editor fills a slot.

#include <optional>

#include "vtl/melee/screen/melee_state.h"

/// Draws the icons into the grid's background, once. Needs the menu art; the caller holds GraphicsMutex.
void BuildPickGrid(MeleeState& state);
void FreePickGrid(MeleeState& state);

/// It lies over the fleet that is not being edited.
Rect GetPickGridRect(const MeleeState& state);

/// A layer of RedrawMeleeRegion.
void DrawPickWindow(const MeleeState& state);

/// Lets the player choose a ship for the slot under the editor's cursor.
std::optional<SkirvaneShipIndex> DoShipPick(MeleeState& state);
