/*
 * Gives the calendar tests a small world of their own and short helpers to read it. The
 * constructor creates the event queue and one race list entry for each race by hand, and the
 * destructor takes both down, so tests share nothing through the global game state. Tests then set
 * a date, hand out fleets, queue events and let days pass.
 */
#pragma once

// A game's calendar and race list without any content: every race is there, with no fleet, until a test gives it one.

#include <gtest/gtest.h>

#include "graphics/graphics_lock.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/clock/fleet_movement.h"
#include "vtl/travel/stars/star_catalogue.h"

// Narrows without checking, so a date that does not exist, such as month 13, can be made on
// purpose.
constexpr CalendarDate Date(int day, int month, int year) {
    return {.day = static_cast<std::uint8_t>(day),
            .month = static_cast<std::uint8_t>(month),
            .year = static_cast<std::uint16_t>(year)};
}

/// The events of that kind waiting in the queue.
inline int QueuedOf(EventKind kind) {
    int count = 0;
    for (const GameEvent& event : GameState.global.eventQueue)
        count += event.kind == static_cast<std::uint8_t>(kind) ? 1 : 0;
    return count;
}

// The queue is kept in date order, so this is the earliest of its kind, or null if none waits. The
// pointer is to the queue's own entry and must not be used after days have passed.
inline const GameEvent* FirstOf(EventKind kind) {
    for (const GameEvent& event : GameState.global.eventQueue)
        if (event.kind == static_cast<std::uint8_t>(kind))
            return &event;
    return nullptr;
}

inline CalendarDate DateOf(const GameEvent& event) {
    return {.day = event.day, .month = event.month, .year = event.year};
}

class CalendarWorld : public testing::Test {
protected:
    CalendarWorld() {
        EXPECT_TRUE(CreateCalendar());
        CreateLinkPool(GameState.global.raceList, kRaceCount);
        for (int index = 0; index < kRaceCount; ++index) {
            RaceListEntry& entry = *AppendNewLink(GameState.global.raceList, ShipId{});
            entry.alliance = Alliance::NotAllied;
            entry.growthTimer = kGrowthTimerStart;
            entry.arrivalEvent = kNoArrivalEvent;
        }
        // In hyperspace the flagship is in no system, so it holds up no event unless a test moves
        // it.
        ActivityWord = Activity{ActivityCode::Hyperspace};
    }
    ~CalendarWorld() override {
        // The pools go before the state is cleared, because the state holds the lists through
        // which they are found.
        DestroyCalendar();
        DestroyLinkPool(GameState.global.raceList);
        ClearGameState();
        // A test may have pointed this at a star on its own stack, which is gone by now.
        CurrentStar = nullptr;
    }
    CalendarWorld(const CalendarWorld&) = delete;
    CalendarWorld& operator=(const CalendarWorld&) = delete;

    static RaceListEntry& Fleet(Race race) { return *RaceFleet(race); }

    static RaceListEntry& GiveFleet(Race race, int strength, Point at) {
        RaceListEntry& fleet = Fleet(race);
        fleet.strength = static_cast<std::int16_t>(strength);
        fleet.position = at;
        return fleet;
    }

    static void SetToday(CalendarDate date) {
        GameState.global.clock.day = date.day;
        GameState.global.clock.month = date.month;
        GameState.global.clock.year = date.year;
    }

    /// Whole days, as the starbase skips them.
    static void PassDays(int days) {
        const MutexGuard graphics{GraphicsMutex};
        SkipCalendarDays(static_cast<std::uint16_t>(days));
    }
};

// A plain uint8_t would be printed as a character, hence the int.
inline std::ostream& operator<<(std::ostream& out, CalendarDate date) {
    return out << int{date.day} << '.' << int{date.month} << '.' << date.year;
}

inline std::ostream& operator<<(std::ostream& out, Point point) {
    return out << '(' << point.x << ", " << point.y << ')';
}
