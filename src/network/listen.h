#pragma once

#include <vector>

#include "network/net_descriptor.h"
#include "network/request.h"
#include "network/resolve.h"

struct ListenFlags {
    AddressFamily family = AddressFamily::Unspecified;
    int backlog = 0;
};

/// Listens on a port at all addresses of this machine, and reports every connection that comes in.
struct ListenState {
    static constexpr const char* kName = "ListenState";
    /// The connection is the callee's to close.
    using Callback = void (*)(ListenState& state, NetDescriptor& listener, NetDescriptor& connection,
                              const SocketAddress& peer);
    /// The lookup failed, or no address could be listened on (EIO).
    using ErrorCallback = void (*)(ListenState& state, RequestError error);

    int refCount = 1;
    RequestStage stage = RequestStage::Resolving;
    SocketProtocol protocol = SocketProtocol::Tcp;
    ListenFlags flags;
    Callback acceptCallback = nullptr;
    ErrorCallback errorCallback = nullptr;
    void* extra = nullptr; ///< The owner's.

    Owned<ResolveState, ResolveState_close> lookup;
    std::vector<NetDescriptor*> listeners;
};

/// Listening begins in the next turn of the library. The owner closes the record, also after an error.
ListenState* ListenState_new(const char* service, SocketProtocol protocol, const ListenFlags& flags,
                             ListenState::Callback acceptCallback, ListenState::ErrorCallback errorCallback,
                             void* extra);

void ListenState_close(ListenState* state);
