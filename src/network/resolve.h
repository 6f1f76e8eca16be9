#pragma once

#include <vector>

#include "platform/sockets.h"

struct CallbackEntry;

/// A lookup whose outcome is delivered from the queue of deferred callbacks.
struct ResolveState {
    static constexpr const char* kName = "ResolveState";
    using Callback = void (*)(ResolveState& state, std::vector<SocketAddress> addresses);
    using ErrorCallback = void (*)(ResolveState& state, LookupError error);

    int refCount = 1;
    Callback callback = nullptr;
    ErrorCallback errorCallback = nullptr;
    void* extra = nullptr; ///< The owner's.

    LookupResult outcome;
    CallbackEntry* delivery = nullptr; ///< While it is queued.
};

/// Looks the name up at once, which may block. A null host is this machine.
ResolveState* ResolveState_new(const char* host, const char* service, const LookupHints& hints,
                               ResolveState::Callback callback, ResolveState::ErrorCallback errorCallback, void* extra);

/// No callback follows.
void ResolveState_close(ResolveState* state);
