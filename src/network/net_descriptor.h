#pragma once

// A socket with the functions to call when something happens on it. The network library has no thread: they run
// only inside NetManager_process, and all of it belongs to one thread.

#include "network/socket_setup.h"

struct NetDescriptor {
    using Callback = void (*)(NetDescriptor& descriptor);

    // Each may be set, changed or cleared at any time. The first three are called for as long as their cause lasts.
    Callback readCallback = nullptr; ///< Bytes, the end of the stream, an error, or a connection to accept.
    Callback writeCallback = nullptr;
    Callback exceptionCallback = nullptr;
    /// Runs from the queue of deferred callbacks, so never inside the code that closed the descriptor.
    Callback closeCallback = nullptr;
    void* extra = nullptr; ///< The owner's.

    OwnedSocket socket; ///< Null once it is closed.
    int refCount = 1;
};

/// Registers the socket with the manager. When that fails it logs, closes the socket and gives null, with errno.
NetDescriptor* NetDescriptor_new(OwnedSocket socket, void* extra);

void NetDescriptor_retain(NetDescriptor& descriptor);
/// True when that freed it.
bool NetDescriptor_release(NetDescriptor* descriptor);

/// Closes the socket, and gives up the first reference: at once, or after the close callback if there is one. The
/// manager does this itself when the peer has hung up and nothing is left to read. Closing again does nothing.
void NetDescriptor_close(NetDescriptor* descriptor);
