#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vtl/battle/ship/ship_id.h"

struct vfo_Stream;

/// A position in the master ship list, or one of the two values below. Files and peers hold these numbers.
using SkirvaneShipIndex = std::uint8_t;
inline constexpr SkirvaneShipIndex kNoShip = 255;
inline constexpr SkirvaneShipIndex kUnknownShip = 254; ///< Only in the sent records of a MatchSetup.
inline constexpr int SKIRVANE_SHIP_COUNT = kSkirvaneShipCount;

inline constexpr int kFleetRows = 2;
inline constexpr int kFleetColumns = 7;
inline constexpr int MELEE_FLEET_SIZE = kFleetRows * kFleetColumns;

inline constexpr std::size_t kTeamNameSize = 55;
/// The most bytes of a name that is typed, read from a file or received from a peer.
inline constexpr std::size_t kMaxTeamNameLength = 30;
inline constexpr std::size_t TEAM_FILE_SIZE = MELEE_FLEET_SIZE + kTeamNameSize;

using FleetSlots = std::array<SkirvaneShipIndex, MELEE_FLEET_SIZE>;

constexpr FleetSlots FleetOfOnly(SkirvaneShipIndex ship) {
    FleetSlots slots{};
    slots.fill(ship);
    return slots;
}

/// A fleet and its name. It is a plain value: a new one is empty, and assignment copies it.
struct TeamRecord {
    FleetSlots ships = FleetOfOnly(kNoShip); ///< Row by row.
    std::array<char, kTeamNameSize> name{};  ///< Padded with NULs.

    bool operator==(const TeamRecord&) const = default;
};

constexpr bool IsShipOrEmpty(int value) {
    return value == kNoShip || (value >= 0 && value < SKIRVANE_SHIP_COUNT);
}

inline const char* TeamRecord_getName(const TeamRecord& team) {
    return team.name.data();
}

/// Keeps as many whole characters as fit.
void TeamRecord_setName(TeamRecord& team, std::string_view name);

inline constexpr std::uint16_t kInvalidShipCost = 0xFFFF;

/// 0 for an empty slot, kInvalidShipCost for a ship that the master list lacks.
std::uint16_t ShipCostOrInvalid(SkirvaneShipIndex ship);
std::uint16_t TeamRecord_fleetValue(const TeamRecord& team);

// A team takes TEAM_FILE_SIZE bytes of a stream: a byte for each slot, then the name.

[[nodiscard]] bool TeamRecord_write(const TeamRecord& team, vfo_Stream* stream);

/// An unknown ship is logged and leaves its slot empty. False, with the team as it was, when the stream ends early.
[[nodiscard]] bool TeamRecord_read(TeamRecord& team, vfo_Stream* stream);
