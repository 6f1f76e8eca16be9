#pragma once

#include <string_view>

#include "vtl/melee/netplay/net_state.h"
#include "vtl/melee/teams/team_record.h"

struct PeerConnection;

/// What the protocol tells the mode screen, whose state is in the connection's `phaseData.melee`. Every entry is set.
///
/// They are called from inside a pump, a flush or a close, with or without GraphicsMutex. They may draw, queue
/// packets and flush, but must not wait for the player, pump the network or close a connection. Sides are those of
/// the MatchSetup.
struct ModeHooks {
    /// The TCP connection is up: the peer knows nothing of our teams yet.
    void (*established)(PeerConnection& connection);
    /// Both have accepted the other's Init, and the state is inSetup. Tells the player, and queues the whole team of
    /// the side `connection.player`.
    void (*enteredSetup)(PeerConnection& connection);

    /// The connection has ended, by either side's doing; also when it is closed before it was up.
    void (*closed)(PeerConnection& connection);
    /// `closed` follows, unless it was listening or connecting that failed: then the connection is freed next.
    void (*failed)(PeerConnection& connection);
    /// One side refuses to go on. `failed` and `closed` follow, and should not hide this reason.
    void (*aborted)(PeerConnection& connection, AbortReason reason);
    /// A match is being reset. Unless it is our own Manual reset, this raises Abort, whatever the reason.
    void (*reset)(PeerConnection& connection, ResetReason reason, bool byRemote);

    /// A team change has withdrawn our confirmation. The change itself follows.
    void (*confirmationWithdrawn)(PeerConnection& connection);
    /// The slot and the ship are valid.
    void (*shipChanged)(PeerConnection& connection, int side, int slot, SkirvaneShipIndex ship);
    /// At most kMaxTeamNameLength bytes. They are not zero, but can be anything else.
    void (*teamNameChanged)(PeerConnection& connection, int side, std::string_view name);

    /// The peer's choice for the battle side `connection.player` in `phaseData.shipPick`, which may be null. The slot
    /// is kRandomSlot or any other 16-bit number. False refuses it, which ends the connection.
    bool (*shipSelected)(PeerConnection& connection, int slot);
};
