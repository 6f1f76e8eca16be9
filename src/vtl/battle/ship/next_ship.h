#pragma once

#include <array>

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/pick/ship_pick.h"

/// What a two-player battle asks of whoever put the match on.
struct MatchHost {
    bool (*pickFirstShips)(std::array<CombatShip*, kSideCount>& picked);
    CombatShip* (*pickNextShip)(int side);
    void (*shipDestroyed)(CombatShip& ship);
    void (*shipRetreated)(CombatShip& ship);
    void (*matchOver)();
};

/// The pick panels, unless a match is run without a screen.
inline MatchHost CurrentMatchHost{PickFirstShips, PickNextShip, MarkPickShipDead, DrawPickShipCrew,
                                  ReturnToSetupAfterBattle};

/// The ship that follows `old` (null at the start of a battle) on that side, or null when there is none. It may ask
/// the player. The caller holds GraphicsMutex.
CombatShip* ChooseNextShip(CombatShip* old, int side);
