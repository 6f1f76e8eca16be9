#include "vtl/travel/clock/event_queue.h"

#include <optional>

#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/game_events.h"

namespace {

LinkQueue<GameEvent>& Events() {
    return GameState.global.eventQueue;
}

CalendarDate DateOf(const GameEvent& event) {
    return {.day = event.day, .month = event.month, .year = event.year};
}

/// Months carry into years first and days into months afterwards, so 31 January and a month is 3 March.
CalendarDate AddToToday(EventDate offset) {
    const CalendarDate today = Today();
    const int months = offset.months + today.month - 1;
    int year = offset.years + months / kMonthsPerYear + today.year;
    int month = months % kMonthsPerYear + 1;
    int day = offset.days + today.day;
    while (day > DaysInMonth(year, month)) {
        day -= DaysInMonth(year, month);
        if (++month > kMonthsPerYear) {
            month = 1;
            ++year;
        }
    }
    return {.day = static_cast<std::uint8_t>(day),
            .month = static_cast<std::uint8_t>(month),
            .year = static_cast<std::uint16_t>(year)};
}

/// The date that the event is for, or none when that is past.
std::optional<CalendarDate> ResolveEventDate(EventTime time, EventDate date) {
    const CalendarDate resolved = time == EventTime::Relative
                                      ? AddToToday(date)
                                      : CalendarDate{.day = static_cast<std::uint8_t>(date.days),
                                                     .month = static_cast<std::uint8_t>(date.months),
                                                     .year = date.years};
    if (resolved < Today())
        return std::nullopt;
    return resolved;
}

void InsertByDate(GameEvent& event) {
    GameEvent* later = Events().head;
    while (later && DateOf(*later) <= DateOf(event))
        later = later->succ;
    InsertLinkBefore(Events(), event, later);
}

} // namespace

GameEvent* ScheduleEvent(EventTime time, EventDate date, EventKind kind) {
    if (time == EventTime::Relative && date.months == 0 && date.days == 0 && date.years == 0) {
        RunGameEvent(kind);
        return nullptr;
    }
    const std::optional<CalendarDate> due = ResolveEventDate(time, date);
    if (!due)
        return nullptr;
    GameEvent* event = AllocLink(Events());
    if (!event)
        return nullptr;
    event->day = due->day;
    event->month = due->month;
    event->year = due->year;
    event->kind = static_cast<std::uint8_t>(kind);
    InsertByDate(*event);
    return event;
}

void RunDueEvents() {
    // Earlier dates come first: an event dated today from outside a day change, or one of a damaged save, runs at the
    // next change rather than standing in front of all the others for good.
    while (GameEvent* event = Events().head) {
        if (DateOf(*event) > Today())
            break;
        // The link goes back before the event runs, so that a full queue still has room for the event's next turn.
        const auto kind = static_cast<EventKind>(event->kind);
        DetachLink(Events(), *event);
        ReturnLink(Events(), *event);
        RunGameEvent(kind);
    }
}
