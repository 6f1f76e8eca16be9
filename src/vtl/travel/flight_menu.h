#pragma once

/// Runs the menu of hyperspace until the player goes back to navigation. The caller holds GraphicsMutex.
/// Travel has no screens yet, so for now there is nothing to open.
inline void OpenFlightMenu() {}
