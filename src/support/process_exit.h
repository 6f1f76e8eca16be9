#pragma once

/// Registers a handler that runs however the process ends: by returning from main, or through EndProcess. The last
/// one registered runs first. It may run on any thread while others go on, so it must free nothing that they use.
void AtProcessExit(void (*handler)());

/// Ends the process from any thread. Runs the handlers but no static destructors: other threads are still at work.
[[noreturn]] void EndProcess(int status);
