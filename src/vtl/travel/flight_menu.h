#pragma once

/// Runs the menu of hyperspace until the player goes back to navigation, or a choice asks for another activity, a load
/// or an abort. The caller holds GraphicsMutex inside a batch, and has both again on return.
void OpenFlightMenu();
