#pragma once

/// Shows the main menu, and runs the two-player mode, the setup menu and the credits from it. True when a new or a
/// loaded game is to start, as PreviousActivity says; false when the player quits.
bool ChooseGame();
