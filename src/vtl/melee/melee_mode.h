#pragma once

/// Runs Skirvane, the two-player mode, until the player leaves it.
void MeleeModeEntry();
