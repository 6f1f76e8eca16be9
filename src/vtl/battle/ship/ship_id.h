#pragma once

#include <cstdint>

/// Saved games store these numbers.
enum class ShipId : std::uint32_t {
    None, ///< Also marks a ship that is gone for good.
    Pembrik,
    Syllox,
    Earthling,
    Yib,
    Wellibo,
    Garnuk,
    Krellim,
    Dabrone,
    Emrokai,
    Brannoc,
    Jeel,
    Corrask,
    Tabrisk,
    Kapreth,
    Zuvenne,
    Reshpa,
    Vaspeen,
    Tizzek,
    Velgor,
    Himbalo,
    Olvasti,
    Nexari,
    Quelvin,
    Lorvath,
    Oxtevi,
    Flagship,
    Ovenduul, ///< The battle station of the final battle.
    Drone,
};

/// The ships of the two-player mode have the ids from 1 to this.
inline constexpr int kSkirvaneShipCount = 25;
inline constexpr int kShipTypeCount = 28;

/// The word that a ship's resource keys are made with, as in "ship.quelvin.code"; null for no ship.
const char* ShipRaceWord(ShipId id);
