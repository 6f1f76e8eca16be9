#pragma once

// The two fleets of a match. A side here is a team side: 0 is the upper fleet, which fights as battle side 1.

#include <array>
#include <cstdint>
#include <string_view>

#include "vtl/melee/teams/team_record.h"

inline constexpr int kTeamSideCount = 2;

/// The battle side that flies a team side's fleet, and the other way round.
constexpr int OtherNumbering(int side) {
    return 1 - side;
}

/// What a peer has been told of a team and has yet to answer.
struct SentTeam {
    TeamRecord team{.ships = FleetOfOnly(kUnknownShip)};
    bool sentNameValid = false;
};

struct MatchSetup {
    std::array<TeamRecord, kTeamSideCount> sideTeams;
    std::array<SentTeam, kTeamSideCount> sentTeams;
};

// The setters tell whether anything changed.

bool MatchSetup_setShip(MatchSetup& setup, int side, int slot, SkirvaneShipIndex ship);
SkirvaneShipIndex MatchSetup_getShip(const MatchSetup& setup, int side, int slot);
bool MatchSetup_setTeamName(MatchSetup& setup, int side, std::string_view name);
const char* MatchSetup_getTeamName(const MatchSetup& setup, int side);
const TeamRecord& MatchSetup_getTeam(const MatchSetup& setup, int side);
std::uint16_t MatchSetup_getFleetValue(const MatchSetup& setup, int side);

[[nodiscard]] bool MatchSetup_loadTeam(MatchSetup& setup, int side, vfo_Stream* stream);
[[nodiscard]] bool MatchSetup_saveTeam(const MatchSetup& setup, int side, vfo_Stream* stream);

// kUnknownShip and null stand for "nothing awaits an answer".

SkirvaneShipIndex MatchSetup_getSentShip(const MatchSetup& setup, int side, int slot);
bool MatchSetup_setSentShip(MatchSetup& setup, int side, int slot, SkirvaneShipIndex ship);
const char* MatchSetup_getSentTeamName(const MatchSetup& setup, int side);
bool MatchSetup_setSentTeamName(MatchSetup& setup, int side, const char* name);

void MatchSetup_resetSent(MatchSetup& setup, int side);
/// For a new connection, which is told everything afresh.
void MatchSetup_resetSentAll(MatchSetup& setup);
