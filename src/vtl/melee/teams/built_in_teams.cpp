/*
 * Builds a built-in team from a table that is fixed at compile time, taking its name from the
 * game's texts where the table has none.
 */
#include "vtl/melee/teams/built_in_teams.h"

#include <algorithm>
#include <initializer_list>

#include "vtl/game_strings.h"

namespace {

struct Roster {
    const char* name; ///< Null for the first teams, which the content names.
    FleetSlots ships = FleetOfOnly(kNoShip);

    // The slots are filled with kNoShip before the body runs, so those past the listed members
    // stay empty.
    constexpr Roster(const char* teamName, std::initializer_list<SkirvaneShipIndex> members) : name(teamName) {
        std::ranges::copy(members, ships.begin());
    }
};

// A ship may appear more than once in a fleet. Leaving out a roster does not compile, as Roster
// has no default constructor.
constexpr std::array<Roster, kBuiltInTeamCount> BuiltInTeams{{
    {nullptr, {0, 3, 4, 20, 8, 11, 15, 17, 21}},
    {nullptr, {1, 2, 5, 7, 10, 23, 12, 16, 18, 24, 13}},
    {nullptr, {0, 3, 4, 8, 5, 7, 16, 11, 15, 6, 22}},
    {nullptr, {2, 2, 3, 3, 7, 7, 20, 20, 21, 21}},
    {nullptr, {20, 2, 10, 17, 24, 13, 5, 7, 8, 4, 12, 11}},
    {"Six for Supper", {3, 24, 8, 16, 21, 19}},
    {"A Handful of Trouble", {0, 5, 10, 11, 20}},
    {"The Toll Collectors", {0, 3, 4, 8, 5, 7, 16, 11, 12, 15}},
    {"Harbour Day Parade", {0, 3, 2, 4, 5, 7, 8, 10, 11, 12, 15, 16, 20, 23}},
    {"Lamplighters", {19, 18, 13, 5, 22, 24}},
    {"Standing Room Only", {1, 3, 5, 11, 12, 13, 16, 17, 21, 24, 23, 4, 18, 15}},
    {"The Morning Tide", {1, 2, 5, 9, 13, 17, 23}},
    {"The Evening Tide", {0, 6, 10, 15, 19, 20, 22}},
    {"The Spring Tide", {0, 1, 2, 5, 6, 9, 10, 13, 15, 17, 19, 20, 22, 23}},
    {"Strays and Stragglers", {3, 4, 7, 8, 11, 12, 14, 16, 18, 21, 24, 24, 24, 24}},
}};

} // namespace

TeamRecord BuiltInTeam(int index) {
    // An index outside 0 to 14 throws.
    const Roster& roster = BuiltInTeams.at(index);
    TeamRecord team{.ships = roster.ships};
    // The table index also picks the text, so moving an unnamed roster changes its name.
    TeamRecord_setName(team, roster.name ? roster.name : GameText(GameString::FirstPrebuiltTeamName, index));
    return team;
}
