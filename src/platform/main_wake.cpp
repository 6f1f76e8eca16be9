#include "platform/main_wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

/// Counts the rings that reached the main thread while it slept.
const int bell = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
std::atomic<bool> rung{false};
std::atomic<bool> sleeping{false};

void Silence() {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto ignored = read(bell, &count, sizeof count);
}

} // namespace

void MainWake_Ring() {
    if (rung.exchange(true) || !sleeping.load())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = write(bell, &one, sizeof one);
}

void MainWake_Sleep(int descriptor, std::chrono::milliseconds timeout) {
    sleeping.store(true);
    // The work of a ring is in place before it rings, and the caller looks for work after this returns.
    if (!rung.exchange(false)) {
        pollfd waited[] = {{.fd = bell, .events = POLLIN, .revents = 0},
                           {.fd = descriptor, .events = POLLIN, .revents = 0}};
        poll(waited, descriptor >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
    }
    sleeping.store(false);
    rung.store(false);
    Silence();
}
