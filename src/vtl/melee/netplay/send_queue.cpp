/*
 * Holds packets for a peer until a flush writes them to its socket. Flushing works from the front
 * of the queue; when the socket takes only part of a packet, sentOfFirst keeps the place for the
 * next flush. unsentBytes rises with each queued packet and falls with each write, and decides
 * when a slow peer is given up. errno carries the reason from the flush to flushOrDrop.
 */
#include "vtl/melee/netplay/send_queue.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "network/net_descriptor.h"
#include "support/log.h"
#include "vtl/melee/netplay/peer_connection.h"

namespace {

/// The two machines number their connections oppositely, so a side is named relative to the connection.
bool SideFlag(const PeerConnection& connection, int side) {
    // For a connection whose player is 1, side 1 gives true and side 0 false.
    return side == connection.player;
}

/// Goes on with the first packet where the last flush left it.
bool sendPacket(Socket& socket, SendQueue& queue) {
    const std::span<const std::uint8_t> bytes = queue.packets.front().bytes;
    while (queue.sentOfFirst < bytes.size()) {
        const std::ptrdiff_t written = Socket_send(socket, bytes.subspan(queue.sentOfFirst));
        // The counters keep what went out before. If 60 of 100 bytes were written, the next flush
        // starts at byte 60.
        if (written == -1)
            return false;
        queue.sentOfFirst += static_cast<std::size_t>(written);
        queue.unsentBytes -= static_cast<std::size_t>(written);
    }
    // Ready for the next packet, so the caller must pop this one or it would be sent again.
    queue.sentOfFirst = 0;
    return true;
}

} // namespace

void queuePacket(PeerConnection& connection, Packet packet) {
    if (connection.reset.local && !CountsDuringReset(packet.type))
        return;
    // The size is taken before the move below empties the packet.
    connection.sendQueue.unsentBytes += packet.bytes.size();
    connection.sendQueue.packets.push_back(std::move(packet));
}

void queueTeamName(PeerConnection& connection, int side, std::string_view name) {
    queuePacket(connection, Packet_TeamName(SideFlag(connection, side), name));
}

void queueFleet(PeerConnection& connection, int side, std::span<const SkirvaneShipIndex, MELEE_FLEET_SIZE> ships) {
    std::array<FleetEntry, MELEE_FLEET_SIZE> entries{};
    for (std::uint8_t slot = 0; slot < MELEE_FLEET_SIZE; ++slot)
        entries[slot] = {slot, ships[slot]};
    queuePacket(connection, Packet_Fleet(SideFlag(connection, side), entries));
}

// Sends the same kind of packet as a whole fleet, with a single entry. The slot is narrowed to
// eight bits.
void queueFleetSlot(PeerConnection& connection, int side, int slot, SkirvaneShipIndex ship) {
    const FleetEntry entry{static_cast<std::uint8_t>(slot), ship};
    queuePacket(connection, Packet_Fleet(SideFlag(connection, side), {&entry, 1}));
}

bool flushSendQueue(PeerConnection& connection) {
    // There is no descriptor while the connection listens or connects.
    if (!connection.descriptor || !connection.descriptor->socket) {
        errno = ENOTCONN;
        return false;
    }
    SendQueue& queue = connection.sendQueue;
    while (!queue.packets.empty() && sendPacket(*connection.descriptor->socket, queue)) {
        connection.sent.count(queue.packets.front().type);
        queue.packets.pop_front();
    }
    // Tested before errno, which only means something here if a send has failed.
    if (queue.packets.empty())
        return true;

    // A full socket is tolerated up to the limit itself: 1,048,576 unsent bytes pass, one more
    // turns the error into ENOBUFS.
    if (errno == EAGAIN && queue.unsentBytes > kMaxUnsentBytes)
        errno = ENOBUFS;
    // A connection reset by the peer is not logged, but still makes flushOrDrop drop it.
    if (errno != EAGAIN && errno != ECONNRESET)
        LogPrint(LogLevel::Error, "send() failed: %s.\n", std::strerror(errno));
    return false;
}

void flushOrDrop(PeerConnection& connection) {
    if (connection.connected && !flushSendQueue(connection) && errno != EAGAIN)
        PeerConnection_drop(connection);
}
