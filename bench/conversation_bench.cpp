// How long the player waits between meeting the starbase's commander and seeing her whole: from OpenConversation until
// her first line begins to play. That is the loading of her frames, font, colour maps, music and dialogue, and then the
// half-second cross-fade that reveals the picture.

#include <chrono>
#include <thread>

#include "bench/harness/figures.h"
#include "bench/harness/timing.h"
#include "graphics/draw_queue.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr double kFirstPictureMilliseconds = 700;

std::chrono::steady_clock::time_point shown;

void Queue(const SpokenPiece& /*piece*/) {}

/// The picture is up when the first line is played: stop there.
bool FirstPicture(std::uint16_t /*page*/) {
    shown = std::chrono::steady_clock::now();
    ActivityWord.set(ActivityFlag::Abort);
    return true;
}

std::uint16_t NoReply(std::span<const OfferedReply> /*replies*/) {
    return 0;
}

constexpr CommIo kStopAtFirstPicture{.queue = Queue, .play = FirstPicture, .choose = NoReply};

void CommanderAppears(benchmark::State& state) {
    const HeadlessGame game;
    InitNewGameState();
    SetCommIo(&kStopAtFirstPicture);
    double best = 1e9;
    for (auto _ : state) {
        ActivityWord = Activity{};
        SetState(State::TalkSite, kStarbaseSite);
        const auto start = std::chrono::steady_clock::now();
        OpenConversation(CONV_COMMANDER);
        best = std::min(best, std::chrono::duration<double, std::milli>(shown - start).count());
        PGX_DrainDrawQueue();
    }
    SetCommIo(nullptr);
    ActivityWord = Activity{};
    RecordFigure("commander: talk opened to picture shown", best, "ms", AtMost(kFirstPictureMilliseconds));
}

/// The comm screen while she talks, her eyes blink, her console sweeps and the lights flicker: the share of one core
/// that it takes, the drawing of the picture included. The queue is run whenever it fills.
void CommanderTalking(benchmark::State& state) {
    constexpr double kShareOfACore = 0.05;
    constexpr auto kWatched = std::chrono::seconds{5};
    const HeadlessGame game;
    InitNewGameState();
    double share = 0;
    for (auto _ : state) {
        ActivityWord = Activity{};
        SetState(State::TalkSite, kStarbaseSite);
        std::thread stopper{[&] {
            std::this_thread::sleep_for(kWatched);
            ActivityWord.set(ActivityFlag::Abort);
        }};
        const CpuStopwatch cpu;
        const double wall = WallSeconds([] { OpenConversation(CONV_COMMANDER); });
        share = cpu.seconds() / wall;
        stopper.join();
        PGX_DrainDrawQueue();
    }
    ActivityWord = Activity{};
    RecordFigure("commander: comm screen, share of a core", 100 * share, "%", AtMost(100 * kShareOfACore));
}

} // namespace

BENCHMARK(CommanderTalking)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CommanderAppears)->Iterations(5)->Unit(benchmark::kMillisecond);
