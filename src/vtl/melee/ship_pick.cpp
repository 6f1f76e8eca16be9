// Each side's ships come in the order of its queue.

#include "vtl/melee/ship_pick.h"

bool PickFirstShips(std::array<CombatShip*, kSideCount>& picked) {
    // Both sides pick before either result is tested, so side 1's ship is stored even when side 0
    // has none.
    picked = {PickNextShip(0), PickNextShip(1)};
    return picked[0] && picked[1];
}

// Picking does not take the ship out of the queue: the same one comes back until MarkPickShipDead
// clears its id.
CombatShip* PickNextShip(int side) {
    for (CombatShip& ship : SideShipQueues[side])
        if (ship.shipId != ShipId::None)
            return &ship;
    return nullptr;
}

void MarkPickShipDead(CombatShip& ship) {
    ship.shipId = ShipId::None;
}

void DrawPickShipCrew(CombatShip&) {}

void ReturnToSetupAfterBattle() {}

bool HumanPickNextShip(InputContext&, ShipPick&) {
    return true;
}

bool ComputerPickNextShip(InputContext&, ShipPick&) {
    return true;
}

bool NetworkPickNextShip(InputContext&, ShipPick&) {
    return true;
}
