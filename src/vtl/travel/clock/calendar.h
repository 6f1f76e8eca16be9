#pragma once

// The game's calendar: the date, the ticks that make a day, and the "Clock Mutex" around them. A game starts on
// 17 February 2155. Flight and star systems tick it once a frame; a day that passes runs the events due by then.

#include <compare>
#include <cstdint>

struct GameClock;

/// A day of the calendar. Dates compare by year, then month, then day.
struct CalendarDate {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;

    /// Orders by year, then month, then day.
    [[nodiscard]] constexpr std::uint32_t key() const {
        return static_cast<std::uint32_t>(year) << 16 | static_cast<std::uint32_t>(month) << 8 | day;
    }
    friend constexpr std::strong_ordering operator<=>(const CalendarDate& a, const CalendarDate& b) {
        return a.key() <=> b.key();
    }
    friend constexpr bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

inline constexpr CalendarDate kFirstDay{.day = 17, .month = 2, .year = 2155};
inline constexpr int kMonthsPerYear = 12;

/// The day-length rates of the activities: a day of flight is 120 ticks, a day in a star system 720.
inline constexpr int kHyperspaceDayRate = 5;
inline constexpr int kSolarSystemDayRate = 30;

/// Gregorian: every fourth year, but only every fourth century.
bool IsLeapYear(int year);
/// 31 for a month that does not exist.
int DaysInMonth(int year, int month);

/// The date after `date`.
CalendarDate NextDay(CalendarDate date);

CalendarDate Today();

/// Makes the event pool and the "Clock Mutex", and sets the clock to the first day with no ticks per day yet. False,
/// with nothing done, when memory runs out. Any calendar that was there is destroyed first.
bool CreateCalendar();
/// Frees the mutex and the event pool. Harmless when there is no calendar.
void DestroyCalendar();

/// Makes a day `rate` x 24 ticks long, and keeps the part of the current day that has passed.
void SetDayLength(int rate);

/// One frame's tick. A day that ends runs its events with the "Clock Mutex" held. The caller holds GraphicsMutex, which
/// comes before the "Clock Mutex".
void CalendarTick();

/// Runs `days` days at once, each with its events, and then starts a whole day. The caller holds GraphicsMutex.
void SkipCalendarDays(std::uint16_t days);

/// For code that watches the clock from outside; nothing happens without a calendar.
void LockClock();
void UnlockClock();
/// Whether the clock counts: it reads the ticks left twice, a fifth of a second apart.
bool IsClockRunning();
