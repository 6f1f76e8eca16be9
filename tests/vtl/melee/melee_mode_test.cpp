/*
 * Plays whole visits to the melee mode from scripted keys and checks what they leave in the stored
 * settings, the globals, the team files and the pixels. A test first stores the settings it starts
 * from, then queues its keys, and playAndQuit() adds the keys that leave the mode, runs it and
 * reads the settings back. The network tests add a loopback peer, which is served from the frame
 * hook because the mode keeps control until it is left.
 */
#include "vtl/melee/melee_mode.h"

#include "support/byte_reader.h"
#include "tests/vtl/fixtures/raw_peer.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/netplay_settings.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/screen/net_dialog.h"
#include "vtl/melee/screen/screen_layout.h"
#include "vtl/melee/teams/built_in_teams.h"
#include "vtl/melee/teams/local_controls.h"
#include "vtl/melee/teams/team_files.h"

namespace {

constexpr std::uint32_t kFadeMilliseconds = 2500;

class MeleeMode : public ScreenTest {
protected:
    MeleeMode() {
        // The sound is moved on by just as long as the player sleeps, so that it keeps pace with
        // the scripted clock.
        player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
        player.wait(500);
    }

    static void storeSettings(const FleetSlots& upper, const FleetSlots& lower, ControlMode control) {
        MatchSetup setup;
        setup.sideTeams = {TeamRecord{.ships = upper}, TeamRecord{.ships = lower}};
        SideControlMode = {control, control};
        ASSERT_TRUE(saveMeleeCfg(setup));
    }

    // Slots that are not named stay at kNoShip: fleet({{3, 5}}) has ship 5 in slot 3 and nothing
    // else.
    static FleetSlots fleet(std::initializer_list<std::pair<int, int>> shipsBySlot) {
        FleetSlots slots = FleetOfOnly(kNoShip);
        for (const auto& [slot, ship] : shipsBySlot)
            slots.at(slot) = static_cast<SkirvaneShipIndex>(ship);
        return slots;
    }

    // The ship on the field is the one in the queue that has an element; -1 means that the side
    // has none there.
    static int slotInBattle(int side) {
        for (const CombatShip& ship : SideShipQueues[side])
            if (ship.element)
                return ship.pickSlot;
        return -1;
    }

    /// Plays the script, which must end on a button, then quits and gives what the mode has stored.
    MatchSetup playAndQuit() {
        // The scripts leave the cursor on different buttons, and nine Downs take it to the bottom
        // one from any of them.
        player.tap(SDLK_DOWN, 9).press(SDLK_RETURN);
        MeleeModeEntry();
        EXPECT_TRUE(player.finished());
        MatchSetup setup;
        EXPECT_TRUE(loadMeleeCfg(setup));
        return setup;
    }
};

TEST_F(MeleeMode, TheFirstVisitHasTwoBuiltInTeamsAndControlsCycle) {
    player.tap(SDLK_DOWN, 3).tap(SDLK_RETURN, 2).tap(SDLK_UP, 9).tap(SDLK_DOWN).tap(SDLK_RETURN, 3);
    const MatchSetup setup = playAndQuit();
    EXPECT_EQ(setup.sideTeams, (std::array{BuiltInTeam(0), BuiltInTeam(1)}));
    EXPECT_EQ(SideControlMode, (std::array{kGoodComputerControl, kHumanControl}));
}

TEST_F(MeleeMode, TheGridWrapsAndTheCursorAdvancesUpToTheLastSlot) {
    storeSettings(fleet({{0, 10}, {1, 14}, {2, 2}, {3, 22}, {4, 7}, {5, 8}}), fleet({{12, 1}, {13, 1}}), kHumanControl);
    player.tap(SDLK_ESCAPE);
    // Each pass opens the grid on the slot's ship, moves off one edge and accepts, which also
    // advances to the next slot. Left from 10 gives 14, Right from 14 gives 10, Up from 2 gives 22
    // and Down from 22 gives 2.
    for (const SDLKey move : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN})
        player.tap(SDLK_RETURN).tap(move).tap(SDLK_RETURN);
    // Escape leaves slot 4 with its 7 although the grid's cursor had moved; Delete then empties
    // slot 5.
    player.tap(SDLK_RETURN).tap(SDLK_LEFT).tap(SDLK_ESCAPE).tap(SDLK_RIGHT).tap(SDLK_DELETE);
    // The cursor cannot advance past slot 13, so the second Delete hits the same slot and the ship
    // in 12 stays.
    player.tap(SDLK_DOWN, 4).tap(SDLK_DELETE, 2).tap(SDLK_RIGHT);
    const MatchSetup setup = playAndQuit();
    EXPECT_EQ(setup.sideTeams[0].ships, fleet({{0, 14}, {1, 10}, {2, 22}, {3, 2}, {4, 7}}));
    EXPECT_EQ(setup.sideTeams[1].ships, fleet({{12, 1}}));
}

TEST_F(MeleeMode, TheGridKeepsItsShipForTheNextSlotUntilTheCursorIsMoved) {
    storeSettings(fleet({{0, 7}}), fleet({}), kHumanControl);
    // Four Returns put 7 into slot 0 and, with the grid still on 7, into slot 1. Right skips slot
    // 2 and makes the grid forget, so slot 3 gets ship 0.
    player.tap(SDLK_ESCAPE).tap(SDLK_RETURN, 4).tap(SDLK_RIGHT).tap(SDLK_RETURN, 2).tap(SDLK_ESCAPE);
    EXPECT_EQ(playAndQuit().sideTeams[0].ships, fleet({{0, 7}, {1, 7}, {3, 0}}));
}

TEST_F(MeleeMode, ATeamIsNamedSavedAndLoadedIntoTheOtherSide) {
    storeSettings(fleet({{3, 5}}), fleet({}), kHumanControl);
    player.tap(SDLK_ESCAPE).tap(SDLK_DOWN, 2);
    // The second edit ends with Escape, so the name must still be Alpha.
    player.tap(SDLK_RETURN).type(u"Alpha").tap(SDLK_RETURN).tap(SDLK_RETURN).type(u"No").tap(SDLK_ESCAPE);
    player.tap(SDLK_RIGHT).tap(SDLK_RETURN).wait(kFadeMilliseconds); // An empty fleet cannot start,
    player.tap(SDLK_DOWN, 2).tap(SDLK_RETURN);                       // nor be saved.
    player.tap(SDLK_UP, 4).tap(SDLK_RETURN).tap(SDLK_DOWN, 3).tap(SDLK_RETURN, 2);
    const MatchSetup setup = playAndQuit();
    EXPECT_EQ(ListTeamFiles(), std::vector<std::string>{"Alpha.mle"});
    EXPECT_STREQ(MatchSetup_getTeamName(setup, 0), "Alpha");
    EXPECT_EQ(setup.sideTeams[1], setup.sideTeams[0]);
}

TEST_F(MeleeMode, TwoPlayersPickTheirShipsAndCanLeaveTheMatch) {
    storeSettings(fleet({{0, 1}, {8, 2}}), fleet({{0, 3}, {6, 4}}), kHumanControl);
    player.tap(SDLK_RETURN).wait(kFadeMilliseconds);
    player.tap(SDLK_LEFT, 2).tap(SDLK_RETURN).tap(SDLK_RIGHT).tap(SDLK_RETURN); // The first cell is empty.
    player.tap(SDLK_d, 2).tap(SDLK_w).tap(SDLK_SPACE).wait(kFadeMilliseconds).then([] {
        // Battle sides run opposite to the setup's teams: side 0 flies the lower fleet,
        // sideTeams[1], and side 1 the upper one, sideTeams[0]. Slot 6 was stored for the lower
        // fleet and slot 8 for the upper.
        EXPECT_EQ(slotInBattle(0), 6);
        EXPECT_EQ(slotInBattle(1), 8);
        EXPECT_EQ(SideShipQueues[1].tail->shipId, MasterListAt(2)->shipId);
    });
    player.tap(SDLK_F10).tap(SDLK_LEFT).tap(SDLK_RETURN).wait(kFadeMilliseconds);

    // The second match is left by the panel's exit button.
    player.tap(SDLK_RETURN).wait(kFadeMilliseconds).then([] { EXPECT_EQ(QueueLength(SideShipQueues[0]), 2); });
    player.tap(SDLK_DOWN).tap(SDLK_RETURN).tap(SDLK_LEFT).tap(SDLK_RETURN).wait(kFadeMilliseconds);
    playAndQuit();
}

TEST_F(MeleeMode, TwoComputersStartFightToTheEndAndReturnByThemselves) {
    const int quelvin = MasterListIndexOf(ShipId::Quelvin);
    storeSettings(fleet({{0, quelvin}, {9, quelvin}}), fleet({{4, quelvin}, {5, quelvin}}), kBestComputerControl);
    bool fought = false;
    bool decided = false;
    // This replaces the fixture's handler, so it has to play the sound as well.
    player.onSleep = [&](std::uint32_t milliseconds) {
        game.sound.play(static_cast<int>(milliseconds));
        const bool inMatch = !SideShipQueues[0].empty();
        EXPECT_FALSE(inMatch && Time_Now() < 10 * kTicksPerSecond);
        if (inMatch) {
            fought = true;
            // Worked out anew at each sleep during the match, so the value that remains is the one
            // from just before the queues were emptied.
            decided = std::ranges::none_of(SideShipQueues[0], IsShipAlive) ||
                      std::ranges::none_of(SideShipQueues[1], IsShipAlive);
        } else if (std::exchange(fought, false)) {
            // How long the fight lasts is not known beforehand, so the keys that quit are queued
            // when it is over. The exchange clears the mark, which keeps them from being queued
            // again at the next sleep.
            player.wait(kFadeMilliseconds).tap(SDLK_DOWN, 9).press(SDLK_RETURN);
        }
    };
    MeleeModeEntry();
    EXPECT_TRUE(decided);
    EXPECT_TRUE(player.finished());
}

TEST_F(MeleeMode, TheConnectionDialogChangesOneSideAndOnlyWhenAccepted) {
    const auto editEverything = [&] {
        // Twelve Rights would take the delay from 2 to 14, but it stops at 9.
        player.tap(SDLK_DOWN).tap(SDLK_RETURN).type(u".x").tap(SDLK_RETURN).tap(SDLK_DOWN, 2).tap(SDLK_RIGHT, 12);
        player.tap(SDLK_DOWN).tap(SDLK_RETURN).tap(SDLK_BACKSPACE).tap(SDLK_RETURN);
        player.tap(SDLK_RETURN).type(u"no").tap(SDLK_ESCAPE);
    };
    editEverything();
    player.tap(SDLK_ESCAPE);
    EXPECT_FALSE(RunNetConnectionDialog(1));
    EXPECT_EQ(netplaySettings.peer[1].host, "localhost");
    EXPECT_EQ(netplaySettings.inputDelay, 2);

    // The first round was cancelled, so this one starts from the old values: the host ends in a
    // single .x and the port loses one digit.
    editEverything();
    player.tap(SDLK_UP, 2).tap(SDLK_RETURN);
    EXPECT_TRUE(RunNetConnectionDialog(1));
    EXPECT_FALSE(netplaySettings.peer[1].isServer);
    EXPECT_EQ(netplaySettings.peer[1].host, "localhost.x");
    EXPECT_EQ(netplaySettings.peer[1].port, "2183");
    EXPECT_EQ(netplaySettings.inputDelay, 9);
    EXPECT_EQ(netplaySettings.peer[0].port, "21837");
}

/// The upper fleet's player is a peer that sends every packet back, once in each pass of an input loop.
class MeleeModeWithPeer : public MeleeMode {
protected:
    MeleeModeWithPeer() {
        // The hook captures nothing and finds the fixture through this pointer, which must
        // therefore be set before the hook and cleared after it is taken out.
        current = this;
        port.listen();
        netplaySettings.peer[1] = {.isServer = false, .host = "127.0.0.1", .port = port.number};
        previousHook = SetFrameHook([] { current->answer(); });
    }
    ~MeleeModeWithPeer() override {
        SetFrameHook(previousHook);
        current = nullptr;
    }

    void connect() {
        storeSettings(fleet({}), fleet({{0, 1}}), kHumanControl);
        player.wait(500).tap(SDLK_UP, 4).tap(SDLK_RETURN).tap(SDLK_DOWN, 2).tap(SDLK_RETURN).wait(500);
        // The mode connects before this step runs; the listening port holds the connection until
        // it is accepted.
        player.then([this] { socket = port.accept(); }).wait(1000);
    }

    void answer() {
        std::string heard = socket.isOpen() ? socket.drain() : "";
        while (!heard.empty()) {
            // A packet starts with its whole length in two bytes, high byte first and counting
            // themselves, so several that arrive together can be cut apart.
            const std::string packet = heard.substr(0, ByteReader{AsBytes(heard)}.u16be());
            heard.erase(0, packet.size());
            socket.send(edit(packet));
        }
    }

    static inline MeleeModeWithPeer* current = nullptr;
    InputLoopHook previousHook = nullptr;
    // Declared before the port and the socket, so that it is destroyed after them.
    RunningNetwork network;
    LoopbackPort port;
    RawSocket socket;
    std::function<std::string(const std::string&)> edit = [](const std::string& packet) { return packet; };
};

TEST_F(MeleeModeWithPeer, ItsChangesShowEvenWhileANameIsTypedAndItsNamesMakeNoFile) {
    const auto slot = [] { return ScreenPixels(GetFleetSlotBox(0, 5)); };
    std::vector<Color> before;
    connect();
    player.tap(SDLK_ESCAPE).tap(SDLK_DOWN, 5).tap(SDLK_RETURN).then([&] {
        before = slot();
        // The peer stops echoing here, so the two packets below are the last it sends.
        edit = [](const std::string&) { return ""; };
        socket.send(FromHex("000C 0004 01 00 0001 0518 0000  000E 0005 01 00 2E2E2F78FF0A0000"));
    });
    player.wait(500).then([&] { EXPECT_NE(slot(), before); });
    player.tap(SDLK_ESCAPE).tap(SDLK_RIGHT).tap(SDLK_UP, 2).tap(SDLK_RETURN).tap(SDLK_ESCAPE);
    // The upper fleet was stored empty. Its ship 1 is the local fleet's, echoed back as the peer's
    // own, and 0518 in the packet adds ship 24 in slot 5.
    EXPECT_EQ(playAndQuit().sideTeams[0].ships, fleet({{0, 1}, {5, 24}}));
    EXPECT_TRUE(log.contains("Could not save the team"));
}

TEST_F(MeleeModeWithPeer, OneThatResetsOrVanishesAsTheMatchBeginsLeavesAWorkingScreen) {
    // The first Ready ends the setup, and the second begins the choice of ships.
    const struct {
        int ready;
        bool answered;
    } moments[] = {{1, false}, {2, false}, {2, true}};
    for (const auto& moment : moments) {
        for (const bool vanishes : {false, true}) {
            SCOPED_TRACE(testing::Message() << moment.ready << " " << moment.answered << " " << vanishes);
            bool left = false;
            // Packets are echoed until the chosen Ready arrives, and nothing is echoed after it.
            // The count lives in the lambda, so it starts from 0 in each round.
            edit = [&, readies = 0](const std::string& packet) mutable -> std::string {
                if (left || packet != FromHex(wire::kReady) || ++readies < moment.ready)
                    return left ? "" : packet;
                left = true;
                // The Ready is echoed here, ahead of the hang-up or reset, because the return
                // value would be sent after it.
                if (moment.answered)
                    socket.send(packet);
                vanishes ? socket.hangUp() : socket.send(FromHex(wire::kManualReset));
                return "";
            };
            connect();
            // Escape closes the notice, or else opens the editor, which Right leaves again.
            player.tap(SDLK_RETURN).wait(2 * kFadeMilliseconds).tap(SDLK_ESCAPE).tap(SDLK_RIGHT, kFleetColumns);
            player.then([&] {
                EXPECT_TRUE(left);
                // A lost connection gives the side back to a human, while a reset keeps the peer
                // and returns to the setup.
                EXPECT_EQ(SideControlMode[1], vanishes ? kHumanControl : kNetworkControl);
                EXPECT_TRUE(vanishes || (peerForSide(1)->state == NetState::inSetup && !isResetUnderWay()));
            });
            playAndQuit();
            socket.close();
        }
    }
}

} // namespace
