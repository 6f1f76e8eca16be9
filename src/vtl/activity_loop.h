#pragma once

// A game in progress is a run of activities: a star system, flight between the stars, an encounter or a starbase
// visit. Each one ends by leaving in ActivityWord what comes next; the loop hands the game thread to it.

#include <cstdint>

#include "vtl/state/activity.h"

/// What the next pass of the activity loop runs.
enum class NextActivity : std::uint8_t { StarbaseTimeSkip, StarbaseVisit, Encounter, SolarSystem, Hyperspace };

/// Chosen from the activity word and the story: a refit under way takes the flagship to the starbase.
NextActivity ChooseNextActivity(Activity word);

/// Whether the loop ends after an activity that left `word`, with the flagship's crew as it is now.
bool ActivityLoopEnds(Activity word, std::uint16_t flagshipCrew);

/// Runs the activities of one game until it is won, lost or left. A load chosen in one activity runs the loop again.
/// The game's state and calendar are set up.
void RunActivityLoop();
