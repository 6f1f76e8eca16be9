/*
 * Builds a planet's orbit pictures and compares the pixels that reach the screen with fixed
 * colours, with the map image itself or with an earlier reading of the screen. The fixture
 * publishes its own SystemVisit through CurrentSystem, where functions that take no visit find it.
 * A test calls build before it draws the planet, draws while holding GraphicsMutex, and drains the
 * draw queue so that the screen shows the result.
 */
#include "vtl/planets/orbit/orbit_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/options.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"

namespace {

std::uint32_t Rgb(Color color) {
    // Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so {82, 82, 82} becomes
    // 0x525252. Two colours then compare, and print, as one number.
    return static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

/// A planet of the first type in orbit, with its surface built.
class OrbitView : public testing::Test {
protected:
    void SetUp() override {
        CurrentSystem = &visit;
        planet.parent = &visit.star;
        visit.currentBody = &planet;
    }
    void TearDown() override {
        // Must run while CurrentSystem still points to the visit, because the pictures it releases
        // are those of visit.orbit.
        ReleasePlanetData();
        PGX_DrainDrawQueue();
        CurrentSystem = nullptr;
        // This option is global and one test changes it, so it is put back for the tests that
        // follow.
        opt_pulseshield = PresentationStyle::Pc;
    }

    void build(std::uint8_t type) {
        planet.type = type;
        // The mask drops bit 7, the shield flag, so a shielded type 42 still finds row 42 of the
        // table.
        visit.surface.typeRow = &PlanetTypeTable[type & 127];
        visit.surface.temperature = 20;
        visit.surface.axialTilt = 10;
        visit.surface.atmosphere = 100;
        BuildPlanetSurface(visit, planet, nullptr);
        MutexGuard graphics{GraphicsMutex};
        CreateOrbitContext();
    }

    /// Rows of the map window on the screen, each as colours.
    static std::vector<std::vector<Color>> mapRows() {
        // One read per row gives the same shape as mapImageRows, so the two results can be
        // compared with == by row or as a whole.
        std::vector<std::vector<Color>> rows;
        for (int row = 0; row < kMapHeight; ++row)
            rows.push_back(ScreenPixels(
                {{kMapWindowClip.corner.x, static_cast<std::int16_t>(kMapWindowClip.corner.y + row)}, {kMapWidth, 1}}));
        return rows;
    }

    // Reads the map from its own frame and not from the screen, which gives the untinted
    // reference. The flat buffer is cut every kMapWidth pixels: row 2 runs from 2 * kMapWidth up
    // to, but not including, 3 * kMapWidth.
    std::vector<std::vector<Color>> mapImageRows() const {
        std::vector<Color> pixels(static_cast<std::size_t>(kMapWidth * kMapHeight));
        Frame_ReadColors(visit.orbit.mapImage, pixels, kMapWidth, kMapHeight);
        std::vector<std::vector<Color>> rows;
        for (int row = 0; row < kMapHeight; ++row)
            rows.emplace_back(pixels.begin() + row * kMapWidth, pixels.begin() + (row + 1) * kMapWidth);
        return rows;
    }

    // Rows 0 to scannedRow get the tint, and -1 tints none. The inner block gives back the context
    // and the mutex before the queue is drained.
    void drawMap(int scannedRow, Color tint) {
        {
            MutexGuard graphics{GraphicsMutex};
            ContextScope map{MapWindowContext()};
            DrawSurfaceMapWindow(scannedRow, tint);
        }
        PGX_DrainDrawQueue();
    }

    // Declared first, so it is set up before the visit and the planet and outlives them both.
    HeadlessGame game;
    SystemVisit visit;
    PlanetRecord planet{.seed = 0x00A100B3, .x = -1200, .y = 300};
};

TEST_F(OrbitView, TheBarAboveTheMapWindowIsBevelled) {
    build(0);
    {
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        DrawMapWindowFrame();
    }
    // The points at x = 100 go down through the bar: dark edge at 157, face at 158 and 160, light
    // edge at 161. The two at y = 200 lie on the window's left and right edges.
    const struct {
        Point at;
        Color color;
    } cases[] = {
        {{100, 158}, {82, 82, 82}},    {{100, 160}, {82, 82, 82}},  {{100, 157}, {66, 66, 66}},
        {{100, 161}, {132, 132, 132}}, {{6, 200}, {132, 132, 132}}, {{249, 200}, {66, 66, 66}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rgb(ScreenPixels({c.at, {1, 1}}).at(0)), Rgb(c.color)) << c.at.x << ", " << c.at.y;
}

TEST_F(OrbitView, TheScannedRowsOfTheMapAreTintedAndTheOthersPlain) {
    build(0);
    const auto plain = mapImageRows();
    const Color green{0, 200, 0};
    // Covers no row, part of the map and the whole map. With 30, row 30 must differ from the plain
    // map and row 31 must equal it.
    for (const int scanned : {-1, 30, kMapHeight - 1}) {
        drawMap(scanned, green);
        const auto shown = mapRows();
        for (int row = 0; row < kMapHeight; ++row) {
            const bool tinted = row <= scanned;
            const auto& pixels = shown[static_cast<std::size_t>(row)];
            const auto& base = plain[static_cast<std::size_t>(row)];
            EXPECT_EQ(pixels == base, !tinted) << "scanned to " << scanned << ", row " << row;
            if (tinted) {
                EXPECT_GE(pixels[0].g, base[0].g) << "scanned to " << scanned << ", row " << row;
            }
        }
    }
    drawMap(0, kBlack);
    EXPECT_EQ(mapRows(), plain) << "opaque black shows the plain map";
}

TEST_F(OrbitView, TheOrbitViewLiesOverTheSystemsStarField) {
    ASSERT_TRUE(LoadSystemGraphics());
    build(0);
    std::vector<Color> field;
    {
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        MakeStarBackground(0x1234ABCD);
        StampStarBackground();
    }
    PGX_DrainDrawQueue();
    // The rows above the planet: the sphere and its glow stay below them.
    const Rect top{kSpaceWindow.corner, {kMapWidth, 20}};
    field = ScreenPixels(top);
    const auto lit = std::count_if(field.begin(), field.end(), [](Color c) { return Rgb(c) != 0; });
    // An all-black field would let the comparison at the end pass without showing anything.
    ASSERT_GT(lit, 0) << "the field has stars";
    {
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        // Wipes the stars stamped above, so stars found afterwards can only come from
        // DrawOrbitView.
        ClearToColor(kBlack);
        DrawOrbitView(OrbitViewMode::WholeView);
    }
    PGX_DrainDrawQueue();
    EXPECT_EQ(ScreenPixels(top), field);
    {
        MutexGuard graphics{GraphicsMutex};
        FreeStarBackground();
        UnloadSystemGraphics();
    }
}

TEST_F(OrbitView, LeavingTheOrbitOfAThrobbingShieldFreesEachPictureOnce) {
    // Set before build, because the undimmed glow is expected to exist as soon as build returns.
    opt_pulseshield = PresentationStyle::ThreeDo;
    build(42 | kShieldedBody);
    ASSERT_NE(visit.orbit.undimmedGlow, nullptr);
    // A tinted draw is what brings the tint frame into being.
    drawMap(10, Color{200, 0, 0});
    ASSERT_NE(visit.orbit.tintFrame, nullptr);

    // TearDown calls this a second time, when the pointers are already null, so the release has to
    // cope with an orbit that holds nothing.
    ReleasePlanetData();
    PGX_DrainDrawQueue();
    const OrbitViewData& orbit = visit.orbit;
    for (const Frame* frame : {orbit.mapImage, orbit.largeMapImage, orbit.sphereFrames, orbit.shieldGlow,
                               orbit.tintFrame, orbit.undimmedGlow})
        EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(OrbitContext, nullptr);
    EXPECT_EQ(orbit.tintColor, kBlack);
}

} // namespace
