#pragma once

#include "vtl/battle/input_context.h"

/// The computer's poll_battle_keys.
BattleKeyBits computer_intelligence(InputContext& context, CombatShip* ship);

/// Looks the field over, lets the module's ship_ai decide, and gives the keys that it wants.
BattleKeyBits ComputerShipIntelligence(CombatShip& ship);

/// Fills the descriptor's maneuverability, unless that is done.
void ComputeManeuverability(CombatShip& ship);
