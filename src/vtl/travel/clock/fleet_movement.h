#pragma once

// The race fleets of the star map: each day they grow or shrink and travel a step of their course.

#include <cstdint>

#include "graphics/geometry.h"
#include "vtl/state/fleet_records.h"

/// No race can field more than this.
inline constexpr std::int16_t kMaxFleetStrength = 2794;
inline constexpr std::int16_t kNoFleet = 0;

/// The growth timer of a fleet whose change has just been set.
inline constexpr std::uint8_t kGrowthTimerStart = 127;

/// The race's entry, or null when the race list lacks it.
RaceListEntry* RaceFleet(Race race);

/// The fleet sets out for `target`, to arrive in `days` daily steps and then run `arrivalEvent` (kNoArrivalEvent for
/// none).
void SetRaceFleetCourse(RaceListEntry& fleet, Point target, int days, std::uint8_t arrivalEvent = kNoArrivalEvent);
/// The same for a race of the race list; nothing for one that it lacks.
void SetRaceFleetCourse(Race race, Point target, int days, std::uint8_t arrivalEvent = kNoArrivalEvent);

/// The fleet will lose `amount` in `days` days, whole units a day and the rest spread by the growth timer.
void ShrinkFleetOver(RaceListEntry& fleet, int amount, int days);

/// The fleet keeps its strength from now on.
void HoldFleetStrength(RaceListEntry& fleet);

/// The race and its fleet are gone.
void DestroyRaceFleet(RaceListEntry& fleet);

/// One day of every fleet: growth, then a step of travel. A fleet that arrives runs its arrival event at once, before
/// the next race's turn.
void DailyFleetUpdate();
