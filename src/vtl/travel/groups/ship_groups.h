#pragma once

#include <array>
#include <cstdint>

#include "vtl/link_queue.h"

struct Element;
struct Frame;

inline constexpr int kSystemGroupCount = 32;
inline constexpr int kHyperspaceGroupCount = 16;
inline constexpr int kNpcGroupShips = 7;

/// One ship of a hyperspace group.
struct NpcGroupShip {
    std::uint8_t race = 0; ///< Its position in the race list.
    std::int16_t crew = 0;
    std::int16_t maxCrew = 0;
    std::uint8_t energy = 0;
};

enum class NpcGroupFlag : std::uint8_t {
    ShipCountMask = 0x0F,
    MetFlagship = 0x40,
    LeavesAfterEncounter = 0x80,
};

/// A group of alien ships in hyperspace.
struct NpcGroup : QueueLink<NpcGroup> {
    Element* element = nullptr; ///< Its display element in flight, or null.
    std::int16_t countdown = 0;
    std::int16_t sphereX = 0; ///< The sphere it belongs to, in universe units.
    std::int16_t sphereY = 0;
    std::uint16_t sphereRadius = 0;
    std::int16_t x = 0; ///< Its position, in universe units.
    std::int16_t y = 0;
    std::uint8_t race = 0;
    std::uint8_t flags = 0; ///< NpcGroupFlag bits, the ship count in the low four.
    std::array<NpcGroupShip, kNpcGroupShips> ships{};
    std::int32_t displayX = 0; ///< In hyperspace display units.
    std::int32_t displayY = 0;
};

/// The task in the low two bits of SystemGroup::task.
enum class GroupTask : std::uint8_t {
    Orbit = 0,  ///< Orbit the target planet.
    Tour = 1,   ///< Tour the planets.
    Leave = 2,  ///< Leave the system.
    Circle = 3, ///< Circle the target planet from outside.
};

/// A group of alien ships that flies among the planets of a star system. Its ships wait in a group file.
struct SystemGroup : QueueLink<SystemGroup> {
    std::uint16_t wait = 0;
    std::uint8_t race = 0;
    std::uint8_t view = 0;   ///< 0 the outer view, k the inner view of planet k - 1.
    std::uint8_t task = 0;   ///< The task in bits 0-1; bit 2 ordered, bit 3 waiting after an encounter.
    std::uint8_t alive = 0;  ///< 1 present, 0 gone.
    std::uint8_t target = 0; ///< Planet index + 1; 0 hunts the flagship.
    std::uint8_t phase = 0;  ///< The waypoint 0..15 of its circle; the saved target while it hunts.
    std::uint8_t slot = 0;   ///< Its slot 1..64 in the group file.
    std::int16_t x = 0;      ///< In the orbit space of its view.
    std::int16_t y = 0;
    Frame* icons = nullptr; ///< The race's Skirvane icons, borrowed from the race list.
};

/// A system group's task byte: the GroupTask in bits 0-1 and two flags above it.
inline constexpr std::uint8_t kGroupTaskMask = 3;
inline constexpr std::uint8_t kGroupOrdered = 4; ///< It keeps its orders and hunts no one on its own.
inline constexpr std::uint8_t kGroupWaiting = 8; ///< It waits after an encounter.

/// The slot of the system group being fought or talked to; 0 for none.
inline std::uint8_t EngagedGroupSlot = 0;

/// The slot of the system group that touched the flagship, met when the system view closes; 0 for none.
inline std::uint8_t PendingEngagement = 0;
/// The race whose groups take new orders when the system view closes; -1 for none.
inline std::int8_t PendingRaceOrder = -1;

/// Appends a cleared group of that race with the race's icons. Null when the race list has no such race or the pool
/// is used up.
SystemGroup* AddSystemGroup(LinkQueue<SystemGroup>& queue, std::uint8_t race);
