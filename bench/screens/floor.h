#pragma once

// The screens of the game as multiples of the floor: the least that any program spends on such a picture. The floor
// runs beside the game and is measured over the same time, so that a busy machine weighs on both alike.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

/// The floor program, on an X server of its own.
class PictureFloor {
public:
    PictureFloor();
    ~PictureFloor();
    PictureFloor(const PictureFloor&) = delete;
    PictureFloor& operator=(const PictureFloor&) = delete;

    pid_t processId() const;

private:
    struct Running;
    std::unique_ptr<Running> running;
};

/// What a game took while it was watched, beside the floor.
struct FloorFigures {
    double load = 0;      ///< Percent of a core.
    double floorLoad = 0; ///< The floor's, over the same time.
    double wakeups = 0;   ///< Of all the game's threads, a second.

    double ratio() const { return load / floorLoad; }
};

/// The times that the threads of a process have been woken so far.
double ThreadWakeups(pid_t process);

/// Measures the game and the floor while `watch` runs.
FloorFigures BesideTheFloor(pid_t game, const PictureFloor& floor, const std::function<void()>& watch);

/// Records the ratio beside its goal, and the floor and the wakeups for scale.
void RecordBesideTheFloor(const std::string& screen, const FloorFigures& figures, double goal);
