/*
 * Follows drawing commands from the thread that pushes them to the renderer that carries them out.
 * In some tests one thread plays both parts and drains the queue itself; in others RunWithRenderer
 * runs the game's part beside a renderer. Commands stay hidden while a batch is open, and
 * SyncWithRenderer waits until what was pushed has been carried out. That wait is needed before a
 * test looks at what the commands have done, and before memory they point to goes away.
 */
#include "graphics/draw_queue.h"

#include "graphics/collision.h"
#include "graphics/context.h"
#include "graphics/dirty_box.h"
#include "graphics/draw_command.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "platform/main_wake.h"
#include "support/clock.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"
#include "tests/support/fixtures/fake_clock.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

namespace {

class DrawQueue : public testing::Test {
protected:
    /// Pushes more than the ring holds, in one batch, and checks that all arrive in order.
    static void overfill() {
        // Static because the callback has no captures and gets a single pointer, which it needs
        // for the number.
        static std::vector<int> arrived;
        arrived.clear();
        // The commands hold the addresses of these elements, so the vector must neither grow nor
        // die before the sync.
        std::vector<int> sent(20000);
        std::iota(sent.begin(), sent.end(), 0);
        const DrawBatch batch;
        for (int& number : sent)
            DCQ_PushCallback([](void* which) { arrived.push_back(*static_cast<int*>(which)); }, &number);
        // The batch is still open here, so the sync has to get its commands through all the same.
        SyncWithRenderer();
        EXPECT_EQ(arrived, sent);
    }

    HeadlessGraphics graphics;
};

TEST_F(DrawQueue, CommandsShowOnlyWhenTheOutermostBatchEnds) {
    // Starts with no batch open, so that "outer" really is the outermost.
    Gfx_Unbatch();
    {
        const DrawBatch outer;
        {
            const DrawBatch inner;
            Draw_FilledRect({{3, 4}, {5, 6}});
        }
        // The inner batch has ended, but the drain must still find nothing and the dirty box must
        // stay empty.
        PGX_DrainDrawQueue();
        EXPECT_EQ(BBox_get(), std::nullopt);
    }
    PGX_DrainDrawQueue();
    EXPECT_EQ(BBox_get(), (Rect{{3, 4}, {5, 6}}));
}

TEST_F(DrawQueue, CommandsThatShowWakeTheMainThread) {
    // Were the wake lost, the main thread would sleep out the hour.
    constexpr std::chrono::hours kNeverOnItsOwn{1};
    PGX_DrainDrawQueue();
    MainWake_Sleep(-1, std::chrono::milliseconds{0}); // Takes the wakes of what was drawn before.
    std::thread drawing{[] {
        const MutexGuard lock{GraphicsMutex};
        // Declared after the lock and so destroyed before it: the rect becomes visible while the
        // mutex is still held.
        const DrawBatch batch;
        Draw_FilledRect({{3, 4}, {5, 6}});
    }};
    MainWake_Sleep(-1, kNeverOnItsOwn);
    drawing.join();
    // Nothing has drained the queue, so the command that caused the wake must still be in it.
    EXPECT_NE(DCQ_VisibleCount(), 0);
}

TEST_F(DrawQueue, AGameThreadWaitsForRoom) {
    RunWithRenderer(overfill);
}

TEST_F(DrawQueue, WaitsForTheOtherSideTakeNoTimeOnTheGamesClock) {
    RunWithRenderer([] {
        const FakeClock clock{0};
        overfill();
        EXPECT_EQ(Time_Milliseconds(), 0U) << "a game thread that waits for room and for the renderer to catch up";
    });
    const FakeClock clock{0};
    PGX_DrainDrawQueue();
    EXPECT_EQ(Time_Milliseconds(), 0U) << "a renderer that finds nothing to draw";
}

TEST_F(DrawQueue, TheRendererMakesRoomForItself) {
    // Without a second thread nobody else empties the full ring, so a push that merely waited
    // would never return.
    overfill();
}

TEST_F(DrawQueue, TheClipIsSentOnceForEachChange) {
    const Rect clip{{1, 0}, {2, 1}};
    Context_SetClipRect(&clip);
    Draw_FilledRect({{-5, -5}, {20, 20}});
    Draw_Point({9, 9});
    // The clip, the rect and the point: the clip goes along with the first drawing and is not
    // repeated for the second.
    EXPECT_EQ(DCQ_VisibleCount(), 3);
    EXPECT_EQ(SketchOfScreen({{0, 0}, {4, 2}}), (Sketch{".WW.", "...."}));

    const ContextScope none{nullptr};
    DCQ_PushLine(0, 1, 3, 1, kSketchRed, {}, Screen::Main);
    // Without a context there is no clip. That is a change again, so a clip command precedes the
    // line.
    EXPECT_EQ(DCQ_VisibleCount(), 2);
    EXPECT_EQ(SketchOfScreen({{0, 0}, {4, 2}}), (Sketch{".WW.", "RRRR"}));
}

TEST_F(DrawQueue, AFreshStartOfTheQueueLeavesTheScreenUnclipped) {
    const Rect clip{{1, 0}, {2, 1}};
    Context_SetClipRect(&clip);
    Draw_Point({0, 0});
    PGX_DrainDrawQueue();
    // Must reset the renderer's clip as well as the queue's note of the last clip sent. Were only
    // the note reset, "no clip" would look like no change, and the rect would still be cut to the
    // old one.
    DCQ_Init();
    Context_SetClipRect(nullptr);
    Draw_FilledRect({{0, 0}, {4, 1}});
    EXPECT_EQ(SketchOfScreen({{0, 0}, {4, 1}}), Sketch{"WWWW"});
}

TEST_F(DrawQueue, ScreensAreSavedRestoredAndCrossFaded) {
    RunWithRenderer([] {
        const FakeClock clock;
        const MutexGuard lock{GraphicsMutex};
        const Rect row{{0, 0}, {5, 1}};
        const Rect start{{0, 0}, {2, 1}};
        Draw_FilledRect(row);
        Screen_SaveToExtra(nullptr);
        Screen_CopyToTransition(&start);
        Context_Clear();
        // Only the first two of the five cleared pixels come back from the saved screen, hence
        // "WW...".
        Screen_RestoreFromExtra(&start);
        Screen_StartTransition(kCrossFade, &start);

        // The amount is at rest again, so Screen_StartTransition returns only once the fade is
        // over.
        EXPECT_EQ(TransitionAmount, kNoTransition);
        EXPECT_EQ(Screen_TransitionRect(), start);
        EXPECT_EQ(SketchOfScreen(row), Sketch{"WW..."});
        // White reaches two pixels past the rect, whose last column is x = 1.
        EXPECT_EQ(SketchOfScreen(row, Screen::Transition), Sketch{"WWWW."});
        // Later cross-fades cover the whole screen, as the first one of the program does.
        Screen_StartTransition(kCrossFade, nullptr);
    });
}

// Mainly for the sanitizers: both threads work on the same two images, each the other's mipmap, in every order.
TEST_F(DrawQueue, ImagesAreSharedWithTheRendererAndOutliveTheirSets) {
    RunWithRenderer([this] {
        const MutexGuard lock{GraphicsMutex};
        OwnedFrameSet sets[] = {SolidFrame(16, 16), SolidFrame(16, 16)};
        Draw_SetScaleMode(ScaleMethod::Trilinear);
        for (int turn = 0; turn < 500; ++turn) {
            Frame* one = FrameSet_FirstFrame(sets[turn % 2].get());
            Frame* other = FrameSet_FirstFrame(sets[1 - turn % 2].get());
            // The roles swap each turn, so each image is in turn the mipmap, the source and the
            // target of a stamp.
            DCQ_PushMipmap(one->image, other->image, 0, 0);
            Draw_SetScale(128 + turn % 100);
            Draw_Stamp({{0, 0}, one});
            Context_SetFrame(other);
            Draw_Stamp({{0, 0}, one});
            Context_SetFrame(FrameSet_FirstFrame(graphics.screenSet));
            // Reads the pixels of both images on this thread while the renderer may still be
            // working on the stamps above.
            CollisionTrack a{.start = {{}, other}};
            CollisionTrack b{.start = {{}, one}};
            ASSERT_EQ(Frames_Collide(a, b, kMaxCollisionSteps), kCollisionAtStart);
        }
        // Commands that use this image may still be queued, and so is the stamp of the other set
        // when that is freed below. The images must last until those have run.
        sets[0].reset();
        Draw_Stamp({{100, 0}, FrameSet_FirstFrame(sets[1].get())});
        sets[1].reset();
        EXPECT_GT(ScreenPixel(104, 4).r, 240);
    });
}

} // namespace
