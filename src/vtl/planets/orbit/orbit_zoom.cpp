#include "vtl/planets/orbit/orbit_zoom.h"

#include <cmath>

#include "graphics/draw_mode.h"
#include "vtl/planets/orbit/orbit_layout.h"

namespace {

constexpr int kLastStep = kOrbitZoomSteps - 1;
// How far from the centre the planet starts.
constexpr int kZoomReachX = 6 * kMapWidth / 10;
constexpr int kZoomReachY = 2 * (3 * (ScreenHeight - 93) / 10);

double ZoomScale(int step) {
    return step < kLastStep ? 1.134 - std::exp(-2.0 * step / kLastStep) : 1.0;
}

int Offset(int reach, double scale, bool positive) {
    const double sign = positive ? 1.0 : -1.0;
    return static_cast<int>(reach * (1.0 - scale) * sign + 0.5);
}

} // namespace

OrbitZoomStep OrbitZoomAt(int step, bool fromRight, bool fromBelow) {
    const double scale = ZoomScale(step);
    return {
        .position = {static_cast<std::int16_t>(kOrbitCentre.x + Offset(kZoomReachX, scale, fromRight)),
                     static_cast<std::int16_t>(kOrbitCentre.y + Offset(kZoomReachY, scale, fromBelow))},
        .scale = static_cast<int>(scale * kScaleIdentity + 0.5),
    };
}
