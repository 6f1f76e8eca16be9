/*
 * Queues function calls in a linked list, numbered by a rising serial, and runs them later from
 * the front. A list node keeps its address while queued, so the entry's pointer can serve as the
 * handle for cancelling.
 */
#include "support/callbacks.h"

#include <cstdint>
#include <list>

struct CallbackEntry {
    void (*function)(void*);
    void* argument;
    uint64_t serial;
};

namespace {

std::list<CallbackEntry> CallbackQueue;
uint64_t nextSerial;

} // namespace

void Callback_initQueue() {
    CallbackQueue.clear();
}

CallbackEntry* Callback_enqueue(void (*function)(void*), void* argument) {
    CallbackQueue.push_back({function, argument, nextSerial++});
    return &CallbackQueue.back();
}

bool Callback_cancel(const CallbackEntry* entry) {
    return CallbackQueue.remove_if([entry](const CallbackEntry& queued) { return &queued == entry; }) != 0;
}

void Callback_runQueued() {
    // With serials 5 and 6 queued this is 7. A call that queues another gives it 7, which waits
    // for the next run, so requeuing cannot keep the loop going.
    const uint64_t firstOfNextRun = nextSerial;
    while (!CallbackQueue.empty() && CallbackQueue.front().serial < firstOfNextRun) {
        // The entry outlives its call, so that nothing queued by the call can be mistaken for it.
        std::list<CallbackEntry> running;
        running.splice(running.begin(), CallbackQueue, CallbackQueue.begin());
        running.front().function(running.front().argument);
    }
}
