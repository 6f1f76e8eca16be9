#pragma once

/// Asks how to reach the player of that battle side, and stores the answer in netplaySettings. False, with nothing
/// changed, when the player backs out. The caller redraws the screen afterwards.
bool RunNetConnectionDialog(int side);
