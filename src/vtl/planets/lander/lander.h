#pragma once

// The lander's trip to the surface, as the special sites see it.

struct LanderState;

/// Ends the running trip: the lander lifts off after this frame. Returns the trip's state; null when no trip runs.
LanderState* EndLanderTrip();

/// Kills up to count of the lander's crew, one every interval ticks, from a danger no shield covers. Returns whether
/// any crew remain.
bool LoseLanderCrew(int count, int intervalTicks);
