#pragma once

// Cuts a peer's stream into packets, and gives each to its handler.

#include <cstddef>
#include <cstdint>
#include <span>

struct NetDescriptor;
struct PeerConnection;

/// The read callback of a connection's descriptor. Any error drops the connection.
void onPeerReadable(NetDescriptor& descriptor);

/// Handles the packet at the start of the bytes, and gives its length: 0 when it is not all there yet, and -1, with
/// errno, when it is refused.
std::ptrdiff_t dispatchPacket(PeerConnection& connection, std::span<const std::uint8_t> bytes);
