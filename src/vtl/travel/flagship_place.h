#pragma once

// Where the flagship is, in the status title box above the space window.

#include "vtl/state/activity.h"

/// In hyperspace or quasispace the flagship's coordinates; in a system's outer view its star's; near a planet, the
/// planet's name. The activity is the one the flagship is in, unless a screen was opened from another. Needs
/// "Graphics" held.
void DrawFlagshipPlace(ActivityCode activity = ActivityWord.code());
