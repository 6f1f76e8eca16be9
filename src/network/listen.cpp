/*
 * Accepts incoming connections on a service's port. A passive lookup yields the local addresses,
 * and each one that can be bound gets its own listening descriptor, kept in the ListenState. When
 * a listener becomes readable, one connection is accepted, prepared and handed to the owner. The
 * request counts as failed only if the lookup fails or no listener could be opened; trouble with a
 * single connection does not reach the error callback.
 */
#include "network/listen.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

void ReportAcceptError(int error) {
    switch (error) {
    // The waiting connection can be gone by the time it is accepted. That is ordinary, so nothing
    // is logged.
    case EAGAIN:
    case ECONNABORTED:
        return;
    // These mean that the program passed a bad descriptor or argument, so carrying on would be
    // pointless.
    case EBADF:
    case EFAULT:
    case EINVAL:
    case ENOTSOCK:
        LogFatal("Internal error: accept() reported '%s'", std::strerror(error));
    default: // A shortage, or a network error of the new connection, which accept() passes on.
        LogPrint(LogLevel::Warning, "accept() reported '%s'", std::strerror(error));
    }
}

void onListenReadable(NetDescriptor& listener) {
    auto& state = *static_cast<ListenState*>(listener.extra);
    SocketAddress peer;
    OwnedSocket socket{Socket_accept(*listener.socket, peer)};
    if (!socket) {
        ReportAcceptError(errno);
        return;
    }
    if (!PrepareSocket(*socket))
        return;
    SetConnectionOptions(*socket);
    // The connection starts without an extra pointer, which leaves that field to its new owner. If
    // no descriptor can be made, the owner hears nothing of this connection.
    if (NetDescriptor* connection = NetDescriptor_new(std::move(socket), nullptr))
        CallOwner(state, state.acceptCallback, listener, *connection, peer);
}

/// The manager closes a listener whose socket fails.
void OnListenerClosed(NetDescriptor& listener) {
    // Otherwise ListenState_close would later close the same descriptor a second time.
    std::erase(static_cast<ListenState*>(listener.extra)->listeners, &listener);
}

// Gives null on failure and leaves the reason in errno, which OnResolved examines.
NetDescriptor* openListening(ListenState& state, const SocketAddress& address) {
    OwnedSocket socket = OpenSocketFor(address, state.protocol);
    if (!socket)
        return nullptr;
    if (!Socket_bind(*socket, address)) {
        // A port in use is not logged here, because only OnResolved knows whether an earlier
        // listener of this request explains it.
        if (errno != EADDRINUSE)
            LogPrint(LogLevel::Error, "bind() failed: %s.", std::strerror(errno));
        return nullptr;
    }
    if (!Socket_listen(*socket, state.flags.backlog)) {
        LogPrint(LogLevel::Error, "listen() failed: %s.", std::strerror(errno));
        return nullptr;
    }
    return NetDescriptor_new(std::move(socket), &state);
}

void OnResolved(ResolveState& lookup, std::vector<SocketAddress> addresses) {
    auto& state = *static_cast<ListenState*>(lookup.extra);
    state.lookup.reset();
    state.stage = RequestStage::Working;
    // One listener is enough for success. Where an IPv6 wildcard socket also takes the IPv4 port,
    // the second bind fails with EADDRINUSE, which is passed over because the list is no longer
    // empty.
    for (const SocketAddress& address : addresses) {
        if (NetDescriptor* listener = openListening(state, address)) {
            listener->readCallback = onListenReadable;
            listener->closeCallback = OnListenerClosed;
            state.listeners.push_back(listener);
        } else if (errno == EADDRINUSE && state.listeners.empty()) { // Otherwise the user is our own first socket.
            LogPrint(LogLevel::Error, "Error while preparing a network socket for incoming connections: %s",
                     std::strerror(errno));
        }
    }
    if (state.listeners.empty())
        CallOwner(state, state.errorCallback, RequestError{state.stage, EIO});
}

void OnResolveError(ResolveState& lookup, LookupError error) {
    auto& state = *static_cast<ListenState*>(lookup.extra);
    // The stage is still Resolving here, which sets this report apart from the EIO one made in
    // Working. The lookup itself stays until ListenState_close.
    CallOwner(state, state.errorCallback, RequestError{state.stage, error.error});
}

} // namespace

ListenState* ListenState_new(const char* service, SocketProtocol protocol, const ListenFlags& flags,
                             ListenState::Callback acceptCallback, ListenState::ErrorCallback errorCallback,
                             void* extra) {
    auto* state = NewRequest<ListenState>();
    state->protocol = protocol;
    state->flags = flags;
    state->acceptCallback = acceptCallback;
    state->errorCallback = errorCallback;
    state->extra = extra;
    // A passive lookup without a host asks for the addresses to bind to, not for those of a peer.
    const LookupHints hints{.passive = true, .family = flags.family, .protocol = protocol};
    state->lookup.reset(ResolveState_new(nullptr, service, hints, OnResolved, OnResolveError, state));
    return state;
}

void ListenState_close(ListenState* state) {
    state->lookup.reset();
    for (; !state->listeners.empty(); state->listeners.pop_back()) {
        // OnListenerClosed would erase the entry during the close, and pop_back would then remove
        // another one: of two listeners, the first would be dropped without being closed.
        // Connections already accepted are not in this list and stay open.
        state->listeners.back()->closeCallback = nullptr;
        NetDescriptor_close(state->listeners.back());
    }
    state->stage = RequestStage::Closed;
    ReleaseRequest(state);
}
