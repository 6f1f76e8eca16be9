#pragma once

// Packets wait in their connection's queue until it is flushed: `queuePacket(peer, Packet_SeedRandom(seed))`.

#include <cstddef>
#include <span>
#include <string_view>

#include "vtl/melee/netplay/packet.h"

struct PeerConnection;

/// A peer that leaves more than this unread is given up.
inline constexpr std::size_t kMaxUnsentBytes = 1 << 20;

/// While a reset is under way the packets of the match are dropped: they would find the peer in the setup already.
void queuePacket(PeerConnection& connection, Packet packet);

// The side is one of the MatchSetup.
void queueTeamName(PeerConnection& connection, int side, std::string_view name);
void queueFleet(PeerConnection& connection, int side, std::span<const SkirvaneShipIndex, MELEE_FLEET_SIZE> ships);
void queueFleetSlot(PeerConnection& connection, int side, int slot, SkirvaneShipIndex ship);

/// Writes what the socket takes, and keeps the rest. False, with errno, when something is left: EAGAIN when the
/// socket is full, ENOBUFS when more than kMaxUnsentBytes have piled up behind it.
bool flushSendQueue(PeerConnection& connection);

/// Flushes, and drops the connection on any error but a full socket.
void flushOrDrop(PeerConnection& connection);
