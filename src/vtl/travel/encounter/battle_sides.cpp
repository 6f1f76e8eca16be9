#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/battle_queues.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

/// The flagship keeps out of reach of the groups of a system for this many frames after a battle there.
constexpr int kAfterBattleGrace = 110;
constexpr int kHyperspacePlanetTypes = 59;
constexpr std::uint8_t kFlagshipEnergyCounter = 42;

std::uint8_t ChooseBattlePlanet() {
    if (IsFinalBattle())
        return kBattleStationPlanet;
    if (IsHyperspaceFlight())
        return static_cast<std::uint8_t>(Random_next() % kHyperspacePlanetTypes);
    SetState(State::BattlePlanet, kAfterBattleGrace);
    return static_cast<std::uint8_t>(GetState(State::BodyType));
}

/// The drone stands for the battle station of the last battle.
ShipId BattleShipOf(const FleetShipEntry& entry) {
    return entry.race == Race::Drone ? ShipId::Ovenduul : entry.shipId;
}

void AppendFleetShip(LinkQueue<CombatShip>& ships, const FleetShipEntry& entry, int side) {
    CombatShip* ship = AppendNewLink(ships, BattleShipOf(entry));
    if (!ship)
        return; // A full side leaves the rest of the fleet out of the battle, with their crews as they are.
    ship->captainIndex = entry.captainIndex;
    ship->strings = entry.strings;
    ship->icons = entry.icons;
    ship->side = side;
    ship->crew = entry.crew == kEndlessShipsCrew ? entry.maxCrew : entry.crew;
    ship->maxCrew = entry.maxCrew;
    ship->pickSlot = entry.position;
}

void AppendFlagship(LinkQueue<CombatShip>& ships) {
    CombatShip* flagship = AppendNewLink(ships, ShipId::Flagship);
    if (!flagship)
        return;
    flagship->pickSlot = kFlagshipPickSlot;
    flagship->energyCounter = kFlagshipEnergyCounter;
}

} // namespace

void FillBattleQueue(int fleetSide) {
    const int side = fleetSide == 0 ? 0 : 1; // As GetFleetQueue reads it.
    PendingRaceOrder = -1;
    if (GameState.global.encounterQueue.empty()) {
        SetState(State::BattleFollows, 0);
        return;
    }
    if (side != 0)
        LoadPlanetImages(ChooseBattlePlanet());

    LinkQueue<CombatShip>& ships = SideShipQueues[side];
    ResetLinkPool(ships);
    for (const FleetShipEntry& entry : GetFleetQueue(side))
        AppendFleetShip(ships, entry, side);
    if (side == 0)
        AppendFlagship(ships);
}
