/*
 * Packs a calendar date into three bit fields of the game state and reads it back, a zero month
 * standing for no date.
 */
#include "vtl/conversations/gift_date.h"

#include <algorithm>

namespace {

// The range is inclusive: bits 3 to 7 give (1 << 5) - 1 = 31.
int FieldTop(StateField field) {
    return (1 << (field.last - field.first + 1)) - 1;
}

} // namespace

void StoreGiftDate(const StoredDateFields& fields, CalendarDate date) {
    SetState(fields.month, date.month);
    SetState(fields.day, std::min<int>(date.day, kLastGiftDay));
    // A five-bit field with base 2000 keeps 1990 as 2000 and 2040 as 2031.
    SetState(fields.year, std::clamp(date.year - fields.baseYear, 0, FieldTop(fields.year)));
}

std::optional<CalendarDate> StoredGiftDate(const StoredDateFields& fields) {
    const int month = GetState(fields.month);
    if (month == 0)
        return std::nullopt;
    return CalendarDate{.day = static_cast<std::uint8_t>(GetState(fields.day)),
                        .month = static_cast<std::uint8_t>(month),
                        .year = static_cast<std::uint16_t>(fields.baseYear + GetState(fields.year))};
}

// The day is carried over as it is, so it must be one that both months have.
CalendarDate NextMonth(CalendarDate date) {
    if (date.month >= kMonthsPerYear)
        return {.day = date.day, .month = 1, .year = static_cast<std::uint16_t>(date.year + 1)};
    date.month = static_cast<std::uint8_t>(date.month + 1);
    return date;
}
