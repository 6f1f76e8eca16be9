#pragma once

#include <cstdint>
#include <span>

#include "vtl/melee/netplay/packet.h"

struct PeerConnection;

/// Checks that the packet is allowed now, and acts on it. The payload is at least as long as its type requires; any
/// surplus is skipped. False, with errno, when the connection must end.
bool HandlePacket(PeerConnection& connection, PacketType type, std::span<const std::uint8_t> payload);
