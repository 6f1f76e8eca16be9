/*
 * Blocks on an agreement with a peer while an input loop keeps the network pumped. Each wait puts
 * a PeerWait on the stack and makes it the argument of the agreement's callback. Finish then
 * flushes and loops until that callback sets `done`, the connection goes down or the wait is given
 * up. The waits for all peers take them one after another.
 */
#include "vtl/melee/netplay/peer_waits.h"

#include <algorithm>

#include "support/quit_request.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/agreements.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/send_queue.h"
#include "vtl/state/activity.h"

namespace {

struct PeerWait;
bool PeerWaitFrame(PeerWait& wait);

struct PeerWait {
    PeerConnection& connection;
    Agreement& awaited;
    bool (*isGivenUp)();
    NetState next = NetState::unconnected;
    Agreement replaced{};
    bool done = false;
    bool (*inputFunc)(PeerWait&) = PeerWaitFrame;

    bool isPending() const { return !done && connection.connected && !isGivenUp(); }
};

bool PeerWaitFrame(PeerWait& wait) {
    // Tested before the pump, so that a wait that is over does not sleep another slice, and again
    // after it, because the pump may have completed the wait.
    if (wait.isPending())
        pumpNetworkWait(kWaitSliceMilliseconds);
    return wait.isPending();
}

// A wait that ends early must take its callback back, whose argument points into the stack frame
// of the caller.
bool Finish(PeerWait& wait) {
    // Our own signal may still be queued, and the peer cannot answer what it has not received.
    flushOrDrop(wait.connection);
    if (!wait.done && wait.connection.connected)
        RunInputLoop(wait, PendingInput::Keep);
    if (!wait.done) // The peer may still answer, when the wait is long gone.
        wait.awaited.callback = nullptr;
    return wait.done && wait.connection.connected;
}

void EnterNextState(PeerConnection& connection, void* argument) {
    auto& wait = *static_cast<PeerWait*>(argument);
    // Changed here rather than after the loop, so that nothing handled in between meets the old
    // state.
    connection.state = wait.next;
    wait.done = true;
}

void RunReplacedCallback(PeerConnection& connection, void* argument) {
    auto& wait = *static_cast<PeerWait*>(argument);
    wait.done = true;
    if (wait.replaced.callback)
        wait.replaced.callback(connection, wait.replaced.argument);
}

// Abort is left out on purpose: a reset raises it, and would end its own wait at once.
bool IsResetGivenUp() {
    return QuitRequested || MenuKeys[MenuKey::Cancel];
}

} // namespace

bool awaitPeerReady(PeerConnection& connection, bool sendReady, NetState next) {
    if (connection.reset.local) // No Ready can come now, and a ship pick may have cleared what the reset raised.
        ActivityWord.set(ActivityFlag::Abort);
    if (AbortRequested() || !connection.connected)
        return false;
    PeerWait wait{.connection = connection, .awaited = connection.ready, .isGivenUp = AbortRequested, .next = next};
    signalLocalReady(connection, EnterNextState, &wait, sendReady ? ReadyPacket::Send : ReadyPacket::Implied);
    return Finish(wait);
}

bool awaitAllPeersReady(bool sendReady, NetState next) {
    const auto isReady = [&](PeerConnection* peer) { return awaitPeerReady(*peer, sendReady, next); };
    // Stops at the first peer that fails. The last test catches one that was lost during another's
    // wait, or was not up to begin with.
    return std::ranges::all_of(connectedPeers(), isReady) && allConnectionsUp();
}

bool waitPeerReadyCallback(PeerConnection& connection) {
    Agreement& ready = connection.ready;
    // Without our own signal no callback is pending.
    if (!ready.local)
        return connection.connected;
    // `replaced` copies the agreement before the next lines overwrite its callback and argument,
    // so RunReplacedCallback can still run the original.
    PeerWait wait{.connection = connection, .awaited = ready, .isGivenUp = AbortRequested, .replaced = ready};
    ready.callback = RunReplacedCallback;
    ready.argument = &wait;
    return Finish(wait);
}

bool waitReset(PeerConnection& connection, NetState next) {
    PeerWait wait{.connection = connection, .awaited = connection.reset, .isGivenUp = IsResetGivenUp, .next = next};
    setResetCallback(connection, EnterNextState, &wait);
    // If the callback has run already, there is nothing left to start.
    if (!wait.done) {
        startLocalReset(connection, ResetReason::Manual);
        DiscardPendingInput(); // On a joystick, the cancel button may still be held for the special weapon.
    }
    if (Finish(wait))
        return true;
    // Dropped rather than closed, as callers still hold the reference.
    PeerConnection_drop(connection);
    return false;
}

bool awaitAllPeersReset(NetState next) {
    // Results can be ignored: a failed wait drops its peer, which the return value then shows.
    for (PeerConnection* peer : connectedPeers())
        waitReset(*peer, next);
    return allConnectionsUp();
}
