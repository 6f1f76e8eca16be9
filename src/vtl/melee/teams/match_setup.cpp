/*
 * Reads and changes the two teams of a MatchSetup and, apart from them, the records of what was
 * sent to a peer. The setters of both go through ReplaceShip and ReplaceName, which store the
 * value and tell whether it differs from the old one. Sides and slots are looked up with at(), so
 * a number out of range throws.
 */
#include "vtl/melee/teams/match_setup.h"

#include <utility>

namespace {

bool ReplaceShip(TeamRecord& team, int slot, SkirvaneShipIndex ship) {
    return std::exchange(team.ships.at(slot), ship) != ship;
}

bool ReplaceName(TeamRecord& team, std::string_view name) {
    // The stored forms are compared, not the argument, so a name that is shortened to the text
    // already there counts as unchanged.
    const auto before = team.name;
    TeamRecord_setName(team, name);
    return team.name != before;
}

} // namespace

bool MatchSetup_setShip(MatchSetup& setup, int side, int slot, SkirvaneShipIndex ship) {
    return ReplaceShip(setup.sideTeams.at(side), slot, ship);
}

SkirvaneShipIndex MatchSetup_getShip(const MatchSetup& setup, int side, int slot) {
    return setup.sideTeams.at(side).ships.at(slot);
}

bool MatchSetup_setTeamName(MatchSetup& setup, int side, std::string_view name) {
    return ReplaceName(setup.sideTeams.at(side), name);
}

const char* MatchSetup_getTeamName(const MatchSetup& setup, int side) {
    return TeamRecord_getName(setup.sideTeams.at(side));
}

const TeamRecord& MatchSetup_getTeam(const MatchSetup& setup, int side) {
    return setup.sideTeams.at(side);
}

std::uint16_t MatchSetup_getFleetValue(const MatchSetup& setup, int side) {
    return TeamRecord_fleetValue(setup.sideTeams.at(side));
}

bool MatchSetup_loadTeam(MatchSetup& setup, int side, vfo_Stream* stream) {
    return TeamRecord_read(setup.sideTeams.at(side), stream);
}

bool MatchSetup_saveTeam(const MatchSetup& setup, int side, vfo_Stream* stream) {
    return TeamRecord_write(setup.sideTeams.at(side), stream);
}

SkirvaneShipIndex MatchSetup_getSentShip(const MatchSetup& setup, int side, int slot) {
    return setup.sentTeams.at(side).team.ships.at(slot);
}

bool MatchSetup_setSentShip(MatchSetup& setup, int side, int slot, SkirvaneShipIndex ship) {
    return ReplaceShip(setup.sentTeams.at(side).team, slot, ship);
}

const char* MatchSetup_getSentTeamName(const MatchSetup& setup, int side) {
    const SentTeam& sent = setup.sentTeams.at(side);
    // A sent name may itself be empty, so the flag and not the text tells whether one awaits its
    // answer.
    return sent.sentNameValid ? TeamRecord_getName(sent.team) : nullptr;
}

bool MatchSetup_setSentTeamName(MatchSetup& setup, int side, const char* name) {
    SentTeam& sent = setup.sentTeams.at(side);
    // Null only lowers the flag; the old text stays behind it, out of the getter's reach.
    const bool wasValid = std::exchange(sent.sentNameValid, name != nullptr);
    if (!name)
        return wasValid;
    // ReplaceName stands first because it has to run in either case. The same text sent again
    // after an answer still counts as a change, through the flag.
    return ReplaceName(sent.team, name) || !wasValid;
}

void MatchSetup_resetSent(MatchSetup& setup, int side) {
    // The defaults of SentTeam put kUnknownShip in each slot and lower the name's flag.
    setup.sentTeams.at(side) = {};
}

void MatchSetup_resetSentAll(MatchSetup& setup) {
    for (int side = 0; side < kTeamSideCount; ++side)
        MatchSetup_resetSent(setup, side);
}
