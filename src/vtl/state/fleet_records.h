#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "vtl/battle/ship/ship_id.h"
#include "vtl/link_queue.h"

struct Frame;
struct StringEntry;

/// A race's place in the race list. The first 22 follow the ship ids.
enum class Race : std::uint8_t {
    Pembrik,
    Syllox,
    Earthling,
    Yib,
    Wellibo,
    Garnuk,
    Krellim,
    Dabrone,
    Emrokai,
    Brannoc,
    Jeel,
    Corrask,
    Tabrisk,
    Kapreth,
    Zuvenne,
    Reshpa,
    Vaspeen,
    Tizzek,
    Velgor,
    Himbalo,
    Olvasti,
    Nexari,
    CorraskRebels,
    Drone,
};

inline constexpr int kRaceCount = 24;
inline constexpr int kMaxEscorts = 12;
inline constexpr int kMaxEncounterShips = 14;

enum class Alliance : std::uint16_t { Gone, Allied, NotAllied };

/// The strength of a race that has no roaming fleet but may be met anywhere.
inline constexpr std::int16_t kUnboundedStrength = -1;
inline constexpr std::uint8_t kNoArrivalEvent = 255;

/// The crew of a fleet entry that stands for an endless supply of its ship.
inline constexpr std::int16_t kEndlessShipsCrew = -1;

/// One race: how it stands to the player, where its fleet is, and the ship that its fleets are made of.
struct RaceListEntry : QueueLink<RaceListEntry> {
    ShipId shipId{};
    Alliance alliance = Alliance::Gone;
    std::uint8_t travelSteps = 0;
    std::uint8_t growthStep = 0;
    std::int16_t crew = 0;
    std::int16_t maxCrew = 0;
    std::int8_t dailyChange = 0;
    std::uint8_t maxEnergy = 0;
    Point position{};
    StringEntry* strings = nullptr; ///< This and the icons are the master ship list's, except for the drone.
    Frame* icons = nullptr;
    Frame* skirvaneIcon = nullptr;
    std::int16_t strength = 0;
    std::uint16_t knownStrength = 0; ///< 0 until the player tracks the fleet.
    Point knownPosition{};
    std::uint8_t growthTimer = 0;
    std::uint8_t arrivalEvent = 0;
    Point destination{};
};

/// One escort of the flagship, or one ship of an encounter.
struct FleetShipEntry : QueueLink<FleetShipEntry> {
    ShipId shipId{};
    std::uint8_t captainIndex = 0; ///< The captain's name in `strings`.
    Race race{};
    std::uint8_t position = 0; ///< The escort's slot; the escort queue is sorted by it.
    std::int16_t crew = 0;
    std::int16_t maxCrew = 0;
    std::uint8_t energy = 0;
    std::uint8_t maxEnergy = 0;
    StringEntry* strings = nullptr; ///< This and the icons are borrowed from the race list.
    Frame* icons = nullptr;
    Frame* skirvaneIcon = nullptr;
};
