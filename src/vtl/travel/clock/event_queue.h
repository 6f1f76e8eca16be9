#pragma once

// The events that wait for their day, earliest first. Events of one day run in the order in which they were queued.

#include <cstdint>

#include "vtl/travel/clock/game_event.h"

/// How ScheduleEvent reads its date.
enum class EventTime : std::uint32_t {
    Absolute = 0,
    Relative = 1, ///< The date is months, days and years from today.
};

/// A date, or an offset from today: `{.days = 10}`. Days beyond the month carry into the next ones.
struct EventDate {
    std::uint16_t months = 0;
    std::uint16_t days = 0;
    std::uint16_t years = 0;
};

/// Queues an event of that kind for the date. A relative date of no offset runs it at once instead. Null when it ran,
/// when the date is past, or when the pool is full; the event is then lost, which no caller minds.
GameEvent* ScheduleEvent(EventTime time, EventDate date, EventKind kind);

/// Runs and frees every event dated today or earlier. An event that one of them queues for today runs in the same pass.
void RunDueEvents();
