// The real executable at its default options, on an X server of its own, with its music mixed for a sound device that
// plays to nowhere. Processor time is the game's alone, without the X server's.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <thread>

#include "bench/harness/figures.h"
#include "bench/harness/process_use.h"
#include "bench/harness/timing.h"
#include "bench/screens/floor.h"
#include "tests/play/fixtures/short_match.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr Seconds kMenuTime{6};
constexpr Seconds kBattleTime{30};
/// For a fade to end.
constexpr Seconds kSettlingTime{1};
constexpr Seconds kMillisecond{0.001};
constexpr double kPercent = 100;
constexpr Target kIdleLoad = AtMost(3.5);
constexpr Target kPeakMegabytes = AtMost(48);

/// The percentage of a core that a process takes while this one does `work`. Process 0 is this one.
double LoadDuring(pid_t process, auto work) {
    const double before = ProcessorSeconds(process);
    const double seconds = WallSeconds(work);
    return kPercent * (ProcessorSeconds(process) - before) / seconds;
}

double IdleLoad(const RunningGame& game) {
    std::this_thread::sleep_for(kSettlingTime);
    return LoadDuring(game.processId(), [] { std::this_thread::sleep_for(kMenuTime); });
}

double Megabytes(const RunningGame& game, const std::string& name) {
    return ProcessMegabytes(game.processId(), name);
}

double MeanOfMiddleHalf(std::vector<double> values) {
    std::ranges::sort(values);
    const auto quarter = std::ssize(values) / 4;
    return std::accumulate(values.begin() + quarter, values.end() - quarter, 0.0) /
           static_cast<double>(std::ssize(values) - 2 * quarter);
}

/// Watches the window for a while. The pauses in which a side picks its next ship do not count.
double FramesPerSecond(RunningGame& game, Seconds duration) {
    std::vector<double> intervals;
    Clock::time_point last = Clock::now();
    for (const auto end = last + duration; Clock::now() < end; std::this_thread::sleep_for(kMillisecond)) {
        if (game.takeDamage()) {
            const Clock::time_point now = Clock::now();
            intervals.push_back(Seconds{now - std::exchange(last, now)}.count());
        }
    }
    return intervals.empty() ? 0 : 1 / MeanOfMiddleHalf(intervals);
}

const PictureFloor& Floor() {
    static const PictureFloor floor;
    return floor;
}

/// A configuration directory for the game, and a game in this process by which its screens are recognised.
struct Stage {
    LogCapture quiet;
    HeadlessGame reference;
    TempDir config;
};

/// What sleeping costs here and now. It is many times more on a busy virtual machine, and the game's loads with it.
void WakingEveryMillisecond(benchmark::State& state) {
    const double load = LoadDuring(0, [&] {
        for (auto _ : state)
            std::this_thread::sleep_for(kMillisecond);
    });
    RecordFigure("for scale: a bare thread waking every ms", load, "% of a core");
}
BENCHMARK(WakingEveryMillisecond)->Iterations(2000);

/// Until the title's fade shows its first pixel that is not black.
void FirstPicture(benchmark::State& state) {
    constexpr std::uint32_t kColorBits = 0xFFFFFF;
    const Sight lit = [](const Picture& now) {
        return std::ranges::any_of(now.pixels, [](std::uint32_t pixel) { return (pixel & kColorBits) != 0; });
    };
    std::vector<double> times;
    for (auto _ : state) {
        const TempDir config;
        RunningGame game{config};
        times.push_back(WallSeconds([&] { game.await("the first picture", lit); }));
    }
    RecordFigure("start to the first picture", MeanOfMiddleHalf(times), "s", AtMost(0.3));
}
BENCHMARK(FirstPicture)->Iterations(5)->Unit(benchmark::kSecond);

void Menus(benchmark::State& state) {
    const Stage stage;
    for (auto _ : state) {
        PrepareSkirvane(stage.reference, stage.config, {});
        const LoopbackPort port;
        RunningGame game{stage.config, {"--netport2=" + port.number}};
        SkipTitle(game);
        MoveToItem(game, MainItem::Skirvane);
        std::this_thread::sleep_for(kSettlingTime);
        const FloorFigures menu =
            BesideTheFloor(game.processId(), Floor(), [] { std::this_thread::sleep_for(kMenuTime); });
        RecordFigure("the main menu", menu.load, "% of a core", kIdleLoad);
        RecordBesideTheFloor("the main menu", menu, 1.5);
        RecordFigure("wakeups of all threads at the main menu", menu.wakeups, "a second", AtMost(150));

        game.tap("Return");
        Choose(game, MeleeItem::UpperNetwork);
        game.await("the connection dialog", NetDialogShown());
        game.tapForChange("Return");
        game.await("the wait for a peer", std::not_fn(NetDialogShown()));
        RecordFigure("waiting for a peer", IdleLoad(game), "% of a core", kIdleLoad);
        if (!RawSocket::connectTo(port.number).isOpen())
            throw std::runtime_error{"The game was not listening."};
    }
}
BENCHMARK(Menus)->Iterations(1)->Unit(benchmark::kSecond);

/// The best pilots, in full fleets of large ships that fill the field.
void Battle(benchmark::State& state) {
    const Stage stage;
    for (auto _ : state) {
        const MatchSetup match = Match(TeamOf("Upper", std::vector(MELEE_FLEET_SIZE, ShipId::Lorvath)),
                                       TeamOf("Lower", std::vector(MELEE_FLEET_SIZE, ShipId::Velgor)));
        PrepareSkirvane(stage.reference, stage.config, match, kBestComputerControl);
        const Sight panels = PickPanelsShown(match);
        RunningGame game{stage.config};
        EnterSkirvane(game);
        Choose(game, MeleeItem::Start);
        game.await("the choice of ships", panels);
        game.await("the battle", std::not_fn(panels));

        double rate = 0;
        const FloorFigures battle =
            BesideTheFloor(game.processId(), Floor(), [&] { rate = FramesPerSecond(game, kBattleTime); });
        RecordFigure("a battle", battle.load, "% of a core", AtMost(5));
        RecordBesideTheFloor("a battle", battle, 2.5);
        RecordFigure("a battle's frame rate, to the whole frame", std::round(rate), "a second", AtLeast(24));
        RecordFigure("peak resident memory in a battle", Megabytes(game, "VmHWM:"), "MB", kPeakMegabytes);
    }
}
BENCHMARK(Battle)->Iterations(1)->Unit(benchmark::kSecond);

/// What a match needs varies by megabytes with its course, and the game hands it back when the battle ends. A leak
/// shows in the least that the game holds between matches, so growth is how that rises from the first few to the last
/// few.
void TwentyMatches(benchmark::State& state) {
    constexpr int kFew = 5;
    constexpr Target kNoGrowth = AtMost(0.25);
    const Stage stage;
    const ShortMatch duel;
    PrepareSkirvane(stage.reference, stage.config, duel.match);
    RunningGame game{stage.config};
    EnterSkirvane(game);
    duel.playMatch(game); // Brings in the code and the pictures that stay.

    std::vector<double> resident;
    for (auto _ : state) {
        duel.playMatch(game);
        resident.push_back(Megabytes(game, "VmRSS:"));
    }
    const std::span all{resident};
    RecordFigure("peak resident memory over 20 matches", Megabytes(game, "VmHWM:"), "MB", kPeakMegabytes);
    RecordFigure("growth between them", std::ranges::min(all.last(kFew)) - std::ranges::min(all.first(kFew)), "MB",
                 kNoGrowth);
}
BENCHMARK(TwentyMatches)->Iterations(20)->Unit(benchmark::kSecond);

} // namespace
