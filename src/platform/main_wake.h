#pragma once

// The main thread sleeps between its turns until some thread has work for it. Any thread may wake it; a wake that
// comes while it is busy is kept for its next sleep, so no wake is lost.

#include <chrono>

/// Cheap when the main thread is awake: a system call only when it sleeps.
void MainWake_Ring();

/// Sleeps until a ring, input on `descriptor` (none when negative) or the end of `timeout`, and returns at once when a
/// ring came since the last sleep. Main thread only.
void MainWake_Sleep(int descriptor, std::chrono::milliseconds timeout);
