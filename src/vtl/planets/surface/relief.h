#pragma once

// The relief that shades the turning sphere: the elevations stretched to a fixed range, less the level of the
// ground around each cell, so that the sphere shows hills and valleys rather than continents.

#include "vtl/planets/surface/topography.h"

/// A column of the map around one row, its rows weighted by their distance from that row.
struct ColumnWindow {
    int lowest = 0;
    int highest = 0;
    int average = 0;
};

/// The rows from 8 above to 7 below `row` that lie on the map, of column `column` (taken around the width).
ColumnWindow ColumnWindowStats(const ElevationMap& map, int column, int row);

/// In place, cell by cell from the top-left, so that each cell sees its neighbours' new values above and before it.
void NormalizeRelief(const ElevationMap& map);
