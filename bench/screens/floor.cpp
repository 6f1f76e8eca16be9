/*
 * Starts the floor program on its own display, waits until it shows a picture, and measures a game
 * beside it. BesideTheFloor() reads the kernel's running totals for both processes before and
 * after the watch, and divides the differences by the time that passed. RecordBesideTheFloor()
 * turns the result into rows of the table.
 */
#include "bench/screens/floor.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/harness/figures.h"
#include "bench/harness/process_use.h"
#include "bench/harness/timing.h"
#include "tests/play/fixtures/child_process.h"
#include "tests/play/fixtures/virtual_display.h"
#include "tests/vfs/fixtures/temp_mount.h"

// The order matters: the process is given the display's name and a path in the directory, so both
// must exist before it starts, and it is destroyed before them.
struct PictureFloor::Running {
    TempDir files;
    VirtualDisplay display;
    ChildProcess process{{"env", "DISPLAY=" + display.name(), PICTURE_FLOOR_EXECUTABLE}, files.path("log")};
};

PictureFloor::PictureFloor() : running{std::make_unique<Running>()} {
    // Its window, once shown, has had its first frames.
    while (running->display.look().pixels.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds{30});
}

// Defined here, where Running is complete, as the unique_ptr needs it to be.
PictureFloor::~PictureFloor() = default;

pid_t PictureFloor::processId() const {
    return running->process.processId();
}

double ThreadWakeups(pid_t process) {
    double wakeups = 0;
    for (const auto& thread : std::filesystem::directory_iterator{"/proc/" + std::to_string(process) + "/task"}) {
        std::ifstream status{thread.path() / "status"};
        for (std::string word; status >> word;)
            if (double count = 0;
                (word == "voluntary_ctxt_switches:" || word == "nonvoluntary_ctxt_switches:") && status >> count)
                wakeups += count;
    }
    return wakeups;
}

FloorFigures BesideTheFloor(pid_t game, const PictureFloor& floor, const std::function<void()>& watch) {
    constexpr double kPercent = 100;
    const double gameBefore = ProcessorSeconds(game);
    const double floorBefore = ProcessorSeconds(floor.processId());
    const double wakeupsBefore = ThreadWakeups(game);
    // 0.3 s of processor time over a watch of 6 s is a load of 5.
    const double seconds = WallSeconds(watch);
    return {.load = kPercent * (ProcessorSeconds(game) - gameBefore) / seconds,
            .floorLoad = kPercent * (ProcessorSeconds(floor.processId()) - floorBefore) / seconds,
            .wakeups = (ThreadWakeups(game) - wakeupsBefore) / seconds};
}

void RecordBesideTheFloor(const std::string& screen, const FloorFigures& figures, double goal) {
    RecordFigure(screen + ", of the floor", figures.ratio(), "x", AtMost(goal));
    RecordFigure(screen + ", the floor beside it", figures.floorLoad, "% of a core");
    RecordFigure(screen + ", wakeups", figures.wakeups, "a second");
}
