/*
 * Keeps two machines in step by pairing a local and a remote flag for each agreement and acting
 * when both are set. The signal, confirm and start functions record this side's half and can queue
 * a packet for it; the handle functions and signalRemoteReady record what the peer says, and some
 * of them answer. Ready and reset end in a callback through Conclude, while the handshake ends by
 * moving the connection to preBattle. The state of all three is in the PeerConnection.
 */
#include "vtl/melee/netplay/agreements.h"

#include <cerrno>
#include <utility>

#include "vtl/melee/netplay/mode_hooks.h"
#include "vtl/melee/netplay/send_queue.h"

namespace {

/// The agreement is cleared first, as its callback may begin the next.
void Conclude(PeerConnection& connection, Agreement& agreement) {
    const Agreement reached = std::exchange(agreement, {});
    if (reached.callback)
        reached.callback(connection, reached.argument);
}

/// Does nothing, and gives false, until both sides are ready.
bool runReadyCallback(PeerConnection& connection) {
    if (!connection.ready.local || !connection.ready.remote)
        return false;
    Conclude(connection, connection.ready);
    return true;
}

// Silent while a cancel is unacknowledged. Handshake1 tells the peer that its confirmation is
// known here, Handshake0 that it is not.
void AnnounceConfirmation(PeerConnection& connection) {
    const SetupHandshake& handshake = connection.handshake;
    if (handshake.localOk && !handshake.cancelling)
        queuePacket(connection, handshake.remoteOk ? Packet_Handshake1() : Packet_Handshake0());
}

bool IsInMatch(const PeerConnection& connection) {
    // Relies on the order of NetState: preBattle and every later state count as the match.
    return connection.state >= NetState::preBattle;
}

void completeResetIfBoth(PeerConnection& connection) {
    const Agreement& reset = connection.reset;
    // Outside a match nobody is going to wait for a reset, and there is nothing to go back from.
    if (!reset.local || !reset.remote || (!reset.callback && IsInMatch(connection)))
        return;
    if (connection.state != NetState::init) // The peer's Init is still owed.
        connection.ready = {};
    Conclude(connection, connection.reset);
}

void reportResetToSetupScreen(PeerConnection& connection, ResetReason reason, bool byRemote) {
    if (IsInMatch(connection))
        connection.phaseData.hooks->reset(connection, reason, byRemote);
}

void SendReset(PeerConnection& connection, ResetReason reason, bool byRemote) {
    connection.reset.local = true;
    queuePacket(connection, Packet_Reset(reason));
    reportResetToSetupScreen(connection, reason, byRemote);
}

} // namespace

bool signalLocalReady(PeerConnection& connection, Agreement::Callback callback, void* argument, ReadyPacket packet) {
    connection.ready = {.local = true, .remote = connection.ready.remote, .callback = callback, .argument = argument};
    if (packet == ReadyPacket::Send)
        queuePacket(connection, Packet_Ready());
    return runReadyCallback(connection);
}

bool signalRemoteReady(PeerConnection& connection) {
    connection.ready.remote = true;
    return runReadyCallback(connection);
}

bool confirmSetup(PeerConnection& connection) {
    if (std::exchange(connection.handshake.localOk, true)) {
        errno = EINVAL;
        return false;
    }
    AnnounceConfirmation(connection);
    return true;
}

bool cancelSetupConfirm(PeerConnection& connection) {
    if (!std::exchange(connection.handshake.localOk, false)) {
        errno = EINVAL;
        return false;
    }
    // While an earlier cancel is unacknowledged, its acknowledgement will serve for this one too.
    if (!std::exchange(connection.handshake.cancelling, true))
        queuePacket(connection, Packet_HandshakeCancel());
    return true;
}

void handleHandshake0(PeerConnection& connection) {
    connection.handshake.remoteOk = true;
    AnnounceConfirmation(connection);
}

void handleHandshake1(PeerConnection& connection) {
    if (connection.handshake.cancelling) {
        // This crossed our cancel on the way, so it is noted but does not start the battle.
        connection.handshake.remoteOk = true;
        return;
    }
    // If we confirm first, we send Handshake0 and the peer sends Handshake1 once it confirms;
    // remoteOk is still false here, so we send our own Handshake1. The peer has remoteOk set when
    // that arrives and sends nothing more.
    if (!connection.handshake.remoteOk) // Otherwise ours has gone out already.
        queuePacket(connection, Packet_Handshake1());
    connection.handshake = {};
    connection.state = NetState::preBattle;
}

void handleHandshakeCancel(PeerConnection& connection) {
    connection.handshake.remoteOk = false;
    queuePacket(connection, Packet_HandshakeCancelAck());
}

void handleHandshakeCancelAck(PeerConnection& connection) {
    connection.handshake.cancelling = false;
    // A confirmation made again while the cancel was pending goes out now.
    AnnounceConfirmation(connection);
}

void startLocalReset(PeerConnection& connection, ResetReason reason) {
    if (!connection.reset.local)
        SendReset(connection, reason, false);
    completeResetIfBoth(connection);
}

void handleRemoteReset(PeerConnection& connection, ResetReason reason) {
    connection.reset.remote = true;
    // The flag keeps it to one Reset from this side, even when both start one at once.
    if (!connection.reset.local)
        SendReset(connection, reason, true);
    completeResetIfBoth(connection);
}

void setResetCallback(PeerConnection& connection, Agreement::Callback callback, void* argument) {
    connection.reset.callback = callback;
    connection.reset.argument = argument;
    completeResetIfBoth(connection);
}
