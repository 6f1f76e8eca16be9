#pragma once

// The elements of the system view. The flagship flies in orbit space and is drawn at its place in the window; the
// alien groups that share the view come later.

/// Makes the flagship element at its display position. The caller holds GraphicsMutex, after ResetElementEngine.
void SpawnSolarSystemShips();
