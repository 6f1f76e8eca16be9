#pragma once

/// Shows the pause picture until the pause key is pressed again. False, at once, where the game cannot be paused.
bool ShowPauseScreen();
