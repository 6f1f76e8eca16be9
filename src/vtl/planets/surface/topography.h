#pragma once

// The elevation maps of planet surfaces: signed 8-bit cells, row by row, drawn by fault lines, craters, cloud bands
// and storms. Every random draw here comes from the global generator, which the caller has seeded with the body's
// seed; saved games rely on the order of the draws, so it may never change.

#include <cstdint>
#include <span>

#include "graphics/display.h"
#include "graphics/geometry.h"

/// The width of a planet's surface map, in cells; it wraps around left and right.
inline constexpr int kSurfaceMapWidth = ScreenWidth - 78;
inline constexpr int kSurfaceMapHeight = 75;
inline constexpr int kSurfaceMapCells = kSurfaceMapWidth * kSurfaceMapHeight;

/// A map of elevations, or of colour levels for a gas giant, which reads its cells as unsigned.
struct ElevationMap {
    std::span<std::int8_t> cells;
    int width = kSurfaceMapWidth;
    int height = kSurfaceMapHeight;

    [[nodiscard]] std::int8_t& at(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
};

/// Raises a band between two random lines across the rect and lowers the rest of each row, once a line; the band
/// wraps around the rect's width. A cell that would leave -128..127 keeps its value. Two draws a line.
void DeltaTopography(int lines, const ElevationMap& map, const Rect& rect, int step);

/// Adds `rim` to the outline and `inner` to the inside of the ellipse in the rect, wrapping on overflow; with
/// `clear`, each row of the ellipse is first set to 0. The ellipse may reach one cell past an even-sized rect.
void DeltaEllipse(const Rect& rect, const ElevationMap& map, int rim, int inner, bool clear);

/// Adds -3..+4 to every cell; one draw serves four cells.
void DitherTopography(const ElevationMap& map);

/// Puts back cells that wrapped past -128 or 127 (by a crater's rim) at the level around them.
void RepairTopographyWrap(const ElevationMap& map);

/// The cloud bands of a gas giant over the rect's rows, with their rough edges, then storms and dither. `bands`
/// is 1..25, so that a band is at least 3 rows high.
void MakeGasGiantBands(int bands, const ElevationMap& map, const Rect& rect, int step);

/// Places storms that keep 4 cells apart: each an oval with a rim and up to four nested levels.
void MakeStormSpots(int count, const ElevationMap& map);
