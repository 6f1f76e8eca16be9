#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

/// The program's unit of time, 1/840 second. It wraps, so take differences as signed.
using Ticks = uint32_t;
constexpr Ticks kTicksPerSecond = 840;

/// Time since SDL started.
uint32_t Time_Milliseconds();
Ticks Time_Now();

void Thread_Sleep(Ticks duration);

/// Sleeps for a millisecond if that time has come already.
void Thread_SleepUntil(Ticks wakeTime);

/// Sleeps for a millisecond.
void Thread_Yield();

/// Gives other threads a millisecond of real time, whatever clock the game runs on: a wait for another thread is no
/// time of the game's, and must not move a clock that a simulation drives.
void Thread_PauseForOthers();

/// A sleep that another thread may end early. A wake while nobody sleeps ends the next sleep at once.
class WakeableSleep {
public:
    void sleep(Ticks duration);
    void wake();

private:
    std::mutex mutex;
    std::condition_variable woken;
    bool rung = false;
};

/// Where all of the above get their time from.
struct ClockSource {
    uint32_t (*milliseconds)();
    void (*sleep)(uint32_t milliseconds);
};

/// Replaces the real clock, so that a simulation need not wait; null brings it back.
void Time_SetSource(const ClockSource* source);

inline void TimeSystem_Init() {}
inline void TimeSystem_Uninit() {}
