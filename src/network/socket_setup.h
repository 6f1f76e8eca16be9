#pragma once

// Opening and preparing sockets, with a log line for whatever fails. errno is kept.

#include "platform/sockets.h"
#include "support/owned.h"

using OwnedSocket = Owned<Socket, Socket_close>;

bool Socket_setNonBlocking(Socket& socket);
bool Socket_setReuseAddr(Socket& socket);
bool Socket_setInlineOOB(Socket& socket);
bool Socket_setKeepAlive(Socket& socket);
/// Small packets leave at once. A failure is not logged.
bool Socket_setNodelay(Socket& socket);

/// Makes it non-blocking and lets it reuse its address. False when it cannot be used.
bool PrepareSocket(Socket& socket);
/// A prepared socket that suits the address, or null.
OwnedSocket OpenSocketFor(const SocketAddress& address, SocketProtocol protocol);
/// What a socket that carries a connection wants besides; it can do without.
void SetConnectionOptions(Socket& socket);
