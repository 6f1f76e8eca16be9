#pragma once

// The torus that battles are fought on, in world units. The camera keeps the action in the middle of it by moving
// every element, so positions mean something only in relation to each other.

#include "graphics/display.h"
#include "graphics/geometry.h"
#include "vtl/battle/engine/angles.h"
#include "vtl/core_content.h"

/// The part of the screen that shows the arena, in pixels.
inline constexpr Extent kPlayArea{ScreenWidth - kStatusStripWidth, ScreenHeight};

/// At the closest zoom.
inline constexpr int kUnitsPerPixel = 4;
inline constexpr int kPixelShift = 2;

inline constexpr int kArenaWidth = kPlayArea.width * 32;
inline constexpr int kArenaHeight = kPlayArea.height * 32;
inline constexpr Point kArenaCentre{kArenaWidth / 2, kArenaHeight / 2};

constexpr int PixelsToWorld(int pixels) {
    return pixels * kUnitsPerPixel;
}
constexpr Point PixelsToWorld(Point pixels) {
    return {PixelsToWorld(pixels.x), PixelsToWorld(pixels.y)};
}
constexpr Point WorldToPixels(Point world) {
    return {world.x >> kPixelShift, world.y >> kPixelShift};
}
constexpr Point SnapToPixel(Point world) {
    return PixelsToWorld(WorldToPixels(world));
}

/// Brings a coordinate into 0 .. size - 1.
constexpr int WrapCoordinate(int value, int size) {
    return (value % size + size) % size;
}

constexpr Point WrapIntoArena(Point world) {
    return {WrapCoordinate(world.x, kArenaWidth), WrapCoordinate(world.y, kArenaHeight)};
}

/// Takes the way across the arena's edge on each axis where that is shorter.
constexpr Vec2 WrapDelta(Vec2 delta) {
    const auto wrap = [](int value, int size) {
        if (value > size / 2)
            return value - size;
        return value < -size / 2 ? value + size : value;
    };
    return {wrap(delta.x, kArenaWidth), wrap(delta.y, kArenaHeight)};
}

/// The way from one point to another that does not cross an edge.
constexpr Vec2 DirectDelta(Point from, Point to) {
    return {to.x - from.x, to.y - from.y};
}

/// The shortest way from one point to another.
constexpr Vec2 WrappedDelta(Point from, Point to) {
    return WrapDelta(DirectDelta(from, to));
}

/// The square of a displacement's length in pixels, with each axis first cut to whole pixels.
constexpr int PixelDistanceSquared(Vec2 delta) {
    return (delta / kUnitsPerPixel).lengthSquared();
}

constexpr bool WithinPixels(Vec2 delta, int pixels) {
    return PixelDistanceSquared(delta) <= pixels * pixels;
}
