#pragma once

// Hyperspace has two kinds of coordinates. Universe units run 0..9999 on both axes with y upward, as the star
// catalogue has them; display units are the flight field's world units, with y downward, and the flagship's hyperspace
// position is kept in them. The conversions round to the nearest unit, in 64 bits because the products pass 10^9.

#include <cstdint>

#include "graphics/display.h"
#include "graphics/geometry.h"

/// The display units of one universe unit are kSpaceScaleX / 6250 across and kSpaceScaleY / 625 down.
inline constexpr std::int64_t kSpaceScaleX = std::int64_t{(32 * ScreenWidth - 2033) >> 4} * 195;
inline constexpr std::int64_t kSpaceScaleY = std::int64_t{(32 * ScreenHeight) >> 4} * 25;

inline constexpr int kUniverseMax = 9999;

/// The middle of the space window, in display units: where the flagship flies while the view can follow it.
inline constexpr Point kFlightCentre{(32 * ScreenWidth - 2047) >> 1, (32 * ScreenHeight) >> 1};

constexpr std::int32_t UniverseToDisplayX(std::int32_t x) {
    return static_cast<std::int32_t>((kSpaceScaleX * x + 3125) / 6250);
}
constexpr std::int32_t UniverseToDisplayY(std::int32_t y) {
    return static_cast<std::int32_t>((std::int64_t{kUniverseMax - y} * kSpaceScaleY + 312) / 625);
}
constexpr std::int32_t DisplayToUniverseX(std::int32_t d) {
    return static_cast<std::int32_t>((std::int64_t{d} * 6250 + kSpaceScaleX / 2) / kSpaceScaleX);
}
constexpr std::int32_t DisplayToUniverseY(std::int32_t d) {
    return static_cast<std::int32_t>(kUniverseMax - (std::int64_t{d} * 625 + kSpaceScaleY / 2) / kSpaceScaleY);
}

/// The display point of a universe point.
struct DisplayPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
constexpr DisplayPoint UniverseToDisplay(Point universe) {
    return {UniverseToDisplayX(universe.x), UniverseToDisplayY(universe.y)};
}
constexpr Point DisplayToUniverse(DisplayPoint display) {
    return {DisplayToUniverseX(display.x), DisplayToUniverseY(display.y)};
}

/// The largest position the view may take on each axis: the edge of the universe less half a unit, less one.
inline constexpr std::int32_t kDisplayLimitX =
    static_cast<std::int32_t>((kSpaceScaleX * 10000 + 3125) / 6250 - ((kSpaceScaleX + 3125) / 6250) / 2 - 1);
inline constexpr std::int32_t kDisplayLimitY =
    static_cast<std::int32_t>((kSpaceScaleY * 10000 + 312) / 625 - ((kSpaceScaleY + 312) / 625) / 2 - 1);

/// The universe point at the centre of the view, from the flagship's hyperspace position.
Point FlagshipViewPoint();

// The radar in the status column shows 756 x 600 universe units in a box of 56 x 53 pixels, the flagship at (28, 26).
inline constexpr Extent kRadarSpan{756, 600};
inline constexpr Extent kRadarBox{56, 53};
inline constexpr Point kRadarFlagship{28, 26};

/// The radar's scroll: the pixel, on the whole chart, of the box's corner when the flagship is at `flagship`.
constexpr Point RadarOrigin(Point flagship) {
    return {flagship.x * kRadarBox.width / kRadarSpan.width - kRadarFlagship.x,
            (kUniverseMax - flagship.y) * kRadarBox.height / kRadarSpan.height - kRadarFlagship.y};
}

/// Where a universe point shows in the radar box whose scroll is `origin`.
constexpr Point RadarPoint(Point universe, Point origin) {
    return {universe.x * kRadarBox.width / kRadarSpan.width - origin.x,
            (kUniverseMax - universe.y) * kRadarBox.height / kRadarSpan.height - origin.y};
}
