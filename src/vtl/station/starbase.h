#pragma once

// The allied starbase: the talks of the arrival, the time that a refit takes, and the menu from which the player talks
// to the commander, outfits the flagship, visits the shipyard and leaves. The game thread calls these without
// GraphicsMutex, with an encounter under way in ActivityWord.

#include <cstdint>

#include "graphics/geometry.h"
#include "support/clock.h"

/// The days that pass while the starbase refits the flagship.
inline constexpr std::uint16_t kRefitDays = 14;
/// How long the screen takes to fade out before a refit, and in again afterwards.
inline constexpr Ticks kRefitFadeTicks = 1680;

/// The whole visit. Ends by asking the activity loop to start again in the solar system around the starbase, unless
/// the game was aborted, loaded or lost meanwhile.
void StarbaseVisit();

/// Lets the refit's days pass while the starbase is not yet allied, and goes back to the solar system.
void RunStarbaseTimeSkip();

/// Asks for the solar system around the starbase, unless an abort or a load has been asked for.
void LeaveStarbase();

/// The item after (or, with `back`, before) `item`, round the four.
std::uint8_t StepStarbaseItem(std::uint8_t item, bool back);

/// Where the menu shows an item's text: its centre and baseline on the screen.
Point StarbaseItemBaseline(int item);
