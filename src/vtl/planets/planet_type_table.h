#pragma once

#include <array>
#include <cstdint>

/// One element of a type's crust: which element, how rich and how many deposits.
struct DepositPair {
    std::uint8_t element = 0;         ///< 0..132; kNoDeposit for none.
    std::uint8_t qualityAndCount = 0; ///< The quality in the high nibble, the most deposits in the low one.
};

inline constexpr std::uint8_t kNoDeposit = 255;

/// What a planet type is. Saved games and placement store type numbers, so the table's order is fixed.
struct PlanetTypeRow {
    std::uint8_t kind = 0; ///< Size class in bits 0-1, topography kind in bits 2-3, colour code in bits 4-7.
    std::uint8_t tectonicsBase = 0;
    std::uint8_t densityAndAtmosphere = 0; ///< Density class in the low nibble; atmosphere class or 15 in the high.
    std::array<DepositPair, 8> deposits{};
    std::array<std::uint16_t, 4> topography{}; ///< The surface generator's four parameters.
};

enum class PlanetSize : std::uint8_t { Small = 0, Medium = 1, GasGiant = 2 };

inline constexpr int kFirstGasGiantType = 50;
