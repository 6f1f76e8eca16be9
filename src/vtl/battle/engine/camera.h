#pragma once

// The view of the arena. Zooming is a matter of looks alone; only the shift, which no option changes, moves elements.

#include <cstdint>

#include "vtl/battle/engine/arena.h"

/// Smooth zoom counts in 1/256: kClosestSmoothZoom is 1:1 and kFarthestSmoothZoom 1:4.
inline constexpr int kClosestSmoothZoom = 256;
inline constexpr int kFarthestSmoothZoom = 1024;
/// Stepped zoom is 0, 1 or 2, for the large, medium and small pictures.
inline constexpr int kFarthestZoomStep = 2;

inline int CurrentZoom = 0;
/// The farthest zoom of the mode in use.
inline int ZoomLimit = 0;
/// The world position of the play area's top-left corner.
inline Point ViewOrigin;

enum class ViewChange : std::uint8_t { None, Scrolled, Zoomed };

struct ViewUpdate {
    ViewChange change = ViewChange::None;
    Vec2 shift; ///< What every element moves by to keep the ships in the middle.
};

bool IsZoomSmooth();

/// Puts the zoom out of range, so that the next frame chooses one afresh.
void ResetCamera();

/// The closest zoom that shows two ships this far apart.
int ChooseZoomLevel(Vec2 distance);

/// Aims at the ships' next positions, and scrolls the stars to match.
ViewUpdate FollowShips();

/// Turns the view towards a centre and a zoom; gently, when there is just one ship to follow.
ViewUpdate ComputeView(Point centre, int zoom, int shipCount);

/// The pixel of the play area that shows a point `offset` from the view's corner. Each level of `depth` puts it
/// twice as far away.
Point ProjectOffset(Vec2 offset, int depth = 0);

inline Point WorldToScreen(Point world) {
    return ProjectOffset(DirectDelta(ViewOrigin, world));
}

/// Which pictures suit the zoom: 0 large, 1 medium, 2 small.
int ZoomSizeIndex();

/// The scale that those pictures are drawn at, in 1/256.
int ZoomDrawScale();
