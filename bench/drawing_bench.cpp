// A battle frame's worth of stamps through the draw queue, and pixel-exact collision. Neither may allocate.

#include "bench/harness/allocation_count.h"
#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/collision.h"
#include "graphics/display.h"
#include "graphics/display_list.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "tests/graphics/fixtures/headless_graphics.h"
#include "tests/graphics/fixtures/sketches.h"

namespace {

constexpr int kStampsInAFrame = 330;
constexpr int kShipSize = 40;

long made = 0; ///< Allocations in every case so far.

/// A ring, so that two of them can overlap without touching.
OwnedFrameSet Ring(int size) {
    Sketch sketch(size, std::string(size, '.'));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Offsets are doubled so that the centre of an even size, which lies between two
            // pixels, stays a whole number: for size 40, dx runs from -39 to 39 in steps of 2.
            const int dx = 2 * x + 1 - size;
            const int dy = 2 * y + 1 - size;
            // In these doubled units the outer radius is `size` and the inner one half of it: size
            // 40 keeps distances between 400 and 1600, a band from 10 to 20 pixels off the centre.
            if (const int distance = dx * dx + dy * dy; distance < size * size && distance > size * size / 4)
                sketch[y][x] = "RGBW"[(x + y) % 4];
        }
    }
    return FrameFromSketch(sketch);
}

/// Times the work once its caches are warm, and counts what it allocates.
void Measure(benchmark::State& state, const char* name, auto work) {
    // This run is neither timed nor counted, so what the work allocates only the first time stays
    // out of both figures.
    work();
    const CpuStopwatch stopwatch;
    for (auto _ : state)
        made += AllocationsOf(work);
    RecordFigure(name, stopwatch.microsecondsEach(state), "us");
    // The sum runs on from case to case, so an allocation in an early one also shows in the
    // figures of those after it.
    RecordFigure("draw commands and collisions", static_cast<double>(made), "allocations", AtMost(0));
}

/// With `zooming`, every picture is scaled anew in each frame.
void QueueFrame(benchmark::State& state, const char* name, bool zooming) {
    const HeadlessGraphics graphics;
    std::vector<OwnedFrameSet> pictures;
    for (const int size : {kShipSize, kShipSize, 4, 6, 8, 8, 10, 12, 12, 16, 24})
        pictures.push_back(Ring(size));
    std::vector<DisplayPrim> prims;
    for (int i = 0; i < kStampsInAFrame; ++i)
        prims.push_back({.succ = i + 1 < kStampsInAFrame ? static_cast<PrimIndex>(i + 1) : kNoPrim,
                         .kind = PrimKind::Stamp,
                         .point = {i * 37 % ScreenWidth, i * 53 % ScreenHeight},
                         .frame = FrameSet_FirstFrame(pictures[i % pictures.size()].get())});

    Draw_SetScaleMode(ScaleMethod::Bilinear);
    int turn = 0;
    Measure(state, name, [&] {
        // The scale falls by one a frame from just below identity to about half of it, then starts
        // over, so it never equals identity.
        Draw_SetScale(zooming ? kScaleIdentity - 1 - turn++ % (kScaleIdentity / 2) : kScaleIdentity);
        Draw_DisplayList(prims, 0, ListBackground::Clear);
        PGX_DrainDrawQueue();
    });
}

void Collide(benchmark::State& state, const char* name, Point from, Point to, bool hits) {
    const HeadlessGraphics graphics;
    const OwnedFrameSet ship = Ring(kShipSize);
    Measure(state, name, [&] {
        CollisionTrack moving{.end = to, .start = {from, FrameSet_FirstFrame(ship.get())}};
        CollisionTrack resting{.start = {{}, FrameSet_FirstFrame(ship.get())}};
        // A wrong answer ends the program, so no time is recorded for it.
        if ((Frames_Collide(moving, resting, kMaxCollisionSteps) != 0) != hits)
            std::abort();
    });
}

BENCHMARK_CAPTURE(QueueFrame, unscaled, "queue frame of 330 stamps", false);
BENCHMARK_CAPTURE(QueueFrame, zooming, "queue frame of 330 stamps, zooming", true);
BENCHMARK_CAPTURE(Collide, far_apart, "collision of two ships, far apart", Point{200, 0}, Point{190, 0}, false);
// At the closest point, offset (30, 30), the frames overlap by 10 x 10 pixels, but the centres are
// about 42 apart and the outer radii add up to 40.
BENCHMARK_CAPTURE(Collide, near_miss, "collision of two ships, near miss", Point{38, 22}, Point{22, 38}, false);
BENCHMARK_CAPTURE(Collide, hit, "collision of two ships, hit", Point{40, 40}, Point{24, 24}, true);

} // namespace
