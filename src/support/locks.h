#pragma once

// Named locks. The name, which must outlive the lock, appears in traces and fatal messages. Failing to create one
// ends the process; every Destroy accepts null.

// Class bits say what a lock guards. Only kLockClassTraced has an effect: a thread that blocks logs a Debug line.
constexpr unsigned kLockClassTraced = 1;
constexpr unsigned kLockClassAudio = 2;
constexpr unsigned kLockClassVideo = 4;
constexpr unsigned kLockClassResource = 8;

/// Its holder may take it again; the game relies on that for "Graphics".
struct NamedMutex;
NamedMutex* Mutex_Create(const char* name, unsigned classBits);
void Mutex_Destroy(NamedMutex* mutex);
void Mutex_Lock(NamedMutex* mutex);
void Mutex_Unlock(NamedMutex* mutex);

/// How many times over the calling thread holds the mutex.
unsigned Mutex_HeldDepth(const NamedMutex* mutex);

/// A mutex whose depth any thread may read, and which ignores an unlock by a thread that does not hold it.
struct NamedRecursiveMutex;
NamedRecursiveMutex* RecursiveMutex_Create(const char* name, unsigned classBits);
void RecursiveMutex_Destroy(NamedRecursiveMutex* mutex);
void RecursiveMutex_Lock(NamedRecursiveMutex* mutex);
void RecursiveMutex_Unlock(NamedRecursiveMutex* mutex);
unsigned RecursiveMutex_Depth(const NamedRecursiveMutex* mutex);

struct NamedSemaphore;
NamedSemaphore* Semaphore_Create(unsigned initialCount, const char* name, unsigned classBits);
void Semaphore_Destroy(NamedSemaphore* semaphore);
void Semaphore_Wait(NamedSemaphore* semaphore);
void Semaphore_Post(NamedSemaphore* semaphore);

/// Tied to no lock of the caller's: a broadcast made while nobody waits is lost, so the waker must repeat it.
struct NamedCondVar;
NamedCondVar* CondVar_Create(const char* name, unsigned classBits);
void CondVar_Destroy(NamedCondVar* condition);
void CondVar_Wait(NamedCondVar* condition);
void CondVar_Broadcast(NamedCondVar* condition);

template <typename Mutex, void (*Enter)(Mutex*), void (*Leave)(Mutex*)>
class [[nodiscard]] LockScope {
public:
    explicit LockScope(Mutex* mutex) : mutex_{mutex} { Enter(mutex_); }
    ~LockScope() { Leave(mutex_); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    Mutex* mutex_;
};

/// Holds a mutex for a scope.
using MutexGuard = LockScope<NamedMutex, Mutex_Lock, Mutex_Unlock>;
using RecursiveMutexGuard = LockScope<NamedRecursiveMutex, RecursiveMutex_Lock, RecursiveMutex_Unlock>;

/// Gives up one hold of a mutex for a scope, as around a wait.
using MutexRelease = LockScope<NamedMutex, Mutex_Unlock, Mutex_Lock>;
