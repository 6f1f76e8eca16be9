/*
 * Installs colour maps from blobs, moves them to new colours over time and fades the screen, and
 * reads the results back through get_colormap and CMap_GetFadeAmount. The state belongs to the
 * program and not to a test, so the map tests reset it before and after themselves. Where progress
 * matters, a fake clock is moved by hand; transforms then need a call of XFormColorMap_step to
 * take effect, while the fade amount follows the clock by itself.
 */
#include "graphics/color_map.h"

#include "support/quit_request.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/support/fixtures/fake_clock.h"
#include "tests/support/fixtures/log_capture.h"

#include <gtest/gtest.h>

namespace {

using MapReference = Owned<ColorMap, release_colormap>;

// One entry stands for the whole map, since the maps in these tests have a single colour.
Color LastColorOf(const ColorMap& map) {
    return NativePalette_GetEntry(*map.palette, kPaletteSize - 1);
}

// The reference is a temporary that is released at the end of the expression, after the colour has
// been read.
Color InstalledColor(int index) {
    return LastColorOf(*MapReference{get_colormap(index)});
}

/// No index has a map, and no transform runs.
class ColorMaps : public testing::Test {
protected:
    ColorMaps() { CMap_Init(); }
    ~ColorMaps() override { CMap_Init(); }
};

TEST_F(ColorMaps, InstallingLeavesTheMapsThatAreHeldUnchanged) {
    ASSERT_TRUE(SetColorMap(FlatColorMaps(3, 4, kSketchRed)));
    const MapReference held{get_colormap(4)};
    // Index 4 is replaced three times while it is held, which explains the version difference of 3
    // below. Index 3 lies outside these blobs and keeps its first map.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SetColorMap(FlatColorMaps(4, 40, kSketchBlue)));

    EXPECT_EQ(LastColorOf(*held), kSketchRed);
    EXPECT_EQ(InstalledColor(3), kSketchRed);
    EXPECT_EQ(InstalledColor(4), kSketchBlue);
    EXPECT_EQ(
        MapReference { get_colormap(4) } -> version, held->version + 3);
}

TEST_F(ColorMaps, BadBlobsChangeNothing) {
    ASSERT_TRUE(SetColorMap(FlatColorMaps(3, 255, kSketchRed)));
    // A range that starts at a valid index is accepted although it ends too high, whereas the
    // range below that starts at 250 is refused.
    EXPECT_EQ(InstalledColor(249), kSketchRed);
    // An empty blob counts as success, unlike one that is cut short.
    EXPECT_TRUE(SetColorMap({}));

    std::vector<uint8_t> cutShort = FlatColorMaps(3, 4, kWhite);
    cutShort.pop_back();
    const struct {
        std::vector<uint8_t> blob;
        const char* warning;
    } cases[] = {{FlatColorMaps(3, 2, kWhite), "not less or eq"},
                 {FlatColorMaps(250, 251, kWhite), "beyond range"},
                 {cutShort, "too short"},
                 {{3}, "too short"}};
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(SetColorMap(c.blob));
        // Transforms refuse the same blobs; 0 means that none was started.
        EXPECT_EQ(XFormPLUT(c.blob, 10), 0U);
        EXPECT_TRUE(log.contains(c.warning));
    }
    EXPECT_EQ(XFormPLUT(FlatColorMaps(0, 0, kWhite), 10), 0U) << "there is no map to start from";
    EXPECT_FALSE(XFormColorMap_step());
    EXPECT_EQ(InstalledColor(3), kSketchRed);
}

TEST_F(ColorMaps, ATransformMovesItsFirstMapAndEndsByInstallingAll) {
    FakeClock clock;
    SetColorMap(FlatColorMaps(0, 1, {200, 0, 50}));
    EXPECT_EQ(CMap_StartTransform(FlatColorMaps(0, 1, {0, 100, 50}), 840), 840U);

    clock.advance(250);
    EXPECT_TRUE(XFormColorMap_step());
    // A quarter of the 840 ticks has passed after 250 ms: red goes from 200 to 150, green from 0
    // to 25, and blue is the same at both ends. The second map of the blob stays as it was until
    // the transform ends.
    EXPECT_EQ(InstalledColor(0), (Color{150, 25, 50}));
    EXPECT_EQ(InstalledColor(1), (Color{200, 0, 50}));

    clock.advance(750);
    EXPECT_TRUE(XFormColorMap_step());
    EXPECT_EQ(InstalledColor(1), (Color{0, 100, 50}));
    EXPECT_FALSE(XFormColorMap_step());

    // The clock does not move between these two calls, so a time of 0x8000 has to finish at the
    // first step.
    XFormPLUT(FlatColorMaps(0, 0, kWhite), 0x8000);
    XFormColorMap_step();
    EXPECT_EQ(InstalledColor(0), kWhite);
}

TEST_F(ColorMaps, ATransformThatLosesItsSlotIsCompleted) {
    const FakeClock clock;
    SetColorMap(FlatColorMaps(0, 16, kBlack));
    for (int index = 0; index <= 16; ++index)
        XFormPLUT(FlatColorMaps(index, index, kWhite), 100);
    // Sixteen transforms run at once. The seventeenth, for index 16, takes the place of the one
    // for index 15, and a second one for index 2 replaces the first. Both displaced transforms
    // jump to white; the others have had no step and are still black.
    XFormPLUT(FlatColorMaps(2, 2, kSketchRed), 100);
    for (int index = 0; index <= 16; ++index)
        EXPECT_EQ(InstalledColor(index), index == 2 || index == 15 ? kWhite : kBlack) << index;

    CMap_FinishAll();
    EXPECT_EQ(InstalledColor(2), kSketchRed);
    EXPECT_EQ(InstalledColor(16), kWhite);
}

TEST(Fades, FollowTheClockBothWaysAndAreImmediateWhenQuitting) {
    FakeClock clock;
    EXPECT_EQ(CMap_FadeScreen(FadeKind::ToWhite, 840), 841U);
    clock.advance(500);
    // Half of the time has passed, so the amount is halfway from 255 to 510, rounded down. The
    // later 255 is likewise halfway from 510 to 0.
    EXPECT_EQ(CMap_GetFadeAmount(), 382);

    CMap_FadeScreen(FadeKind::ToBlack, 840);
    EXPECT_EQ(CMap_GetFadeAmount(), kFadeAmountWhite) << "the running fade jumps to its target";
    clock.advance(500);
    EXPECT_EQ(CMap_GetFadeAmount(), 255);
    // This goes 400 ms past the end, and the amount must stop at its target.
    clock.advance(900);
    EXPECT_EQ(CMap_GetFadeAmount(), kFadeAmountBlack);

    // When quitting, the fade is over at the time it is asked for, so nobody waits for it.
    QuitRequested = true;
    EXPECT_EQ(CMap_FadeScreen(FadeKind::ToNormal, 840), Time_Now());
    EXPECT_EQ(CMap_GetFadeAmount(), kFadeAmountNormal);
}

} // namespace
