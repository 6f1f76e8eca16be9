#pragma once

// The planet of the orbit view: a sphere of radius 37 that turns once in about 12 seconds, lit from its star, with
// the surface map wrapped onto it along its axial tilt. A shielded body is red and wears a glowing ring, which
// throbs with the throbbing shield style. The caller holds GraphicsMutex throughout.

#include <array>
#include <cstdint>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "support/clock.h"
#include "vtl/planets/surface/topography.h"

struct DrawContext;
struct Frame;
struct FrameSet;
struct OrbitViewData;

inline constexpr int kSphereRadius = 37;
inline constexpr int kSphereSize = 2 * kSphereRadius + 1;
inline constexpr int kSphereCells = kSphereSize * kSphereSize;
inline constexpr int kGlowSize = 89;
/// Each row of the map followed by its first 75 colours again, so that no window of the sphere wraps.
inline constexpr int kColorArrayWidth = kSurfaceMapWidth + kSphereSize;

/// Brightness of each pixel in 1/65536, row by row from the top; 0 off the disc.
using SphereLight = std::array<std::int32_t, kSphereCells>;

/// Where one pixel of the sphere takes its colour in the 75-wide window of the surface.
struct SphereSample {
    std::array<Point, 4> points{};          ///< Column and row in the window.
    std::array<std::uint32_t, 4> weights{}; ///< In 1/65536; a first weight of 0: the first point alone.
};
using SphereSampleGrid = std::array<SphereSample, kSphereCells>;

/// Built once for each orbit entry; one body is orbited at a time.
extern SphereLight SphereLightTable;
extern SphereSampleGrid SphereMapTable;

/// How the sphere turns.
struct PlanetSpin {
    int direction = 1;
    int position = 0; ///< The map column at the window's left edge.
    int currentFrame = 0;
    bool pulse = false; ///< The shield throbs.
    bool shielded = false;
    Ticks nextStep = 0;
};
extern PlanetSpin Spin;

/// The orbit view's own context, whose frame is the screen; the planet is drawn in it. Set while an orbit view is
/// loaded.
inline DrawContext* OrbitContext = nullptr;

/// Lights the sphere from its star, for a body at that orbit position (a moon: its planet's).
void BuildSphereLight(int x, int y);

/// How the map wraps onto the sphere at that axial tilt, in degrees.
void BuildSphereMap(int tilt);
SphereSample SphereSampleWeights(double u, double v);

/// A new glow ring of 89 x 89 with its hot spot at the centre; the caller owns it.
FrameSet* MakeShieldGlow();

/// Starts turning the body in orbit, +1 or -1 a step, and renders the first frame. With the throbbing style a
/// shielded body's glow is set aside and a pair of frames takes its place, to receive its dimmed copies.
void StartPlanetSpin(OrbitViewData& orbit, int direction, bool shielded);

/// Turns one column on and renders the next frame into the frame that is not shown.
void StepPlanetSpin(OrbitViewData& orbit);

/// The shield's brightness at that position, in 1/256: 100..256, twelve throbs a turn.
int ShieldPulseLevel(int position);

void RenderSphereFrame(OrbitViewData& orbit, Frame* frame, int position, bool pulse);

/// Writes the undimmed glow into `target`, dimmed to the pulse level of that position.
void PulseShieldGlow(OrbitViewData& orbit, const Frame* undimmed, int position, Frame* target);

/// Lays red over the whole map image of a shielded body.
void TintShieldedMap(OrbitViewData& orbit);

/// Stamps the current sphere frame, and the glow where there is one, centred on that point of the current context.
void DrawPlanetSphere(const OrbitViewData& orbit, Point point);

/// DrawPlanetSphere in the middle of the orbit view's planet area, in OrbitContext.
void DrawPlanetAtCentre(const OrbitViewData& orbit);

/// The ticks between two steps, so that one turn takes about 12 seconds whatever the map's width.
Ticks PlanetSpinStepTicks();

/// Draws the current frame and renders the next, when `onlyWhenDue` is false or the step is due. Does nothing
/// outside an orbit view.
void AdvancePlanetSpin(bool onlyWhenDue);
