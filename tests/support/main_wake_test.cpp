#include "platform/main_wake.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <thread>

namespace {

/// Were a wake lost, the sleep would last this long and the test would not end in its time.
constexpr std::chrono::hours kNeverOnItsOwn{1};

} // namespace

TEST(MainWake, ARingEndsTheSleepWhetherItCameBeforeOrDuringIt) {
    MainWake_Ring();
    MainWake_Sleep(-1, kNeverOnItsOwn);

    std::thread ringer{MainWake_Ring};
    MainWake_Sleep(-1, kNeverOnItsOwn);
    ringer.join();
}

TEST(MainWake, InputOnTheDescriptorEndsTheSleep) {
    std::array<int, 2> ends{};
    ASSERT_EQ(pipe(ends.data()), 0);
    ASSERT_EQ(write(ends[1], "k", 1), 1);
    MainWake_Sleep(ends[0], kNeverOnItsOwn);
    close(ends[0]);
    close(ends[1]);
}
