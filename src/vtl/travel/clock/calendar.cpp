/*
 * Keeps the game's date and counts down the ticks of the current day. When the count runs out, the
 * date moves on, the status line is redrawn and the due events run; skipping days takes the same
 * path without the ticks. The clock's values live in GameState, while the mutex around them
 * belongs to this code and exists only between CreateCalendar and DestroyCalendar.
 */
#include "vtl/travel/clock/calendar.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/locks.h"
#include "vtl/state/game_state.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

constexpr int kTicksPerRateUnit = 24;
constexpr Ticks kClockWatchInterval = kTicksPerSecond / 5;
constexpr std::array<int, kMonthsPerYear> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFebruary = 2;

NamedMutex* clockMutex = nullptr;

GameClock& Clock() {
    return GameState.global.clock;
}

void SetToday(CalendarDate date) {
    Clock().day = date.day;
    Clock().month = date.month;
    Clock().year = date.year;
}

void AdvanceCalendarDay() {
    SetToday(NextDay(Today()));
    DrawStatusLine(nullptr);
}

// The date must change first, because RunDueEvents compares each event with Today().
void RunDay() {
    AdvanceCalendarDay();
    RunDueEvents();
}

std::int16_t ReadTicksLeft() {
    const MutexGuard clock{clockMutex};
    return Clock().ticksLeft;
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    if (month == kFebruary && IsLeapYear(year))
        return kMonthLengths[kFebruary - 1] + 1;
    // A month that a damaged save makes up is long, and the next day change ends it.
    if (month < 1 || month > kMonthsPerYear)
        return kMonthLengths[0];
    return kMonthLengths[static_cast<std::size_t>(month - 1)];
}

CalendarDate NextDay(CalendarDate date) {
    // The day is a byte, but no month passes 31, so the increment has room. 28 February 2155
    // becomes day 29, beyond the 28 of that year, and so 1 March.
    if (++date.day > DaysInMonth(date.year, date.month)) {
        date.day = 1;
        if (++date.month > kMonthsPerYear) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

CalendarDate Today() {
    return {.day = Clock().day, .month = Clock().month, .year = Clock().year};
}

bool CreateCalendar() {
    DestroyCalendar();
    if (!CreateLinkPool(GameState.global.eventQueue, kMaxEvents))
        return false;
    clockMutex = Mutex_Create("Clock Mutex", kLockClassTraced);
    SetToday(kFirstDay);
    Clock().ticksLeft = 0;
    Clock().ticksPerDay = 0;
    return true;
}

void DestroyCalendar() {
    // The pointer is cleared as the mutex goes, so LockClock, UnlockClock and IsClockRunning then
    // see that there is no calendar.
    Mutex_Destroy(std::exchange(clockMutex, nullptr));
    DestroyLinkPool(GameState.global.eventQueue);
}

void SetDayLength(int rate) {
    // The product of two day lengths, 720 x 120, does not fit the 16 bits that hold them.
    const auto ticks = static_cast<std::int16_t>(rate * kTicksPerRateUnit);
    GameClock& clock = Clock();
    // No day length has been set yet, so there is no passed part to keep and the day starts whole.
    if (clock.ticksPerDay == 0) {
        clock.ticksLeft = ticks;
    } else if (clock.ticksLeft <= 0) {
        clock.ticksLeft = 0;
    } else {
        // 60 ticks left of 120 become 60 x 720 / 120 = 360 of 720. The other way, 1 of 720 would
        // round to 0, so it is kept at 1 and the day still ends by a tick.
        const auto scaled = static_cast<std::uint32_t>(clock.ticksLeft) * static_cast<std::uint16_t>(ticks) /
                            static_cast<std::uint32_t>(clock.ticksPerDay);
        clock.ticksLeft = static_cast<std::int16_t>(scaled == 0 ? 1 : scaled);
    }
    clock.ticksPerDay = ticks;
}

void CalendarTick() {
    assert(Mutex_HeldDepth(GraphicsMutex) > 0);
    const MutexGuard clock{clockMutex};
    GameClock& state = Clock();
    if (--state.ticksLeft > 0)
        return;
    // Refilled before the day runs, so an event that looks at the clock finds a whole new day.
    state.ticksLeft = state.ticksPerDay;
    // A day of no ticks is a calendar that stands still.
    if (state.ticksPerDay > 0)
        RunDay();
}

void SkipCalendarDays(std::uint16_t days) {
    assert(Mutex_HeldDepth(GraphicsMutex) > 0);
    for (int day = 0; day < days; ++day)
        RunDay();
    // What was left of the day before the skip is dropped, even when days is 0.
    Clock().ticksLeft = Clock().ticksPerDay;
}

void LockClock() {
    if (clockMutex)
        Mutex_Lock(clockMutex);
}

void UnlockClock() {
    if (clockMutex)
        Mutex_Unlock(clockMutex);
}

bool IsClockRunning() {
    if (!clockMutex)
        return false;
    // The mutex is free during the sleep, so that the clock can tick. A caller that held it would
    // stop the very ticks it looks for.
    const std::int16_t before = ReadTicksLeft();
    Thread_Sleep(kClockWatchInterval);
    return ReadTicksLeft() != before;
}
