/*
 * Reads time and sleeps through a replaceable source, and converts between its milliseconds and
 * the program's ticks. On the real clock, WakeableSleep waits on a condition variable instead, so
 * that wake() can end it early.
 */
#include "support/clock.h"

#include <SDL_timer.h>

#include <atomic>
#include <chrono>

namespace {

constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr ClockSource kRealClock{.milliseconds = SDL_GetTicks, .sleep = SDL_Delay};

std::atomic<const ClockSource*> clockSource{&kRealClock};

} // namespace

uint32_t Time_Milliseconds() {
    return clockSource.load()->milliseconds();
}

Ticks Time_Now() {
    // The product needs 64 bits: in 32 it would wrap after some 85 minutes. 1000 milliseconds give
    // 840 ticks.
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

void WakeableSleep::sleep(Ticks duration) {
    // A simulated clock moves by its own sleeps.
    if (clockSource.load() != &kRealClock) {
        Thread_Sleep(duration);
        const std::lock_guard lock{mutex};
        rung = false;
        return;
    }
    std::unique_lock lock{mutex};
    // Testing rung covers both a wake that came before the wait and a wakeup without cause.
    // Clearing it afterwards makes several wakes count as one.
    woken.wait_for(lock, std::chrono::milliseconds{duration * kMillisecondsPerSecond / kTicksPerSecond},
                   [this] { return rung; });
    rung = false;
}

void WakeableSleep::wake() {
    {
        const std::lock_guard lock{mutex};
        rung = true;
    }
    woken.notify_all();
}

void Time_SetSource(const ClockSource* source) {
    // Only the pointer is kept, so the source must live as long as it is in use.
    clockSource = source ? source : &kRealClock;
}
