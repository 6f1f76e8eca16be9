/*
 * Builds the bytes of each outgoing packet. The Packet_ functions choose a type and write their
 * fields through newPacket, which puts the header in front and brings the packet to its full
 * length. PacketOfWords and PacketOfHalfWord serve the types whose payload is plain big-endian
 * numbers. The handlers in packet_handlers.cpp read the fields back in the same order, so a change
 * to a layout here needs the same change there.
 */
#include "vtl/melee/netplay/packet.h"

#include <array>
#include <initializer_list>

#include "support/byte_writer.h"
#include "support/options.h"
#include "support/version.h"

namespace {

struct PacketTypeInfo {
    const char* name;
    std::size_t minimumLength;
};

// Indexed by the number of the PacketType, so the rows must keep the order of that enumeration.
// The lengths include the header of 4 bytes.
constexpr std::array<PacketTypeInfo, kPacketTypeCount> kPacketTypes{{
    {"Init", 18},
    {"Ping", 8},
    {"Ack", 8},
    {"Ready", 4},
    {"Fleet", 8},
    {"TeamName", 6},
    {"Handshake0", 4},
    {"Handshake1", 4},
    {"HandshakeCancel", 4},
    {"HandshakeCancelAck", 4},
    {"SeedRandom", 8},
    {"InputDelay", 8},
    {"SelectShip", 8},
    {"BattleInput", 8},
    {"FrameCount", 8},
    {"Checksum", 12},
    {"Abort", 8},
    {"Reset", 8},
}};

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
constexpr std::size_t PaddedToWords(std::size_t length) {
    return (length + 3) / 4 * 4;
}

/// `write` adds the payload; what it leaves of the length is zeros.
template <typename Write>
Packet newPacket(PacketType type, std::size_t extraBytes, Write write) {
    // The length is written before the payload, so it must be settled here: a Fleet packet of 3
    // entries has 8 + 8 = 16 bytes.
    const std::size_t length = MinimumPacketLength(type) + extraBytes;
    Packet packet{type, {}};
    packet.bytes.reserve(length);
    ByteWriter out{packet.bytes};
    out.u16be(static_cast<std::uint16_t>(length));
    out.u16be(static_cast<std::uint16_t>(type));
    write(out);
    // Fills up what was not written: BattleInput writes 4 + 1 bytes and goes out as 8. Anything
    // written beyond the length would be cut off, so extraBytes must cover it.
    packet.bytes.resize(length);
    return packet;
}

Packet PacketOfWords(PacketType type, std::initializer_list<std::uint32_t> words = {}) {
    // The captured list still refers to the caller's array, so the lambda must not outlive this
    // call. newPacket runs it before returning.
    return newPacket(type, 0, [words](ByteWriter& out) {
        for (const std::uint32_t word : words)
            out.u32be(word);
    });
}

// Keeps the low 16 bits, so kRandomSlot, -1, goes out as FF FF.
Packet PacketOfHalfWord(PacketType type, auto value) {
    return newPacket(type, 0, [value](ByteWriter& out) { out.u16be(static_cast<std::uint16_t>(value)); });
}

// The receiver takes 0 as the side of the peer that sent it and 1 as the other side.
void WriteSideFlag(ByteWriter& out, bool sideFlag) {
    out.u8(sideFlag);
    out.zeros(1);
}

} // namespace

const char* PacketName(PacketType type) {
    return kPacketTypes[static_cast<std::size_t>(type)].name;
}

std::size_t MinimumPacketLength(PacketType type) {
    return kPacketTypes[static_cast<std::size_t>(type)].minimumLength;
}

Packet Packet_Init() {
    return newPacket(PacketType::Init, 0, [](ByteWriter& out) {
        out.u8(kNetplayProtocolMajor);
        out.u8(kNetplayProtocolMinor);
        out.zeros(2);
        out.u8(kProgramVersion.major);
        out.u8(kProgramVersion.minor);
        out.u8(kProgramVersion.patch);
        out.zeros(1);
        out.u8(static_cast<std::uint8_t>(opt_retreat));
        out.zeros(1);
        out.u16le(static_cast<std::uint16_t>(opt_retreat_wait)); // The protocol's one little-endian field.
    });
}

Packet Packet_Ping(std::uint32_t id) {
    return PacketOfWords(PacketType::Ping, {id});
}

Packet Packet_Ack(std::uint32_t id) {
    return PacketOfWords(PacketType::Ack, {id});
}

Packet Packet_Ready() {
    return PacketOfWords(PacketType::Ready);
}

Packet Packet_Fleet(bool sideFlag, std::span<const FleetEntry> entries) {
    return newPacket(PacketType::Fleet, PaddedToWords(2 * entries.size()), [&](ByteWriter& out) {
        WriteSideFlag(out, sideFlag);
        // Tells the receiver where the entries end, since an odd number of them is followed by two
        // bytes of padding.
        out.u16be(static_cast<std::uint16_t>(entries.size()));
        for (const FleetEntry entry : entries) {
            out.u8(entry.slot);
            out.u8(entry.ship);
        }
    });
}

Packet Packet_TeamName(bool sideFlag, std::string_view name) {
    // The added 1 leaves room for a terminating zero: a name of 5 bytes needs 6 and gets 8, so
    // three zeros follow it.
    return newPacket(PacketType::TeamName, PaddedToWords(name.size() + 1), [&](ByteWriter& out) {
        WriteSideFlag(out, sideFlag);
        out.text(name);
    });
}

Packet Packet_Handshake0() {
    return PacketOfWords(PacketType::Handshake0);
}

Packet Packet_Handshake1() {
    return PacketOfWords(PacketType::Handshake1);
}

Packet Packet_HandshakeCancel() {
    return PacketOfWords(PacketType::HandshakeCancel);
}

Packet Packet_HandshakeCancelAck() {
    return PacketOfWords(PacketType::HandshakeCancelAck);
}

Packet Packet_SeedRandom(std::uint32_t seed) {
    return PacketOfWords(PacketType::SeedRandom, {seed});
}

Packet Packet_InputDelay(std::uint32_t frames) {
    return PacketOfWords(PacketType::InputDelay, {frames});
}

Packet Packet_SelectShip(int slot) {
    return PacketOfHalfWord(PacketType::SelectShip, slot);
}

Packet Packet_BattleInput(std::uint8_t keys) {
    return newPacket(PacketType::BattleInput, 0, [keys](ByteWriter& out) { out.u8(keys); });
}

Packet Packet_FrameCount(std::uint32_t frame) {
    return PacketOfWords(PacketType::FrameCount, {frame});
}

Packet Packet_Checksum(std::uint32_t frame, std::uint32_t checksum) {
    return PacketOfWords(PacketType::Checksum, {frame, checksum});
}

Packet Packet_Abort(AbortReason reason) {
    return PacketOfHalfWord(PacketType::Abort, reason);
}

Packet Packet_Reset(ResetReason reason) {
    return PacketOfHalfWord(PacketType::Reset, reason);
}
