// The adventure's screens in the real executable at its default options, on an X server of its own. Each screen is
// reached from a game saved at a place, by the keys that a player would press, and measured while it runs at its own
// frame rate. Processor time is the game's alone, without the X server's.
//
// With VANTREL_BENCH_SHOTS set to a directory, the picture of each measured screen is written there, to be looked at.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <span>
#include <thread>

#include "bench/harness/figures.h"
#include "bench/harness/process_use.h"
#include "bench/harness/timing.h"
#include "bench/screens/floor.h"
#include "graphics/display.h"
#include "tests/play/fixtures/game_screens.h"
#include "tests/play/fixtures/saved_places.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_game.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr Seconds kScreenTime{8};
/// For a fade, a zoom or a descent to end.
constexpr Seconds kSettlingTime{2};
constexpr Seconds kMillisecond{0.001};
/// For a menu to listen.
constexpr Seconds kMenuPause{0.6};
constexpr Target kScreenLoad = AtMost(5);
constexpr Target kPeakMegabytes = AtMost(64);
constexpr Target kStartSeconds = AtMost(1);

/// The slots of the saved places.
constexpr SavedPlace kPlaces[] = {SavedPlace::Hyperspace, SavedPlace::HomeSystem, SavedPlace::Orbit,
                                  SavedPlace::Starbase};

int SlotOf(SavedPlace place) {
    return static_cast<int>(std::ranges::find(kPlaces, place) - std::begin(kPlaces));
}

double Megabytes(const RunningGame& game, const std::string& name) {
    return ProcessMegabytes(game.processId(), name);
}

/// Writes the picture as a PPM file into the directory that VANTREL_BENCH_SHOTS names, if it names one.
void KeepShot(const Picture& picture, const std::string& name) {
    const char* directory = std::getenv("VANTREL_BENCH_SHOTS");
    if (!directory)
        return;
    std::ofstream file{std::string{directory} + "/" + name + ".ppm", std::ios::binary};
    file << "P6\n" << picture.size.width << ' ' << picture.size.height << "\n255\n";
    for (const std::uint32_t pixel : picture.pixels) {
        constexpr int kRed = 16;
        constexpr int kGreen = 8;
        const char rgb[] = {static_cast<char>(pixel >> kRed), static_cast<char>(pixel >> kGreen),
                            static_cast<char>(pixel)};
        file.write(rgb, sizeof rgb);
    }
}

/// What the window shows now.
Picture Now(RunningGame& game) {
    return game.await("a picture", [](const Picture&) { return true; });
}

/// Each screen at most this many times the floor.
constexpr double kFloorGoal = 2.5;

const PictureFloor& Floor() {
    static const PictureFloor floor;
    return floor;
}

/// How a screen went while it was watched.
struct ScreenFigures {
    FloorFigures use;
    double framesPerSecond = 0;
};

/// Watches the game for a while, beside the floor, counting the frames that it draws.
ScreenFigures Watch(RunningGame& game, Seconds duration) {
    int frames = 0;
    game.takeDamage();
    const Clock::time_point start = Clock::now();
    const FloorFigures use = BesideTheFloor(game.processId(), Floor(), [&] {
        for (const auto end = Clock::now() + duration; Clock::now() < end; std::this_thread::sleep_for(kMillisecond))
            frames += game.takeDamage() ? 1 : 0;
    });
    return {.use = use, .framesPerSecond = frames / Seconds{Clock::now() - start}.count()};
}

void RecordScreen(RunningGame& game, const std::string& screen, const ScreenFigures& figures) {
    KeepShot(Now(game), screen);
    RecordFigure(screen, figures.use.load, "% of a core", kScreenLoad);
    RecordFigure(screen + ", frames drawn", std::round(figures.framesPerSecond), "a second");
    RecordBesideTheFloor(screen, figures.use, kFloorGoal);
}

/// Holds the keys down while it lives.
class HeldKeys {
public:
    HeldKeys(RunningGame& game, std::initializer_list<const char*> keys) : game{game}, keys{keys} {
        for (const char* key : keys)
            game.press(key, true);
    }
    ~HeldKeys() {
        for (const char* key : keys)
            game.press(key, false);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    RunningGame& game;
    std::vector<const char*> keys;
};

/// True once the log holds `text` more often than it did when this was made.
Sight LogSays(const RunningGame& game, const std::string& text) {
    const auto count = [&game, text] {
        const std::string log = game.log();
        int found = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++found;
        return found;
    };
    return [count, before = count()](const Picture&) { return count() > before; };
}

void Settle() {
    std::this_thread::sleep_for(kSettlingTime);
}

/// Saved games of every place, and a game in this process by which screens are recognised. A process has one, since
/// the save directory of the first game made in it stays.
struct Adventure {
    Adventure() {
        for (const SavedPlace place : kPlaces)
            SaveGameAt(reference, config, place, SlotOf(place));
    }

    LogCapture quiet;
    HeadlessGame reference;
    TempDir config;
};

const Adventure& SavedAdventure() {
    static const Adventure adventure;
    return adventure;
}

/// From the main menu's saved games, with the cursor on the first slot, to the screen of the saved place; waiting
/// for its frame is the caller's.
void LoadFromTheMenu(RunningGame& game, SavedPlace place) {
    SkipTitle(game);
    Choose(game, MainItem::LoadGame);
    game.await("the saved games", LoadMenuShown());
    for (int slot = 0; slot < SlotOf(place); ++slot)
        game.tapOnStill("Down");
    game.tapOnStill("Return");
}

void Hyperspace(RunningGame& game) {
    game.await("hyperspace", GameFrameShown());
    Settle();
    const HeldKeys thrust{game, {"Up"}};
    RecordScreen(game, "hyperspace flight", Watch(game, kScreenTime));
}

/// For menus, which draw nothing while they wait but for a blinking highlight: taps the key once the screen has had
/// time to listen, and gives the effect time to show.
void TapInMenu(RunningGame& game, const char* key) {
    std::this_thread::sleep_for(kMenuPause);
    const Picture before = Now(game);
    game.tap(key);
    game.await(std::string{"the effect of "} + key, [&](const Picture& now) { return now != before; });
}

/// From flight in hyperspace or a system, through its menu, which opens with the star map lit, and out to the map's
/// widest zoom.
void StarMap(RunningGame& game) {
    constexpr int kZoomSteps = 4;
    game.tapForChange("Return");
    TapInMenu(game, "Return");
    for (int step = 0; step < kZoomSteps; ++step) {
        std::this_thread::sleep_for(kMenuPause);
        game.tap("minus");
    }
    Settle();
    // The cursor would reach the map's edge and stop, so it goes there and back.
    ScreenFigures there;
    ScreenFigures back;
    {
        const HeldKeys cursor{game, {"Right"}};
        there = Watch(game, kScreenTime / 2);
    }
    {
        const HeldKeys cursor{game, {"Left"}};
        back = Watch(game, kScreenTime / 2);
    }
    const auto mean = [](double a, double b) { return (a + b) / 2; };
    RecordScreen(game, "the star map",
                 {.use = {.load = mean(there.use.load, back.use.load),
                          .floorLoad = mean(there.use.floorLoad, back.use.floorLoad),
                          .wakeups = mean(there.use.wakeups, back.use.wakeups)},
                  .framesPerSecond = mean(there.framesPerSecond, back.framesPerSecond)});
}

void StarSystem(RunningGame& game) {
    game.await("the home system", GameFrameShown());
    Settle();
    const HeldKeys circling{game, {"Up", "Left"}};
    RecordScreen(game, "a star system", Watch(game, kScreenTime));
}

void Orbit(RunningGame& game, const Sight& orbitShown) {
    game.await("the orbit", orbitShown);
    Settle();
    RecordScreen(game, "the orbit view", Watch(game, kScreenTime));
}

/// From the orbit's menu, whose scan item is lit: the scan, its last item, the landing spot, and down.
void Lander(RunningGame& game) {
    for (const char* key : {"Return", "Down", "Return", "Return"})
        TapInMenu(game, key);
    Settle();
    Settle();
    const HeldKeys driving{game, {"Up", "Left"}};
    RecordScreen(game, "the lander", Watch(game, kScreenTime));
}

void Comm(RunningGame& game) {
    game.await("the starbase", StarbaseMenuShown(0));
    game.awaitFrames();
    const Sight talk = LogSays(game, "conversations/commander");
    game.tap("Return");
    game.await("the commander's talk", talk);
    Settle();
    RecordScreen(game, "the comm screen", Watch(game, kScreenTime));
}

void RecordPeak(const RunningGame& game, const std::string& screens) {
    RecordFigure("peak resident memory, " + screens, Megabytes(game, "VmHWM:"), "MB", kPeakMegabytes);
}

void FlightScreens(benchmark::State& state) {
    const Adventure& adventure = SavedAdventure();
    for (auto _ : state) {
        RunningGame game{adventure.config};
        LoadFromTheMenu(game, SavedPlace::Hyperspace);
        Hyperspace(game);
        StarMap(game);
        RecordPeak(game, "hyperspace and map");
    }
}
BENCHMARK(FlightScreens)->Iterations(1)->Unit(benchmark::kSecond);

void SystemScreens(benchmark::State& state) {
    const Adventure& adventure = SavedAdventure();
    for (auto _ : state) {
        RunningGame home{adventure.config};
        LoadFromTheMenu(home, SavedPlace::HomeSystem);
        StarSystem(home);
        RecordPeak(home, "system");

        RunningGame orbit{adventure.config};
        const Sight orbitShown = LogSays(orbit, "loading music/orbit");
        LoadFromTheMenu(orbit, SavedPlace::Orbit);
        Orbit(orbit, orbitShown);
        Lander(orbit);
        RecordPeak(orbit, "orbit and lander");
    }
}
BENCHMARK(SystemScreens)->Iterations(1)->Unit(benchmark::kSecond);

void CommScreen(benchmark::State& state) {
    const Adventure& adventure = SavedAdventure();
    for (auto _ : state) {
        RunningGame game{adventure.config};
        LoadFromTheMenu(game, SavedPlace::Starbase);
        Comm(game);
        RecordPeak(game, "comm");
    }
}
BENCHMARK(CommScreen)->Iterations(1)->Unit(benchmark::kSecond);

/// The comm screen once its speaker has finished and offers the replies: the lines of the first two stand on the plain
/// fill of the box below the picture.
bool RepliesShown(const Picture& now) {
    constexpr Rect kFirstReplies{{8, 136}, {200, 20}};
    constexpr Point kPlainFill{200, 220};
    if (now.size.width < ScreenWidth)
        return false;
    const int scale = now.size.width / ScreenWidth;
    const auto at = [&](int x, int y) {
        return now.pixels[static_cast<std::size_t>(y * scale * now.size.width + x * scale)];
    };
    const std::uint32_t fill = at(kPlainFill.x, kPlainFill.y);
    for (int y = kFirstReplies.corner.y; y < kFirstReplies.corner.y + kFirstReplies.extent.height; ++y)
        for (int x = kFirstReplies.corner.x; x < kFirstReplies.corner.x + kFirstReplies.extent.width; ++x)
            if (at(x, y) != fill)
                return true;
    return false;
}

/// A game that goes from screen to screen as a player would, loading a saved place from the game's menu where the way
/// there would be long. The text menus, which are the default, open with their first item lit.
class PlayedGame {
public:
    explicit PlayedGame(const Adventure& adventure) : game{adventure.config} {
        LoadFromTheMenu(game, SavedPlace::Hyperspace);
        game.await("hyperspace", GameFrameShown());
    }

    /// Every screen once, from hyperspace back to it.
    void passOverTheScreens() {
        fly({"Up"});
        TapInMenu(game, "Return");
        TapInMenu(game, "Return");
        look("the star map", {"Right"});
        TapInMenu(game, "Escape");
        // The menu of flight: star map, the ship, the game's menu.
        TapInMenu(game, "Return");
        loadInGame(SavedPlace::Orbit, 2);

        look("the orbit", {});
        for (const char* key : {"Return", "Down", "Return", "Return"})
            TapInMenu(game, key);
        Settle();
        look("the lander", {"Up", "Left"});
        {
            const HeldKeys takeOff{game, {"BackSpace"}};
            Settle();
        }
        Settle();
        TapInMenu(game, "Escape");
        // The orbit's: scan, star map, the ship, the game's menu.
        loadInGame(SavedPlace::Starbase, 3);

        game.await("the starbase", StarbaseMenuShown(0));
        TapInMenu(game, "Return");
        game.await("the commander's first words", [](const Picture& now) { return !RepliesShown(now); });
        game.await("the commander's replies", RepliesShown);
        look("the commander's talk", {});
        // The second reply takes leave, and the starbase's last item leaves it.
        for (const char* key : {"Down", "Return"})
            TapInMenu(game, key);
        game.await("the starbase again", StarbaseMenuShown(0));
        for (const char* key : {"Up", "Return"})
            TapInMenu(game, key);
        game.await("the home system", GameFrameShown());
        fly({"Up", "Left"});
        // A system's menu opens for cancel.
        TapInMenu(game, "Escape");
        loadInGame(SavedPlace::Hyperspace, 2);
        game.await("hyperspace", GameFrameShown());
    }

    const RunningGame& running() const { return game; }

private:
    void fly(std::initializer_list<const char*> keys) {
        Settle();
        const HeldKeys held{game, keys};
        Settle();
    }

    void look(const std::string& screen, std::initializer_list<const char*> keys) {
        Settle();
        const HeldKeys held{game, keys};
        Settle();
        KeepShot(Now(game), "pass " + screen);
    }

    /// From a menu whose first item is lit, `downToTheGameMenu` lines above the game's menu.
    void loadInGame(SavedPlace place, int downToTheGameMenu) {
        for (int line = 0; line < downToTheGameMenu; ++line)
            TapInMenu(game, "Down");
        // The game's menu opens on saving; loading is the next.
        for (const char* key : {"Return", "Down", "Return"})
            TapInMenu(game, key);
        game.await("the saved games", LoadMenuShown());
        for (; slot < SlotOf(place); ++slot)
            TapInMenu(game, "Down");
        for (; slot > SlotOf(place); --slot)
            TapInMenu(game, "Up");
        TapInMenu(game, "Return");
        Settle();
    }

    RunningGame game;
    int slot = SlotOf(SavedPlace::Hyperspace);
};

/// What a played game needs varies with its course, and the heap hands memory back when it likes; a leak shows as a
/// rise of what the game holds at the same place of every pass.
void EveryScreenTwice(benchmark::State& state) {
    constexpr Target kNoGrowth = AtMost(0.25);
    PlayedGame played{SavedAdventure()};
    played.passOverTheScreens(); // Brings in the code and the pictures that stay.
    std::vector<double> resident;
    for (auto _ : state) {
        played.passOverTheScreens();
        resident.push_back(Megabytes(played.running(), "VmRSS:"));
    }
    RecordFigure("peak resident memory over every screen", Megabytes(played.running(), "VmHWM:"), "MB", kPeakMegabytes);
    RecordFigure("growth between two passes over them", resident.back() - resident.front(), "MB", kNoGrowth);
}
BENCHMARK(EveryScreenTwice)->Iterations(2)->Unit(benchmark::kSecond);

constexpr std::uint32_t kColorBits = 0xFFFFFF;

bool Lit(const Picture& now) {
    return std::ranges::any_of(now.pixels, [](std::uint32_t pixel) { return (pixel & kColorBits) != 0; });
}

/// From the key that starts it to the first picture of the game, which `first` recognises; then the game's frame must
/// come.
double SecondsToTheFirstFrame(RunningGame& game, const std::function<void()>& first) {
    const double seconds = WallSeconds([&] {
        game.tap("Return");
        first();
    });
    game.await("the game's frame", GameFrameShown());
    return seconds;
}

void Starts(benchmark::State& state) {
    const Adventure& adventure = SavedAdventure();
    std::vector<double> newGame;
    std::vector<double> loaded;
    for (auto _ : state) {
        RunningGame game{adventure.config};
        SkipTitle(game);
        MoveToItem(game, MainItem::NewGame);
        // The main menu fades to black, and the home system fades in.
        newGame.push_back(SecondsToTheFirstFrame(game, [&] {
            game.await("the black between the screens", std::not_fn(Lit));
            game.await("the first frame", Lit);
        }));

        RunningGame load{adventure.config};
        SkipTitle(load);
        Choose(load, MainItem::LoadGame);
        load.await("the saved games", LoadMenuShown());
        for (int slot = 0; slot < SlotOf(SavedPlace::HomeSystem); ++slot)
            load.tapOnStill("Down");
        Settle();
        // The saved games cross-fade to the loaded system.
        loaded.push_back(
            SecondsToTheFirstFrame(load, [&] { load.await("the first frame", std::not_fn(LoadMenuShown())); }));
    }
    RecordFigure("a new game to the home system's first frame", std::ranges::max(newGame), "s", kStartSeconds);
    RecordFigure("a saved game to its first frame", std::ranges::max(loaded), "s", kStartSeconds);
}
BENCHMARK(Starts)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace
