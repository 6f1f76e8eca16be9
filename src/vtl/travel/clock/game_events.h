#pragma once

// What each kind of event does on its day, and the events that every game begins with.

#include "vtl/travel/clock/game_event.h"

/// Queues the portal's first opening, the first daily fleet update and the day the Nexari hunt is due, and sends out
/// the first wave of Vaspeen probes. Right after CreateCalendar.
void ScheduleInitialEvents();

/// Carries out one event, which may queue the next of its kind. Kinds beyond the last do nothing.
void RunGameEvent(EventKind kind);

/// How many days a deferred event waits before it tries again.
inline constexpr int kDeferDays = 7;
