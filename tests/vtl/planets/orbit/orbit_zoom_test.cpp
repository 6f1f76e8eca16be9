/*
 * Checks the zoom that carries a planet from a corner to kOrbitCentre: exact offsets and scales
 * near both ends, then that no step in between shrinks it or moves it away.
 */
#include "vtl/planets/orbit/orbit_zoom.h"

#include <gtest/gtest.h>

#include "vtl/planets/orbit/orbit_layout.h"

namespace {

TEST(OrbitZoom, ThePlanetComesFromACornerAndEndsCentredAtFullSize) {
    ASSERT_EQ(kOrbitCentre, (Point{121, 69}));
    // Offsets are relative to the centre and a scale of 256 is full size, which step 28 reaches
    // from either side.
    const struct {
        int step;
        bool fromRight;
        bool fromBelow;
        Point offset;
        int scale;
    } cases[] = {
        {0, true, true, {126, 76}, 34},   {0, false, false, {-125, -75}, 34}, {27, true, true, {2, 1}, 253},
        {27, false, false, {-1, 0}, 253}, {28, true, false, {0, 0}, 256},     {28, false, true, {0, 0}, 256},
    };
    for (const auto& c : cases) {
        const OrbitZoomStep zoom = OrbitZoomAt(c.step, c.fromRight, c.fromBelow);
        EXPECT_EQ(zoom.position.x - kOrbitCentre.x, c.offset.x) << c.step;
        EXPECT_EQ(zoom.position.y - kOrbitCentre.y, c.offset.y) << c.step;
        EXPECT_EQ(zoom.scale, c.scale) << c.step;
    }
}

TEST(OrbitZoom, ThePlanetOnlyGrowsAndClosesIn) {
    // Coming from the upper right, x may only fall and y only rise. Scale must grow at each step,
    // while a position may repeat.
    OrbitZoomStep last = OrbitZoomAt(0, true, false);
    for (int step = 1; step < kOrbitZoomSteps; ++step) {
        const OrbitZoomStep zoom = OrbitZoomAt(step, true, false);
        EXPECT_GT(zoom.scale, last.scale) << step;
        EXPECT_LE(zoom.position.x, last.position.x) << step;
        EXPECT_GE(zoom.position.y, last.position.y) << step;
        last = zoom;
    }
}

} // namespace
