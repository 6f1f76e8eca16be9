/*
 * Feeds arbitrary bytes to dispatchPacket as a peer's stream, on a connection whose state and
 * flags the input picks. The hooks in kCheckingHooks take the place of a game mode and abort when
 * a reset, ship change or team name breaks a promise. Packets come off the front of the stream
 * until dispatchPacket returns zero or less.
 */
#include <cstdlib>

#include "support/log.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/mode_hooks.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/receive.h"

namespace {

void Require(bool promised) {
    if (!promised)
        std::abort();
}

void Ignore(PeerConnection&) {}

/// A mode that holds the protocol to what it promises.
constexpr ModeHooks kCheckingHooks{
    .established = Ignore,
    .enteredSetup = Ignore,
    .closed = Ignore,
    .failed = Ignore,
    .aborted = [](PeerConnection&, AbortReason) {},
    .reset = [](PeerConnection& connection, ResetReason, bool) { Require(connection.state >= NetState::preBattle); },
    .confirmationWithdrawn = Ignore,
    .shipChanged =
        [](PeerConnection&, int side, int slot, SkirvaneShipIndex ship) {
            // An empty slot is a valid change, so the ship may be a known one or none.
            Require((side == 0 || side == 1) && slot >= 0 && slot < MELEE_FLEET_SIZE && IsShipOrEmpty(ship));
        },
    .teamNameChanged =
        [](PeerConnection&, int, std::string_view name) {
            Require(name.size() <= kMaxTeamNameLength && name.find('\0') == std::string_view::npos);
        },
    .shipSelected = [](PeerConnection&, int slot) { return slot == kRandomSlot; },
};

} // namespace

/// Two bytes choose the situation of the connection, and the rest is what the peer sends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    [[maybe_unused]] static std::FILE* const quiet = LogSetOutput(std::fopen("/dev/null", "w"));
    // Without both choice bytes, size - 2 below would wrap to a huge length.
    if (size < 2)
        return 0;
    // Bit 0 is the lowest: 0x81 sets player and, through bit 7, creates the input buffers.
    const auto bit = [data](int number) { return (data[1] >> number & 1) != 0; };
    PeerConnection connection;
    // The remainder keeps the state between 0 and endingBattle2.
    connection.state = static_cast<NetState>(data[0] % (static_cast<int>(NetState::endingBattle2) + 1));
    connection.player = bit(0);
    connection.acceptedSide = bit(1);
    connection.handshake = {.localOk = bit(2), .remoteOk = bit(3), .cancelling = bit(4)};
    connection.ready.local = bit(5);
    connection.reset.local = bit(6);
    connection.phaseData.hooks = &kCheckingHooks;
    // These buffers outlive a run, so the previous input's are dropped before bit 7 decides on new
    // ones.
    BattleInputBuffers_free();
    if (bit(7)) {
        BattleInputBuffers_create();
        connection.checksumRing = {0, 1};
    }

    std::span stream{data + 2, size - 2};
    for (std::ptrdiff_t used = 0; (used = dispatchPacket(connection, stream)) > 0;) {
        // Checked before the cut, since subspan past the end is undefined.
        Require(static_cast<size_t>(used) <= stream.size());
        stream = stream.subspan(static_cast<size_t>(used));
    }
    return 0;
}
