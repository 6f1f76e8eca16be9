#pragma once

enum class CreditsOccasion {
    Idle,    ///< A key ends them at any time, and they end by themselves.
    GameWon, ///< They run to the last line and then wait for a key.
};

/// Scrolls the credits and leaves the screen faded to black.
void RunCredits(CreditsOccasion occasion);
