#pragma once

// The surface map window at the foot of the orbit view, as the scans, the landing cursor, the lander and the reports
// draw into it, and the price of a landing. Everything here runs on the game thread; what draws says so, and its
// caller holds GraphicsMutex.

#include <cstdint>

#include "graphics/geometry.h"

struct DrawContext;

/// The screen, clipped to the map window: as wide as the space window and 75 rows high, against the space window's
/// right and bottom edges. Made on first use; `made`, when given, tells whether this call made it. It lives until
/// FreeScanContext, which the release of the orbit view calls.
DrawContext* GetScanContext(bool* made = nullptr);
void FreeScanContext();

/// Puts a rect of the current context back from the extra screen. The rect counts from the context's clip corner; its
/// top is taken down to an even row, and then it is one row higher.
void RestoreRectFromExtra(const Rect& rect);

/// A place on the lander's surface: 4 units to a pixel of the map window, x wrapping at 4 x the map's width, y 0..299.
struct LandingPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

/// Packs a landing point as the lander takes it: x in the low 16 bits, y in the high.
constexpr std::uint32_t PackLandingPoint(LandingPoint point) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y)) << 16 | static_cast<std::uint16_t>(point.x);
}

/// Redraws the map window: the plain map and the nodes that a scan has revealed, and, given a landing point, the
/// cursor there, drawn plainly; what lay under it before is not put back. The caller holds GraphicsMutex.
void RefreshSurfaceMap(const LandingPoint* landing);

/// The fuel that a landing costs, in hundredths of a unit: twice the gravity, at most 300.
std::uint32_t LanderFuelCost();
