/*
 * Changes a team's ships or name on this machine and queues the matching message for the peer. The
 * Local functions make changes begun here and the Remote ones take in a peer's message; both wrap
 * the slot or the name in a small record and run one shared template over it. The sent record in
 * the MatchSetup steers them: while it holds a value, no further local change of that field goes
 * out, and the peer's next message about it counts as the answer.
 */
#include "vtl/melee/screen/team_changes.h"

#include <optional>
#include <string>

#include "support/utf8.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/send_queue.h"

namespace {

// Or-ing keeps an earlier change on record when a later call alters nothing.
bool NoteChange(MeleeState& state, bool changed) {
    state.teamsChanged |= changed;
    return changed;
}

bool ApplyShip(MeleeState& state, int side, int slot, SkirvaneShipIndex ship) {
    return NoteChange(state, MatchSetup_setShip(state.setup, side, slot, ship));
}

// Slots and names follow one rule, which reaches either through one of these two records.

struct SlotField {
    using Value = SkirvaneShipIndex;
    MeleeState& state;
    int side;
    int slot;

    Value current() const { return MatchSetup_getShip(state.setup, side, slot); }
    bool apply(Value ship) const { return ApplyShip(state, side, slot, ship); }
    void queue(PeerConnection& peer) const { queueFleetSlot(peer, side, slot, current()); }
    void recordSent() const { MatchSetup_setSentShip(state.setup, side, slot, current()); }
    void recordAnswered() const { MatchSetup_setSentShip(state.setup, side, slot, kUnknownShip); }

    std::optional<Value> unanswered() const {
        const Value sent = MatchSetup_getSentShip(state.setup, side, slot);
        return sent == kUnknownShip ? std::nullopt : std::optional{sent};
    }
};

struct NameField {
    using Value = std::string;
    MeleeState& state;
    int side;

    const char* current() const { return MatchSetup_getTeamName(state.setup, side); }
    bool apply(const Value& name) const { return NoteChange(state, MatchSetup_setTeamName(state.setup, side, name)); }
    void queue(PeerConnection& peer) const { queueTeamName(peer, side, current()); }
    void recordSent() const { MatchSetup_setSentTeamName(state.setup, side, current()); }
    void recordAnswered() const { MatchSetup_setSentTeamName(state.setup, side, nullptr); }

    std::optional<Value> unanswered() const {
        const char* sent = MatchSetup_getSentTeamName(state.setup, side);
        return sent ? std::optional<Value>{sent} : std::nullopt;
    }
};

template <class Field>
bool ChangeLocally(const Field& field, const typename Field::Value& value) {
    // Setting the value that is already there stops here and costs no message.
    if (!field.apply(value))
        return false;
    // The new value stays here for now, and ChangeFromPeer sends it when the answer comes. If 3
    // was sent and the player then picks 5 and 7, the answer 3 makes 7 go out, and 5 is never
    // sent.
    if (field.unanswered())
        return true;
    // Without a peer in this setup nothing is recorded as sent, so later changes are not held
    // back.
    for (PeerConnection* peer : connectedPeers()) {
        if (peer->state == NetState::inSetup && peer->phaseData.melee == &field.state) {
            field.queue(*peer);
            field.recordSent();
        }
    }
    return true;
}

template <class Field>
void ChangeFromPeer(const Field& field, PeerConnection& peer, const typename Field::Value& value) {
    // This is a copy, because recordAnswered clears the record before the value is compared.
    const auto sent = field.unanswered();
    // Nothing of ours is out, so this is a new change by the peer. It is repeated even if it
    // alters nothing here, since the peer awaits that answer, and it is not recorded, since an
    // answer gets none.
    if (!sent) {
        field.apply(value);
        field.queue(peer);
        return;
    }
    field.recordAnswered();
    // Team side 0 fights as battle side 1, so the fleet whose team side equals the peer's player
    // number is ours.
    const bool weFlyThisFleet = field.side == peer.player;
    // A different value means that two changes crossed. If we sent 4 for our own fleet and the
    // peer sent 9, we take 9, while the peer, who does not fly it, ignores our 4.
    if (value != *sent && weFlyThisFleet) {
        field.apply(value);
    } else if (field.current() != *sent) {
        // Our value has moved on since that message, so the newer one goes out and awaits an
        // answer in turn.
        field.queue(peer);
        field.recordSent();
    }
}

} // namespace

bool LocalChangeShip(MeleeState& state, int side, int slot, SkirvaneShipIndex ship) {
    return ChangeLocally(SlotField{state, side, slot}, ship);
}

bool LocalChangeTeamName(MeleeState& state, int side, std::string_view name) {
    // Cutting the name before it is compared makes typing past the limit count as no change.
    return ChangeLocally(NameField{state, side}, std::string{Utf8_Truncate(name, kMaxTeamNameLength)});
}

bool LocalChangeTeam(MeleeState& state, int side, const TeamRecord& team) {
    bool changed = false;
    for (int slot = 0; slot < MELEE_FLEET_SIZE; ++slot)
        changed |= LocalChangeShip(state, side, slot, team.ships[slot]);
    // The name comes first, so that || cannot skip it when a ship has changed.
    return LocalChangeTeamName(state, side, TeamRecord_getName(team)) || changed;
}

void RemoteChangeShip(MeleeState& state, PeerConnection& peer, int side, int slot, SkirvaneShipIndex ship) {
    ChangeFromPeer(SlotField{state, side, slot}, peer, ship);
}

void RemoteChangeTeamName(MeleeState& state, PeerConnection& peer, int side, std::string_view name) {
    ChangeFromPeer(NameField{state, side}, peer, std::string{name});
}

void SendWholeTeam(MeleeState& state, PeerConnection& peer, int side) {
    const TeamRecord& team = MatchSetup_getTeam(state.setup, side);
    queueFleet(peer, side, team.ships);
    queueTeamName(peer, side, TeamRecord_getName(team));
    // Every slot and the name now await an answer. An empty slot does too, as kNoShip differs from
    // kUnknownShip.
    state.setup.sentTeams.at(side) = {.team = team, .sentNameValid = true};
}
