/*
 * Checks the star background of a battle: how the stars are scattered, how they scroll and wrap,
 * how they twinkle and which colours they take. The fixture seeds the random generator and builds
 * the field once, so each test starts from the same stars. Positions are read through
 * StarLayerAt(), whose points form a ring that starts at a cursor, while colours are read from the
 * display primitives that the stars occupy.
 */
#include "vtl/battle/field/star_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/display.h"
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "vtl/battle/engine/display_prims.h"
#include "vtl/core_content.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr int kLayerSizes[] = {30, 60, 90};

int LayerWidth(int layer) {
    return (ScreenWidth - kStatusStripWidth) * 32 << layer;
}

int LayerHeight(int layer) {
    // Multiplication binds before the shift, so each layer is twice the size of the one before.
    // With a screen height of 240 the heights are 7680, 15360 and 30720.
    return ScreenHeight * 32 << layer;
}

/// The y of a layer's points, from its cursor round the ring.
std::vector<int> RingOfYs(int layer) {
    const StarLayerRing ring = StarLayerAt(layer);
    std::vector<int> ys;
    // With 30 points and the cursor at 28, the order read is 28, 29, 0, 1 and so on up to 27.
    for (size_t i = 0; i < ring.points.size(); ++i)
        ys.push_back(ring.points[(static_cast<size_t>(ring.cursor) + i) % ring.points.size()].y);
    return ys;
}

class StarField : public testing::Test {
protected:
    StarField() {
        ActivityWord = Activity{ActivityCode::Melee};
        CurrentZoom = IsZoomSmooth() ? kClosestSmoothZoom : 0;
        ViewOrigin = {};
        ResetDisplayPrims();
        // The seed has to be set right before InitGalaxy(): the scatter test counts the draws made
        // from here on.
        Random_seed(kSeed);
        InitGalaxy();
    }
    ~StarField() override {
        ClearGameState();
        ActivityWord = Activity{};
    }
    StarField(const StarField&) = delete;
    StarField& operator=(const StarField&) = delete;

    /// The stars' primitives, in star order: the first that the display draws.
    static std::vector<const DisplayPrim*> StarPrims() {
        std::vector<const DisplayPrim*> prims;
        // The stars come first only if the primitives were reset just before InitGalaxy(). The
        // size limit ends the walk where other primitives follow them.
        for (PrimIndex i = DrawOrderList.first; i != kNoPrim && prims.size() < kStarCount; i = DisplayPrims[i].succ)
            prims.push_back(&DisplayPrims[i]);
        return prims;
    }

    static constexpr std::uint32_t kSeed = 0x5107A;
};

TEST_F(StarField, IsScatteredWithTwoDrawsAStarAndEveryLayerSortedByY) {
    // The constructor has already scattered the stars, so this is the first draw after them.
    // Replaying the seed and skipping two draws a star must lead to the same number.
    const std::uint32_t next = Random_next();
    Random_seed(kSeed);
    for (int i = 0; i < 2 * kStarCount; ++i)
        Random_next();
    EXPECT_EQ(Random_next(), next);

    for (int layer = 0; layer < kStarLayerCount; ++layer) {
        SCOPED_TRACE(layer);
        const StarLayerRing ring = StarLayerAt(layer);
        ASSERT_EQ(ring.points.size(), static_cast<size_t>(kLayerSizes[layer]));
        EXPECT_EQ(ring.cursor, 0);
        EXPECT_TRUE(std::ranges::is_sorted(RingOfYs(layer)));
        for (const StarPoint& point : ring.points) {
            EXPECT_TRUE(point.x >= 0 && point.x < LayerWidth(layer) && point.x % (32 << layer) == 0) << point.x;
            EXPECT_TRUE(point.y >= 0 && point.y < LayerHeight(layer) && point.y % (32 << layer) == 0) << point.y;
        }
    }
}

TEST_F(StarField, LogsTheSizeOfItsTransition) {
    LogCapture log;
    // The constructor's own InitGalaxy() ran before the log was captured, so the field is built a
    // second time.
    ResetDisplayPrims();
    InitGalaxy();
    EXPECT_TRUE(log.contains("InitGalaxy(): transition_width = 4096, transition_height = 3840"));
}

TEST_F(StarField, ScrollingWrapsEachLayerAndKeepsItsRingSortedFromTheCursor) {
    // The shifts act on one field in turn, three frames each, so every one starts from what the
    // last left behind. A shift of -9000 is longer than layer 0 is high (7680) but not layer 1
    // (15360); 40000 is longer than the height of all three.
    const Vec2 shifts[] = {{0, -5},   {0, 5},     {0, -700},  {0, 700},   {12, -7000},
                           {0, 9000}, {-300, 40}, {300, -40}, {0, -9000}, {0, 40000}};
    for (const Vec2 shift : shifts) {
        SCOPED_TRACE(testing::Message() << shift.x << ", " << shift.y);
        for (int frame = 0; frame < 3; ++frame) {
            std::vector<std::vector<StarPoint>> before;
            // The points are copied because the scroll changes them in place.
            for (int layer = 0; layer < kStarLayerCount; ++layer)
                before.emplace_back(StarLayerAt(layer).points.begin(), StarLayerAt(layer).points.end());

            ScrollStarField(ViewChange::Scrolled, shift);
            for (int layer = 0; layer < kStarLayerCount; ++layer) {
                const StarLayerRing ring = StarLayerAt(layer);
                EXPECT_TRUE(std::ranges::is_sorted(RingOfYs(layer))) << layer;
                for (size_t i = 0; i < ring.points.size(); ++i) {
                    // A point keeps its index when it wraps; only the cursor moves. What remains
                    // after taking off the shift must therefore be a whole number of layer
                    // heights, of either sign.
                    const int moved = ring.points[i].y - before[layer][i].y - shift.y;
                    EXPECT_EQ(moved % LayerHeight(layer), 0) << layer << " point " << i;
                    // The range is checked only where one wrap is enough: the shift is shorter
                    // than the layer and the point did not start above its top edge.
                    if (std::abs(shift.y) < LayerHeight(layer) && before[layer][i].y >= 0) {
                        EXPECT_GE(ring.points[i].y, 0) << layer << " point " << i;
                        EXPECT_LT(ring.points[i].y, LayerHeight(layer)) << layer << " point " << i;
                    }
                }
            }
        }
    }

    // The longest shift that a single wrap can still bring back in the narrowest layer; the other
    // layers are wider.
    ScrollStarField(ViewChange::Zoomed, {LayerWidth(0) - 1, 0});
    for (int layer = 0; layer < kStarLayerCount; ++layer)
        for (const StarPoint& point : StarLayerAt(layer).points)
            EXPECT_TRUE(point.x >= 0 && point.x < LayerWidth(layer)) << layer << ": " << point.x;
}

TEST(StarTwinkle, StepsWithinItsBlockOfThirtyTwoFrames) {
    // The frames form two blocks, 26 to 57 and 58 to 89. The last frame of each goes back to the
    // first of its own block, never into the other.
    const struct {
        int frame;
        int next;
    } cases[] = {{26, 27}, {40, 41}, {57, 26}, {58, 59}, {88, 89}, {89, 58}};
    for (const auto& c : cases)
        EXPECT_EQ(NextTwinkleFrame(c.frame), c.next) << c.frame;
}

TEST_F(StarField, FarStarsTakeTheColourOfTheSpaceTheyShow) {
    const struct {
        ActivityCode activity;
        int spaceLayer;
        Color far;
    } cases[] = {
        {ActivityCode::Melee, 0, {173, 173, 173}},  {ActivityCode::Hyperspace, 0, {165, 0, 0}},
        {ActivityCode::Hyperspace, 1, {165, 0, 0}}, {ActivityCode::Hyperspace, 2, {0, 115, 0}},
        {ActivityCode::Hyperspace, 3, {0, 115, 0}},
    };
    for (const auto& c : cases) {
        ActivityWord = Activity{c.activity};
        SetState(State::SpaceLayer, c.spaceLayer);
        ResetDisplayPrims();
        InitGalaxy();
        ScrollStarField(ViewChange::Zoomed, {});
        const auto prims = StarPrims();
        ASSERT_EQ(prims.size(), static_cast<size_t>(kStarCount));
        for (int i = 0; i < kStarCount; ++i) {
            // Layers 0 and 1 hold 30 + 60 = 90 stars, so star 90 is the first of the farthest
            // layer.
            const bool far = i >= 90;
            if (far) {
                EXPECT_EQ(prims[i]->kind, PrimKind::Point) << i;
            }
            EXPECT_EQ(prims[i]->color, far ? c.far : (Color{90, 90, 255})) << c.spaceLayer << " star " << i;
        }
    }
}

} // namespace
