#include "support/process_exit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

void AtProcessExit(void (*handler)()) {
    std::atexit(handler);
    std::at_quick_exit(handler);
}

void EndProcess(int status) {
    static std::atomic<bool> ending;
    thread_local bool endingOnThisThread;

    std::fflush(nullptr);
    if (endingOnThisThread)
        std::_Exit(status); // A handler has failed in its turn.
    endingOnThisThread = true;

    // Of two threads that fail at once, the first ends the process for both.
    while (ending.exchange(true))
        ending.wait(true);
    std::quick_exit(status);
}
