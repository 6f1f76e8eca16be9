/*
 * Switches on socket options and builds prepared sockets from them. Non-blocking mode is required
 * of a new socket, while address reuse and the options for connections are only attempted: their
 * failures are logged and otherwise ignored.
 */
#include "network/socket_setup.h"

#include <cerrno>
#include <cstring>

#include "support/log.h"

namespace {

bool EnableOrLog(Socket& socket, SocketOption option, const char* what, const char* ending) {
    if (Socket_enable(socket, option))
        return true;
    LogPrint(LogLevel::Error, "Setting %s failed: %s%s", what, std::strerror(errno), ending);
    return false;
}

} // namespace

bool Socket_setNonBlocking(Socket& socket) {
    return EnableOrLog(socket, SocketOption::NonBlocking, "non-block mode on socket", ".");
}

bool Socket_setReuseAddr(Socket& socket) {
    return EnableOrLog(socket, SocketOption::ReuseAddress, "socket reuse", ".");
}

bool Socket_setInlineOOB(Socket& socket) {
    return EnableOrLog(socket, SocketOption::InlineOutOfBand, "inline OOB on socket", "");
}

bool Socket_setKeepAlive(Socket& socket) {
    return EnableOrLog(socket, SocketOption::KeepAlive, "keep-alive on socket", "");
}

// Goes around EnableOrLog, so only the result and errno tell of a failure.
bool Socket_setNodelay(Socket& socket) {
    return Socket_enable(socket, SocketOption::NoDelay);
}

bool PrepareSocket(Socket& socket) {
    if (!Socket_setNonBlocking(socket)) {
        LogPrint(LogLevel::Error, "Could not make socket non-blocking: %s.", std::strerror(errno));
        return false;
    }
    // The result is dropped on purpose: a socket that cannot reuse its address still works.
    Socket_setReuseAddr(socket);
    return true;
}

OwnedSocket OpenSocketFor(const SocketAddress& address, SocketProtocol protocol) {
    OwnedSocket socket{Socket_open(address.family, SocketTypeOf(protocol), protocol)};
    if (!socket)
        LogPrint(LogLevel::Error, "socket() failed: %s.", std::strerror(errno));
    else if (!PrepareSocket(*socket))
        socket.reset();
    return socket;
}

void SetConnectionOptions(Socket& socket) {
    Socket_setInlineOOB(socket);
    Socket_setKeepAlive(socket);
}
