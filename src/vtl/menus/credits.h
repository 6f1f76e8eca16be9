#pragma once

enum class CreditsOccasion {
    Idle,    ///< A key ends them at any time, and they end by themselves.
    GameWon, ///< They run to the last line and then wait for a key.
};

/// Scrolls the credits and leaves the screen faded to black.
void RunCredits(CreditsOccasion occasion);

/// The last words of old friends and foes, one talk after another in the comm picture, with subtitles and without
/// the scope or the slider; an abort ends it. Runs after the game's queues are freed, so no talk finds ships to fight.
void RunCreditsParade();
