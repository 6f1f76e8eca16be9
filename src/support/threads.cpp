/*
 * Creates and joins threads on behalf of others. A request goes into spawnSlots, an ending thread
 * files itself in joinSlots, and ThreadLifecycle_Pump serves both, all under lifecycleMutex. A
 * started thread's record stays in unjoinedThreads until ServeJoin frees it. ThreadSystem_Init
 * must run first, as it makes the mutex.
 */
#include "support/threads.h"

#include "platform/main_wake.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/owned.h"

#include <SDL_thread.h>

#include <algorithm>
#include <array>
#include <utility>

struct ThreadRecord {
    ThreadFunction function;
    void* data;
    // Kept as a pointer, so the text must last until the thread is joined.
    const char* name;
    ThreadLocalRecord local;
    SDL_Thread* platformThread;
    ThreadRecord* next;
};

namespace {

/// Where a waiting requester gets its answer.
struct SpawnReply {
    Owned<NamedSemaphore, Semaphore_Destroy> done;
    std::atomic<ThreadRecord*>* announce;
    ThreadRecord* result;
};

struct SpawnRequest {
    ThreadFunction function;
    void* data;
    const char* name;
    SpawnReply* reply; ///< Null when the requester does not wait.
};

template <typename Item>
struct LifecycleSlots {
    std::array<Item, LIFECYCLE_SIZE> items;
    int count;

    void add(const Item& item) {
        if (count == LIFECYCLE_SIZE)
            LogFatal("Thread Lifecycle array filled.  This is a fatal error!  Make LIFECYCLE_SIZE something larger "
                     "than %d.",
                     LIFECYCLE_SIZE);
        items[count++] = item;
        MainWake_Ring();
    }

    void drain(void (*serve)(const Item&)) { std::for_each_n(items.begin(), std::exchange(count, 0), serve); }
};

/// How long the shut-down waits, in yields, for stopped tasks to leave their functions.
constexpr int kShutdownPatience = 2000;

NamedMutex* lifecycleMutex; // Guards the three below.
LifecycleSlots<SpawnRequest> spawnSlots;
LifecycleSlots<ThreadRecord*> joinSlots;
ThreadRecord* unjoinedThreads;

// Set by RunThread, so it is null in a thread that was not started here.
thread_local ThreadRecord* currentThread;

int RunThread(void* record) {
    auto* thread = static_cast<ThreadRecord*>(record);
    currentThread = thread;
    const int result = thread->function(thread->data);

    // A thread cannot join itself, so it leaves its record for the pump. The guard frees the mutex
    // before the thread ends, so ServeJoin can wait for that end while holding it.
    MutexGuard lock{lifecycleMutex};
    joinSlots.add(thread);
    return result;
}

void FreeRecord(ThreadRecord* thread) {
    Semaphore_Destroy(thread->local.flushGraphics);
    delete thread;
}

ThreadRecord* Thread_Spawn(const SpawnRequest& request) {
    auto* thread = new ThreadRecord{.function = request.function,
                                    .data = request.data,
                                    .name = request.name,
                                    .local = {Semaphore_Create(0, "FlushGraphics", kLockClassVideo)}};
    // Announced before the thread starts, or a short task could clear the pointer first and have
    // it set again afterwards. After a refusal the requester must clear it, as Task_Start does
    // through FinishTask.
    if (request.reply && request.reply->announce)
        *request.reply->announce = thread;

    // The pump holds lifecycleMutex, so a thread that ends at once cannot file itself before
    // platformThread is set and the record is linked.
    thread->platformThread = SDL_CreateThread(RunThread, thread);
    if (!thread->platformThread) {
        FreeRecord(thread);
        return nullptr;
    }
    thread->next = std::exchange(unjoinedThreads, thread);
    return thread;
}

void ServeSpawn(const SpawnRequest& request) {
    ThreadRecord* thread = Thread_Spawn(request);
    if (request.reply) {
        // Stored before the post, because the reply is on the requester's stack and goes once that
        // wakes.
        request.reply->result = thread;
        Semaphore_Post(request.reply->done.get());
    } else if (!thread) {
        LogFatal("Could not start thread '%s': %s", request.name, SDL_GetError());
    }
}

void ServeJoin(ThreadRecord* const& thread) {
    SDL_WaitThread(thread->platformThread, nullptr);
    ThreadRecord** link = &unjoinedThreads;
    // Needs no test for the end of the list, because Thread_Spawn has linked each thread that gets
    // here.
    while (*link != thread)
        link = &(*link)->next;
    *link = thread->next;
    FreeRecord(thread);
}

void QueueSpawn(const SpawnRequest& request) {
    MutexGuard lock{lifecycleMutex};
    spawnSlots.add(request);
}

bool IsUnjoined(std::string_view name) {
    MutexGuard lock{lifecycleMutex};
    for (const ThreadRecord* thread = unjoinedThreads; thread; thread = thread->next) {
        if (thread->name == name)
            return true;
    }
    return false;
}

} // namespace

void ThreadSystem_Init() {
    if (!lifecycleMutex)
        lifecycleMutex = Mutex_Create("Thread Lifecycle Mutex", kLockClassResource);
}

void ThreadSystem_Uninit() {
    ThreadLifecycle_Pump();
    for (int turn = 0; unjoinedThreads && turn < kShutdownPatience; ++turn) {
        Thread_PauseForOthers();
        ThreadLifecycle_Pump();
    }
    // A thread that is still running will want the mutex when it ends.
    if (!unjoinedThreads)
        Mutex_Destroy(std::exchange(lifecycleMutex, nullptr));
}

// A short function may have ended, and its record been freed, before this returns. Unless the
// caller knows that the thread still runs, the result serves only as a test for null.
ThreadRecord* Thread_Create(ThreadFunction function, void* data, int /*stackSize*/, const char* name,
                            std::atomic<ThreadRecord*>* announce) {
    SpawnReply reply{.announce = announce};
    reply.done.reset(Semaphore_Create(0, "SpawnRequest semaphore", kLockClassResource));
    QueueSpawn({function, data, name, &reply});
    // QueueSpawn has released the mutex by now; waiting with it held would block the pump that has
    // to answer.
    Semaphore_Wait(reply.done.get());
    return reply.result;
}

void Thread_Start(ThreadFunction function, void* data, int /*stackSize*/, const char* name) {
    QueueSpawn({function, data, name, nullptr});
}

void ThreadLifecycle_Pump() {
    MutexGuard lock{lifecycleMutex};
    spawnSlots.drain(ServeSpawn);
    joinSlots.drain(ServeJoin);
}

void ThreadLifecycle_Join(std::string_view name) {
    // The first pump also starts queued requests, so a thread that was only asked for is waited
    // for too. The mutex is free between pumps, which lets ending threads file themselves.
    for (ThreadLifecycle_Pump(); IsUnjoined(name); ThreadLifecycle_Pump())
        Thread_PauseForOthers();
}

const char* Thread_MyName() {
    return currentThread ? currentThread->name : "Unknown (probably renderer)";
}

ThreadLocalRecord* Thread_GetLocal() {
    return currentThread ? &currentThread->local : nullptr;
}
