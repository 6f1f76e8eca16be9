/*
 * Puts names, tracing and retries around SDL's mutexes, semaphores and condition variables. Both
 * mutex kinds share CountedMutex, which takes SDL's mutex for the first hold and merely counts the
 * further ones, knowing the holder by the address of a thread-local. NamedMutex reports through
 * LogPrintUnlocked, because the log's own history lock is a NamedMutex; the other kinds may use
 * the ordinary log functions. A failed creation ends the process.
 */
#include "support/locks.h"

#include "support/clock.h"
#include "support/log.h"
#include "support/owned.h"
#include "support/process_exit.h"
#include "support/threads.h"

#include <SDL_mutex.h>

#include <atomic>
#include <cstdlib>

namespace {

/// Tells threads apart: the address differs in each.
thread_local const char thisThread{};

struct LockLabel {
    const char* name;
    unsigned classBits;

    // Class bits 5, traced and video, give true; 4, video alone, gives false.
    bool traced() const { return (classBits & kLockClassTraced) != 0; }
};

/// A wait for another thread is no time of the game's, so the retries pause in real time.
template <typename Call>
void RetryUntilDone(Call call) {
    // SDL returns 0 on success. Repeating until then means that the code after a lock or a wait
    // can count on its having happened.
    while (call() != 0)
        Thread_PauseForOthers();
}

} // namespace

/// What the two kinds of mutex share: SDL's mutex, taken once however deep its holder goes.
struct CountedMutex {
    LockLabel label;
    Owned<SDL_mutex, SDL_DestroyMutex> mutex{SDL_CreateMutex()};
    std::atomic<const char*> owner{nullptr};
    std::atomic<unsigned> depth{0};

    // Relaxed order is enough: only the holder writes, and a thread only ever acts on what it wrote itself.
    const char* holder() const { return owner.load(std::memory_order_relaxed); }
    // Another thread may read a value that is already out of date; for the holder it is exact.
    unsigned currentDepth() const { return depth.load(std::memory_order_relaxed); }
    // Reliable without a lock: only this thread ever stores its own address, and it clears it
    // before letting go.
    bool heldByCaller() const { return holder() == &thisThread; }
    // A snapshot for the log only: the holder may let go before the caller really blocks, and
    // locking does not depend on the answer.
    bool shouldTraceBlocking() const { return label.traced() && holder() && !heldByCaller(); }

    // Two locks by one thread take the depth from 0 to 1 to 2 but call SDL once; the second of two
    // unlocks gives SDL's mutex back.
    void lock() {
        if (!heldByCaller()) {
            RetryUntilDone([this] { return SDL_mutexP(mutex.get()); });
            owner.store(&thisThread, std::memory_order_relaxed);
        }
        depth.store(currentDepth() + 1, std::memory_order_relaxed);
    }

    void unlock() {
        if (!heldByCaller()) {
            // The mutex at hand may be the log's own, so the report must not take a lock. Depth
            // and owner stay as they were.
            LogPrintUnlocked(LogLevel::Debug, "'%s' attempted to unlock %s when it didn't hold it", Thread_MyName(),
                             label.name);
            return;
        }
        depth.store(currentDepth() - 1, std::memory_order_relaxed);
        if (currentDepth() == 0) {
            // The owner is cleared while SDL's mutex is still held. Afterwards another thread
            // might have stored its address already, and this would wipe it out.
            owner.store(nullptr, std::memory_order_relaxed);
            RetryUntilDone([this] { return SDL_mutexV(mutex.get()); });
        }
    }
};

// Two distinct types, so that the compiler refuses one kind where the functions of the other are
// called.
struct NamedMutex : CountedMutex {};
struct NamedRecursiveMutex : CountedMutex {};

struct NamedSemaphore {
    LockLabel label;
    Owned<SDL_sem, SDL_DestroySemaphore> semaphore;
};

struct NamedCondVar {
    LockLabel label;
    Owned<SDL_cond, SDL_DestroyCond> condition{SDL_CreateCond()};
    Owned<SDL_mutex, SDL_DestroyMutex> mutex{SDL_CreateMutex()};
};

NamedMutex* Mutex_Create(const char* name, unsigned classBits) {
    auto* created = new NamedMutex{{.label = {name, classBits}}};
    if (!created->mutex) {
        // LogFatal would take the history lock, itself a NamedMutex, so the unlocked call and
        // EndProcess do its work here.
        LogPrintUnlocked(LogLevel::Fatal, "Could not initialize mutex '%s':aborting.", name);
        EndProcess(EXIT_FAILURE);
    }
    return created;
}

void Mutex_Destroy(NamedMutex* mutex) {
    delete mutex;
}

void Mutex_Lock(NamedMutex* mutex) {
    if (mutex->shouldTraceBlocking())
        LogPrintUnlocked(LogLevel::Debug, "Thread '%s' blocking on mutex '%s'", Thread_MyName(), mutex->label.name);
    mutex->lock();
}

void Mutex_Unlock(NamedMutex* mutex) {
    mutex->unlock();
}

unsigned Mutex_HeldDepth(const NamedMutex* mutex) {
    // Zero for a thread that does not hold the mutex, even if another does; RecursiveMutex_Depth
    // reports the depth whoever holds it.
    return mutex->heldByCaller() ? mutex->currentDepth() : 0;
}

NamedRecursiveMutex* RecursiveMutex_Create(const char* name, unsigned classBits) {
    auto* created = new NamedRecursiveMutex{{.label = {name, classBits}}};
    if (!created->mutex)
        LogFatal("Could not initialize recursive mutex '%s': aborting.", name);
    return created;
}

void RecursiveMutex_Destroy(NamedRecursiveMutex* mutex) {
    delete mutex;
}

void RecursiveMutex_Lock(NamedRecursiveMutex* mutex) {
    if (mutex->shouldTraceBlocking())
        LogPrint(LogLevel::Debug, "Thread '%s' blocking on '%s'", Thread_MyName(), mutex->label.name);
    mutex->lock();
}

void RecursiveMutex_Unlock(NamedRecursiveMutex* mutex) {
    mutex->unlock();
}

unsigned RecursiveMutex_Depth(const NamedRecursiveMutex* mutex) {
    return mutex->currentDepth();
}

NamedSemaphore* Semaphore_Create(unsigned initialCount, const char* name, unsigned classBits) {
    auto* created = new NamedSemaphore{.label = {name, classBits}};
    // Made here and not by a member default, as in the other kinds, because the initial count is
    // known only now.
    created->semaphore.reset(SDL_CreateSemaphore(initialCount));
    if (!created->semaphore)
        LogFatal("Could not initialize semaphore '%s': aborting.", name);
    return created;
}

void Semaphore_Destroy(NamedSemaphore* semaphore) {
    delete semaphore;
}

void Semaphore_Wait(NamedSemaphore* semaphore) {
    // Label and counter are copied out first, so the semaphore object is not read again after the
    // wait.
    const LockLabel label = semaphore->label;
    SDL_sem* counter = semaphore->semaphore.get();
    // A count of zero means that the wait will probably block. The answer is kept so that the
    // awakening line appears only after a blocking line.
    const bool traced = label.traced() && SDL_SemValue(counter) == 0;
    if (traced)
        LogPrint(LogLevel::Debug, "Thread '%s' blocking on semaphore '%s'", Thread_MyName(), label.name);
    RetryUntilDone([counter] { return SDL_SemWait(counter); });
    if (traced)
        LogPrint(LogLevel::Debug, "Thread '%s' awakens, released from semaphore '%s'", Thread_MyName(), label.name);
}

void Semaphore_Post(NamedSemaphore* semaphore) {
    RetryUntilDone([counter = semaphore->semaphore.get()] { return SDL_SemPost(counter); });
}

NamedCondVar* CondVar_Create(const char* name, unsigned classBits) {
    auto* created = new NamedCondVar{.label = {name, classBits}};
    if (!created->condition || !created->mutex)
        LogFatal("Could not initialize condition variable '%s': aborting.", name);
    return created;
}

void CondVar_Destroy(NamedCondVar* condition) {
    delete condition;
}

void CondVar_Wait(NamedCondVar* condition) {
    const LockLabel label = condition->label;
    SDL_mutex* mutex = condition->mutex.get();
    // SDL_CondWait needs the mutex held, lets go of it while waiting and takes it again before
    // returning, hence the unlock at the end. A return does not prove that the awaited thing has
    // happened: the caller must check its own state.
    RetryUntilDone([mutex] { return SDL_mutexP(mutex); });
    if (label.traced())
        LogPrint(LogLevel::Debug, "Thread '%s' waiting for signal from '%s'", Thread_MyName(), label.name);
    RetryUntilDone([&] { return SDL_CondWait(condition->condition.get(), mutex); });
    if (label.traced())
        LogPrint(LogLevel::Debug, "Thread '%s' received signal from '%s', awakening.", Thread_MyName(), label.name);
    RetryUntilDone([mutex] { return SDL_mutexV(mutex); });
}

void CondVar_Broadcast(NamedCondVar* condition) {
    // Wakes all threads then waiting; each must get the condition's mutex back before its wait
    // returns, so they leave one at a time.
    SDL_CondBroadcast(condition->condition.get());
}
