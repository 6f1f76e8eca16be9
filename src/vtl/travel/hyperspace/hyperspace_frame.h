#pragma once

// Each frame of flight: the radar, the stars and portals near the flagship as elements that live one frame, the ship
// groups and the sparkles. The caller holds GraphicsMutex, inside the frame's batch.

#include "graphics/geometry.h"

struct Element;

/// The hook that flight passes to RunBattle: the calendar's tick, the natural portal, then HyperspaceFrame.
void HyperspaceFrameHook();

void HyperspaceFrame();

/// An element of one frame that shows an object of the space at that universe point, in the pictures of the space
/// that the flagship is in. Not linked yet; null when the pool is used up.
Element* MakeHyperspaceObject(Point universe);

/// A twinkle of light somewhere in the space window, linked beneath everything else.
void MakeAmbientSparkle();

/// The universe point under the flagship element, which can stand away from the middle at the universe's edges.
Point FlagshipUniversePoint(const Element& flagship);

// Where the natural portal opens in each space.
inline constexpr Point kHyperspacePortal{438, 6372};
inline constexpr Point kQuasispacePortal{5000, 5000};
/// The star of quasispace where a conversation waits instead of an exit.
inline constexpr Point kQuasispaceMeeting{6134, 5900};

/// The largest value of the portal that a device opens.
inline constexpr int kPlayerPortalFull = 10;
