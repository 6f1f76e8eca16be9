#pragma once

#include <array>
#include <span>

#include "vtl/battle/engine/element.h"

inline constexpr std::array<Color, 12> kIonColors{{
    {255, 173, 0},
    {255, 140, 0},
    {255, 115, 0},
    {255, 82, 0},
    {255, 57, 0},
    {255, 24, 0},
    {255, 0, 0},
    {222, 0, 0},
    {189, 0, 0},
    {156, 0, 0},
    {123, 0, 0},
    {90, 0, 0},
}};

/// The life that a fading effect gets back at each step. Ion dots, warp ghosts and their like keep it in their thrust
/// counter, which the checksums of network play cover.
inline constexpr std::uint8_t kFadeRearm = 1;

/// For a death callback: the element lives one more frame in the next of the colours, until there is none.
void FadeThroughColors(Element& element, std::span<const Color> colors);

/// A death callback that fades through kIonColors.
void IonTrailFade(Element& element);

/// A dot in the first ion colour, beneath everything else, whose `fade` runs from the next frame on. For use during
/// pre-processing. Null when the pool is used up.
Element* SpawnExhaustDot(Point position, ElementCallback fade);

/// One exhaust dot at the ship's tail.
void SpawnIonTrail(const Element& ship);
