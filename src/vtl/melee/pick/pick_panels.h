#pragma once

// The two panels on which a match shows what is left of each fleet. Sides are those of the battle. The caller holds
// GraphicsMutex.

#include "graphics/geometry.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/melee/teams/match_setup.h"

/// False when their picture is missing.
bool BuildPickPanels();
void FreePickPanels();

/// Fills both sides' ship queues from the teams, and the panels with their icons. Draws random numbers.
void BuildBattleFleets(const MatchSetup& setup);

void DrawPickPanel(int side);

/// Where a cell is on the screen. The column after the ships holds the panel's two buttons.
Rect GetPickCellRect(int side, int row, int column);

inline bool IsShipAlive(const CombatShip& ship) {
    return ship.shipId != ShipId::None;
}

/// The ship's id becomes None, and its cell is crossed out.
void MarkPickShipDead(CombatShip& ship);

/// Shows in its cell how much crew a ship retreated with.
void DrawPickShipCrew(CombatShip& ship);
