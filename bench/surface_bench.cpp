// A planet's surface with its lander map, built on entering orbit, and one frame of the turning sphere, rendered
// every 41 ticks (49 ms) while the planet is shown.

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/draw_queue.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/starsystem/system_visit.h"

namespace {

constexpr PlanetTypeRow kOolite{.kind = 1 << 2, .topography = {230, 2, 200, 150}};
// A thirtieth of a second, about 33,333 microseconds. Ten of these, some 333 milliseconds, are the
// most that BuildSurface lets one build take.
constexpr double kFrameMicroseconds = 1e6 / 30;
// 41 ticks at 840 a second last about 48,810 microseconds. SphereFrame allows a tenth of that,
// about 4,881.
constexpr double kSphereStepMicroseconds = 41 * 1e6 / 840;

void BuildSurface(benchmark::State& state) {
    const HeadlessGame game;
    SystemVisit visit;
    PlanetRecord planet{.seed = 0x00A100B3, .x = -1200, .y = 300, .parent = &visit.star};
    visit.surface = {.axialTilt = 23, .temperature = 20, .atmosphere = 100, .typeRow = &kOolite};
    const CpuStopwatch stopwatch;
    for (auto _ : state) {
        BuildPlanetSurface(visit, planet, nullptr);
        // Freed within the loop so that each pass builds the surface from nothing. The stopwatch
        // runs across the whole loop, so the figure includes this and the draining of the queue.
        FreeOrbitSurface(visit);
        PGX_DrainDrawQueue();
    }
    RecordFigure("planet surface with its lander map", stopwatch.microsecondsEach(state), "us",
                 AtMost(10 * kFrameMicroseconds));
}

void SphereFrame(benchmark::State& state) {
    const HeadlessGame game;
    SystemVisit visit;
    PlanetRecord planet{.seed = 0x00A100B3, .x = -1200, .y = 300, .parent = &visit.star};
    visit.surface = {.axialTilt = 23, .temperature = 20, .atmosphere = 100, .typeRow = &kOolite};
    BuildPlanetSurface(visit, planet, nullptr);
    // Started after the surface is built, so that the figure holds only the steps of the spin.
    const CpuStopwatch stopwatch;
    for (auto _ : state)
        StepPlanetSpin(visit.orbit);
    RecordFigure("one frame of the turning planet", stopwatch.microsecondsEach(state), "us",
                 AtMost(kSphereStepMicroseconds / 10));
    FreeOrbitSurface(visit);
    PGX_DrainDrawQueue();
}

BENCHMARK(BuildSurface)->Unit(benchmark::kMillisecond);
BENCHMARK(SphereFrame);

} // namespace
