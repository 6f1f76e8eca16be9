#pragma once

// The host's sockets. A call that fails gives false, -1 or null with errno set; one that a signal interrupts is
// repeated.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct Socket;

enum class AddressFamily { Unspecified, IPv4, IPv6 };
enum class SocketType { Stream, Datagram };
enum class SocketProtocol { Tcp, Udp };

/// A host and a port, in the system's own form.
struct SocketAddress {
    AddressFamily family = AddressFamily::Unspecified;
    alignas(std::max_align_t) std::array<std::byte, 128> bytes{};
    unsigned length = 0;
};

// This system's sockets need no preparation.
inline void Winsock_startup() {}
inline void Winsock_shutdown() {}

Socket* Socket_open(AddressFamily family, SocketType type, SocketProtocol protocol);
/// Frees the socket, and leaves errno as it was.
void Socket_close(Socket* socket);

/// A non-blocking socket fails with EINPROGRESS, and becomes writable when the outcome is known.
bool Socket_connect(Socket& socket, const SocketAddress& address);
bool Socket_bind(Socket& socket, const SocketAddress& address);
bool Socket_listen(Socket& socket, int backlog);
Socket* Socket_accept(Socket& socket, SocketAddress& peer);

/// The number of bytes written. A peer that has gone gives ECONNRESET, and no signal.
std::ptrdiff_t Socket_send(Socket& socket, std::span<const std::uint8_t> bytes);
/// The number of bytes read; 0 when the peer has closed.
std::ptrdiff_t Socket_recv(Socket& socket, std::span<std::uint8_t> buffer);
bool Socket_hasUnreadBytes(Socket& socket);

/// Takes the socket's pending error, which is 0 when there is none.
bool Socket_getError(Socket& socket, int& error);

enum class SocketOption { NonBlocking, ReuseAddress, InlineOutOfBand, KeepAlive, NoDelay };
bool Socket_enable(Socket& socket, SocketOption option);

struct SocketEvents {
    bool read = false; ///< For a listening socket: a connection waits.
    bool write = false;
    bool outOfBand = false;
    bool hangUp = false; ///< Always reported. So that they find out, readers and writers are woken too.
};

struct SocketWatch {
    Socket* socket = nullptr;
    SocketEvents wanted;
    SocketEvents happened;
};

/// Sleeps until something happens on one of the sockets, or that long, and fills in what has happened.
bool Socket_wait(std::span<SocketWatch> watches, std::uint32_t milliseconds);

struct LookupHints {
    bool passive = false; ///< For addresses to listen on.
    AddressFamily family = AddressFamily::Unspecified;
    SocketProtocol protocol = SocketProtocol::Tcp;
};

struct LookupError {
    int result = 0; ///< The resolver's own code; 0 is success.
    int error = 0;  ///< The nearest errno value.
};

struct LookupResult {
    LookupError status;
    std::vector<SocketAddress> addresses;
};

constexpr SocketType SocketTypeOf(SocketProtocol protocol) {
    return protocol == SocketProtocol::Tcp ? SocketType::Stream : SocketType::Datagram;
}

/// Blocks while the resolver works. A null host is this machine; the service is a name or a port number.
LookupResult Socket_lookUp(const char* host, const char* service, const LookupHints& hints);
