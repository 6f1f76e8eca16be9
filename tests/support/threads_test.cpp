/*
 * Tests threads, tasks, locks and the game clock together, since they lean on one another. Code
 * that has to run on a game thread goes through RunAsGameThread, while other steps stay on the
 * main thread. The task bodies report their end with FinishTask, some only after they have seen
 * the request to exit. A FakeClock stands in where a test must show that waiting in real time
 * leaves game time alone.
 */
#include "support/threads.h"

#include "platform/main_wake.h"
#include "support/clock.h"
#include "support/tasks.h"
#include "tests/support/fixtures/fake_clock.h"
#include "tests/support/fixtures/game_thread.h"
#include "tests/support/fixtures/log_capture.h"

#include <SDL_timer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// The argument is the task's own slot. The other task bodies end through this function too, since
// a task has to finish its slot before its thread returns.
int EndAtOnce(void* task) {
    FinishTask(static_cast<TaskSlot*>(task));
    return 0;
}

// Keeps its slot in use until Task_Stop asks it to exit, which lets a test fill the table.
int RunUntilAsked(void* task) {
    while (!Task_TestState(static_cast<TaskSlot*>(task), kTaskExitRequested))
        Thread_Sleep(10);
    return EndAtOnce(task);
}

/// Ends a while after it is asked to, as a task does on a busy machine.
int EndSlowly(void* task) {
    constexpr Uint32 kSlowEnd = 30;
    while (!Task_TestState(static_cast<TaskSlot*>(task), kTaskExitRequested))
        Thread_Sleep(10);
    // This delay passes in real time and leaves a FakeClock as it is.
    SDL_Delay(kSlowEnd);
    return EndAtOnce(task);
}

// The join finds the thread by name, so the name has to be the one the task was started with.
void StopAndJoin(TaskSlot* task, const char* name) {
    Task_Stop(task);
    ThreadLifecycle_Join(name);
}

} // namespace

TEST(Threads, EachKnowsItsNameAndRecord) {
    RunAsGameThread([] {
        EXPECT_STREQ(Thread_MyName(), "test game thread");
        ASSERT_NE(Thread_GetLocal(), nullptr);
        EXPECT_NE(Thread_GetLocal()->flushGraphics, nullptr);
    });
    // The main thread has no record of its own, so its name is the fallback text.
    EXPECT_STREQ(Thread_MyName(), "Unknown (probably renderer)");
    EXPECT_EQ(Thread_GetLocal(), nullptr);
    ThreadSystem_Uninit();
}

TEST(Threads, ARequestAndAThreadsEndWakeTheMainThread) {
    // Were either wake lost, the main thread would sleep out the hour.
    constexpr std::chrono::hours kNeverOnItsOwn{1};
    ThreadSystem_Init();
    Thread_Start([](void*) { return 0; }, nullptr, 0, "woken");
    // The request made by Thread_Start ends this sleep. The pump then serves the request, and the
    // second sleep ends when the thread does.
    MainWake_Sleep(-1, kNeverOnItsOwn);
    ThreadLifecycle_Pump();
    MainWake_Sleep(-1, kNeverOnItsOwn);
    ThreadLifecycle_Join("woken");
    ThreadSystem_Uninit();
}

TEST(Threads, ANinthWaitingRequestIsFatal) {
    const auto askTooOften = [] {
        ThreadSystem_Init();
        // The loop asks once more than the array can hold, with no pump in between to empty it.
        // The fatal exit happens in the child process of the death test, so this process goes on.
        for (int i = 0; i <= LIFECYCLE_SIZE; ++i)
            Thread_Start(EndAtOnce, nullptr, 0, "surplus");
    };
    EXPECT_EXIT(askTooOften(), testing::ExitedWithCode(1), "Thread Lifecycle array filled");
}

TEST(Tasks, OneThatEndsAtOnceCanBeStopped) {
    RunAsGameThread([] {
        // A hundred rounds are more than the 64 slots of the table, so slots have to come back.
        // The task may be over before Task_Stop is even called.
        for (int i = 0; i < 100; ++i) {
            TaskSlot* task = Task_Start(EndAtOnce, 0, "quick");
            ASSERT_NE(task, nullptr);
            Task_Stop(task);
        }
    });
    ThreadSystem_Uninit();
}

TEST(Tasks, StoppingOneTakesNoTimeOnTheGamesClock) {
    // A clock that a test drives must stand still meanwhile, or the keys of its script are pressed in the middle of
    // the stop.
    RunAsGameThread([] {
        const FakeClock clock{0};
        TaskSlot* task = Task_Start(EndSlowly, 0, "slow to end");
        ASSERT_NE(task, nullptr);
        // The task takes 30 ms of real time to end within the stop, so a stop that moved the game
        // clock would show here.
        const uint32_t before = Time_Milliseconds();
        Task_Stop(task);
        EXPECT_EQ(Time_Milliseconds(), before);
        EXPECT_EQ(Task_TestState(task, kTaskInUse), 0U) << "the task has ended";
    });
    ThreadSystem_Uninit();
}

TEST(Waits, ForAnotherThreadTakeNoTimeOnTheGamesClock) {
    // What the waiting thread's clock reads after each wait, which another thread makes last a while in real time.
    static NamedMutex* const held = Mutex_Create("held a while", 0);
    // Written by the task and read by the game thread, hence atomic; static so that lambdas
    // without captures can reach it.
    static std::atomic<bool> holding;
    const auto holdAWhile = [](void* task) {
        Mutex_Lock(held);
        // Set only once the lock is held, so the game thread, which waits for this flag, really
        // finds the mutex taken.
        holding = true;
        SDL_Delay(30);
        Mutex_Unlock(held);
        return EndAtOnce(task);
    };
    // Started as a plain thread with a null argument, it has no slot to finish and just returns.
    const auto endAWhileLater = [](void*) {
        SDL_Delay(30);
        return 0;
    };

    RunAsGameThread([&] {
        const FakeClock clock{0};
        holding = false;
        TaskSlot* task = Task_Start(holdAWhile, 0, "holding a lock");
        ASSERT_TRUE(WaitUntil([] { return holding.load(); }));
        Mutex_Lock(held);
        Mutex_Unlock(held);
        EXPECT_EQ(Time_Milliseconds(), 0U) << "a lock that another thread holds";
        Task_Stop(task);
    });

    const FakeClock clock{0};
    Thread_Start(endAWhileLater, nullptr, 0, "slow to end");
    ThreadLifecycle_Join("slow to end");
    EXPECT_EQ(Time_Milliseconds(), 0U) << "the main thread joining a thread";
    ThreadSystem_Uninit();
}

TEST(Tasks, AFullTableRefusesAndASlotComesBackClean) {
    LogCapture log;
    std::vector<TaskSlot*> tasks;
    RunAsGameThread([&] {
        // The loop ends when Task_Start returns null, which is also when the log gets its message.
        while (TaskSlot* task = Task_Start(RunUntilAsked, 0, "busy"))
            tasks.push_back(task);
    });
    ASSERT_EQ(tasks.size(), 64U);
    EXPECT_TRUE(log.contains("Task array exhausted"));
    for (TaskSlot* task : tasks) {
        Task_Stop(task);
        ThreadLifecycle_Pump();
    }

    TaskSlot* reused = nullptr;
    RunAsGameThread([&] { reused = Task_Start(RunUntilAsked, 0, "again"); });
    // The mask asks for all state bits at once: an exit request left over from the slot's last
    // task would show beside kTaskInUse.
    EXPECT_EQ(Task_TestState(reused, ~0U), kTaskInUse);
    StopAndJoin(reused, "again");
    ThreadSystem_Uninit();
}

TEST(Locks, AMutexExcludesOthersButNotItsHolder) {
    constexpr int kRounds = 20000;
    NamedMutex* mutex = Mutex_Create("counter", 0);
    int total = 0;
    int mainTurns = 0;
    const auto count = [&] {
        // The second guard takes the mutex again on the same thread, which would hang if the
        // holder were shut out. The total is a plain int, so two threads inside at once could lose
        // a count.
        MutexGuard outer{mutex};
        { MutexGuard inner{mutex}; }
        ++total;
    };
    RunAsGameThread(
        [&] {
            for (int i = 0; i < kRounds; ++i)
                count();
        },
        [&] {
            count();
            ++mainTurns;
        });
    EXPECT_EQ(total, kRounds + mainTurns);
    EXPECT_EQ(Mutex_HeldDepth(mutex), 0U);
    Mutex_Destroy(mutex);
}

TEST(Locks, OnlyTheHolderCanUnlock) {
    LogCapture log;
    NamedRecursiveMutex* mutex = RecursiveMutex_Create("queue", 0);
    {
        RecursiveMutexGuard outer{mutex};
        RecursiveMutexGuard inner{mutex};
        // The attempt comes from a thread that does not hold the mutex. It is logged and must
        // leave the main thread's depth at 2.
        RunAsGameThread([&] { RecursiveMutex_Unlock(mutex); });
        EXPECT_EQ(RecursiveMutex_Depth(mutex), 2U);
    }
    EXPECT_TRUE(log.contains("'test game thread' attempted to unlock queue when it didn't hold it"));
    RecursiveMutex_Destroy(mutex);
}

TEST(Clock, TicksAndMillisecondsConvertRoundingDown) {
    FakeClock clock{1999};
    // A second has 840 ticks: 1999 ms are 1679.16 ticks, cut to 1679.
    EXPECT_EQ(Time_Now(), 1679U);
    Thread_Sleep(kTicksPerSecond);
    EXPECT_EQ(Time_Milliseconds(), 2999U);
    // Tick 5 is long past, yet the call still moves the clock on by one millisecond.
    Thread_SleepUntil(5);
    EXPECT_EQ(Time_Milliseconds(), 3000U);
    // At 3000 ms the clock is at tick 2520; tick 2555 is 3041.67 ms, cut to 3041.
    Thread_SleepUntil(Time_Now() + 35);
    EXPECT_EQ(Time_Milliseconds(), 3041U);
}
