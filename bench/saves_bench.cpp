// Saving and loading a game late in its course: full escorts, events and hyperspace groups, and a "STARINFO" that has
// the scans of every star.

#include <numeric>
#include <vector>

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/saves/save_slots.h"
#include "vtl/saves/save_summary.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_files.h"
#include "vtl/travel/clock/event_queue.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kSlot = 0;
/// One record offset a star, and three masks for each of about 11 bodies of every star.
constexpr std::size_t kScanFileBytes = 47608;

void FillScans() {
    std::vector<std::uint8_t> scans(kScanFileBytes);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < scans.size(); ++i) {
        seed = seed * 1103515245 + 12345;
        // Most masks are empty; a visited star's have a few bits.
        scans[i] = (seed >> 24) % 4 == 0 ? static_cast<std::uint8_t>(seed >> 16) : 0;
    }
    StateFile& file = *StateFileOpen(StateFileIndex::StarInfo, "wb");
    StateFileWrite(scans, 1, file);
    StateFileClose(file);
}

void PlayLate() {
    InitNewGameState();
    ActivityWord = Activity{ActivityCode::Hyperspace};
    while (CloneRaceShip(Race::Yib, GameState.global.escortQueue))
        ;
    for (std::uint16_t day = 1; QueueLength(GameState.global.eventQueue) < kMaxEvents; ++day)
        ScheduleEvent(EventTime::Relative, {.days = day}, EventKind::PembrikNews);
    while (NpcGroup* group = AllocLink(GameState.global.hyperspaceGroupQueue)) {
        *group = {};
        group->race = static_cast<std::uint8_t>(Race::Kapreth);
        group->flags = kNpcGroupShips;
        AppendLink(GameState.global.hyperspaceGroupQueue, *group);
    }
    FillScans();
}

void SaveLateGame(benchmark::State& state) {
    const HeadlessGame game;
    PlayLate();
    SaveSummary summary;
    const CpuStopwatch stopwatch;
    for (auto _ : state)
        if (!WriteSaveSlot(kSlot, summary))
            state.SkipWithError("the save failed");
    // Most of it is the compressor's search for matches, over a scan file that is mostly zeros.
    RecordFigure("saving a late game", stopwatch.microsecondsEach(state) / 1000, "ms", AtMost(10));
}
BENCHMARK(SaveLateGame)->Iterations(40)->Unit(benchmark::kMillisecond);

void LoadLateGame(benchmark::State& state) {
    const HeadlessGame game;
    PlayLate();
    SaveSummary summary;
    if (!WriteSaveSlot(kSlot, summary))
        state.SkipWithError("the save failed");
    const CpuStopwatch stopwatch;
    for (auto _ : state)
        if (!ReadSaveSlot(kSlot, nullptr))
            state.SkipWithError("the load failed");
    RecordFigure("loading a late game", stopwatch.microsecondsEach(state) / 1000, "ms", AtMost(5));
}
BENCHMARK(LoadLateGame)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
