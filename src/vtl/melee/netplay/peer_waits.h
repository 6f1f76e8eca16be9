#pragma once

// Waits for the peers. They run an input loop, in which the pause screen and the quit box can come up, so the caller
// has no batch open and should not hold GraphicsMutex.

#include "vtl/melee/netplay/net_state.h"

struct PeerConnection;

// The waits for readiness give false when the connection is lost, and when Abort is or gets raised. A reset raises it.

/// Says that we are ready. The state becomes `next` when the peer is too.
bool awaitPeerReady(PeerConnection& connection, bool sendReady, NetState next);
bool awaitAllPeersReady(bool sendReady, NetState next);

/// Waits until the ready callback that is pending has run.
bool waitPeerReadyCallback(PeerConnection& connection);

/// Completes the reset that is under way, or starts a manual one; the state then becomes `next`. Abort does not end
/// this wait. The cancel key and closing the window do, and drop the connection. False when the connection is gone.
bool waitReset(PeerConnection& connection, NetState next);
bool awaitAllPeersReset(NetState next);

/// How long a wait sleeps before it looks at the keys again.
inline constexpr std::uint32_t kWaitSliceMilliseconds = 35;
