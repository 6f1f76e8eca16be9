#pragma once

// Brings the screen up to date with the state. These take GraphicsMutex themselves.

#include "vtl/melee/screen/melee_state.h"

void RedrawMeleeRegion(const MeleeState& state, const Rect& region);
void RedrawMeleeScreen(const MeleeState& state);

/// Redraws what the cursor is on.
void RedrawCursor(const MeleeState& state);

/// Redraws the screen if a team has changed. A peer can send thousands of changes in a frame, so it is done once for
/// all.
void ShowTeamChanges(MeleeState& state);

/// Lets the cursor blink, when called in every frame.
void FlashFleetSelection(MeleeState& state);

/// Follows a move of the cursor, or a change of what it is on: redraws the screen, with the cursor lit.
void ShowCursorMove(MeleeState& state);
