#pragma once

// The elements of the system view. The flagship flies in orbit space and is drawn at its place in the window; the
// alien groups that share the view come later.

/// Makes the flagship element at its display position. The caller holds GraphicsMutex, after ResetElementEngine.
void SpawnSolarSystemShips();

/// Gives every system group of the race new orders: 0 hunts the flagship, 255 resumes the task it had, any other
/// value sends it to that planet (planet index + 1). Draws from the game's generator when resuming.
void SetRaceGroupOrders(int race, int order);
