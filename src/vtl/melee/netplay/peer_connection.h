#pragma once

// The connection to one remote player. Like all of netplay it belongs to the game thread, and nothing is sent or
// received unless that thread pumps or flushes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "vtl/melee/netplay/checksum_ring.h"
#include "vtl/melee/netplay/net_state.h"
#include "vtl/melee/netplay/netplay_settings.h"
#include "vtl/melee/netplay/packet.h"

struct BattleLoopState;
struct ConnectState;
struct ListenState;
struct MeleeState;
struct ModeHooks;
struct NetDescriptor;
struct PeerConnection;
struct ShipPick;

struct PeerError {
    NetState state; ///< When it happened.
    int error;      ///< An errno value.
};

/// What a connection tells its owner. Every entry is set.
struct PeerCallbacks {
    void (*connectCallback)(PeerConnection& connection);
    void (*closeCallback)(PeerConnection& connection);
    void (*errorCallback)(PeerConnection& connection, PeerError error);
    void (*deleteCallback)(PeerConnection& connection);
};

/// What the mode is doing with the connection.
struct MeleePhaseData {
    MeleeState* melee = nullptr;
    const ModeHooks* hooks = nullptr;
    const BattleLoopState* battle = nullptr; ///< While a battle runs.
    ShipPick* shipPick = nullptr;            ///< While the connection's side picks; the pick sets and clears it.
    std::uint32_t endFrameCount = 0;         ///< The frame up to which the present fight must run.
};

/// Something that both machines must have said before either goes on.
struct Agreement {
    using Callback = void (*)(PeerConnection& connection, void* argument);

    bool local = false;
    bool remote = false;
    Callback callback = nullptr;
    void* argument = nullptr;
};

struct SetupHandshake {
    bool localOk = false;
    bool remoteOk = false;
    bool cancelling = false; ///< Our cancel awaits its acknowledgement.
};

struct SendQueue {
    std::deque<Packet> packets;
    std::size_t sentOfFirst = 0; ///< Bytes of the first packet that are written already.
    std::size_t unsentBytes = 0;
};

struct ReceiveBuffer {
    std::array<std::uint8_t, 2048> bytes{};
    std::size_t size = 0;
};

struct PacketCounts {
    std::uint32_t total = 0;
    std::array<std::uint32_t, kPacketTypeCount> byType{};

    void count(PacketType type) {
        ++total;
        ++byType[static_cast<std::size_t>(type)];
    }
};

struct PeerConnection {
    int player = 0; ///< The battle side that the peer plays.
    NetState state = NetState::unconnected;
    bool connected = false;
    bool disconnected = false; ///< It has ended, as opposed to not being up yet.
    bool acceptedSide = false; ///< This machine listened.

    SetupHandshake handshake;
    Agreement ready;
    Agreement reset;

    std::uint32_t remoteInputDelay = 0;
    std::uint32_t checksumInterval = 1;
    ChecksumRing checksumRing;

    PeerOptions options;
    PeerCallbacks callbacks{};
    MeleePhaseData phaseData;

    // At most one of these three is set.
    ListenState* listening = nullptr;
    ConnectState* connecting = nullptr;
    NetDescriptor* descriptor = nullptr;

    SendQueue sendQueue;
    ReceiveBuffer receiveBuffer;
    PacketCounts sent;
    PacketCounts received;
};

/// Starts to listen or to connect. When that fails, a later pump reports the error and frees the connection.
PeerConnection* PeerConnection_open(int player, const PeerOptions& options, const PeerCallbacks& callbacks,
                                    const MeleePhaseData& phaseData);

/// Whether this machine accepted the connection, rather than opened it. False for null.
inline bool PeerConnection_isAcceptingSide(const PeerConnection* connection) {
    return connection && connection->acceptedSide;
}

/// Ends the connection but keeps the record, so handlers and waits that are using it may go on.
void PeerConnection_drop(PeerConnection& connection);

/// Ends and frees the connection. Not for its own handlers, callbacks and waits.
void PeerConnection_close(PeerConnection* connection);
