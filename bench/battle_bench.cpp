// The battle engine without drawing. "real_time_x" is seconds of battle for each second of work; a frame in which no
// status panel is drawn anew may not allocate.

#include <benchmark/benchmark.h>

#include <optional>

#include "bench/allocation_count.h"
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "tests/vtl/fixtures/training_ship.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/placement.h"

namespace {

constexpr int kLongestFight = 120 * kBattleFramesPerSecond;
/// Erasing a boarder's mark redraws a panel, whose changes of font allocate. That is far rarer than this.
constexpr int kFramesPerPanelRedraw = 1000;

void Report(benchmark::State& state, long allocatingFrames, long allowed = 0) {
    state.counters["real_time_x"] = {static_cast<double>(state.iterations()) / kBattleFramesPerSecond,
                                     benchmark::Counter::kIsRate};
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    if (allocatingFrames > allowed)
        state.SkipWithError("a frame allocated");
}

bool FrameAllocates(HeadlessBattle& battle) {
    const long before = allocations;
    battle.step();
    return allocations != before;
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

/// One frame of duels between the best pilots, with the planet and the asteroids. Loading the ships is not timed.
void ComputerDuel(benchmark::State& state) {
    const LogCapture quiet;
    BattleWorld world;
    std::uint32_t seed = 0;
    std::optional<HeadlessBattle> battle;
    long allocating = 0;
    for (auto _ : state) {
        if (!battle || IsDecided(*battle)) {
            state.PauseTiming();
            battle.emplace(PairingOf(++seed)).warpIn();
            state.ResumeTiming();
        }
        allocating += FrameAllocates(*battle) ? 1 : 0;
    }
    Report(state, allocating, state.iterations() / kFramesPerPanelRedraw);
}
BENCHMARK(ComputerDuel)->Iterations(200'000);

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
    long allocating = 0;
    for (auto _ : state)
        allocating += FrameAllocates(battle) ? 1 : 0;
    Report(state, allocating);
    state.counters["elements"] = QueueLength(ElementQueue);
}
BENCHMARK(CrowdedField)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(kMaxElements);

} // namespace
