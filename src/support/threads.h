#pragma once

#include "support/locks.h"

#include <atomic>
#include <string_view>

// Only the main thread creates and joins threads; the others ask for it and are served by ThreadLifecycle_Pump.

/// How many requests to create, and how many to join, may wait for the pump. One more ends the process.
constexpr int LIFECYCLE_SIZE = 8;

using ThreadFunction = int (*)(void* data);

struct ThreadRecord;

struct ThreadLocalRecord {
    NamedSemaphore* flushGraphics; ///< Posted by the renderer when it has caught up with this thread.
};

void ThreadSystem_Init();

/// Joins the threads that are on their way out. Main thread only.
void ThreadSystem_Uninit();

/// Asks for a thread and waits until it exists, so the main thread must not call it. Returns null if the system
/// refuses. `announce`, if given, holds the record before the function runs. Threads get the system's default stack.
ThreadRecord* Thread_Create(ThreadFunction function, void* data, int stackSize, const char* name,
                            std::atomic<ThreadRecord*>* announce = nullptr);

/// Asks for a thread without waiting. As nobody would hear of a refusal, that ends the process.
void Thread_Start(ThreadFunction function, void* data, int stackSize, const char* name);

/// Creates the threads that were asked for and joins those that have ended. Main thread only, once a turn.
void ThreadLifecycle_Pump();

/// Pumps until every thread of that name has ended and is joined. Main thread only.
void ThreadLifecycle_Join(std::string_view name);

const char* Thread_MyName();

/// Null on the main thread.
ThreadLocalRecord* Thread_GetLocal();
