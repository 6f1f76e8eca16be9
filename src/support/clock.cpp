#include "support/clock.h"

#include <SDL_timer.h>

#include <atomic>

namespace {

constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr ClockSource kRealClock{.milliseconds = SDL_GetTicks, .sleep = SDL_Delay};

std::atomic<const ClockSource*> clockSource{&kRealClock};

} // namespace

uint32_t Time_Milliseconds() {
    return clockSource.load()->milliseconds();
}

Ticks Time_Now() {
    return static_cast<Ticks>(uint64_t{Time_Milliseconds()} * kTicksPerSecond / kMillisecondsPerSecond);
}

void Thread_Sleep(Ticks duration) {
    clockSource.load()->sleep(duration * kMillisecondsPerSecond / kTicksPerSecond);
}

void Thread_SleepUntil(Ticks wakeTime) {
    const Ticks now = Time_Now();
    if (wakeTime > now)
        Thread_Sleep(wakeTime - now);
    else
        Thread_Yield();
}

void Thread_Yield() {
    clockSource.load()->sleep(1);
}

void Thread_PauseForOthers() {
    SDL_Delay(1);
}

void Time_SetSource(const ClockSource* source) {
    clockSource = source ? source : &kRealClock;
}
