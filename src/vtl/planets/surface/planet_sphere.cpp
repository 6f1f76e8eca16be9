/*
 * Renders a lit, turning sphere pixel by pixel from the flat surface map. BuildSphereLight and
 * BuildSphereMap fill two global tables, brightness and sample points, that RenderSphereFrame
 * later combines with the orbit view's colours and relief. StartPlanetSpin resets Spin and renders
 * at once, so the tables, the colour array and the relief must be ready before it. After that
 * AdvancePlanetSpin alternates between two frames: it draws the current one and has StepPlanetSpin
 * render the next column into the other.
 */
#include "vtl/planets/surface/planet_sphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "support/options.h"
#include "vtl/starsystem/system_visit.h"

SphereLight SphereLightTable{};
SphereSampleGrid SphereMapTable{};
PlanetSpin Spin{};

namespace {

constexpr int kRadiusSquared = kSphereRadius * kSphereRadius;          // 1369
constexpr int kRimSquared = (kSphereRadius + 1) * (kSphereRadius + 1); // 1444: a pixel of fading rim
constexpr int kGlowReach = kGlowSize / 2;
// Both hot spots lie one past the centre pixel (37 and 44, counted from 0), so the sphere and its
// ring stay concentric when stamped at the same point.
constexpr Point kSphereHotSpot{38, 38};
constexpr Point kGlowHotSpot{45, 45};
// 1.0 in the 16.16 fixed point of the light and weight tables; a product with them is shifted
// right by 16.
constexpr int kOne = 65536;
constexpr int kPulsesPerTurn = 12;

// Takes offsets from the centre, -37..37: (-37, -37) is cell 0, (0, 0) is 2812 and (37, 37) is
// 5624, the last.
int CellOf(int column, int row) {
    return (row + kSphereRadius) * kSphereSize + column + kSphereRadius;
}

// Sphere and glow share this buffer, so its contents last only until the next user. It holds 89 x
// 89 colours, enough for the 75 x 75 of the sphere.
std::span<Color> Scratch(OrbitViewData& orbit, int cells) {
    return {orbit.scratch, static_cast<std::size_t>(cells)};
}

std::uint8_t Saturated(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

/// The colour of one sphere pixel before it is lit, and the relief under it.
struct SurfacePoint {
    std::array<int, 3> channels{};
    int relief = 0;
};

// `position` must be a valid map column. Colours are read without wrapping because the rows of
// colorArray repeat their start; the elevation rows don't, hence the remainder. The relief comes
// from the first point alone, even where the colours are blended.
SurfacePoint Sample(const OrbitViewData& orbit, const SphereSample& sample, int position) {
    const auto colorAt = [&](Point point) { return orbit.colorArray[point.y * kColorArrayWidth + position + point.x]; };
    const Point first = sample.points[0];
    const int relief = orbit.elevation[first.y * kSurfaceMapWidth + (position + first.x) % kSurfaceMapWidth];
    if (sample.weights[0] == 0) {
        const Color color = colorAt(first);
        return {{color.r, color.g, color.b}, relief};
    }
    std::array<std::uint32_t, 3> sums{};
    std::uint32_t weights = 0;
    for (int k = 0; k < 4; ++k) {
        const Color color = colorAt(sample.points[k]);
        const std::uint32_t weight = sample.weights[k];
        sums[0] += weight * color.r;
        sums[1] += weight * color.g;
        sums[2] += weight * color.b;
        weights += weight;
    }
    SurfacePoint point;
    // The weights are rounded one by one, so their sum can miss 65536 slightly: with a sum of
    // 65535, a channel of 255 comes out as 254.
    for (int c = 0; c < 3; ++c)
        point.channels[c] = sums[c] >= 256U * kOne ? 255 : static_cast<int>(sums[c] >> 16);
    // The sum of the weights is taken as signed before it meets a negative elevation.
    point.relief = relief * static_cast<std::int32_t>(weights) >> 16;
    return point;
}

// Relief is added apart from the light, so slopes still show on the dark side. For a channel of
// 200, light 32768 and relief 16 the result is 100 + 25 = 125.
Color Lit(const SurfacePoint& point, int light, bool shielded, bool pulse, int pulseLevel) {
    const auto shade = [&](int k) { return Saturated((k * light >> 16) + (k * point.relief >> 7)); };
    if (!shielded)
        return {shade(point.channels[0]), shade(point.channels[1]), shade(point.channels[2])};
    // Three quarters of the value, each part rounded down: 101 gives 50 + 25 = 75.
    const auto dim = [](int k) { return (k >> 1) + (k >> 2); };
    // Added to red only: from 120 in near darkness to 220 in full light. Light 32768 gives 50 +
    // 120 = 170, which a pulse level of 100 lowers to 66.
    int glow = std::min(light * 100 >> 16, 255) + 120;
    if (pulse)
        glow = glow * pulseLevel / 256;
    return {Saturated(shade(point.channels[0]) + glow), shade(dim(point.channels[1])), shade(dim(point.channels[2]))};
}

Frame* GlowFrameShown(const OrbitViewData& orbit) {
    // Only the throbbing style has a second glow frame.
    return Frame_AtIndex(orbit.shieldGlow, Spin.pulse ? Spin.currentFrame : 0);
}

} // namespace

void BuildSphereLight(int x, int y) {
    const double height = 1.2 * std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    double lx = -x;
    double ly = -y;
    double lz = height;
    if (const double length = std::sqrt(lx * lx + ly * ly + lz * lz); length > 0) {
        lx /= length;
        ly /= length;
        lz /= length;
    } else {
        lz = 1; // a body at its star's centre is lit from the front
    }
    for (int m = -kSphereRadius; m <= kSphereRadius; ++m) {
        for (int o = -kSphereRadius; o <= kSphereRadius; ++o) {
            const int squared = o * o + m * m;
            std::int32_t& value = SphereLightTable[CellOf(o, m)];
            // Zero also serves as the mask: RenderSphereFrame makes such a cell transparent.
            if (squared >= kRimSquared) {
                value = 0;
                continue;
            }
            // This depth is flatter than that of a true sphere: at (26, 26) it is about 18.7 where
            // a sphere has 4.1. The normal therefore isn't of unit length and is divided by its
            // own length below.
            const double w = std::sqrt(kRadiusSquared - o * o) * std::sqrt(kRadiusSquared - m * m) / kSphereRadius;
            const double length = std::sqrt(o * o + m * m + w * w);
            // The floor of 0.1 keeps the night side faintly visible, and above zero so that it
            // isn't taken for the outside of the disc.
            double d = std::max((o * lx + m * ly + w * lz) / length, 0.1);
            // Between radius 37 and 38 the light fades to soften the edge: at (37, 6) the radius
            // is about 37.48, which leaves 0.52 of it.
            if (squared > kRadiusSquared)
                d = std::max(d * (1 - (std::sqrt(squared) - kSphereRadius)), 0.0);
            value = static_cast<std::int32_t>(d * kOne);
        }
    }
}

// Blends the four map cells around (u, v) by the inverse of their distance. For u = 10.5 and v =
// 20 the next row is the same row, so the points coincide in pairs and both columns get half the
// weight. Out of range input is clamped to 0 or 74.
SphereSample SphereSampleWeights(double u, double v) {
    constexpr double kLast = kSphereSize - 1;
    const auto clamp = [](double value) { return value < 0 ? 0.0 : (value >= kSphereSize ? kLast : value); };
    u = clamp(u);
    v = clamp(v);
    const int column = static_cast<int>(std::floor(u));
    const int row = static_cast<int>(std::floor(v));
    const double fx = u - column;
    const double fy = v - row;
    SphereSample sample;
    sample.points[0] = {column, row};
    // On a whole cell the first distance is 0 and its inverse would be infinite. The weights stay
    // 0, which Sample reads as the first point alone.
    if (fx == 0 && fy == 0)
        return sample;
    // A sample below the last row would read past the map; the last row stands in for it.
    const int nextColumn = fx != 0 ? column + 1 : column;
    const int nextRow = fy != 0 ? std::min(row + 1, kSphereSize - 1) : row;
    // The next column can be 75, one past the window. At the last position that is colour
    // kSurfaceMapWidth + 74, the final one of the row in colorArray.
    sample.points[1] = {nextColumn, row};
    sample.points[2] = {column, nextRow};
    sample.points[3] = {nextColumn, nextRow};
    const std::array<double, 4> inverse{1 / std::hypot(fx, fy), 1 / std::hypot(1 - fx, fy), 1 / std::hypot(fx, 1 - fy),
                                        1 / std::hypot(1 - fx, 1 - fy)};
    const double total = inverse[0] + inverse[1] + inverse[2] + inverse[3];
    for (int k = 0; k < 4; ++k)
        sample.weights[k] = static_cast<std::uint32_t>(std::floor(inverse[k] / total * kOne + 0.5));
    return sample;
}

void BuildSphereMap(int tilt) {
    constexpr double kMostDistance = 36.9;
    constexpr double kMiddle = kSphereSize / 2.0;
    const double turn = tilt * std::numbers::pi / 180;
    for (int y = -kSphereRadius; y <= kSphereRadius; ++y) {
        for (int x = -kSphereRadius; x <= kSphereRadius; ++x) {
            SphereSample& sample = SphereMapTable[CellOf(x, y)];
            // The same limit as in BuildSphereLight, so these cells have light 0 and are not
            // sampled; they still get a valid point.
            if (x * x + y * y >= kRimSquared) {
                sample = {};
                sample.points[0] = {x + kSphereRadius, y + kSphereRadius};
                continue;
            }
            // Rim pixels lie beyond radius 37, where the argument of acos would pass 1 and give
            // NaN. The cap holds it to 36.9 / 37.
            const double d = std::min(std::sqrt(x * x + y * y), kMostDistance);
            // Turning the angle here tilts the axis, while the disc and its light stay as they
            // are.
            const double a = std::atan2(y, x) + turn;
            const double latitude = std::acos(d * std::sin(a) / -kSphereRadius);
            const double v = latitude * kSphereSize / std::numbers::pi;
            double u = kMiddle;
            // Circles of latitude shrink towards the poles, so the distance from the middle column
            // is stretched by 1 / sin(latitude). Right at a pole that would blow up, and the
            // middle column is used. Untilted, x = 18 on the equator gives u of about 49.6, some
            // 12 columns from the middle.
            if (latitude > 0.05 && latitude < 3.1)
                u = (std::acos(d * std::cos(a) / -kSphereRadius) * kSphereSize / std::numbers::pi - kMiddle) /
                        std::sin(latitude) +
                    kMiddle;
            sample = SphereSampleWeights(u, v);
        }
    }
}

FrameSet* MakeShieldGlow() {
    constexpr int kInnerSquared = 1370;
    constexpr int kOuterSquared = 2025;
    FrameSet* set = FrameSet_New({FrameSetFlag::Pixmap, FrameSetFlag::Alpha}, kGlowSize, kGlowSize, 1);
    Frame* frame = FrameSet_FirstFrame(set);
    std::vector<Color> pixels(static_cast<std::size_t>(kGlowSize) * kGlowSize, kTransparent);
    for (int row = -kGlowReach; row <= kGlowReach; ++row) {
        for (int column = -kGlowReach; column <= kGlowReach; ++column) {
            const int squared = column * column + row * row;
            // Keeps the pixels outside the sphere's radius of 37 and inside 45.
            if (squared >= kOuterSquared || squared < kInnerSquared)
                continue;
            const double r = std::sqrt(squared);
            const double d = r - kSphereRadius;
            Color& pixel = pixels[static_cast<std::size_t>((row + kGlowReach) * kGlowSize + column + kGlowReach)];
            // The inner edge fades in over the sphere's own fading rim, up to alpha 176 at 37.8.
            // Beyond it the ring is opaque and its red falls with distance, from about 200 to 55
            // at radius 44.
            if (r <= 37.8)
                pixel = {255, 0, 0, static_cast<std::uint8_t>(d * 220)};
            else
                pixel = {static_cast<std::uint8_t>(std::max(0, 220 - static_cast<int>(d * 165 / 7))), 0, 0, kOpaque};
        }
    }
    Frame_WriteColors(frame, pixels, kGlowSize, kGlowSize);
    Frame_SetHotSpot(frame, kGlowHotSpot);
    return set;
}

int ShieldPulseLevel(int position) {
    // Counted in 1/256 of a column, so that a throb need not span a whole number of columns.
    constexpr int kPeriod = kSurfaceMapWidth * 256 / kPulsesPerTurn;
    // A triangle wave: 256 at position 0, down to 100 half a period later and up again.
    return std::abs(position * 256 % kPeriod - kPeriod / 2) * 156 / (kPeriod / 2) + 100;
}

void RenderSphereFrame(OrbitViewData& orbit, Frame* frame, int position, bool pulse) {
    const int level = ShieldPulseLevel(position);
    const std::span<Color> pixels = Scratch(orbit, kSphereCells);
    for (int cell = 0; cell < kSphereCells; ++cell) {
        const int light = SphereLightTable[cell];
        pixels[cell] = light == 0
                           ? kTransparent
                           : Lit(Sample(orbit, SphereMapTable[cell], position), light, Spin.shielded, pulse, level);
    }
    Frame_WriteColors(frame, pixels, kSphereSize, kSphereSize);
    Frame_SetHotSpot(frame, kSphereHotSpot);
}

// Works from the undimmed ring at every step; dimming the previous result would darken it further
// and further. If the ring can't be read, the target keeps what it had.
void PulseShieldGlow(OrbitViewData& orbit, const Frame* undimmed, int position, Frame* target) {
    const int level = ShieldPulseLevel(position);
    const std::span<Color> pixels = Scratch(orbit, kGlowSize * kGlowSize);
    if (!Frame_ReadColors(undimmed, pixels, kGlowSize, kGlowSize))
        return;
    for (Color& pixel : pixels) {
        // Opaque pixels lose colour and still cover what is behind them; translucent ones lose
        // alpha alone, as lowering both would dim them twice. At level 100 a red of 200 becomes 78
        // and an alpha of 176 becomes 68.
        if (pixel.a == kOpaque) {
            pixel.r = static_cast<std::uint8_t>(pixel.r * level / 256);
            pixel.g = static_cast<std::uint8_t>(pixel.g * level / 256);
            pixel.b = static_cast<std::uint8_t>(pixel.b * level / 256);
        } else if (pixel.a != 0) {
            pixel.a = static_cast<std::uint8_t>(pixel.a * level / 256);
        }
    }
    Frame_WriteColors(target, pixels, kGlowSize, kGlowSize);
    Frame_SetHotSpot(target, Frame_GetHotSpot(undimmed));
}

void StartPlanetSpin(OrbitViewData& orbit, int direction, bool shielded) {
    // Replaces the whole state, so pulse and nextStep don't carry over from the last body. The
    // first step flips the frame to 0 and moves to column 1, or to the last column when turning
    // backwards.
    Spin = {.direction = direction, .position = 0, .currentFrame = 1, .shielded = shielded};
    if (shielded && orbit.shieldGlow != nullptr && opt_pulseshield == PresentationStyle::ThreeDo) {
        // undimmedGlow now owns the original ring; FreeOrbitSurface depends on it being non-null
        // to release both sets.
        orbit.undimmedGlow = orbit.shieldGlow;
        orbit.shieldGlow =
            FrameSet_FirstFrame(FrameSet_New({FrameSetFlag::Pixmap, FrameSetFlag::Alpha}, kGlowSize, kGlowSize, 2));
        Spin.pulse = true;
    }
    StepPlanetSpin(orbit);
}

void StepPlanetSpin(OrbitViewData& orbit) {
    Spin.currentFrame ^= 1;
    Spin.position += Spin.direction;
    if (Spin.position < 0)
        Spin.position = kSurfaceMapWidth - 1;
    else if (Spin.position >= kSurfaceMapWidth)
        Spin.position = 0;
    RenderSphereFrame(orbit, Frame_AtIndex(orbit.sphereFrames, Spin.currentFrame), Spin.position, Spin.pulse);
    if (Spin.pulse)
        PulseShieldGlow(orbit, orbit.undimmedGlow, Spin.position, Frame_AtIndex(orbit.shieldGlow, Spin.currentFrame));
}

// The sphere isn't affected: it reads colorArray, which was copied from the map earlier, and Lit
// reddens it separately.
void TintShieldedMap(OrbitViewData& orbit) {
    if (orbit.mapImage == nullptr)
        return;
    DrawContext* context = Context_New();
    {
        const ContextScope scope{context};
        Context_SetFrame(orbit.mapImage);
        Context_SetFgColor(Color{255, 0, 0});
        const DrawMode previous = Context_SetDrawMode({DrawKind::Additive, kFullStrength});
        Draw_FilledRect({{}, orbit.mapImage->size});
        Context_SetDrawMode(previous);
    }
    Context_Delete(context);
}

void DrawPlanetSphere(const OrbitViewData& orbit, Point point) {
    const DrawBatch batch;
    Draw_Stamp({point, Frame_AtIndex(orbit.sphereFrames, Spin.currentFrame)});
    if (orbit.shieldGlow != nullptr)
        Draw_Stamp({point, GlowFrameShown(orbit)});
}

void DrawPlanetAtCentre(const OrbitViewData& orbit) {
    const ContextScope scope{OrbitContext};
    DrawPlanetSphere(orbit, {kSurfaceMapWidth / 2, (ScreenHeight - 102) / 2});
}

Ticks PlanetSpinStepTicks() {
    // One step is one column, so the 10080 ticks of a turn are shared among the map's columns,
    // rounded down.
    return 10080 / kSurfaceMapWidth;
}

void AdvancePlanetSpin(bool onlyWhenDue) {
    if (CurrentSystem == nullptr || CurrentSystem->orbit.sphereFrames == nullptr)
        return;
    const Ticks now = Time_Now();
    // Reading the difference as signed keeps the test right when the tick counter wraps between
    // the two times.
    if (onlyWhenDue && static_cast<std::int32_t>(now - Spin.nextStep) < 0)
        return;
    // Counted from now and not from the missed time, so a late call delays the spin and no burst
    // of steps follows.
    Spin.nextStep = now + PlanetSpinStepTicks();
    // Drawn before the step, which then renders into the other frame and leaves the one just
    // stamped intact.
    DrawPlanetAtCentre(CurrentSystem->orbit);
    StepPlanetSpin(CurrentSystem->orbit);
}
