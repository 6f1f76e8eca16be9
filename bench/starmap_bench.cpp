// A whole redraw of the star map, as a zoom, a select or a cursor that leaves the window asks for: at the widest zoom
// with every fleet known, and at the closest zoom with the largest tanks full, where the fuel range is far larger than
// the window. The map's loop passes every 14 ticks (17 ms), and a redraw should fit inside one so that the cursor never
// lags behind the keys.

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/starmap/star_map.h"

namespace {

constexpr double kMapPassMicroseconds = 14 * 1e6 / 840;

/// The flagship in hyperspace with every fleet on the chart, and the screen's frame drawn.
class ChartScene {
public:
    ChartScene() {
        InitNewGameState();
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.flagship.x = 27987; // (1752, 1450) in universe units
        GameState.flagship.y = 164141;
        GameState.global.location.autopilotTarget = {6000, 7000};
        for (RaceListEntry& race : GameState.global.raceList) {
            race.knownStrength = race.strength;
            race.knownPosition = race.position;
        }
        const MutexGuard graphics{GraphicsMutex};
        DrawScreenFrame();
    }
    ~ChartScene() {
        FreeStatusGraphics();
        PGX_DrainDrawQueue();
    }
    ChartScene(const ChartScene&) = delete;
    ChartScene& operator=(const ChartScene&) = delete;

private:
    HeadlessGame game;
};

void Redraw(benchmark::State& state, const char* what) {
    const CpuStopwatch stopwatch;
    for (auto _ : state) {
        DrawStarMap(kNoHighlight);
        PGX_DrainDrawQueue();
    }
    RecordFigure(what, stopwatch.microsecondsEach(state), "us", AtMost(kMapPassMicroseconds));
}

void WidestZoom(benchmark::State& state) {
    const ChartScene scene;
    GameState.flagship.fuel = 2000;
    MapView = {.zoom = 0, .centre = kWholeMapCentre, .cursor = {6000, 7000}};
    Redraw(state, "star map redrawn at the widest zoom");
}

void ClosestZoomFullTanks(benchmark::State& state) {
    const ChartScene scene;
    GameState.flagship.fuel = 161000;
    MapView = {.zoom = kMostMapZoom, .centre = {1700, 1500}, .cursor = {1700, 1500}};
    Redraw(state, "star map redrawn close up with full tanks");
}

BENCHMARK(WidestZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClosestZoomFullTanks)->Unit(benchmark::kMicrosecond);

} // namespace
