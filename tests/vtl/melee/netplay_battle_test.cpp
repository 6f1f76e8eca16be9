/*
 * Runs networked battles in one process, where a RawPeer stands in for the other machine on side
 * 1. Most peers are brought to a state with skipTo(), and mirror() then sends the game's own
 * packets back, optionally altered, so that the peer seems to play in step. Tests of single rules
 * skip the battle and feed packets in with say(). What the game reports to the mode is read from
 * ModeEvents.
 */
#include <gmock/gmock.h>

#include "support/quit_request.h"
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/battle/battle_test.h"
#include "tests/vtl/fixtures/raw_peer.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/agreements.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/checksum.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/melee/teams/local_controls.h"

using testing::Contains;
using testing::ElementsAre;
using namespace wire;

namespace {

// The type is the second 16-bit field, high byte first, and its low byte is enough to tell the
// types apart. The packet must have at least four bytes.
bool Is(PacketType type, const std::string& packet) {
    return packet[3] == static_cast<char>(type);
}

/// The peer plays side 1.
class NetBattle : public BattleTest {
protected:
    static BattleSetup NetDuel() {
        return {.fleets = {{{kTrainer, kTrainer}, {kTrainer, kTrainer}}},
                .controls = {kHumanControl, kNetworkControl},
                .emptyField = true};
    }

    LogCapture log;
};

TEST_F(NetBattle, BothSidesKeysActAfterTheDelay) {
    for (const std::uint32_t delay : {0u, 2u, 9u}) {
        RawPeer peer;
        peer.skipTo(NetState::interBattle);
        updateEffectiveInputDelay(delay);
        // Side 1 gets side 0's keys back, so both ships must thrust in the same frame.
        peer.mirror();
        HeadlessBattle battle{NetDuel()};
        battle.hold(0, BattleKey::Thrust);
        // The key is down for the first step only. With a delay of 2 it must act in frame 2 and in
        // none of 0, 1 and 3.
        for (std::uint32_t frame = 0; frame <= delay + 1; ++frame) {
            ASSERT_TRUE(battle.step());
            battle.hold(0, {});
            for (const int side : {0, 1})
                EXPECT_EQ(battle.ship(side).inputBits.has(ShipStatus::Thrust), frame == delay) << frame;
        }
    }
}

TEST_F(NetBattle, AFightRunsToTheLaterOfTheTwoEndFrames) {
    RawPeer peer;
    peer.skipTo(NetState::interBattle);
    constexpr int kTheirEnd = 0x200;
    peer.mirror([](std::string& packet) {
        // The peer claims frame 0x200, which is 512, as its end. The local fight is decided
        // sooner, so it has to run on until then.
        if (Is(PacketType::FrameCount, packet))
            packet = FromHex("0008 000E 00000200");
    });
    HeadlessBattle battle{NetDuel()};
    battle.warpIn();
    const CombatShip& loser = battle.ship(1);
    battle.damage(1, kTrainerCrew);
    ASSERT_TRUE(battle.runUntil([&] { return !loser.descriptor; }));
    EXPECT_EQ(battle.frames(), kTheirEnd + 1);
    EXPECT_EQ(peer.game().state, NetState::inBattle);

    // The first loss used up one of side 1's two ships; this second one ends the battle.
    battle.warpIn();
    battle.damage(1, kTrainerCrew);
    battle.runUntil([&] { return battle.over(); });
    EXPECT_EQ(battle.winner(), 0);
    EXPECT_THAT(ModeEvents, ElementsAre());
}

TEST_F(NetBattle, AWrongChecksumResetsTheMatch) {
    RawPeer peer;
    peer.skipTo(NetState::interBattle);
    updateEffectiveInputDelay(2);
    peer.mirror([](std::string& packet) {
        // Spoils one bit of the checksum for frame 10, and no other packet.
        if (packet.starts_with(FromHex("000C 000F 0000000A")))
            packet.back() ^= 1;
    });
    HeadlessBattle battle{NetDuel()};
    // At a delay of 2 the sums for frame 10 are compared after 12 frames, so twelve steps pass and
    // the thirteenth fails.
    EXPECT_TRUE(battle.step(12));
    EXPECT_FALSE(battle.step());
    battle.end();
    EXPECT_TRUE(log.contains("Network connections have gone out of sync."));
    EXPECT_THAT(ModeEvents, ElementsAre("our reset 1"));
    EXPECT_EQ(peer.game().state, NetState::inSetup);
    EXPECT_FALSE(AbortRequested());
}

TEST_F(NetBattle, APeerMayResetOrVanishAtAnyPacket) {
    const std::pair<PacketType, int> moments[] = {
        {PacketType::Ready, 1}, {PacketType::BattleInput, 5}, {PacketType::Ready, 2}, {PacketType::FrameCount, 1},
        {PacketType::Ready, 3}, {PacketType::Ready, 4},       {PacketType::Ready, 5}};
    for (const bool vanishes : {false, true})
        for (const auto& moment : moments) {
            SCOPED_TRACE(testing::Message() << PacketName(moment.first) << moment.second << " " << vanishes);
            RawPeer peer;
            peer.skipTo(NetState::interBattle);
            peer.mirror([&peer, vanishes, moment, seen = 0](std::string& packet) mutable {
                // This test comes first so that the chosen packet itself can still become the
                // reset; everything after it is swallowed.
                if (seen == moment.second)
                    packet.clear();
                else if (Is(moment.first, packet) && ++seen == moment.second)
                    vanishes ? peer.socket.hangUp() : void(packet = FromHex(kManualReset));
            });
            HeadlessBattle battle{NetDuel()};
            // Side 0 has to lose a ship, or the fight would not come to the FrameCount and the
            // later Readys.
            battle.observer = [&] { battle.frames() == 30 ? battle.damage(0, kTrainerCrew) : void(); };
            EXPECT_TRUE(battle.runUntil([&] { return battle.over(); }));
            battle.end();
            EXPECT_THAT(ModeEvents, Contains(vanishes ? "closed" : "their reset 2"));
            EXPECT_EQ(peer.game().state, vanishes ? NetState::unconnected : NetState::inSetup);
            EXPECT_FALSE(peer.game().ready.local && peer.game().connected);
        }
}

TEST_F(NetBattle, ThePlayerCanLeaveAPeerThatFallsSilent) {
    ScriptedPlayer player;
    RawPeer peer;
    peer.skipTo(NetState::interBattle);
    // One Ready lets the battle begin, and no input follows it, so the step below can end only
    // through the keys pressed here.
    peer.socket.send(FromHex(kReady));
    HeadlessBattle battle{NetDuel()};

    LiveKey(MenuKey::Exit) = kInputLatch;
    // The player's clock stands still until the quit box sleeps.
    player.wait(100).tap(SDLK_LEFT).tap(SDLK_RETURN);
    SetFrameHook([] { LiveKey(MenuKey::Cancel) = kInputLatch; }); // In the wait for the peer's Reset.
    EXPECT_FALSE(battle.step());
    battle.end();
    EXPECT_THAT(ModeEvents, ElementsAre("our reset 2", "closed"));
}

TEST_F(NetBattle, MoreKeysThanThePeerCanHavePressedEndTheConnection) {
    RawPeer peer;
    peer.skipTo(NetState::inBattle);
    // No battle is built here, so the buffers have to be made by hand. They take two inputs, and
    // the third is one too many.
    BattleInputBuffers_create();
    peer.say("0008 000D 01000000  0008 000D 02000000");
    EXPECT_TRUE(peer.game().connected);
    peer.say("0008 000D 04000000");
    EXPECT_FALSE(peer.game().connected);
    EXPECT_TRUE(log.contains("battleInputBuffer full."));
}

TEST_F(NetBattle, ChecksumsOutOfReachAreDiscarded) {
    RawPeer peer;
    peer.skipTo(NetState::inBattle);
    updateEffectiveInputDelay(2);
    ChecksumRings_create();
    // At frame 96 with a delay of 2, frames 94 to 99 are within reach. Both ends of that range
    // must be kept, and the frame beyond each end is dropped without closing the connection.
    BattleFrameCount = 96;
    storeLocalChecksum(94, 0x94);
    storeLocalChecksum(99, 0x99);
    // Frames 100 and 93 would take the places of 94 and 99.
    peer.say("000C 000F 0000005E 00000094  000C 000F 00000063 00000099"
             "000C 000F 00000064 11111111  000C 000F 0000005D 22222222");
    EXPECT_TRUE(compareChecksums(94) && compareChecksums(99));
    EXPECT_TRUE(log.contains("too far in the future (frame 100, current is 96, input delay is 2) -- discarding."));
    EXPECT_TRUE(log.contains("too far in the past (frame 93,"));
    EXPECT_TRUE(peer.game().connected);
}

TEST_F(NetBattle, AnEmptyFieldHasAKnownChecksum) {
    Random_seed(12345);
    // Any change to what goes into the checksum, or to how it is formed, shows up as another
    // number.
    EXPECT_EQ(BattleChecksum(), 0x880C8DA7);
}

TEST_F(NetBattle, AReadyWaitThatWasAbortedIgnoresALateAnswer) {
    RawPeer peer;
    peer.skipTo(NetState::interBattle);
    // Aborts the wait from inside its first pass, before the peer has answered.
    SetFrameHook([] { ActivityWord.set(ActivityFlag::Abort); });
    EXPECT_FALSE(awaitAllPeersReady(true, NetState::selectShip));
    peer.say(kReady);
    EXPECT_EQ(peer.game().state, NetState::interBattle);
}

TEST_F(NetBattle, AResetSilencesTheMatchAndLeavesNothingForTheNext) {
    RawPeer peer;
    peer.skipTo(NetState::inBattle);
    peer.say(kReady + kSyncReset + "0008 000E 00000000" + kPing);
    // A reset is already under way, so this input must not go out: the peer hears the reset and
    // the answer to its ping, and nothing else.
    broadcastBattleInput({});
    EXPECT_TRUE(awaitAllPeersReset(NetState::inSetup));
    peer.expect(kSyncReset + kAck);
    EXPECT_FALSE(peer.game().ready.remote);
    EXPECT_FALSE(isResetUnderWay());
}

TEST_F(NetBattle, ACancelKeyLeftOverFromTheFightDoesNotDropThePeer) {
    ScriptedPlayer player;
    RawPeer peer;
    peer.skipTo(NetState::inBattle);
    player.press(SDLK_ESCAPE);
    // Gives the player time to press the key, so that it is already down when the wait begins.
    Thread_Sleep(kMenuFrameTicks);
    peer.mirror();
    EXPECT_TRUE(awaitAllPeersReset(NetState::inSetup));
}

TEST_F(NetBattle, ClosingTheWindowEndsTheWaitForAReset) {
    RawPeer peer;
    peer.skipTo(NetState::inBattle);
    QuitRequested = true;
    EXPECT_FALSE(awaitAllPeersReset(NetState::inSetup));
    // The reset still goes out before the connection is closed.
    peer.expect(kManualReset);
    EXPECT_FALSE(peer.game().connected);
}

} // namespace
