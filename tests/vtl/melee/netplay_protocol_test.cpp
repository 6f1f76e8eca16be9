/*
 * Checks the netplay protocol packet by packet, with a RawPeer at the far end of a real socket. A
 * test brings the connection to a state with skipTo(), feeds in hex with say(), and compares the
 * game's answers through expect() and its reports to the mode through ModeEvents. Other tests push
 * the stream itself: cut into pieces, flooded, read slowly, filled with noise or broken off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "support/options.h"
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/support/fixtures/saved_options.h"
#include "tests/vtl/fixtures/raw_peer.h"
#include "vtl/melee/netplay/agreements.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/send_queue.h"

using testing::ElementsAre;
using namespace wire;

namespace {

class Netplay : public testing::Test {
protected:
    SavedOptions options;
    LogCapture log;
};

std::string Repeated(const std::string& text, int times) {
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

TEST_F(Netplay, PacketsHaveTheirExactBytes) {
    const FleetEntry entries[] = {{13, 24}, {0, kNoShip}};
    // A packet is a 16-bit length that counts itself, a 16-bit type and a body, high bytes first.
    // A name is closed with a zero and filled up to a multiple of four: abc takes 4 bytes and
    // makes 10 in all, abcd takes 8 and makes 14. One fleet entry is filled up likewise, so one
    // and two entries both make 12.
    const std::pair<Packet, std::string> cases[] = {
        {Packet_Init(), kInit},
        {Packet_Ping(0x01020304), kPing},
        {Packet_Ack(0x01020304), kAck},
        {Packet_Ready(), kReady},
        {Packet_Fleet(true, {entries, 1}), "000C 0004 01 00 0001 0D18 0000"},
        {Packet_Fleet(false, entries), "000C 0004 00 00 0002 0D18 00FF"},
        {Packet_TeamName(false, ""), "000A 0005 00 00 00000000"},
        {Packet_TeamName(true, "abc"), "000A 0005 01 00 61626300"},
        {Packet_TeamName(true, "abcd"), "000E 0005 01 00 61626364 00000000"},
        {Packet_Handshake0(), kHandshake0},
        {Packet_Handshake1(), kHandshake1},
        {Packet_HandshakeCancel(), kCancel},
        {Packet_HandshakeCancelAck(), kCancelAck},
        {Packet_SeedRandom(0xA1B2C3D4), "0008 000A A1B2C3D4"},
        {Packet_InputDelay(9), "0008 000B 00000009"},
        {Packet_SelectShip(13), "0008 000C 000D 0000"},
        {Packet_SelectShip(kRandomSlot), "0008 000C FFFF 0000"},
        {Packet_BattleInput(0x15), "0008 000D 15 00 0000"},
        {Packet_FrameCount(0x1234), "0008 000E 00001234"},
        {Packet_Checksum(96, 0x880C8DA7), "000C 000F 00000060 880C8DA7"},
        {Packet_Abort(AbortReason::RetreatMismatch), "0008 0010 0004 0000"},
        {Packet_Reset(ResetReason::Manual), kManualReset},
    };
    // Both sides pass through ToHex(), so the spacing in the table does not matter and a
    // difference can be read.
    for (const auto& [packet, hex] : cases)
        EXPECT_EQ(ToHex(std::string(packet.bytes.begin(), packet.bytes.end())), ToHex(FromHex(hex)));
}

TEST_F(Netplay, EitherRoleReachesTheSetupAndAListenerTakesOnePeer) {
    for (const GameRole role : {GameRole::Connects, GameRole::Listens}) {
        RawPeer peer{0, role};
        peer.expect(kInit);
        // The oldest version that may play; its retreat wait does not matter without a retreat rule.
        peer.say("0012 0000  00 04 0000  00 06 09 00  00 00 1234 0000");
        EXPECT_THAT(ModeEvents, ElementsAre("established", "setup"));
        EXPECT_EQ(PeerConnection_isAcceptingSide(&peer.game()), role == GameRole::Listens);
        // A game that listens must stop doing so after its first peer. In the other role the port
        // is the test's own and still takes connections.
        EXPECT_EQ(RawSocket::connectTo(peer.port.number).isOpen(), role == GameRole::Connects);
    }
}

TEST_F(Netplay, AnUnsuitablePeerIsToldWhy) {
    const struct {
        RetreatRule ours;
        // From the version on, without the last two bytes. The retreat wait has its low byte
        // first, unlike the other fields: 5802 is 0x0258, which is 600, and 0258 is 0x5802, which
        // is 22530.
        const char* theirs;
        std::string reason;
        const char* logged;
    } cases[] = {
        {RetreatRule::None, "0003 0000 00070000 0000 5802", "1", "Protocol version 0.3 not supported."},
        {RetreatRule::None, "0004 0000 00060800 0000 5802", "1", "too old (0.6.8; 0.6.9 is required)."},
        {RetreatRule::None, "0004 0000 00070000 0100 5802", "4", "remote has: opt_retreat = 1, opt_retreat_wait = 600"},
        {RetreatRule::Once, "0004 0000 00070000 0100 0258", "4", "opt_retreat_wait = 22530."},
    };
    for (const auto& c : cases) {
        opt_retreat = c.ours;
        RawPeer peer;
        // Takes the game's Init out of the stream, so that the abort is all that is left to
        // compare.
        peer.socket.receive(FromHex(kInit).size());
        peer.say(std::string{"0012 0000"} + c.theirs + "0000");
        peer.expect("0008 0010 000" + c.reason + " 0000");
        EXPECT_THAT(ModeEvents, ElementsAre("established", "aborted " + c.reason, "failed", "closed"));
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

TEST_F(Netplay, ABadPacketEndsTheConnection) {
    using enum NetState;
    const struct {
        // The state matters as much as the packet: one Ready is an error in the setup, while
        // between battles it takes a second one.
        NetState state;
        std::string hex;
        const char* logged;
    } cases[] = {
        {inSetup, "0004 0012", "invalid type 18"},
        {inSetup, "0007 0001", "(type=Ping, lenfield=7."},
        {inSetup, kInit, "'Init' received from wrong state"},
        {inSetup, kReady, "'Ready' received from wrong state"},
        {interBattle, kReady + kReady, "'Ready' received from wrong state"},
        {inSetup, kHandshake0 + kHandshake0, "'Handshake0' received"},
        {inSetup, kHandshake1, "'Handshake1' received"},
        {inSetup, kCancel, "'HandshakeCancel' received"},
        {inSetup, kCancelAck, "'HandshakeCancelAck' received"},
        {preBattle, "000A 0005 0000 00000000", "'TeamName' received"},
        {preBattle, "0008 000A 00000001", "'SeedRandom' received"}, // The seed is the listener's to choose.
        {interBattle, "0008 000C 00000000", "'SelectShip' received"},
        {selectShip, "0008 000D 00000000", "'BattleInput' received"},
        {inBattle, "0008 000E 00000000", "'FrameCount' received"},
        {inBattle, kManualReset + kManualReset, "'Reset' received"},
        {inSetup, "000C 0004 0000 0003 00000000", "Specified size is 3, actual size = 2"},
        {inSetup, "000C 0004 0000 0001 0019 0000", "Invalid ship type number 25 (max = 24)."},
        {inSetup, "000C 0004 0000 0001 0E00 0000", "Invalid ship position number 14 (max = 13)."},
        {preBattle, "0008 000B 00000024", "absurdly large input delay value (36)."},
        {selectShip, "0008 000C 000E 0000", ""},
        {inBattle, "0008 0010 0003 0000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        // Each case has its own log, so a message from an earlier case cannot satisfy a later one.
        LogCapture caseLog;
        RawPeer peer{1, GameRole::Listens};
        peer.skipTo(c.state);
        // The ping follows in the same stream and must not be handled any more, which its count of
        // 0 shows below.
        peer.say(c.hex + kPing);
        // Without two events, the iterators below would point before the beginning.
        ASSERT_GE(ModeEvents.size(), 2u);
        EXPECT_THAT(std::vector(ModeEvents.end() - 2, ModeEvents.end()), ElementsAre("failed", "closed"));
        EXPECT_TRUE(caseLog.contains(c.logged));
        EXPECT_EQ(peer.game().state, unconnected);
        EXPECT_EQ(peer.game().received.byType[static_cast<int>(PacketType::Ping)], 0u);
    }
}

TEST_F(Netplay, TheStreamMayBeCutAnywhere) {
    // Names end at their first zero byte, or at the end of the packet if there is none, and 34
    // letters are cut to 30. The last packet is a ping of 11 bytes instead of 8; its extra bytes
    // are skipped and it still gets a normal answer.
    const std::string stream = FromHex("000C 0004 01 00 0002 0318 04FF  000E 0005 00 00 6162006364000000" +
                                       ("0028 0005 01 00" + Repeated("78", 34)) +
                                       "0006 0005 0000  0009 0005 0000 797979"
                                       "000B 0001 01020304 EEEEEE");
    // All at once, byte by byte, and in sevens, which cut through lengths and bodies alike.
    for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}}) {
        RawPeer peer{1};
        peer.skipTo(NetState::inSetup);
        for (std::size_t at = 0; at < stream.size(); at += piece)
            peer.say(ToHex(stream.substr(at, piece)));
        EXPECT_THAT(ModeEvents, ElementsAre("ship 0 3 24", "ship 0 4 255", "name 'ab' 1",
                                            "name '" + std::string(30, 'x') + "' 0", "name '' 1", "name 'yy' 1"));
        peer.expect(kAck);
    }
}

TEST_F(Netplay, TeamsAreNamedRelativeToTheConnection) {
    RawPeer peer{1};
    peer.skipTo(NetState::inSetup);
    // The first byte of the body is 01 for the sender's own team. On a connection for side 1 the
    // game's own team is 1 and the peer's is 0, so the slot goes out with 01, and the name and
    // fleet of team 0 with 00.
    queueFleetSlot(peer.game(), 1, 2, 7);
    queueTeamName(peer.game(), 0, "a");
    queueFleet(peer.game(), 0, FleetOfOnly(0x11));
    peer.expect("000C 0004 01 00 0001 0207 0000  000A 0005 00 00 61000000  0024 0004 00 00 000E"
                "0011 0111 0211 0311 0411 0511 0611 0711 0811 0911 0A11 0B11 0C11 0D11");
}

TEST_F(Netplay, TheHandshakeEndsInPreBattleHoweverItCrosses) {
    // "+" confirms, "-" cancels, "<" is what the peer says and ">" what it must have heard.
    const std::string in0 = "<" + kHandshake0, in1 = "<" + kHandshake1, inAck = "<" + kCancelAck;
    const std::string out0 = ">" + kHandshake0, out1 = ">" + kHandshake1, outCancel = ">" + kCancel;
    // In the third script both confirm at the same time, and each Handshake0 is answered by a
    // Handshake1. In the fourth and fifth a new confirmation follows a cancel: the bare ">" shows
    // that nothing goes out until the cancel is acknowledged. In the last a change of fleet by the
    // peer, not a "-", causes the cancel.
    const std::vector<std::string> scripts[] = {
        {"+", out0, in1, out1},
        {in0, "+", out1, in1, ">"},
        {"+", out0, in0, out1, in1, ">"},
        {"+", out0, "-", outCancel, "+", ">", inAck, out0, in1, out1},
        {"+", out0, "-", outCancel, in1, "+", ">", inAck, out1, in1, ">"},
        {in0, "<" + kCancel, ">" + kCancelAck, "+", out0, in1, out1},
        {"+", out0, "<0008 0004 0000 0000", outCancel, inAck, ">", "+", out0, in1, out1},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(testing::PrintToString(script));
        RawPeer peer;
        peer.skipTo(NetState::inSetup);
        // Nothing has been confirmed yet, so there is nothing to cancel.
        EXPECT_FALSE(cancelSetupConfirm(peer.game()));
        for (const std::string& step : script) {
            if (step[0] == '<')
                peer.say(step);
            else if (step[0] == '>')
                peer.expect(step);
            else
                EXPECT_TRUE(step == "+" ? confirmSetup(peer.game()) : cancelSetupConfirm(peer.game()));
        }
        EXPECT_EQ(peer.game().state, NetState::preBattle);
    }
}

TEST_F(Netplay, AChangeOfTeamsWithdrawsTheConfirmationFirst) {
    RawPeer peer{0};
    peer.skipTo(NetState::inSetup);
    confirmSetupAll();
    EXPECT_FALSE(confirmSetup(peer.game()));
    peer.say("000A 0005 01 00 61000000");
    // The withdrawal is reported before the new name, so the mode hears first that the setup is
    // open again.
    EXPECT_THAT(ModeEvents, ElementsAre("withdrawn", "name 'a' 1"));
}

TEST_F(Netplay, AMatchTakesThePeersSeedAndTheLargerDelay) {
    RawPeer peer;
    peer.skipTo(NetState::preBattle);
    peer.say("0008 000B 00000009  0008 000A 00003039");
    // Random_seed() gives back the seed it replaces, and 0x3039 from the packet is 12345.
    EXPECT_EQ(Random_seed(1), 12345u);
    // The peer asked for 9, so a local 2 is raised to 9 and a local 12 stands.
    for (const auto& [local, effective] : {std::pair{2u, 9u}, {12u, 12u}}) {
        updateEffectiveInputDelay(local);
        EXPECT_EQ(effectiveInputDelay(), effective);
    }
    closeAllPeers();
    updateEffectiveInputDelay(2);
    // Without a peer there is nobody to wait for, and the local 2 does not count.
    EXPECT_EQ(effectiveInputDelay(), 0u);
}

TEST_F(Netplay, AResetInTheSetupLeavesItUsable) {
    RawPeer peer;
    peer.skipTo(NetState::inSetup);
    peer.say(kManualReset + "000A 0005 00 00 61000000");
    // In the setup a reset is answered in kind and not reported to the mode, and the name behind
    // it is still handled.
    peer.expect(kManualReset);
    EXPECT_THAT(ModeEvents, ElementsAre("name 'a' 1"));
}

TEST_F(Netplay, AResetIsNoWayAroundInit) {
    RawPeer peer;
    peer.say(kManualReset);
    // Before Init the reset must have no effect, so the normal greeting still works after it.
    EXPECT_FALSE(isResetUnderWay());
    EXPECT_EQ(peer.game().state, NetState::init);
    peer.say(kInit);
    EXPECT_THAT(ModeEvents, ElementsAre("established", "setup"));
}

TEST_F(Netplay, APeerThatFloodsAndNeverReadsIsDropped) {
    RawPeer peer;
    peer.skipTo(NetState::inSetup);
    const std::string flood = FromHex(Repeated(kPing, 8192));
    std::size_t sent = 0;
    while (peer.game().connected) {
        // An offer may be taken only in part, even in the middle of a ping. The next one starts at
        // the byte where the last one stopped, so the stream stays a row of whole pings and it is
        // the flood that ends the connection, not a bad packet.
        sent += peer.socket.offer(std::string_view{flood}.substr(sent % FromHex(kPing).size()));
        const std::uint32_t before = peer.game().received.total;
        pumpNetwork();
        // A pump must stop after a bounded amount even if more is waiting, or a flood could hold
        // up the game.
        ASSERT_LE(peer.game().received.total - before, 1024u) << "one pump must come to an end";
        ASSERT_LE(peer.game().sendQueue.unsentBytes, kMaxUnsentBytes);
    }
    EXPECT_THAT(ModeEvents, ElementsAre("closed"));
}

TEST_F(Netplay, ASlowReaderGetsEveryByteOnce) {
    RawPeer peer;
    peer.skipTo(NetState::inSetup);
    std::string queued;
    // Queues packets until a flush can no longer send everything. Each has another letter, so
    // lost, repeated or swapped pieces would show, and at 50010 bytes each still fits the 16-bit
    // length.
    for (char letter = 0; flushSendQueue(peer.game()); ++letter) {
        const Packet packet = Packet_TeamName(false, std::string(50001, letter));
        queued.append(packet.bytes.begin(), packet.bytes.end());
        queuePacket(peer.game(), packet);
    }
    std::string heard;
    ASSERT_TRUE(WaitUntil([&] {
        flushAllSendQueues();
        return (heard += peer.socket.drain()).size() >= queued.size();
    }));
    // Compared as a plain condition, so that a failure does not print the whole stream.
    EXPECT_TRUE(heard == queued);
}

TEST_F(Netplay, NoiseAndOversizedPacketsEndTheConnection) {
    std::mt19937 random{1};
    for (const std::string start : {"", "0801 0001", "FFFF 0005"}) {
        RawPeer peer;
        peer.skipTo(NetState::inSetup);
        std::string noise(4096, '\0');
        // The generator starts from a fixed seed, so each run sends the same noise.
        std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
        peer.say(start + ToHex(noise));
        EXPECT_FALSE(peer.game().connected) << start;
        peer.expect("");
    }
}

TEST_F(Netplay, AFailedFlushKeepsTheRecordUntilItIsClosed) {
    RawPeer peer;
    peer.skipTo(NetState::inSetup);
    peer.socket.crash();
    // The first send after a crash may still succeed, so pings are sent until the failure shows.
    ASSERT_TRUE(WaitUntil([] {
        broadcastPacket(Packet_Ping(0));
        flushAllSendQueues();
        return !allConnectionsUp();
    }));
    EXPECT_TRUE(peer.game().disconnected);
    // The failed flush only marks the record as disconnected; this call is what takes it out of
    // the table.
    closeDroppedPeers();
    EXPECT_EQ(countPeerConnections(), 0);
    EXPECT_THAT(ModeEvents, ElementsAre("closed"));
}

TEST_F(Netplay, AConnectionThatCannotBeMadeIsReportedAndVanishes) {
    const RunningNetwork network;
    for (const bool isServer : {true, false}) {
        // Events gather across connections, so those of the first round are dropped here.
        ModeEvents.clear();
        // The service name cannot be resolved, so both listening and connecting fail before there
        // is a socket to a peer.
        netplaySettings.peer[0] = {.isServer = isServer, .host = "127.0.0.1", .port = "no-such-service"};
        openPeerForSide(0, nullptr, kRecordingHooks);
        pumpNetwork();
        EXPECT_THAT(ModeEvents, ElementsAre("failed"));
        EXPECT_EQ(peerForSide(0), nullptr);
    }
}

} // namespace
