#pragma once

// Every change of a team goes through these, which tell the peer and leave the drawing to ShowTeamChanges. Sides are
// team sides.
//
// For each slot and each name, one message of ours at most awaits its answer; the MatchSetup records what it said. A
// peer answers a change by repeating it. When two changes cross, each stands for the answer to the other, and the
// value chosen by the player who does not fly that fleet wins on both machines.

#include <string_view>

#include "vtl/melee/screen/melee_state.h"

struct PeerConnection;

// These tell whether anything changed.
bool LocalChangeShip(MeleeState& state, int side, int slot, SkirvaneShipIndex ship);
bool LocalChangeTeamName(MeleeState& state, int side, std::string_view name);
bool LocalChangeTeam(MeleeState& state, int side, const TeamRecord& team);

void RemoteChangeShip(MeleeState& state, PeerConnection& peer, int side, int slot, SkirvaneShipIndex ship);
void RemoteChangeTeamName(MeleeState& state, PeerConnection& peer, int side, std::string_view name);

/// Tells a peer that has just entered the setup.
void SendWholeTeam(MeleeState& state, PeerConnection& peer, int side);
