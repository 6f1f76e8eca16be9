/*
 * Reads a peer's socket into its receive buffer and cuts the bytes into packets. After each read
 * DispatchWholePackets passes what has arrived to dispatchPacket, packet by packet, and moves an
 * incomplete rest to the front, where the next read adds to it. Failures end in
 * PeerConnection_drop, which keeps the record for the functions still using it.
 */
#include "vtl/melee/netplay/receive.h"

#include <cerrno>
#include <cstring>

#include "network/net_descriptor.h"
#include "support/byte_reader.h"
#include "support/log.h"
#include "vtl/melee/netplay/packet_handlers.h"
#include "vtl/melee/netplay/peer_connection.h"

namespace {

/// Far more than an honest peer sends between two pumps, and little enough that a flood cannot hold up the game.
constexpr int kMaxReadsPerEvent = 2;

void DropWithError(PeerConnection& connection, int error) {
    // A handler may have dropped the connection already, and then there is no error left to
    // report. The state is passed as it was before the drop.
    if (connection.connected)
        connection.callbacks.errorCallback(connection, {connection.state, error});
    PeerConnection_drop(connection);
}

void DispatchWholePackets(PeerConnection& connection) {
    ReceiveBuffer& buffer = connection.receiveBuffer;
    std::span<const std::uint8_t> unread{buffer.bytes.data(), buffer.size};
    // Tested for each packet, because a handler can end the connection; the packets behind it are
    // then left unhandled.
    while (connection.connected) {
        const std::ptrdiff_t used = dispatchPacket(connection, unread);
        if (used == -1)
            DropWithError(connection, errno);
        if (used <= 0)
            break;
        unread = unread.subspan(static_cast<std::size_t>(used));
    }
    // The ranges can overlap: with 100 bytes held and 30 used, 70 bytes move down by 30.
    std::memmove(buffer.bytes.data(), unread.data(), unread.size());
    buffer.size = unread.size();
}

/// False when there is no more to read for now.
bool ReadOnce(PeerConnection& connection) {
    ReceiveBuffer& buffer = connection.receiveBuffer;
    const auto room = std::span{buffer.bytes}.subspan(buffer.size);
    // A packet that outgrows the buffer can never be completed, and counts as the end of the stream.
    const std::ptrdiff_t count = room.empty() ? 0 : Socket_recv(*connection.descriptor->socket, room);
    if (count > 0) {
        buffer.size += static_cast<std::size_t>(count);
        DispatchWholePackets(connection);
        return connection.connected;
    }
    // The stream's end is no error, so the error callback is not called.
    if (count == 0) {
        PeerConnection_drop(connection);
    } else if (errno != EAGAIN) {
        LogPrint(LogLevel::Error, "recv() failed: %s.\n", std::strerror(errno));
        DropWithError(connection, errno);
    }
    return false;
}

} // namespace

void onPeerReadable(NetDescriptor& descriptor) {
    auto& connection = *static_cast<PeerConnection*>(descriptor.extra);
    for (int reads = 0; reads < kMaxReadsPerEvent && ReadOnce(connection); ++reads) {
    }
}

std::ptrdiff_t dispatchPacket(PeerConnection& connection, std::span<const std::uint8_t> bytes) {
    ByteReader in{bytes};
    // The length counts the header too. If it says 12 and only 9 bytes are here, the payload read
    // fails, and the 0 leaves all 9 in the buffer for the next read.
    const std::uint16_t length = in.u16be();
    const std::uint16_t number = in.u16be();
    if (!in.ok())
        return 0;

    const auto type = static_cast<PacketType>(number);
    // Checked before the type is used to look up a minimum length or to index the counts.
    if (number >= kPacketTypeCount) {
        LogPrint(LogLevel::Warning, "Packet with invalid type %d received.\n", number);
    } else if (length < MinimumPacketLength(type)) {
        LogPrint(LogLevel::Warning, "Packet with bad length field received (type=%s, lenfield=%d.\n", PacketName(type),
                 length);
    } else {
        const auto payload = in.bytes(length - kPacketHeaderSize);
        if (!in.ok())
            return 0;
        // Counted before the handler runs, so a packet that it refuses counts as well.
        connection.received.count(type);
        return HandlePacket(connection, type, payload) ? length : -1;
    }
    // Both malformed cases end here. A packet refused by its handler returns above, with the errno
    // found there.
    errno = EBADMSG;
    return -1;
}
