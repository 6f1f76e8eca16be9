#pragma once

#include <cstdint>

#include "support/random.h"
#include "vtl/battle/ship/ship_id.h"
#include "vtl/link_queue.h"

/// Where the captains' names stand in a ship's text table.
inline constexpr int kFirstCaptainName = 5;
inline constexpr int kCaptainNameCount = 16;

/// Draws a name that no ship of that id in the queue has. Serves FleetShipEntry and CombatShip queues, none of which
/// holds enough ships to use the names up.
template <class Ship>
std::uint8_t PickCaptainName(const LinkQueue<Ship>& queue, ShipId shipId) {
    const auto taken = [&](std::uint8_t name) {
        for (const Ship& ship : queue)
            if (ship.shipId == shipId && ship.captainIndex == name)
                return true;
        return false;
    };
    while (true) {
        const auto name = static_cast<std::uint8_t>(kFirstCaptainName + Random_next() % kCaptainNameCount);
        if (!taken(name))
            return name;
    }
}
