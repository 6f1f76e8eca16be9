#pragma once

// The places of the home system and the station's numbers that both roads play the opening by.

#include <cstdint>

/// Planets of the home system, and the moons of Earth, by their places in the system.
inline constexpr int kMercury = 0;
inline constexpr int kHomeWorld = 2;
inline constexpr int kJupiter = 4;
inline constexpr int kStarbase = 0;
inline constexpr int kEarthsMoon = 1;
/// The element class that lights the station's reactor.
inline constexpr int kReactorFuel = 6;
/// What the station gives the new alliance.
inline constexpr std::uint32_t kStationGift = 2500;
