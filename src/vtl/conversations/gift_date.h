#pragma once

#include <optional>

#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"

// A date that a script keeps in the game state, as races do for the day their next gift of ships is due: three
// fields for the month (0 for none), the day and the year since a base year.

struct StoredDateFields {
    StateField month;
    StateField day;
    StateField year;
    int baseYear = 0;
};

/// The day is kept at 28 at most, so that the same day comes round in every month.
inline constexpr int kLastGiftDay = 28;

/// Stores the date, its day cut to kLastGiftDay. A year before the base, or past what the field holds, is kept at the
/// field's nearer end.
void StoreGiftDate(const StoredDateFields& fields, CalendarDate date);

/// The date stored, or none while the month is 0.
std::optional<CalendarDate> StoredGiftDate(const StoredDateFields& fields);

/// The same day of the next month, January after December.
CalendarDate NextMonth(CalendarDate date);
