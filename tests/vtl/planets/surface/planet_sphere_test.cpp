/*
 * Draws the shield glow and the turning planet sphere on headless graphics and reads single pixels
 * back. The fixture allocates an orbit surface, paints it grey and builds light and map. The tests
 * then start the spin, step it by hand or by a fake clock, and look at the frame it shows. The
 * globals CurrentSystem, OrbitContext and opt_pulseshield are put back afterwards, so that no
 * later test meets a pointer into a dead fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/draw_queue.h"
#include "graphics/frame.h"
#include "support/clock.h"
#include "support/options.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/support/fixtures/fake_clock.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/starsystem/system_visit.h"

namespace {

// Column and row count from the middle of the glow, so (0, 0) is its centre.
Color GlowPixel(const Frame* glow, int column, int row) {
    return Frame_GetPixel(glow, {column + kGlowSize / 2, row + kGlowSize / 2});
}

TEST(PlanetSphere, TheGlowFadesInAtItsInnerEdgeAndOutToItsRim) {
    const HeadlessGraphics graphics;
    FrameSet* glow = MakeShieldGlow();
    const Frame* frame = FrameSet_FirstFrame(glow);
    // (37, 1) lies about 37.01 pixels from the centre and has only a trace of alpha; one pixel
    // further out the glow is opaque.
    EXPECT_EQ(GlowPixel(frame, 37, 1).a, 2);
    EXPECT_EQ(GlowPixel(frame, 38, 0), (Color{197, 0, 0, 255}));
    EXPECT_EQ(GlowPixel(frame, 0, 0).a, 0);
    EXPECT_EQ(GlowPixel(frame, 44, 44).a, 0);
    EXPECT_EQ(Frame_GetHotSpot(frame), (Point{45, 45}));
    FrameSet_Destroy(glow);
    PGX_DrainDrawQueue();
}

TEST(PlanetSphere, TheShieldThrobsTwelveTimesATurnBetween100And256) {
    std::vector<int> levels;
    for (int position = 0; position < kSurfaceMapWidth; ++position)
        levels.push_back(ShieldPulseLevel(position));
    // Exactly 100 falls between two columns.
    EXPECT_EQ(*std::ranges::min_element(levels), 101);
    EXPECT_EQ(*std::ranges::max_element(levels), 256);
    int peaks = 0;
    // The modulo makes the first and last columns neighbours. A crest of two equal columns counts
    // once, at its left one, because only the left comparison is strict.
    for (int p = 0; p < kSurfaceMapWidth; ++p)
        peaks += levels[p] > levels[(p + kSurfaceMapWidth - 1) % kSurfaceMapWidth] &&
                         levels[p] >= levels[(p + 1) % kSurfaceMapWidth]
                     ? 1
                     : 0;
    EXPECT_EQ(peaks, 12);
}

/// An orbit view with a grey map, lit from the star on its right.
class TurningSphere : public testing::Test {
protected:
    void SetUp() override {
        CurrentSystem = &visit;
        AllocOrbitSurface(visit.orbit);
        // With one even grey, a difference in brightness can only come from the light.
        std::fill_n(visit.orbit.colorArray, kColorArrayWidth * kSurfaceMapHeight, Color{128, 128, 128});
        BuildSphereLight(-1000, 0);
        BuildSphereMap(0);
    }
    void TearDown() override {
        FreeOrbitSurface(visit);
        PGX_DrainDrawQueue();
        CurrentSystem = nullptr;
    }
    // Reads from the frame that the spin shows at the moment, counted from the centre of the disc.
    Color Pixel(int column, int row) {
        return Frame_GetPixel(Frame_AtIndex(visit.orbit.sphereFrames, Spin.currentFrame),
                              {column + kSphereRadius, row + kSphereRadius});
    }
    HeadlessGraphics graphics;
    SystemVisit visit;
};

TEST_F(TurningSphere, TheLitSideFacesTheStar) {
    StartPlanetSpin(visit.orbit, 1, false);
    EXPECT_GT(Pixel(25, 0).r, Pixel(-25, 0).r + 40);
    // This point is about 52 pixels from the centre, off the disc, so it is transparent.
    EXPECT_EQ(Pixel(-37, -37).a, 0);
}

TEST_F(TurningSphere, AfterAWholeTurnThePositionIsBack) {
    for (const int direction : {1, -1}) {
        StartPlanetSpin(visit.orbit, direction, false);
        const int start = Spin.position;
        for (int i = 0; i < kSurfaceMapWidth; ++i)
            StepPlanetSpin(visit.orbit);
        EXPECT_EQ(Spin.position, start) << direction;
        // The start is already one column away from 0, in the direction of the turn.
        EXPECT_EQ(start, direction == 1 ? 1 : kSurfaceMapWidth - 1);
    }
}

TEST_F(TurningSphere, TheThrobbingStyleDimsACopyOfTheGlowAndTheStaticOneKeepsIt) {
    for (const auto style : {PresentationStyle::Pc, PresentationStyle::ThreeDo}) {
        opt_pulseshield = style;
        visit.orbit.shieldGlow = FrameSet_FirstFrame(MakeShieldGlow());
        StartPlanetSpin(visit.orbit, 1, true);
        const bool throbs = style == PresentationStyle::ThreeDo;
        EXPECT_EQ(Spin.pulse, throbs);
        EXPECT_EQ(Frame_Count(visit.orbit.shieldGlow), throbs ? 2 : 1);
        EXPECT_EQ(visit.orbit.undimmedGlow != nullptr, throbs);
        const Color rim = GlowPixel(Frame_AtIndex(visit.orbit.shieldGlow, Spin.currentFrame), 38, 0);
        // The red of the rim scales in whole numbers: a level of 256 would keep 197, and one of
        // 128 would give 98.
        EXPECT_EQ(rim.r, throbs ? 197 * ShieldPulseLevel(Spin.position) / 256 : 197);
        EXPECT_GT(Pixel(0, 0).r, Pixel(0, 0).g + 100) << "a shielded planet is red";
        FreeOrbitSurface(visit);
        PGX_DrainDrawQueue();
        AllocOrbitSurface(visit.orbit);
    }
    opt_pulseshield = PresentationStyle::Pc;
}

TEST_F(TurningSphere, ItStepsEvery41TicksWhenItWaitsForTheStep) {
    const FakeClock clock;
    OrbitContext = graphics.screenContext;
    EXPECT_EQ(PlanetSpinStepTicks(), 41U);
    StartPlanetSpin(visit.orbit, 1, false);
    AdvancePlanetSpin(false);
    const int position = Spin.position;
    // 38 milliseconds are too short for a step; the 4 that follow make 42 and complete it.
    Thread_Sleep(38); // the fake clock counts whole milliseconds
    AdvancePlanetSpin(true);
    EXPECT_EQ(Spin.position, position);
    Thread_Sleep(4);
    AdvancePlanetSpin(true);
    EXPECT_EQ(Spin.position, position + 1);
    OrbitContext = nullptr;
}

} // namespace
