/*
 * Moves pairs of frames along straight tracks and checks what Frames_Collide returns and what it
 * writes back. The result is 0 without contact; otherwise it is one more than the number of 1/256
 * parts of the way covered when the frames first touch. On contact, the ends of both tracks are
 * pulled back to the last positions before it, and without contact they stay as they were. Tracks
 * hold plain frame pointers, so the frame sets must outlive them.
 */
#include "graphics/collision.h"

#include "graphics/context.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"

#include <gtest/gtest.h>

namespace {

class Collision : public testing::Test {
protected:
    static CollisionTrack track(const OwnedFrameSet& set, Point from, Point to) {
        return {.end = to, .start = {from, FrameSet_FirstFrame(set.get())}};
    }

    // Declared before the block, so the graphics are set up first and torn down last.
    HeadlessGraphics graphics;
    OwnedFrameSet block = SolidFrame(10, 10);
};

TEST_F(Collision, ContactIsFoundAlongThePathAndLeavesBothJustBeforeIt) {
    const OwnedFrameSet shot = SolidFrame(1, 1);
    const OwnedFrameSet wall = SolidFrame(1, 10);
    const struct {
        const char* name;
        CollisionTrack a;
        CollisionTrack b;
        int maxSteps;
        int label;
        Point endA;
        // In "from the left", x is 50 * step / 256, rounded down. Step 209 gives 40, where the
        // blocks are only adjacent; step 210 gives 41, where they share a column, so the label is
        // 211. A limit of 210 steps ends just before that, as "too late" shows. In "overlapping"
        // the contact is there at step 0, so the label is 1 and both ends fall back to the starts.
        Point endB;
    } cases[] = {
        {"overlapping", track(block, {0, 0}, {3, 3}), track(block, {5, 5}, {8, 8}), 257, 1, {0, 0}, {5, 5}},
        {"too slow", track(block, {0, 0}, {30, 0}), track(block, {50, 0}, {50, 0}), 257, 0, {30, 0}, {50, 0}},
        {"from the left", track(block, {0, 0}, {50, 0}), track(block, {50, 0}, {50, 0}), 300, 211, {40, 0}, {50, 0}},
        {"from below", track(block, {0, 50}, {0, 0}), track(block, {0, 0}, {0, 0}), 257, 211, {0, 10}, {0, 0}},
        {"too late", track(block, {0, 0}, {50, 0}), track(block, {50, 0}, {50, 0}), 210, 0, {50, 0}, {50, 0}},
        {"head on", track(block, {0, 0}, {32, 0}), track(block, {50, 0}, {18, 0}), 257, 169, {20, 0}, {30, 0}},
        {"diagonal", track(block, {0, 0}, {64, 32}), track(block, {40, 20}, {40, 20}), 257, 125, {30, 15}, {40, 20}},
        {"passing by", track(block, {0, 0}, {64, 64}), track(block, {40, 0}, {40, 0}), 257, 0, {64, 64}, {40, 0}},
        {"thin wall", track(shot, {0, 5}, {200, 5}), track(wall, {100, 0}, {100, 0}), 257, 129, {99, 5}, {100, 0}},
        {"no steps", track(block, {0, 0}, {0, 0}), track(block, {0, 0}, {0, 0}), 0, 0, {0, 0}, {0, 0}},
    };
    // Each case is copied because Frames_Collide rewrites the ends of its tracks.
    for (auto c : cases) {
        EXPECT_EQ(Frames_Collide(c.a, c.b, c.maxSteps), c.label) << c.name;
        EXPECT_EQ(c.a.end, c.endA) << c.name;
        EXPECT_EQ(c.b.end, c.endB) << c.name;
    }
}

TEST_F(Collision, OnlyOpaquePixelsTouchAndPositionsAreThoseOfHotSpots) {
    for (const auto format : {SketchFormat::Paletted, SketchFormat::Keyed, SketchFormat::Alpha}) {
        const OwnedFrameSet corner = FrameFromSketch({"W...", "W...", "W...", "WWWW"}, format);
        Frame_SetHotSpot(FrameSet_FirstFrame(corner.get()), {2, 2});
        CollisionTrack resting = track(corner, {2, 2}, {2, 2});
        CollisionTrack nested = track(corner, {4, 0}, {4, 0});
        // The bounding boxes overlap here, but only where at least one of the frames is
        // transparent.
        EXPECT_EQ(Frames_Collide(nested, resting, kMaxCollisionSteps), 0);

        nested.end = {4, 4};
        // The hot spot moves down by 4 * step / 256: y becomes 2 at step 128, where the frames
        // touch, hence 129. The last free position, y = 1, was reached at step 64, and the track's
        // own step is 65.
        EXPECT_EQ(Frames_Collide(nested, resting, kMaxCollisionSteps), 129);
        EXPECT_EQ(nested.end, Point(4, 1));
        EXPECT_EQ(nested.step, 65);
    }
}

TEST_F(Collision, NothingCollidesWithoutAContext) {
    const ContextScope none{nullptr};
    // Both tracks rest on the same spot, which would be a contact at the start if there were a
    // context.
    CollisionTrack a = track(block, {}, {});
    CollisionTrack b = a;
    EXPECT_EQ(Frames_Collide(a, b, kMaxCollisionSteps), 0);
}

} // namespace
