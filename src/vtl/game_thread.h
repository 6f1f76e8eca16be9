#pragma once

#include <atomic>

/// Raised by the game thread as its last act; the main thread's loop ends on it.
inline std::atomic<bool> GameThreadDone{false};

/// What GameThreadMain returns, stored before GameThreadDone is raised. The process should end with it.
inline std::atomic<int> GameThreadStatus{0};

/// Runs everything the player sees. Returns 0 after an orderly end and 1 when the basic content is missing.
int GameThreadMain(void* unused);

/// Serves the abort and fullscreen keys. The main thread calls it after each pump of the events.
void HandleMainThreadHotkeys();

/// Makes the game thread wind down. The main thread calls it on every turn while a quit is pending.
void SignalGameAbort();

/// Called by the main thread once the colour maps are up, and once sound is down. Nothing needs them at present.
void NoOpStartupHook();
void NoOpShutdownHook();
