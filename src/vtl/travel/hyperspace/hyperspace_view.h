#pragma once

// The flight field as a piece of space: its pictures, its set-up and teardown, and the scrolling of the universe under
// the flagship, which burns its fuel. Everything here runs on the game thread with GraphicsMutex held.

#include <cstdint>

#include "vtl/battle/engine/angles.h"
#include "vtl/battle/engine/sized_images.h"

struct Frame;

/// The pictures of flight, loaded once by LoadHyperspaceGraphics.
struct HyperspaceArt {
    SizedImages ambient;    ///< Sparkles, twinkles, the radar's marks; the last frame is the shape stars collide with.
    SizedImages hyperstars; ///< Stars by size x 6 + colour, the portal, a group's warp-in and its icon.
    SizedImages quasistars; ///< The same for quasispace.
};
inline HyperspaceArt HyperspaceGraphics;

/// The objects of the space the flagship is in.
const SizedImages& SpaceObjectImages();

/// Loads what is not loaded yet. False when something is missing, which is logged.
bool LoadHyperspaceGraphics();
void FreeHyperspaceGraphics();

/// Prepares a flight: the fuel count, the pictures, the status column and the colours of the space. Answers 1.
int InitHyperspaceView();
/// Puts the battle's star pictures back. Answers 1.
int CloseHyperspaceView();

/// What the fuel count of a flight has gathered. Not saved: every flight starts afresh, and its first unit is free.
struct FuelCount {
    std::uint16_t xDistance = 0; ///< Display units flown, summed without their signs.
    std::uint16_t yDistance = 0;
    std::uint16_t remainder = 0; ///< In 1/16 universe unit, from before the last reset.
    std::uint8_t charged = 1;    ///< Whole universe units already paid for.
};
inline FuelCount FlightFuel;

/// Moves the view over the universe by what the camera asks, in display units, stopping at the universe's edges, and
/// answers in place with the movement made. In hyperspace it charges the fuel for the way.
void ScrollUniverseView(Vec2& shift);
