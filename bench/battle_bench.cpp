// The battle engine without drawing: its speed, and that a steady frame takes nothing from the heap.

#include "bench/harness/allocation_count.h"
#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/context.h"
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "tests/vtl/fixtures/training_ship.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/placement.h"
#include "vtl/core_content.h"

namespace {

constexpr int kLongestFight = 120 * kBattleFramesPerSecond;

// In every battle so far.
long steadyAllocations = 0;
long framesInAll = 0;
long letteringFrames = 0;

/// A frame that letters a status panel anew is not steady: text in another font or colour takes a new backing.
void StepAndCount(HeadlessBattle& battle) {
    const PGX_Image* backing = StatusContext->fontBacking;
    const long made = AllocationsOf([&] { battle.step(); });
    ++framesInAll;
    if (StatusContext->fontBacking == backing)
        steadyAllocations += made;
    else if (made > 0)
        ++letteringFrames;
}

void RecordAllocations() {
    RecordFigure("steady battle frames", static_cast<double>(steadyAllocations), "allocations", AtMost(0));
    RecordFigure("frames that letter a panel and so allocate",
                 1000 * static_cast<double>(letteringFrames) / static_cast<double>(framesInAll), "in 1000", AtMost(1));
}

bool IsDecided(const HeadlessBattle& battle) {
    return battle.frames() > kLongestFight || battle.crew(0) == 0 || battle.crew(1) == 0;
}

/// Every ship comes up on both sides within 25 seeds, and meets a new opponent in each such round.
BattleSetup PairingOf(std::uint32_t seed) {
    const auto ship = [](std::uint32_t number) { return static_cast<ShipId>(1 + number % kSkirvaneShipCount); };
    return {.fleets = {{{ship(seed)}, {ship(7 * seed + seed / kSkirvaneShipCount)}}},
            .controls = {kBestComputerControl, kBestComputerControl},
            .seed = seed,
            .retreat = RetreatRule::Once,
            .retreatWait = kLongestFight};
}

/// Duels between the best pilots, with planet, asteroids and retreat countdown. Loading the ships is left out.
void ComputerDuels(benchmark::State& state) {
    const LogCapture quiet;
    BattleWorld world;
    std::uint32_t seed = 0;
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        HeadlessBattle battle{PairingOf(++seed)};
        battle.warpIn();
        const CpuStopwatch stopwatch;
        for (; !IsDecided(battle); ++frames)
            StepAndCount(battle);
        seconds += stopwatch.seconds();
    }
    RecordFigure("computer duels of all 25 ships, not drawn", frames / kBattleFramesPerSecond / seconds, "x real time",
                 AtLeast(500));
    RecordAllocations();
}
BENCHMARK(ComputerDuels)->Iterations(8L * kSkirvaneShipCount)->Unit(benchmark::kMillisecond);

/// One frame with that many elements, all solid and moving, so that every pair is tested.
void CrowdedField(benchmark::State& state) {
    const LogCapture quiet;
    BattleWorld world;
    world.substitute(kTrainer, InitTrainer);
    opt_reticles = false;
    HeadlessBattle battle{{.fleets = {{{kTrainer}, {kTrainer}}}, .emptyField = true}};
    battle.runUntil([&] { return battle.frames() > 1 && QueueLength(ElementQueue) == kSideCount; });
    while (QueueLength(ElementQueue) < state.range(0)) {
        Element* rock = AppendElement({.flags = ElementFlag::Appearing,
                                       .life = 1,
                                       .hitPoints = 1,
                                       .massPoints = 3,
                                       .look = PrimKind::Stamp,
                                       .images = &AsteroidFrames,
                                       .collision = battle.element(0).elem_collision});
        PlaceAtRandom(*rock);
        SetVelocityByFacing(rock->velocity, 30, static_cast<int>(Random_next() % kFacingCount));
    }
    const CpuStopwatch stopwatch;
    for (auto _ : state)
        StepAndCount(battle);
    RecordFigure("battle frame of " + std::to_string(QueueLength(ElementQueue)) + " elements",
                 stopwatch.microsecondsEach(state), "us");
    RecordAllocations();
}
BENCHMARK(CrowdedField)->Arg(10)->Arg(50)->Arg(100)->Arg(kMaxElements);

} // namespace
