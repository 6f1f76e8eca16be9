/*
 * Opens a peer connection and turns what happens on it into calls on the melee screen.
 * StartConnecting hands over the state and kHooks, then makes NetConnectWaitFrame the input
 * function, which polls the peer until it is connected, lost or called off and then returns to the
 * menu. The hooks reach the screen through the peer's phaseData, not through the wait frame, so
 * they do not depend on the wait still going on.
 */
#include "vtl/melee/screen/connect_wait.h"

#include "vtl/controls.h"
#include "vtl/melee/netplay/mode_hooks.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/pick/ship_pick.h"
#include "vtl/melee/screen/match_start.h"
#include "vtl/melee/screen/melee_frame.h"
#include "vtl/melee/screen/melee_menu.h"
#include "vtl/melee/screen/notices.h"
#include "vtl/melee/screen/team_changes.h"
#include "vtl/melee/teams/local_controls.h"

namespace {

// Dereferences without a test, so phaseData.melee must be set whenever a hook that uses it can
// run.
MeleeState& StateOf(const PeerConnection& peer) {
    return *peer.phaseData.melee;
}

void OnEnteredSetup(PeerConnection& peer) {
    NotifyConnected(StateOf(peer), peer.player);
    // The peer's battle side has the number of the team side that we fly.
    SendWholeTeam(StateOf(peer), peer, peer.player);
}

// shipSelected is the one hook with a result. It hands on phaseData.shipPick untested, since
// RemoteShipSelected accepts null and answers false.
constexpr ModeHooks kHooks{
    .established = [](PeerConnection& peer) { MatchSetup_resetSentAll(StateOf(peer).setup); },
    .enteredSetup = OnEnteredSetup,
    .closed = [](PeerConnection& peer) { NotifyClosed(StateOf(peer), peer.player); },
    .failed = [](PeerConnection& peer) { NotifyError(StateOf(peer), peer.player); },
    .aborted = [](PeerConnection& peer, AbortReason reason) { NotifyAbort(StateOf(peer), reason); },
    .reset = [](PeerConnection& peer, ResetReason why, bool byRemote) { NotifyReset(StateOf(peer), why, byRemote); },
    .confirmationWithdrawn = [](PeerConnection& peer) { CancelStartOnRemoteChange(StateOf(peer), peer.player); },
    .shipChanged = [](PeerConnection& peer, int side, int slot,
                      SkirvaneShipIndex ship) { RemoteChangeShip(StateOf(peer), peer, side, slot, ship); },
    .teamNameChanged = [](PeerConnection& peer, int side,
                          std::string_view name) { RemoteChangeTeamName(StateOf(peer), peer, side, name); },
    .shipSelected = [](PeerConnection& peer,
                       int slot) { return RemoteShipSelected(peer.phaseData.shipPick, peer.player, slot); },
};

bool NetConnectWaitFrame(MeleeState& state) {
    if (!BeginMeleeFrame(state))
        return false;
    const int side = state.connectingSide.value_or(0);
    const PeerConnection* peer = peerForSide(side);
    // Tested before Cancel, so a key pressed just as the connection fails does not wipe the status
    // text.
    if (!peer || peer->disconnected) {
        // The status box says why.
        closePeerForSide(side);
        ReturnToMeleeMenu(state, state.currentItem);
    } else if (MenuKeys[MenuKey::Cancel]) {
        closePeerForSide(side);
        ShowMeleeStatus(state, "");
        ReturnToMeleeMenu(state, state.currentItem);
    } else if (peer->connected) {
        // The control mode changes only now, so a side whose connection failed or was called off
        // keeps the mode it had.
        SideControlMode[side] = kNetworkControl;
        ShowConnectionStatus(state, side);
        ReturnToMeleeMenu(state, MeleeItem::Start);
    }
    return EndMeleeFrame(state);
}

} // namespace

void StartConnecting(MeleeState& state, int side) {
    openPeerForSide(side, &state, kHooks);
    ShowMeleeStatus(state, "");
    state.connectingSide = side;
    state.inputFunc = NetConnectWaitFrame;
}

bool IsPeerConnected(int side) {
    const PeerConnection* peer = peerForSide(side);
    return peer && peer->connected;
}
