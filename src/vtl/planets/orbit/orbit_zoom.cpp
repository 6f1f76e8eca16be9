/*
 * Animates the planet from a random corner to the centre of the orbit view. OrbitZoomAt works out
 * position and scale from the step number alone, so the path needs no state between steps.
 * ZoomIntoOrbit erases the last drawing from the extra screen, draws the next one and turns the
 * planet a little, holding GraphicsMutex for the drawing but not for the wait.
 */
#include "vtl/planets/orbit/orbit_zoom.h"

#include <cmath>

#include "graphics/context.h"
#include "graphics/draw_mode.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "support/clock.h"
#include "support/random.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/starsystem/system_visit.h"

namespace {

constexpr Ticks kZoomStepTicks = 35;
constexpr int kLastStep = kOrbitZoomSteps - 1;
// How far from the centre the planet starts.
constexpr int kZoomReachX = 6 * kMapWidth / 10;
// The division truncates before the doubling, so the reach is even: a ScreenHeight of 240 gives
// 441 / 10 = 44, then 88.
constexpr int kZoomReachY = 2 * (3 * (ScreenHeight - 93) / 10);

// Grows fast at first and then slowly: 0.134 at step 0, about 0.766 at step 14 and 0.989 at step
// 27. The formula would end just short of 1, so the last step is set to full size exactly.
double ZoomScale(int step) {
    return step < kLastStep ? 1.134 - std::exp(-2.0 * step / kLastStep) : 1.0;
}

// Half is added and the result truncated towards zero, so the planet starts 126 pixels right or 125 left: the two
// corners are not mirror images.
int HalfUpTruncated(double value) {
    return static_cast<int>(std::trunc(value + 0.5));
}

// Shrinks as the scale grows and is 0 at scale 1 for both signs, so the last step lands exactly on
// kOrbitCentre.
int Offset(int reach, double scale, bool positive) {
    const double sign = positive ? 1.0 : -1.0;
    return HalfUpTruncated(reach * (1.0 - scale) * sign);
}

/// The area that a stamp of the frame at the point of the orbit view covers on the screen.
Rect ScreenRectOf(const Frame* frame, Point at) {
    // No scale enters here: this is the full-size area, moved by the view's corner because the
    // restore works in screen positions.
    Rect rect{};
    Frame_GetRect(frame, rect);
    rect.corner.x = static_cast<std::int16_t>(rect.corner.x + at.x + kOrbitViewClip.corner.x);
    rect.corner.y = static_cast<std::int16_t>(rect.corner.y + at.y + kOrbitViewClip.corner.y);
    return rect;
}

} // namespace

OrbitZoomStep OrbitZoomAt(int step, bool fromRight, bool fromBelow) {
    const double scale = ZoomScale(step);
    return {
        .position = {static_cast<std::int16_t>(kOrbitCentre.x + Offset(kZoomReachX, scale, fromRight)),
                     static_cast<std::int16_t>(kOrbitCentre.y + Offset(kZoomReachY, scale, fromBelow))},
        .scale = HalfUpTruncated(scale * kScaleIdentity),
    };
}

void ZoomIntoOrbit() {
    const std::uint32_t corner = Random_next();
    // Two low bits pick the corner: a draw ending in binary 10 starts at the right and above.
    const bool fromRight = (corner & 1) == 0;
    const bool fromBelow = (corner & 2) == 0;
    OrbitViewData& orbit = CurrentSystem->orbit;
    // The glow, when there is one, sets the area to erase; otherwise the sphere does.
    const Frame* erased = orbit.shieldGlow ? orbit.shieldGlow : orbit.sphereFrames;

    Rect lastDrawn{};
    for (int step = 0; step < kOrbitZoomSteps; ++step) {
        const Ticks stepEnd = Time_Now() + kZoomStepTicks;
        const OrbitZoomStep zoom = OrbitZoomAt(step, fromRight, fromBelow);
        {
            MutexGuard graphics{GraphicsMutex};
            ContextScope context{OrbitContext};
            DrawBatch batch;
            // The first step has nothing to erase, and lastDrawn is still empty.
            if (step > 0)
                Screen_RestoreFromExtra(&lastDrawn);
            const ScaleMethod oldMethod = Draw_SetScaleMode(ScaleMethod::Bilinear);
            const int oldScale = Draw_SetScale(zoom.scale);
            DrawPlanetSphere(orbit, zoom.position);
            Draw_SetScale(oldScale);
            Draw_SetScaleMode(oldMethod);
            StepPlanetSpin(orbit);
        }
        lastDrawn = ScreenRectOf(erased, zoom.position);
        Thread_SleepUntil(stepEnd);
    }
}
