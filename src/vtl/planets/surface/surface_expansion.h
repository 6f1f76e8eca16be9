#pragma once

// The lander's surface: the map enlarged four times each way, with fine detail made up between the cells.

#include <cstdint>

#include "vtl/planets/surface/topography.h"

inline constexpr int kLargeMapScale = 4;
inline constexpr int kLargeMapWidth = kLargeMapScale * kSurfaceMapWidth;
inline constexpr int kLargeMapHeight = kLargeMapScale * kSurfaceMapHeight;

/// The generator of the fine detail. It is never seeded, so the detail differs from one visit to the next, while
/// nothing that is stored depends on it: from 0x12345678 at start-up, state = (state >> 4) x 227, and 0 goes on to
/// 987 x 227.
std::uint32_t SurfaceNoiseNext();

/// Fills `target`, four times as wide and high as `source`, by subdividing every cell. `roughness` sets the
/// noise everywhere, `spread` adds to it where the ground is steep. Draws nothing from the global generator.
void ExpandSurfaceMap(int roughness, int spread, const ElevationMap& source, const ElevationMap& target);
