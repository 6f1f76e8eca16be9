/*
 * Turns connection events into text for the status box or for a popup. NotifyMelee chooses by
 * whether the screen is shown, while NotifyAbort asks for a popup in either case. A popup is only
 * left in state.pendingNotice, so these functions never wait for the player. NotifyReset also ends
 * the match.
 */
#include "vtl/melee/screen/notices.h"

#include "vtl/game_sound.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/screen/melee_drawing.h"
#include "vtl/melee/screen/screen_layout.h"
#include "vtl/state/activity.h"

namespace {

/// The first notice names the cause, so those that follow from it go to the status box.
void NotifyByPopup(MeleeState& state, const char* text) {
    if (state.pendingNotice)
        ShowMeleeStatus(state, text);
    else
        state.pendingNotice = text;
}

void NotifyMelee(MeleeState& state, const char* text) {
    if (state.shown)
        ShowMeleeStatus(state, text);
    else
        NotifyByPopup(state, text);
}

const char* ConnectionStatus(const PeerConnection* peer) {
    // No peer at all reads as unconnected. States past the setup have no text, which leaves the
    // box empty.
    switch (peer ? peer->state : NetState::unconnected) {
    case NetState::unconnected:
        return GameText(GameString::NetUnconnected);
    case NetState::connecting:
        return GameText(peer->options.isServer ? GameString::NetAwaitingIncoming : GameString::NetConnectingOut);
    case NetState::init:
    case NetState::inSetup:
        return GameText(GameString::NetConnected);
    default:
        return "";
    }
}

} // namespace

void ShowMeleeStatus(MeleeState& state, const char* text) {
    // The pointer is kept, not the text, so that the box can be drawn again later.
    state.statusText = text;
    RedrawMeleeRegion(state, kStatusBox);
}

const char* SideText(GameString lowerPlayerText, int side) {
    return GameText(lowerPlayerText, side);
}

void ShowConnectionStatus(MeleeState& state, int side) {
    ShowMeleeStatus(state, ConnectionStatus(peerForSide(side)));
}

void NotifyConnected(MeleeState& state, int side) {
    ShowMeleeStatus(state, SideText(GameString::NetBottomConnected, side));
    PlayMenuSoundEffect(MenuSound::Confirm);
}

void NotifyClosed(MeleeState& state, int side) {
    NotifyMelee(state, SideText(GameString::NetBottomClosed, side));
}

void NotifyError(MeleeState& state, int side) {
    NotifyMelee(state, SideText(GameString::NetBottomError, side));
}

// Reasons before RetreatMismatch index a run of texts, so value 2 gives the third one. The
// enumerators must keep the order of the texts. Later values give no notice.
void NotifyAbort(MeleeState& state, AbortReason reason) {
    if (reason == AbortReason::RetreatMismatch)
        NotifyByPopup(state, GameText(TrevasseString::NetIncompatiblePeer));
    else if (reason < AbortReason::RetreatMismatch)
        NotifyByPopup(state, GameText(GameString::NetFirstAbortReason, static_cast<int>(reason)));
}

void NotifyReset(MeleeState& state, ResetReason reason, bool byRemote) {
    // Done before the early return, so the queues are flushed for our own player's reset too.
    flushAllSendQueues();
    if (reason == ResetReason::Manual && !byRemote)
        return;
    // The reason becomes an offset into the texts, so a value past the last known one must be
    // replaced first.
    if (reason > ResetReason::Manual)
        reason = ResetReason::Unspecified;
    NotifyMelee(state, GameText(GameString::NetFirstResetReason, static_cast<int>(reason)));
    state.abortedByReset = true;
    ActivityWord.set(ActivityFlag::Abort);
}
