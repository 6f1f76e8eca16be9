#pragma once

#include <array>
#include <cstdint>

#include "vtl/planets/planet_types.h"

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
inline constexpr std::uint8_t kNoAtmosphere = 15; ///< The atmosphere class of a type without air.
inline constexpr int kElementCount = 133;

constexpr PlanetSize SizeClass(const PlanetTypeRow& row) {
    return static_cast<PlanetSize>(row.kind & 3);
}

constexpr int TopographyKind(const PlanetTypeRow& row) {
    return row.kind >> 2 & 3;
}

/// Selects the body's colour map in the system view.
constexpr int ColorCode(const PlanetTypeRow& row) {
    return row.kind >> 4;
}

constexpr int DensityClass(const PlanetTypeRow& row) {
    return row.densityAndAtmosphere & 15;
}

constexpr int AtmosphereClassOf(const PlanetTypeRow& row) {
    return row.densityAndAtmosphere >> 4;
}

/// By type 0..58; a stored type byte loses its shield bit before the lookup.
extern const std::array<PlanetTypeRow, kPlanetTypeCount> PlanetTypeTable;

/// The class 0..7 of each element, which decides its cargo row and its worth.
extern const std::array<std::uint8_t, kElementCount> ElementClassTable;
