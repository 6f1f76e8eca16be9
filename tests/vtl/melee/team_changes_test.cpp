/*
 * Checks that two melee screens joined over a local connection end up with the same teams, in
 * whatever order their changes meet. Pumping the network carries the changes across, and settling
 * repeats it until both connections are in setup and no sent value is outstanding. The tests
 * therefore settle once before they change anything and again before they compare.
 */
#include "vtl/melee/screen/team_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/network/fixtures/running_network.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/loopback.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/screen/connect_wait.h"
#include "vtl/melee/teams/built_in_teams.h"

namespace {

/// Two screens in one process, each with the other as its peer. Nothing travels between two pumps, so changes that are
/// made without one cross each other. Each player flies the team side that has the number of their screen.
class TeamChanges : public testing::Test {
protected:
    TeamChanges() {
        // Both ends use the same port number; the flag and the address tell them apart.
        netplaySettings.peer = {PeerOptions{true, "", port.number}, PeerOptions{false, "127.0.0.1", port.number}};
        for (int side = 0; side < kTeamSideCount; ++side) {
            // Screen 0 starts with built-in teams 0 and 2, screen 1 with 1 and 3. No team occurs
            // twice, so the agreed pair, 0 and 3, shows which screen each one came from.
            screens[side].setup.sideTeams = {BuiltInTeam(side), BuiltInTeam(side + 2)};
            StartConnecting(screens[side], side);
        }
    }
    ~TeamChanges() override { closeAllPeers(); }

    /// Pumps until no message awaits its answer.
    [[nodiscard]] bool settle() {
        // A sent team counts as answered when its name is no longer marked valid and all its ship
        // slots are back at unknown.
        const auto answered = [](const SentTeam& sent) {
            return !sent.sentNameValid && sent.team.ships == FleetOfOnly(kUnknownShip);
        };
        const auto settled = [&](int side) {
            const PeerConnection* peer = peerForSide(side);
            return peer && peer->state == NetState::inSetup &&
                   std::ranges::all_of(screens[side].setup.sentTeams, answered);
        };
        return WaitUntil([&] {
            pumpNetwork();
            return settled(0) && settled(1);
        });
    }

    const auto& teams(int screen) const { return screens.at(screen).setup.sideTeams; }

    LogCapture log;
    HeadlessGame game;
    RunningNetwork network;
    LoopbackPort port;
    std::array<MeleeState, 2> screens;
};

TEST_F(TeamChanges, EachPlayerBringsTheirOwnFleet) {
    ASSERT_TRUE(settle());
    EXPECT_EQ(teams(0), (std::array{BuiltInTeam(0), BuiltInTeam(3)}));
    EXPECT_EQ(teams(1), teams(0));
}

TEST_F(TeamChanges, WhenChangesCrossTheOpponentsValueWins) {
    ASSERT_TRUE(settle());
    for (const int screen : {0, 1}) {
        for (const int side : {0, 1}) {
            // Each screen writes its own number into both sides with no pump in between. Screen 1
            // is the opponent of side 0, so its 1 must win there, and the 0 of screen 0 must win
            // on side 1.
            LocalChangeShip(screens[screen], side, 13, static_cast<SkirvaneShipIndex>(screen));
            LocalChangeTeamName(screens[screen], side, std::to_string(screen));
        }
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(teams(1), teams(0));
    EXPECT_EQ(teams(0)[0].ships[13], 1);
    EXPECT_EQ(teams(0)[1].ships[13], 0);
    EXPECT_STREQ(TeamRecord_getName(teams(0)[0]), "1");
    EXPECT_STREQ(TeamRecord_getName(teams(0)[1]), "0");
}

TEST_F(TeamChanges, AnyMixOfChangesAndDelaysEndsWithEqualTeams) {
    ASSERT_TRUE(settle());
    // Default seeded, so each run repeats the same sequence and a failing round can be reproduced.
    std::minstd_rand random;
    for (int round = 0; round < 300; ++round) {
        for (int change = 0; change < 8; ++change) {
            MeleeState& screen = screens[random() % 2];
            const auto side = static_cast<int>(random() % 2);
            const auto value = static_cast<SkirvaneShipIndex>(random() % 3);
            LocalChangeShip(screen, side, 0, value);
            LocalChangeTeamName(screen, side, std::to_string(value));
            // About one change in three is followed by a pump; the others pile up and can cross.
            if (random() % 3 == 0)
                pumpNetwork();
        }
        ASSERT_TRUE(settle());
        ASSERT_EQ(teams(1), teams(0)) << "round " << round;
    }
}

} // namespace
