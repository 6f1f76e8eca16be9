/*
 * Acts on the packets that a peer sends. HandlePacket first sorts out what a reset has made void,
 * then asks IsExpected whether the connection's state allows the type, and last calls the handler
 * from a table indexed by type. A handler reads its fields in the order in which packet.cpp writes
 * them, and passes the outcome to the agreements, the battle buffers or the mode hooks. A false
 * result travels back to the caller and means that the connection must end.
 */
#include "vtl/melee/netplay/packet_handlers.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "support/byte_reader.h"
#include "support/log.h"
#include "support/options.h"
#include "support/random.h"
#include "support/version.h"
#include "vtl/melee/netplay/agreements.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/mode_hooks.h"
#include "vtl/melee/netplay/send_queue.h"

namespace {

// Sets errno and gives false, so that a handler can refuse a packet in a single return statement.
bool Refuse(int error = EBADMSG) {
    errno = error;
    return false;
}

/// Tells both players why there will be no game.
bool RefusePeer(PeerConnection& connection, AbortReason reason, int error) {
    queuePacket(connection, Packet_Abort(reason));
    // The false returned below ends the connection, so the Abort has to be sent now rather than
    // wait for a later flush.
    flushSendQueue(connection);
    connection.phaseData.hooks->aborted(connection, reason);
    return Refuse(error);
}

bool IsSupported(int protocolMajor, int protocolMinor, ProgramVersion program) {
    // The protocol must match exactly, whereas a program version passes from kOldestPeerVersion
    // upwards, newer ones included.
    if (protocolMajor != kNetplayProtocolMajor || protocolMinor != kNetplayProtocolMinor) {
        LogPrint(LogLevel::Error, "Protocol version %d.%d not supported.", protocolMajor, protocolMinor);
        return false;
    }
    if (program < kOldestPeerVersion) {
        LogPrint(LogLevel::Error,
                 "Remote side is running a version of VTL that is too old (%d.%d.%d; %d.%d.%d is required).",
                 program.major, program.minor, program.patch, kOldestPeerVersion.major, kOldestPeerVersion.minor,
                 kOldestPeerVersion.patch);
        return false;
    }
    return true;
}

bool RetreatSettingsAgree(int rule, int wait) {
    const auto ownRule = static_cast<int>(opt_retreat);
    // The waiting time matters only under a rule that uses it: two sides with RetreatRule::None
    // agree even if one has 5 and the other 9.
    if (rule == ownRule && (opt_retreat == RetreatRule::None || wait == opt_retreat_wait))
        return true;
    LogPrint(LogLevel::Error,
             "Retreat settings are inconsistent. We have: opt_retreat = %d, opt_retreat_wait = %d, "
             "remote has: opt_retreat = %d, opt_retreat_wait = %d.",
             ownRule, opt_retreat_wait, rule, wait);
    return false;
}

bool OnInit(PeerConnection& connection, ByteReader& in) {
    const int protocolMajor = in.u8();
    const int protocolMinor = in.u8();
    in.skip(2);
    const ProgramVersion program{in.u8(), in.u8(), in.u8()}; // Braces are evaluated in order.
    in.skip(1);
    const int retreatRule = in.u8();
    in.skip(1);
    const int retreatWait = in.u16le();

    if (!IsSupported(protocolMajor, protocolMinor, program))
        return RefusePeer(connection, AbortReason::VersionMismatch, ENOTSUP);
    if (!RetreatSettingsAgree(retreatRule, retreatWait))
        return RefusePeer(connection, AbortReason::RetreatMismatch, EINVAL);
    // An accepted Init also counts as the peer's Ready.
    signalRemoteReady(connection);
    return true;
}

bool OnPing(PeerConnection& connection, ByteReader& in) {
    queuePacket(connection, Packet_Ack(in.u32be()));
    return true;
}

// Needs no action, but must be accepted, as a refusal would end the connection.
bool OnAck(PeerConnection&, ByteReader&) {
    return true;
}

/// For the packets that have no payload and cannot fail.
template <auto Handle>
bool OnSignal(PeerConnection& connection, ByteReader&) {
    Handle(connection);
    return true;
}

/// Reads which team is changed. No player is held to having confirmed teams that have changed since.
int BeginTeamChange(PeerConnection& connection, ByteReader& in) {
    // Our confirmation held for the teams as they were, so it is withdrawn before the change
    // reaches the mode screen.
    if (connection.handshake.localOk) {
        cancelSetupConfirm(connection);
        connection.phaseData.hooks->confirmationWithdrawn(connection);
    }
    const bool sideFlag = in.u8() != 0;
    in.skip(1);
    // With connection.player 1, a flag of 0 means side 1, the peer's own, and any other flag means
    // side 0.
    return sideFlag ? 1 - connection.player : connection.player;
}

bool OnFleet(PeerConnection& connection, ByteReader& in) {
    const int side = BeginTeamChange(connection, in);
    const std::uint16_t count = in.u16be();
    // Checked before any entry is read. Each takes 2 bytes, so 7 remaining bytes hold 3 entries,
    // and a count of 4 is refused. Bytes beyond the count are padding and are left unread.
    if (const unsigned long present = in.remaining() / 2; present < count) {
        LogPrint(LogLevel::Warning, "Invalid fleet size. Specified size is %d, actual size = %lu", count, present);
        return Refuse();
    }
    for (int i = 0; i < count; ++i) {
        const int slot = in.u8();
        const SkirvaneShipIndex ship = in.u8();
        if (!IsShipOrEmpty(ship)) {
            LogPrint(LogLevel::Warning, "Invalid ship type number %d (max = %d).\n", ship, SKIRVANE_SHIP_COUNT - 1);
            return Refuse();
        }
        if (slot >= MELEE_FLEET_SIZE) {
            LogPrint(LogLevel::Warning, "Invalid ship position number %d (max = %d).\n", slot, MELEE_FLEET_SIZE - 1);
            return Refuse();
        }
        // Entries take effect one by one. If a later one is refused, those before it have already
        // been passed on.
        connection.phaseData.hooks->shipChanged(connection, side, slot, ship);
    }
    return true;
}

bool OnTeamName(PeerConnection& connection, ByteReader& in) {
    const int side = BeginTeamChange(connection, in);
    // The last byte is left out as the terminator: 8 remaining bytes give at most 7 of text.
    // Raising the size to at least 1 keeps an empty name field from wrapping around to a huge
    // length.
    const std::size_t beforeTerminator = std::max<std::size_t>(in.remaining(), 1) - 1;
    const std::string_view name = in.text(std::min(beforeTerminator, kMaxTeamNameLength));
    // The name ends at its first zero. If there is none, find returns npos and substr keeps the
    // whole text.
    connection.phaseData.hooks->teamNameChanged(connection, side, name.substr(0, name.find('\0')));
    return true;
}

bool OnSeedRandom(PeerConnection&, ByteReader& in) {
    Random_seed(in.u32be());
    return true;
}

bool OnInputDelay(PeerConnection& connection, ByteReader& in) {
    const std::uint32_t delay = in.u32be();
    // The value is unsigned, so this one comparison bounds it: 35 passes and 36 is refused.
    if (delay > kMaxInputDelay) {
        LogPrint(LogLevel::Error, "NETPLAY: [%d]     Received absurdly large input delay value (%d).",
                 connection.player, static_cast<int>(delay));
        return Refuse();
    }
    connection.remoteInputDelay = delay;
    return true;
}

bool OnSelectShip(PeerConnection& connection, ByteReader& in) {
    // Read as signed, so that FF FF becomes -1, which is kRandomSlot. When the hook says no,
    // Refuse adds the errno.
    return connection.phaseData.hooks->shipSelected(connection, in.s16be()) || Refuse();
}

bool OnBattleInput(PeerConnection& connection, ByteReader& in) {
    return BattleInputBuffer_push(getBattleInputBuffer(connection.player), BattleKeyBits::fromBits(in.u8()));
}

bool OnFrameCount(PeerConnection& connection, ByteReader& in) {
    // The later frame wins on both machines: if we named 500 and the peer 510, both run on to 510.
    // The maximum also makes it irrelevant which of the two was stored first.
    connection.phaseData.endFrameCount = std::max(connection.phaseData.endFrameCount, in.u32be());
    // No separate Ready comes in this round, because the frame count stands for it.
    signalRemoteReady(connection);
    return true;
}

bool OnChecksum(PeerConnection& connection, ByteReader& in) {
    // Read in a statement of its own, since C++ does not fix the order in which the arguments of a
    // call are evaluated.
    const std::uint32_t frame = in.u32be();
    storeRemoteChecksum(connection, frame, in.u32be());
    return true;
}

bool OnAbort(PeerConnection& connection, ByteReader& in) {
    connection.phaseData.hooks->aborted(connection, static_cast<AbortReason>(in.u16be()));
    return Refuse(ECONNABORTED);
}

bool OnReset(PeerConnection& connection, ByteReader& in) {
    handleRemoteReset(connection, static_cast<ResetReason>(in.u16be()));
    return true;
}

using Handler = bool (*)(PeerConnection& connection, ByteReader& in);

/// In the order of PacketType.
constexpr std::array<Handler, kPacketTypeCount> kHandlers{
    OnInit,
    OnPing,
    OnAck,
    OnSignal<signalRemoteReady>,
    OnFleet,
    OnTeamName,
    OnSignal<handleHandshake0>,
    OnSignal<handleHandshake1>,
    OnSignal<handleHandshakeCancel>,
    OnSignal<handleHandshakeCancelAck>,
    OnSeedRandom,
    OnInputDelay,
    OnSelectShip,
    OnBattleInput,
    OnFrameCount,
    OnChecksum,
    OnAbort,
    OnReset,
};

// The comparisons with >= rely on the order of NetState, so a new state must be inserted where
// these ranges should include it. A type that is not expected ends the connection.
bool IsExpected(const PeerConnection& connection, PacketType type) {
    const NetState state = connection.state;
    const SetupHandshake& handshake = connection.handshake;
    const bool inSetup = state == NetState::inSetup;
    switch (type) {
    case PacketType::Init:
        return state == NetState::init && !connection.ready.remote;
    case PacketType::Ping:
    case PacketType::Ack:
        return state >= NetState::inSetup;
    case PacketType::Ready: // In `init` it stands for an Init that is not checked; a peer could as well lie in one.
        return (state == NetState::init || state >= NetState::preBattle) && !connection.ready.remote;
    case PacketType::Fleet:
    case PacketType::TeamName:
        return inSetup;
    case PacketType::Handshake0:
        return inSetup && !handshake.remoteOk;
    case PacketType::Handshake1:
        // The peer may have sent its Handshake1 before our cancellation reached it, so one is
        // still accepted while we are cancelling.
        return inSetup && (handshake.localOk || handshake.cancelling);
    case PacketType::HandshakeCancel:
        return inSetup && handshake.remoteOk;
    case PacketType::HandshakeCancelAck:
        return inSetup && handshake.cancelling;
    case PacketType::SeedRandom:
        // Only the side that connected takes a seed, which leaves the accepting side to decide it.
        return state == NetState::preBattle && !connection.acceptedSide;
    case PacketType::InputDelay:
        return state == NetState::preBattle;
    case PacketType::SelectShip:
        return state == NetState::selectShip;
    case PacketType::BattleInput:
    case PacketType::Checksum:
        // Includes the two ending states, as frames and their input go on up to the agreed end.
        return state >= NetState::inBattle;
    case PacketType::FrameCount:
        return state == NetState::endingBattle;
    case PacketType::Abort:
        return true;
    case PacketType::Reset:
        return !connection.reset.remote;
    }
    return false;
}

} // namespace

bool HandlePacket(PeerConnection& connection, PacketType type, std::span<const std::uint8_t> payload) {
    if (!CountsDuringReset(type)) {
        // The peer may have sent this before it learned of our Reset, so it is dropped without
        // complaint. This test comes first and therefore also decides when both sides have reset.
        if (connection.reset.local)
            return true;
        // TCP keeps the order, so this was sent after the peer's own Reset, when it had no more to
        // say about the match.
        if (connection.reset.remote)
            return Refuse();
    }
    if (!IsExpected(connection, type)) {
        LogPrint(LogLevel::Error, "Packet of type '%s' received from wrong state.", PacketName(type));
        return Refuse();
    }
    ByteReader in{payload};
    // Neither this table nor PacketName checks its index, so the caller must pass a type that is
    // in the enumeration.
    return kHandlers[static_cast<std::size_t>(type)](connection, in);
}
