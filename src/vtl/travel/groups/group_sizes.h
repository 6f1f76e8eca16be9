#pragma once

#include <array>
#include <cstdint>

#include "vtl/state/fleet_records.h"

/// How many ships a group of a race brings, in hyperspace and in a star system alike.
struct GroupSize {
    std::uint8_t fewest = 0;
    std::uint8_t most = 0;
};

/// By Race. A race of size {0, 0} sends no groups.
inline constexpr std::array<GroupSize, kRaceCount> kGroupSizes{{
    {1, 5}, // Pembrik
    {0, 0}, // Syllox
    {0, 0}, // Earthling
    {1, 5}, // Yib
    {1, 5}, // Wellibo
    {0, 0}, // Garnuk
    {1, 5}, // Krellim
    {1, 5}, // Dabrone
    {1, 5}, // Emrokai
    {1, 5}, // Brannoc
    {1, 5}, // Jeel
    {1, 5}, // Corrask
    {1, 1}, // Tabrisk
    {1, 5}, // Kapreth
    {1, 5}, // Zuvenne
    {1, 5}, // Reshpa
    {1, 1}, // Vaspeen
    {1, 5}, // Tizzek
    {1, 5}, // Velgor
    {1, 5}, // Himbalo
    {0, 0}, // Olvasti
    {1, 5}, // Nexari
    {1, 5}, // Corrask rebels
    {0, 0}, // drone
}};

/// The size of a group of that race; none for a race that the race list lacks.
constexpr GroupSize GroupSizeOf(std::uint8_t race) {
    return race < kGroupSizes.size() ? kGroupSizes[race] : GroupSize{};
}
