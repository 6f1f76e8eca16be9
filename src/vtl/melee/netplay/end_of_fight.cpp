// After a ship is lost each machine takes its own time to be ready for the next. They say Ready, name the frame that
// each has reached, and both run on to the later one.

#include <algorithm>

#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "support/scope_exit.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/input_context.h"
#include "vtl/melee/netplay/agreements.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/melee/netplay/send_queue.h"

namespace {

void EndBattleReady2(PeerConnection& connection, void*) {
    connection.state = NetState::endingBattle2;
}

void EndBattleReady(PeerConnection& connection, void*) {
    const std::uint32_t nextFrame = BattleFrameCount + 1;
    connection.state = NetState::endingBattle;
    connection.phaseData.endFrameCount = std::max(connection.phaseData.endFrameCount, nextFrame);
    queuePacket(connection, Packet_FrameCount(nextFrame));
    signalLocalReady(connection, EndBattleReady2, nullptr, ReadyPacket::Implied);
    flushOrDrop(connection);
}

bool HasReachedEndFrame(const PeerConnection& connection) {
    return BattleFrameCount >= connection.phaseData.endFrameCount;
}

bool AwaitEndOfFight(PeerConnection& connection) {
    // The quit box can come up in these waits, and must show.
    Gfx_Unbatch();
    const ScopeExit rebatch{Gfx_Batch};
    const MutexRelease waiting{GraphicsMutex};
    if (connection.state == NetState::endingBattle && !waitPeerReadyCallback(connection))
        return false;
    return HasReachedEndFrame(connection) && awaitPeerReady(connection, true, NetState::interBattle);
}

} // namespace

bool NetReadyForNextShip(InputContext& context) {
    PeerConnection* connection = peerForSide(context.side);
    // Without its peer, the battle is aborted as soon as that one's keys run out.
    if (!connection || !connection->connected || AbortRequested())
        return false;
    if (connection->state == NetState::interBattle || connection->state == NetState::inSetup)
        return true;
    if (connection->state == NetState::inBattle) {
        if (!connection->ready.local)
            signalLocalReady(*connection, EndBattleReady, nullptr, ReadyPacket::Send);
        return false; // The agreed end is the next frame at the earliest.
    }
    return HasReachedEndFrame(*connection) && AwaitEndOfFight(*connection);
}

bool HasPromisedEndOfFight() {
    return std::ranges::any_of(connectedPeers(), [](const PeerConnection* peer) {
        return peer->state > NetState::inBattle || (peer->state == NetState::inBattle && peer->ready.local);
    });
}

void attachBattleDataToPeers(const BattleLoopState* battle) {
    for (int side = 0; side < kSideCount; ++side)
        if (PeerConnection* peer = peerForSide(side))
            peer->phaseData.battle = battle;
}

void clearEndFrameCounts() {
    for (PeerConnection* peer : connectedPeers())
        peer->phaseData.endFrameCount = 0;
}
