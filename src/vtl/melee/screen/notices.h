#pragma once

// What the screen tells the player about its connections. Sides are battle sides.
//
// A notice goes to the status box. While a match hides that, or when it must not be missed, it waits to be shown as a
// popup by the next frame of the screen: notices come from inside packet handlers, which must not wait for a key.

#include "vtl/game_strings.h"
#include "vtl/melee/netplay/net_state.h"
#include "vtl/melee/screen/melee_state.h"

/// The text must last as long as the screen.
void ShowMeleeStatus(MeleeState& state, const char* text);

/// Of two texts in a row, the first of which speaks of the lower player.
const char* SideText(GameString lowerPlayerText, int side);

void ShowConnectionStatus(MeleeState& state, int side);

void NotifyConnected(MeleeState& state, int side);
void NotifyClosed(MeleeState& state, int side);
void NotifyError(MeleeState& state, int side);
void NotifyAbort(MeleeState& state, AbortReason reason);

/// Ends the match by raising Abort, unless it is our own player who is leaving it.
void NotifyReset(MeleeState& state, ResetReason reason, bool byRemote);
