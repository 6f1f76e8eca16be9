/*
 * Keeps one connection pointer per battle side and fans netplay actions out to the connections
 * that are up. Opening a side hands PeerConnection_open the callbacks below, which pass events on
 * to the mode's hooks and, on deletion, empty the side's slot. The functions for several peers
 * walk connectedPeers, a fresh list of pointers, and so skip sides that are empty or not
 * connected. A pump runs the network manager, then flushes the queues, then runs the queued
 * callbacks.
 */
#include "vtl/melee/netplay/peer_table.h"

#include <algorithm>
#include <array>

#include "network/net_manager.h"
#include "support/callbacks.h"
#include "vtl/battle/engine/element.h"
#include "vtl/melee/netplay/agreements.h"
#include "vtl/melee/netplay/mode_hooks.h"
#include "vtl/melee/netplay/send_queue.h"

namespace {

std::array<PeerConnection*, kSideCount> peers{};
std::uint32_t agreedInputDelay = 0;

void MeleeOnInitDone(PeerConnection& connection, void*) {
    // Set before the hook runs, so that the hook already finds the connection in the setup. What
    // it queues leaves with the flush below.
    connection.state = NetState::inSetup;
    connection.phaseData.hooks->enteredSetup(connection);
    flushAllSendQueues();
}

void MeleeOnConnected(PeerConnection& connection) {
    connection.phaseData.hooks->established(connection);
    queuePacket(connection, Packet_Init());
    signalLocalReady(connection, MeleeOnInitDone, nullptr, ReadyPacket::Implied);
}

void MeleeOnClosed(PeerConnection& connection) {
    connection.phaseData.hooks->closed(connection);
}

void MeleeOnError(PeerConnection& connection, PeerError) {
    connection.phaseData.hooks->failed(connection);
}

void MeleeOnDelete(PeerConnection& connection) {
    // closePeerForSide does not clear the slot itself and relies on this. Otherwise peerForSide
    // would hand out a freed record.
    peers[connection.player] = nullptr;
}

constexpr PeerCallbacks kMeleeCallbacks{MeleeOnConnected, MeleeOnClosed, MeleeOnError, MeleeOnDelete};

// An empty side is not down, so allConnectionsUp holds without peers. A connection that is still
// being made is down, so closeDroppedPeers ends that too.
bool IsDown(const PeerConnection* peer) {
    return peer && !peer->connected;
}

} // namespace

void openPeerForSide(int side, MeleeState* state, const ModeHooks& hooks) {
    // The old record goes first: its delete callback clears the slot by side number, and would
    // wipe the new pointer if it ran after the assignment.
    closePeerForSide(side);
    peers[side] =
        PeerConnection_open(side, netplaySettings.peer[side], kMeleeCallbacks, {.melee = state, .hooks = &hooks});
}

PeerConnection* peerForSide(int side) {
    return peers[side];
}

void closePeerForSide(int side) {
    if (peers[side])
        PeerConnection_close(peers[side]);
}

void closeAllPeers() {
    for (int side = 0; side < kSideCount; ++side)
        closePeerForSide(side);
}

void closeDroppedPeers() {
    for (int side = 0; side < kSideCount; ++side)
        if (IsDown(peers[side]))
            closePeerForSide(side);
}

int countPeerConnections() {
    return kSideCount - static_cast<int>(std::ranges::count(peers, nullptr));
}

bool allConnectionsUp() {
    return std::ranges::none_of(peers, IsDown);
}

std::vector<PeerConnection*> connectedPeers() {
    std::vector<PeerConnection*> connected;
    for (PeerConnection* peer : peers)
        if (peer && peer->connected)
            connected.push_back(peer);
    return connected;
}

bool isResetUnderWay() {
    // Looks at our half of the agreement only.
    return std::ranges::any_of(connectedPeers(), [](const PeerConnection* peer) { return peer->reset.local; });
}

void broadcastPacket(const Packet& packet) {
    for (PeerConnection* peer : connectedPeers())
        queuePacket(*peer, packet);
}

void broadcastInputDelay(std::uint32_t frames) {
    broadcastPacket(Packet_InputDelay(frames));
}

void setStateAll(NetState state) {
    for (PeerConnection* peer : connectedPeers())
        peer->state = state;
}

void confirmSetupAll() {
    for (PeerConnection* peer : connectedPeers())
        confirmSetup(*peer);
}

void cancelSetupConfirmAll() {
    for (PeerConnection* peer : connectedPeers())
        cancelSetupConfirm(*peer);
}

void startResetAllPeers(ResetReason reason) {
    for (PeerConnection* peer : connectedPeers())
        startLocalReset(*peer, reason);
}

void flushAllSendQueues() {
    // A drop keeps the record, so the pointers in the list stay valid while peers fail.
    for (PeerConnection* peer : connectedPeers())
        flushOrDrop(*peer);
}

void pumpNetwork() {
    pumpNetworkWait(0);
}

void pumpNetworkWait(std::uint32_t milliseconds) {
    // Counts records that are not connected as well, since they need the pump to come up or to be
    // freed. With none at all it returns without sleeping.
    if (countPeerConnections() == 0)
        return;
    NetManager_runOnce(milliseconds);
    // Answers that handlers queued during the run above leave in the same pump.
    flushAllSendQueues();
    Callback_runQueued();
}

std::uint32_t effectiveInputDelay() {
    return agreedInputDelay;
}

void updateEffectiveInputDelay(std::uint32_t localDelay) {
    agreedInputDelay = 0;
    // With a local delay of 2 and a peer that announced 5, the result is 5.
    for (const PeerConnection* peer : connectedPeers())
        agreedInputDelay = std::max({agreedInputDelay, localDelay, peer->remoteInputDelay});
}
