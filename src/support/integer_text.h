#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

inline constexpr int kDecimal = 10;
/// Decimal, or hexadecimal after "0x", or octal after "0".
inline constexpr int kBaseByPrefix = 0;

/// Reads blanks, a sign and digits, and moves `cursor` past them. A number beyond 32 bits is clamped.
/// Without a digit there is no result and the cursor stays.
inline std::optional<std::int32_t> ReadInteger(const char*& cursor, int base = kDecimal) {
    using Limits = std::numeric_limits<std::int32_t>;
    char* end = nullptr;
    const long long number = std::strtoll(cursor, &end, base);
    if (end == cursor)
        return std::nullopt;
    cursor = end;
    return static_cast<std::int32_t>(std::clamp<long long>(number, Limits::min(), Limits::max()));
}
