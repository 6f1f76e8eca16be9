/*
 * Decides which ship a side sends in next. Hyperspace flight takes the head of the queue, a
 * two-player battle asks the match host, and other battles have separate rules for the player and
 * the enemy.
 */
#include "vtl/battle/ship/next_ship.h"

#include <algorithm>

#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/panel/ship_picker.h"
#include "vtl/state/captain_names.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/battle_queues.h"

namespace {

constexpr std::uint32_t kEscapeFuel = 500;

CombatShip* ChoosePlayerShip(const CombatShip* old) {
    if (!old && SideShipsLeft[0] == 1)
        return SideShipQueues[0].tail;
    if (SideShipsLeft[0] > 0)
        return RunShipPicker();

    // With no ships left, the outcome goes into the flagship's record: lost if its crew is 0,
    // otherwise charged for the escape. The minimum keeps the unsigned fuel from wrapping: 300
    // becomes 0, and 1200 becomes 700.
    FlagshipRecord& flagship = GameState.flagship;
    if (old && old->crew == 0)
        flagship.crew = kFlagshipLostCrew;
    else if (old)
        flagship.fuel -= std::min(flagship.fuel, kEscapeFuel);
    return nullptr;
}

CombatShip* ChooseEnemyShip(CombatShip* old) {
    if (!old)
        return SideShipQueues[1].head;
    if (!SideHasEndlessShips(1))
        return old->succ;
    // An endless side uses its ships again, so the old one gets a full crew and a new captain.
    old->crew = old->maxCrew;
    old->captainIndex = static_cast<std::uint8_t>(kFirstCaptainName + Random_next() % kCaptainNameCount);
    ++SideShipsLeft[1];
    return SideShipQueues[1].head;
}

} // namespace

CombatShip* ChooseNextShip(CombatShip* old, int side) {
    if (IsHyperspaceFlight())
        return SideShipQueues[side].head;
    if (IsTwoPlayerBattle())
        return SideShipsLeft[0] > 0 && SideShipsLeft[1] > 0 ? CurrentMatchHost.pickNextShip(side) : nullptr;
    return side == 0 ? ChoosePlayerShip(old) : ChooseEnemyShip(old);
}
