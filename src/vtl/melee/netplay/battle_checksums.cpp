// Comparing this machine's battle with the peer's, frame by frame.

#include <algorithm>

#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"

namespace {

constexpr std::uint32_t kLocalInterval = 1;

// Holds this machine's own checksums; each peer's are in a ring of its connection.
ChecksumRing localRing;

/// Null when the frame has a place in the ring.
const char* WhyOutOfReach(std::uint64_t frame, std::uint64_t current, std::uint64_t delay) {
    // With a delay of 2 at frame 10, frames 8 to 13 are accepted: 14 exceeds 10 + 2 + 1, and 7 + 2
    // falls short of 10. The sums are in 64 bits, so they do not wrap, and adding the delay to the
    // frame avoids a subtraction that would go below zero in a battle's first frames.
    if (frame > current + delay + 1)
        return "future";
    return frame + delay < current ? "past" : nullptr;
}

} // namespace

void ChecksumRings_create() {
    // The rings are built from the input delay, so that has to be settled first; a peer's ring
    // also takes that peer's own interval.
    localRing = {effectiveInputDelay(), kLocalInterval};
    for (PeerConnection* peer : connectedPeers())
        peer->checksumRing = {effectiveInputDelay(), peer->checksumInterval};
}

void ChecksumRings_free() {
    localRing = {};
    for (PeerConnection* peer : connectedPeers())
        peer->checksumRing = {};
}

void storeLocalChecksum(std::uint32_t frame, std::uint32_t checksum) {
    localRing.store(frame, checksum);
}

void storeRemoteChecksum(PeerConnection& connection, std::uint32_t frame, std::uint32_t checksum) {
    const unsigned long interval = connection.checksumInterval;
    const unsigned long delay = effectiveInputDelay();
    // Checked before the ring is touched, as frame and checksum come from the peer.
    if (frame % interval != 0)
        LogPrint(LogLevel::Warning,
                 "NETPLAY: [%d] <== Received checksum for frame %u, while we only expect checksums on frames "
                 "divisable by %lu -- discarding.",
                 connection.player, frame, interval);
    else if (const char* direction = WhyOutOfReach(frame, BattleFrameCount, delay))
        LogPrint(LogLevel::Warning,
                 "NETPLAY: [%d] <== Received checksum for a frame too far in the %s (frame %u, current is %u, "
                 "input delay is %lu) -- discarding.",
                 connection.player, direction, frame, BattleFrameCount, delay);
    else
        connection.checksumRing.store(frame, checksum);
}

void broadcastChecksum(std::uint32_t frame, std::uint32_t checksum) {
    broadcastPacket(Packet_Checksum(frame, checksum));
}

bool compareChecksums(std::uint32_t frame) {
    const auto agrees = [frame](const PeerConnection* peer) {
        return peer->checksumRing.at(frame) == localRing.at(frame);
    };
    // With no peers connected this holds for any frame.
    if (std::ranges::all_of(connectedPeers(), agrees))
        return true;
    LogPrint(LogLevel::Error, "Network connections have gone out of sync.\n");
    return false;
}
