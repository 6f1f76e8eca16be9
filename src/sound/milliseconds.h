#pragma once

#include <cstdint>

#include "support/clock.h"

// Sound times are floats on purpose. A whole number of milliseconds comes back from float seconds as it went in,
// where widening to double on the way would often lose one.

inline constexpr int kMillisecondsPerSecond = 1000;

constexpr float SecondsOf(std::int64_t milliseconds) {
    return static_cast<float>(milliseconds) / kMillisecondsPerSecond;
}

constexpr std::uint32_t MillisecondsOf(float seconds) {
    return seconds > 0 ? static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds * kMillisecondsPerSecond)) : 0;
}

constexpr std::int32_t TicksOf(float seconds) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(seconds * static_cast<float>(kTicksPerSecond)));
}

/// Signed, and right across a wrap of the clock.
inline std::int32_t TicksSince(Ticks time) {
    return static_cast<std::int32_t>(Time_Now() - time);
}
