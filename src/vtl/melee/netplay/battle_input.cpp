// The keys of both sides, on their way from the frame in which they are pressed to the one in which they act.

#include <array>
#include <cerrno>
#include <vector>

#include "support/log.h"
#include "vtl/battle/input_context.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/state/activity.h"

struct BattleInputBuffer {
    std::vector<BattleKeyBits> ring;
    std::size_t first = 0;
    std::size_t count = 0;
};

namespace {

std::array<BattleInputBuffer, kSideCount> buffers;

/// Lets the player leave a battle whose peer has fallen silent. Polling at any other time would swallow taps that
/// are meant for the next frame.
void HeedExitKey() {
    if (ExitRequested || LiveKey(MenuKey::Exit) != 0)
        PollGameControls();
}

} // namespace

void BattleInputBuffers_create() {
    // The peer can be ahead by the delay and one frame, on top of the keys that are waiting anyway.
    const std::size_t delay = effectiveInputDelay();
    buffers.fill({.ring = std::vector<BattleKeyBits>(2 * delay + 2), .first = 0, .count = delay});
}

void BattleInputBuffers_free() {
    buffers = {};
}

BattleInputBuffer& getBattleInputBuffer(int side) {
    return buffers[side];
}

bool BattleInputBuffer_push(BattleInputBuffer& buffer, BattleKeyBits keys) {
    if (buffer.count == buffer.ring.size()) {
        LogPrint(LogLevel::Error, "NETPLAY:     battleInputBuffer full.\n");
        errno = ENOBUFS;
        return false;
    }
    buffer.ring[(buffer.first + buffer.count++) % buffer.ring.size()] = keys;
    return true;
}

bool BattleInputBuffer_pop(BattleInputBuffer& buffer, BattleKeyBits& keys) {
    if (buffer.count == 0) {
        errno = EAGAIN;
        return false;
    }
    keys = buffer.ring[buffer.first];
    buffer.first = (buffer.first + 1) % buffer.ring.size();
    --buffer.count;
    return true;
}

void broadcastBattleInput(BattleKeyBits keys) {
    // Making a packet allocates, which a battle on one machine never does.
    if (countPeerConnections() > 0)
        broadcastPacket(Packet_BattleInput(keys.bits()));
}

BattleKeyBits remoteSideFrameInput(InputContext& context, CombatShip*) {
    BattleKeyBits keys;
    while (!BattleInputBuffer_pop(buffers[context.side], keys)) {
        const PeerConnection* peer = peerForSide(context.side);
        if (!peer || !peer->connected)
            ActivityWord.set(ActivityFlag::Abort);
        HeedExitKey();
        if (AbortRequested())
            return {};
        pumpNetworkWait(kWaitSliceMilliseconds);
    }
    return keys;
}
