#pragma once

// Loading and saving a fleet from the Skirvane screen. Sides are team sides.

#include "vtl/melee/screen/melee_state.h"

/// Shows the list of teams, until the player has loaded one into that side or gone back.
void OpenTeamBrowser(MeleeState& state, int side);

/// A layer of RedrawMeleeRegion.
void DrawBrowserPage(const MeleeState& state);
Rect GetBrowserSelectionRect(const TeamList& list);

/// Saves the fleet under its name, unless it is empty, and selects the file for the next visit to the browser.
void SaveTeamAction(MeleeState& state, int side);
