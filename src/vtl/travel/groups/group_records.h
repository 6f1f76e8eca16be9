#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "vtl/state/fleet_records.h"
#include "vtl/travel/groups/ship_groups.h"

// The records of the group files, little-endian and field by field. A record set is a header, the group list in
// slot 0 and a ship list in each of the slots 1..64. A list is one byte, a count, and that many entries of a race
// index and an image; a ship list's byte is the race of its first ship, the group list's the engaged slot.

inline constexpr int kLastGroupSlot = 64;
inline constexpr int kGroupListSlot = 0;
inline constexpr std::uint16_t kNoStar = 0xFFFF;

inline constexpr std::size_t kGroupHeaderBytes = 268;
inline constexpr std::size_t kGroupImageBytes = 16;
inline constexpr std::size_t kShipImageBytes = 16;
inline constexpr std::size_t kListHeadBytes = 2;
inline constexpr std::size_t kListEntryBytes = 1 + kGroupImageBytes;
static_assert(kGroupImageBytes == kShipImageBytes, "both lists step alike");

struct GroupFileHeader {
    std::uint8_t lastSlot = 0; ///< The highest ship list in use, 0..64.
    std::uint8_t expiryDay = 0;
    std::uint8_t expiryMonth = 0;
    std::uint16_t star = kNoStar; ///< The star of the system, by catalogue number.
    std::uint16_t expiryYear = 0;
    std::array<std::uint32_t, kLastGroupSlot + 1> slots{}; ///< Where each list lies; 0 for none.
};

/// False when the bytes run short. A last slot above 64 is taken as 64.
bool ReadGroupHeader(ByteReader& in, GroupFileHeader& header);
void WriteGroupHeader(ByteWriter& out, const GroupFileHeader& header);

/// Crew and max crew keep only their low 8 bits: 300 comes back as 44.
void WriteShipImage(ByteWriter& out, const FleetShipEntry& ship);
/// Overwrites the captain, race, position, crew, max crew, energy and max energy.
void ReadShipImage(ByteReader& in, FleetShipEntry& ship);

/// The view and the target keep 4 bits each, and the task's four bits share a byte with the view.
void WriteSystemGroupImage(ByteWriter& out, const SystemGroup& group);
/// Overwrites the wait, race, task, view, alive, phase, target, slot and position.
void ReadSystemGroupImage(ByteReader& in, SystemGroup& group);
