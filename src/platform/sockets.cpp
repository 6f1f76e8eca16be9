/*
 * Puts the socket interface on top of the Linux calls. Each Socket boxes one native handle, and
 * small converters translate families, addresses and event sets between the two sides. Failures
 * come back as null, false or -1 with errno set, but a lookup carries its error inside the result.
 * Socket_wait tells which sockets are ready; the accepting, sending and receiving calls then act
 * on a single handle.
 */
#include "platform/sockets.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Has no destructor, so the handle is released by Socket_close and not by a plain delete.
struct Socket {
    int handle;
};

namespace {

// Socket_accept receives into a sockaddr_storage, so this guarantees that AddressFrom does not cut
// a peer's address short.
static_assert(sizeof(sockaddr_storage) <= sizeof(SocketAddress::bytes));

template <typename Call>
auto Uninterrupted(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

// Takes a system call's result directly: -1 becomes null with errno untouched, and 0 is a valid
// handle.
Socket* Boxed(int handle) {
    return handle == -1 ? nullptr : new Socket{handle};
}

// A family that is neither IPv4 nor IPv6 becomes AF_UNSPEC, with which a lookup may return both
// kinds.
int Native(AddressFamily family) {
    return family == AddressFamily::IPv4 ? AF_INET : family == AddressFamily::IPv6 ? AF_INET6 : AF_UNSPEC;
}

int Native(SocketType type) {
    return type == SocketType::Stream ? SOCK_STREAM : SOCK_DGRAM;
}

int Native(SocketProtocol protocol) {
    return protocol == SocketProtocol::Tcp ? IPPROTO_TCP : IPPROTO_UDP;
}

const sockaddr* Native(const SocketAddress& address) {
    return reinterpret_cast<const sockaddr*>(address.bytes.data());
}

// Copies the bytes, so the result outlives the resolver's list or the local buffer it came from.
SocketAddress AddressFrom(const sockaddr* native, socklen_t length) {
    SocketAddress address;
    address.family = native->sa_family == AF_INET6 ? AddressFamily::IPv6 : AddressFamily::IPv4;
    address.length = std::min<unsigned>(length, sizeof address.bytes);
    std::memcpy(address.bytes.data(), native, address.length);
    return address;
}

bool SwitchOn(Socket& socket, int level, int option) {
    const int on = 1;
    return setsockopt(socket.handle, level, option, &on, sizeof on) == 0;
}

// POLLRDHUP has to be asked for, while poll reports POLLHUP, POLLERR and POLLNVAL unasked. It is
// therefore set even when nothing is wanted.
short PollMask(SocketEvents wanted) {
    return static_cast<short>(POLLRDHUP | (wanted.read ? POLLIN : 0) | (wanted.write ? POLLOUT : 0) |
                              (wanted.outOfBand ? POLLPRI : 0));
}

// A hang-up counts as readable and writable, so that a waiting reader or writer is called and
// meets the error itself. POLLRDHUP alone gives read, write and hangUp, but not outOfBand.
SocketEvents EventsFrom(short mask) {
    const bool hangUp = (mask & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
    return {.read = hangUp || (mask & POLLIN) != 0,
            .write = hangUp || (mask & POLLOUT) != 0,
            .outOfBand = (mask & POLLPRI) != 0,
            .hangUp = hangUp};
}

/// The resolver would take these for some other port: it keeps the low 16 bits of a number, and reads "" as 0.
bool IsImpossiblePort(const char* service) {
    char* end = nullptr;
    // "http" stops at its first letter and goes on to the resolver as a name. "80" is read to its
    // end and is in range. "70000" is refused, as its low 16 bits would mean port 4464.
    const long number = std::strtol(service, &end, 10);
    return *end == '\0' && (end == service || number < 0 || number > UINT16_MAX);
}

// Call it right after the lookup, because EAI_SYSTEM leaves the cause in errno. Codes without a
// case of their own, such as EAI_SERVICE, become ENODATA.
int ErrnoOfLookup(int result) {
    switch (result) {
    case EAI_SYSTEM:
        return errno;
    case EAI_AGAIN:
        return EAGAIN;
    case EAI_MEMORY:
        return ENOMEM;
    case EAI_FAMILY:
        return EAFNOSUPPORT;
    default:
        return ENODATA;
    }
}

} // namespace

Socket* Socket_open(AddressFamily family, SocketType type, SocketProtocol protocol) {
    // Setting SOCK_CLOEXEC at creation leaves no moment in which a program started by another
    // thread could inherit the handle.
    return Boxed(socket(Native(family), Native(type) | SOCK_CLOEXEC, Native(protocol)));
}

void Socket_close(Socket* socket) {
    // Sockets are often closed because something failed, and the caller still needs that errno.
    const int error = errno;
    close(socket->handle); // Not repeated: the handle is gone even when this is interrupted.
    delete socket;
    errno = error;
}

bool Socket_connect(Socket& socket, const SocketAddress& address) {
    return Uninterrupted([&] { return connect(socket.handle, Native(address), address.length); }) == 0;
}

bool Socket_bind(Socket& socket, const SocketAddress& address) {
    return bind(socket.handle, Native(address), address.length) == 0;
}

bool Socket_listen(Socket& socket, int backlog) {
    return listen(socket.handle, backlog) == 0;
}

Socket* Socket_accept(Socket& socket, SocketAddress& peer) {
    sockaddr_storage storage{};
    auto* const native = reinterpret_cast<sockaddr*>(&storage);
    socklen_t length = sizeof storage;
    // `length` goes in as the room available and comes out as the size of the address. On Linux
    // the new socket does not inherit the listener's non-blocking mode.
    const int handle = Uninterrupted([&] { return accept4(socket.handle, native, &length, SOCK_CLOEXEC); });
    if (handle != -1)
        peer = AddressFrom(native, length);
    return Boxed(handle);
}

std::ptrdiff_t Socket_send(Socket& socket, std::span<const std::uint8_t> bytes) {
    // Without MSG_NOSIGNAL, sending to a closed connection raises SIGPIPE, which by default ends
    // the process.
    const auto written = Uninterrupted([&] { return send(socket.handle, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
    // Gives callers one error code for a lost connection.
    if (written == -1 && errno == EPIPE)
        errno = ECONNRESET;
    return written;
}

std::ptrdiff_t Socket_recv(Socket& socket, std::span<std::uint8_t> buffer) {
    return Uninterrupted([&] { return recv(socket.handle, buffer.data(), buffer.size(), 0); });
}

bool Socket_hasUnreadBytes(Socket& socket) {
    int count = 0;
    // A failed query counts as nothing unread, so it does not keep the manager from closing a
    // descriptor that has hung up.
    return ioctl(socket.handle, FIONREAD, &count) == 0 && count > 0;
}

bool Socket_getError(Socket& socket, int& error) {
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it. The result tells whether the query worked, and `error` what
    // happened to the socket.
    return getsockopt(socket.handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0;
}

bool Socket_enable(Socket& socket, SocketOption option) {
    switch (option) {
    case SocketOption::NonBlocking: {
        const int flags = fcntl(socket.handle, F_GETFL);
        // Adds to the flags already set, which F_SETFL would otherwise replace.
        return flags != -1 && fcntl(socket.handle, F_SETFL, flags | O_NONBLOCK) == 0;
    }
    case SocketOption::ReuseAddress:
        return SwitchOn(socket, SOL_SOCKET, SO_REUSEADDR);
    case SocketOption::InlineOutOfBand:
        return SwitchOn(socket, SOL_SOCKET, SO_OOBINLINE);
    case SocketOption::KeepAlive:
        return SwitchOn(socket, SOL_SOCKET, SO_KEEPALIVE);
    case SocketOption::NoDelay:
        return SwitchOn(socket, IPPROTO_TCP, TCP_NODELAY);
    }
    errno = EINVAL;
    return false;
}

bool Socket_wait(std::span<SocketWatch> watches, std::uint32_t milliseconds) {
    std::vector<pollfd> entries;
    for (const SocketWatch& watch : watches)
        entries.push_back({watch.socket->handle, PollMask(watch.wanted), 0});
    // poll takes a signed number and waits without end when it is negative. UINT32_MAX would turn
    // into -1; here it becomes INT_MAX, about 24 days.
    const auto timeout = static_cast<int>(std::min<std::uint32_t>(milliseconds, INT_MAX));
    if (Uninterrupted([&] { return poll(entries.data(), entries.size(), timeout); }) == -1)
        return false;
    // Entries are in the order of the watches. After a timeout their revents are 0, which clears
    // each `happened`.
    for (std::size_t i = 0; i < watches.size(); ++i)
        watches[i].happened = EventsFrom(entries[i].revents);
    return true;
}

LookupResult Socket_lookUp(const char* host, const char* service, const LookupHints& hints) {
    addrinfo wanted{};
    // Matters for a null host: the passive flag gives the wildcard address to listen on, and
    // without it the loopback address comes back.
    wanted.ai_flags = hints.passive ? AI_PASSIVE : 0;
    wanted.ai_family = Native(hints.family);
    // Naming the type and protocol keeps the resolver from listing an address once per socket
    // type.
    wanted.ai_socktype = Native(SocketTypeOf(hints.protocol));
    wanted.ai_protocol = Native(hints.protocol);

    LookupResult found;
    addrinfo* list = nullptr;
    // A refused port takes the same error path as a failed lookup, and `list` is still null then.
    const int result = IsImpossiblePort(service) ? EAI_SERVICE : getaddrinfo(host, service, &wanted, &list);
    if (result != 0) {
        found.status = {result, ErrnoOfLookup(result)};
        return found;
    }
    // Keeps the resolver's order of preference.
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next)
        found.addresses.push_back(AddressFrom(entry->ai_addr, entry->ai_addrlen));
    freeaddrinfo(list);
    return found;
}
