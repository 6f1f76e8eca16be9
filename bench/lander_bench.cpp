// One frame of the lander on a surface full of creatures, deposits and hazards, as it is drawn 35 times a second.

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/random.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/battle/engine/element.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/lander/planet_side.h"
#include "vtl/planets/lander/surface_objects.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/planet_type_table.h"
#include "vtl/planets/surface/planet_surface.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/starsystem/system_generators.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/game_state.h"

namespace {

// 24 ticks of an 840th of a second make about 28571 us, one frame at 35 a second. The figure's
// limit is a quarter of that, about 7143 us.
constexpr double kLanderFrameMicroseconds = 24 * 1e6 / 840;
constexpr int kNodesOfEachKind = 32;
constexpr std::array kCreatureKinds{9, 13, 17};

/// Fills the surface around the lander with three kinds of creature and with deposits, as a rich world has them.
void PopulateSurface(SystemVisit& visit) {
    // The pictures go into consecutive slots from Creature1, in the order of kCreatureKinds, so
    // that one index below finds both a creature's kind and its picture.
    for (std::size_t slot = 0; slot < kCreatureKinds.size(); ++slot)
        visit.surfaceObjects[static_cast<std::size_t>(SurfaceObjectFrames::Creature1) + slot] =
            LoadLifeImage(kCreatureKinds[slot]);
    // The first 32 nodes are creatures and the next 32 are deposits. If the elements run out, the
    // surface keeps those made so far.
    for (int n = 0; n < 2 * kNodesOfEachKind; ++n) {
        Element* node = AllocElement();
        if (!node)
            return;
        const bool creature = n < kNodesOfEachKind;
        const std::uint32_t r = Random_next();
        node->side = kSurfaceSide;
        // The node's number within its kind, from 1 to 32, is multiplied by 256 and the kind is
        // added below it: n = 33 gives 2 * 256 plus Mineral.
        node->life = static_cast<std::uint16_t>((n % kNodesOfEachKind + 1) * 256 +
                                                static_cast<int>(creature ? NodeKind::Life : NodeKind::Mineral));
        // Both offsets come from one random number: r = 1000 gives x - 80 (1000 % 240 = 40) and y
        // - 67 (1000 >> 8 = 3). The lander's position must be set before this runs.
        node->next.position = {Lander.position.x - 120 + static_cast<int>(r % 240),
                               Lander.position.y - 70 + static_cast<int>((r >> 8) % 140)};
        node->prim().kind = PrimKind::Stamp;
        if (creature) {
            const auto slot = static_cast<std::size_t>(n % 3);
            node->massPoints = static_cast<std::uint8_t>(kCreatureKinds[slot] | kCreatureAware);
            node->hitPoints = 15;
            node->turnCounter = 0x44;
            node->elem_preprocess = SurfaceObjectPreprocess;
            node->prim().frame = visit.surfaceObjects[static_cast<std::size_t>(SurfaceObjectFrames::Creature1) + slot];
        } else {
            node->turnCounter = static_cast<std::uint8_t>(n % 100);
            node->massPoints = 200; // never fits the hold, so the deposits stay
            node->prim().frame = Frame_AtIndex(MiscDataFrame, 12);
        }
        AppendLink(ElementQueue, *node);
    }
}

void CrowdedLanderFrame(benchmark::State& state) {
    const HeadlessGame game;
    InitNewGameState();
    SystemVisit visit;
    PlanetRecord planet{.seed = 0x00A100B3, .x = -1200, .y = 300, .parent = &visit.star};
    visit.currentBody = &planet;
    visit.generator = &DefaultSystemGenerator;
    visit.surface = {.axialTilt = 23, .temperature = 20, .atmosphere = 100, .typeRow = &PlanetTypeTable[0]};
    // CurrentSystem and CurrentLander point at locals of this function, so both are cleared before
    // it returns.
    CurrentSystem = &visit;
    BuildPlanetSurface(visit, planet, nullptr);
    {
        MutexGuard graphics{GraphicsMutex};
        CreateOrbitContext();
        LoadLanderGraphics();
        ResetElementEngine();
    }
    LanderState trip;
    PrepareLanderTrip(trip);
    trip.leaving = false;
    trip.quakeChance = 96;
    trip.lightningChance = 72;
    trip.fireChance = 144;
    trip.mineralCapacity = 0;
    CurrentLander = &trip;
    Lander = {.crewAboard = kMaxLanderCrew, .position = {kSurfaceWidth / 2, kSurfaceHeight / 2}};
    PopulateSurface(visit);

    const CpuStopwatch stopwatch;
    for (auto _ : state) {
        // A full crew before every frame keeps any losses from adding up over the iterations.
        Lander.crewAboard = kMaxLanderCrew;
        MovePlanetSideView({2, 1}, 0);
        // Draining inside the loop counts the queued drawing in the frame's time and keeps one
        // frame's commands from piling up on the next.
        PGX_DrainDrawQueue();
    }
    RecordFigure("a lander frame on a crowded surface", stopwatch.microsecondsEach(state), "us",
                 AtMost(kLanderFrameMicroseconds / 4));

    // Each run of this function sets everything up anew, so what it loaded and allocated is
    // released here, while `game` still exists.
    CurrentLander = nullptr;
    {
        MutexGuard graphics{GraphicsMutex};
        ResetElementEngine();
        UnloadLanderGraphics();
    }
    ReleasePlanetData();
    CurrentSystem = nullptr;
    FreeGameQueues();
    PGX_DrainDrawQueue();
}

BENCHMARK(CrowdedLanderFrame)->Unit(benchmark::kMicrosecond);

} // namespace
