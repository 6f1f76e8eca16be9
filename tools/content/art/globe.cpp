/*
 * Draws a lit ball by laying a flat map over its visible half. RenderGlobe renders the map so that
 * its half width matches the radius, then looks up one map pixel for each pixel of the disc and
 * passes it to Lit, which adds sunlight and haze. Pixels outside the disc stay clear.
 */
#include "art/globe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kMapReach = 50;
constexpr float kPixelCentre = 0.5F;
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

constexpr struct { float x, y, z; } kSun{-0.62F, -0.52F, 0.59F};

// The night side stays light enough for a pilot to see what he is about to hit.
constexpr Pixel kNightLight{0.13F, 0.13F, 0.24F, 0};
constexpr Pixel kDayLight{1.05F, 1.0F, 0.86F, 0};
constexpr float kTwilight = 0.12F;
constexpr float kHazeFalloff = 2.2F;
constexpr float kNightHaze = 0.3F;

Pixel Lit(Pixel ground, Pixel air, float x, float y, float z) {
    // The twilight term carries light a little past the line where the sun's rays only graze the
    // ball.
    const float sun = std::clamp(x * kSun.x + y * kSun.y + z * kSun.z + kTwilight, 0.0F, 1.0F);
    const Pixel light = kNightLight + kDayLight * (sun * (2 - sun));
    const Pixel haze = air * (std::pow(1 - z, kHazeFalloff) * (kNightHaze + sun));
    const auto channel = [](float value) { return std::min(value, 1.0F); };
    return {channel(ground.r * light.r + haze.r), channel(ground.g * light.g + haze.g),
            channel(ground.b * light.b + haze.b), 1};
}

} // namespace

Picture RenderGlobe(const Drawing& map, int radius, Pixel air) {
    const Box square{-radius, -radius, 2 * radius, 2 * radius};
    const Picture ground = RenderDrawing(map, square, radius / kMapReach);
    const auto size = static_cast<float>(radius);
    const auto onMap = [&](float angle) {
        return std::clamp(static_cast<int>(std::floor(angle / kQuarterTurn * size)), -radius, radius - 1);
    };
    Picture globe{square};
    ForEachPoint(square, [&](int column, int row) {
        // Pixel centres never fall on 0,0, so the division by the distance from the middle cannot
        // meet a zero.
        const float x = (static_cast<float>(column) + kPixelCentre) / size;
        const float y = (static_cast<float>(row) + kPixelCentre) / size;
        if (x * x + y * y >= 1)
            return;
        // At x = 0.6, y = 0 the height z is 0.8 and the angle 0.64, so the ground comes from 0.41
        // of the way to the map's edge.
        const float z = std::sqrt(1 - (x * x + y * y));
        // An even stretch from the middle outwards has no poles at which the map would pinch.
        const float stretch = std::acos(z) / std::hypot(x, y);
        globe.at(column, row) = Lit(ground.get(onMap(x * stretch), onMap(y * stretch)), air, x, y, z);
    });
    return globe;
}
