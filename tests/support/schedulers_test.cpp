/*
 * Checks when alarms and queued callbacks run, and that cancelled ones do not. Record appends the
 * number it is pointed at to the shared vector, so that vector shows what ran and in which order.
 * Each test clears it before it begins.
 */
#include "support/alarms.h"
#include "support/callbacks.h"
#include "tests/support/fixtures/fake_clock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <vector>

using testing::ElementsAre;

namespace {

std::vector<int> calls;

void Record(void* value) {
    calls.push_back(*static_cast<int*>(value));
}

} // namespace

TEST(Alarms, RunInTimeOrderUnlessCancelledOrNotYetDue) {
    calls.clear();
    FakeClock clock;
    Alarm_initHeap();
    EXPECT_EQ(Alarm_nextDueTime(), kNoAlarmDue);

    std::array delays{30, 10, 70, 20, 90, 15, 60, 5, 40, 50};
    std::vector<Alarm*> alarms;
    alarms.reserve(delays.size());
    // Each alarm keeps a pointer into the array, so the loop goes by reference.
    for (int& delay : delays)
        alarms.push_back(Alarm_schedule(delay, Record, &delay));
    Alarm_cancel(alarms[3]);
    Alarm_cancel(alarms[7]);

    // The alarm for 60 is due at exactly 60, while 20 and 5 were cancelled, so 70 is the next.
    clock.advance(60);
    Alarm_runDue();
    EXPECT_THAT(calls, ElementsAre(10, 15, 30, 40, 50, 60));
    EXPECT_EQ(Alarm_nextDueTime(), 70U);
    Alarm_freeHeap();
}

TEST(Callbacks, ARunTakesOnlyWhatWasQueuedBeforeIt) {
    static int first = 1, cancelled = 2, late = 3;
    static CallbackEntry* last;
    calls.clear();
    Callback_enqueue(Record, &first);
    // A lambda without captures can only reach static variables, which is why the test's values
    // are static. It reads last when it runs, after the assignment below.
    Callback_enqueue(
        [](void*) {
            Callback_enqueue(Record, &late);
            EXPECT_TRUE(Callback_cancel(last));
        },
        nullptr);
    last = Callback_enqueue(Record, &cancelled);

    Callback_runQueued();
    EXPECT_THAT(calls, ElementsAre(first));
    EXPECT_FALSE(Callback_cancel(last));
    Callback_runQueued();
    EXPECT_THAT(calls, ElementsAre(first, late));
}
