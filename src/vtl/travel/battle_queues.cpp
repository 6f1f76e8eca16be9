/*
 * Pairs battle ships with fleet entries by their place in the queue.
 */
#include "vtl/travel/battle_queues.h"

#include "vtl/state/game_state.h"

LinkQueue<FleetShipEntry>& GetFleetQueue(int side) {
    return side == 0 ? GameState.global.escortQueue : GameState.global.encounterQueue;
}

bool SideHasEndlessShips(int side) {
    const FleetShipEntry* first = GetFleetQueue(side).head;
    return first && first->crew == kEndlessShipsCrew;
}

FleetShipEntry* WriteBackCrew(const CombatShip& ship) {
    // Both queues must keep the same order, or the crew lands on another ship's entry.
    FleetShipEntry* entry = GetLinkAt(GetFleetQueue(ship.side), LinkPosition(SideShipQueues[ship.side], ship));
    if (entry)
        entry->crew = ship.crew;
    return entry;
}
