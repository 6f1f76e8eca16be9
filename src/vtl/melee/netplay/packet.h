#pragma once

// The wire format, which docs/netplay.md describes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vtl/melee/netplay/net_state.h"
#include "vtl/melee/teams/team_record.h"

enum class PacketType : std::uint16_t {
    Init,
    Ping,
    Ack,
    Ready,
    Fleet,
    TeamName,
    Handshake0,
    Handshake1,
    HandshakeCancel,
    HandshakeCancelAck,
    SeedRandom,
    InputDelay,
    SelectShip,
    BattleInput,
    FrameCount,
    Checksum,
    Abort,
    Reset,
};
inline constexpr std::size_t kPacketTypeCount = 18;

/// The length, which counts the header too, and the type.
inline constexpr std::size_t kPacketHeaderSize = 4;

/// The slot of a SelectShip packet that stands for "any ship".
inline constexpr int kRandomSlot = -1;

struct Packet {
    PacketType type;
    std::vector<std::uint8_t> bytes; ///< All of it, from the header on.
};

struct FleetEntry {
    std::uint8_t slot;
    SkirvaneShipIndex ship;
};

const char* PacketName(PacketType type);
std::size_t MinimumPacketLength(PacketType type);

/// Whether such a packet still means something after its sender or its receiver has sent Reset.
constexpr bool CountsDuringReset(PacketType type) {
    return type == PacketType::Ping || type == PacketType::Ack || type == PacketType::Abort ||
           type == PacketType::Reset;
}

/// This program's versions and retreat settings.
Packet Packet_Init();
Packet Packet_Ping(std::uint32_t id);
Packet Packet_Ack(std::uint32_t id);
Packet Packet_Ready();
Packet Packet_Fleet(bool sideFlag, std::span<const FleetEntry> entries);
Packet Packet_TeamName(bool sideFlag, std::string_view name);
Packet Packet_Handshake0();
Packet Packet_Handshake1();
Packet Packet_HandshakeCancel();
Packet Packet_HandshakeCancelAck();
Packet Packet_SeedRandom(std::uint32_t seed);
Packet Packet_InputDelay(std::uint32_t frames);
Packet Packet_SelectShip(int slot);
Packet Packet_BattleInput(std::uint8_t keys);
Packet Packet_FrameCount(std::uint32_t frame);
Packet Packet_Checksum(std::uint32_t frame, std::uint32_t checksum);
Packet Packet_Abort(AbortReason reason);
Packet Packet_Reset(ResetReason reason);
