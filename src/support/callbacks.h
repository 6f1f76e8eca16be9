#pragma once

// Calls that must not run inside the code that asks for them. Like alarms, they belong to the network's pump.

struct CallbackEntry;

/// Drops whatever is queued.
void Callback_initQueue();

CallbackEntry* Callback_enqueue(void (*function)(void*), void* argument);

/// False if the entry is no longer queued.
bool Callback_cancel(const CallbackEntry* entry);

/// Runs, oldest first, the entries that were queued before this call.
void Callback_runQueued();
