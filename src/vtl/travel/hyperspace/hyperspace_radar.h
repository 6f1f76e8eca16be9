#pragma once

// What flight shows besides the field: the radar box of the status column and the coordinates in the title box.
// The caller holds GraphicsMutex.

#include "graphics/color.h"
#include "graphics/geometry.h"

inline constexpr Color kRadarBackground{0, 115, 0};

// Frames of the ambient set.
inline constexpr int kLongSparkleFrame = 0;
inline constexpr int kShortSparkleFrame = 14;
inline constexpr int kRadarFlagshipFrame = 90;
inline constexpr int kRadarGroupFrame = 91;
inline constexpr int kRadarStarFrame = 92; ///< Plus the star's size.
inline constexpr int kRadarPortalFrame = 95;

/// Clears the box and draws the lines of the chart every 200 universe units across the part that it shows.
void DrawRadarGrid(int universeY, int universeX, Point radarOrigin);

/// The frame and the marks that come last: the flagship in the middle and the bevelled border.
void DrawRadarFrame();

/// The next DrawShownCoordinates writes, whatever it writes.
void ForgetShownCoordinates();
/// Writes the flagship's universe point into the title box when it differs from the one last written.
void DrawShownCoordinates(Point universe);
