#pragma once

#include <cstdint>

/// Two numbers up to 15 that an element keeps in one of its counters.
struct Nibbles {
    std::uint8_t high = 0;
    std::uint8_t low = 0;

    static constexpr Nibbles of(std::uint8_t byte) {
        return {static_cast<std::uint8_t>(byte >> 4), static_cast<std::uint8_t>(byte & 0xF)};
    }
    constexpr std::uint8_t byte() const { return static_cast<std::uint8_t>(high << 4 | low); }
};
