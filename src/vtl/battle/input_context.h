#pragma once

// Where each side's keys and choices come from.

#include <array>

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/controls.h"

struct InputContext;
struct ShipPick;

struct InputContextOps {
    /// The keys for this frame. The ship is null while one is being chosen.
    BattleKeyBits (*poll_battle_keys)(InputContext& context, CombatShip* ship);
    /// One pass of the two-player mode's pick; false stops it.
    bool (*pick_next_ship)(InputContext& context, ShipPick& pick);
    bool (*ready_for_next_ship)(InputContext& context);
    void (*dispose_input)(InputContext* context);
};

struct InputContext {
    const InputContextOps* ops = nullptr;
    int side = 0;
};

inline std::array<InputContext*, kSideCount> PlayerInput{};

/// Gives the side a context that suits its SideControlMode, in place of any it had. A mode that names no single kind
/// of control is fatal.
bool SetPlayerInput(int side);
bool SetPlayerInputAll();
void ClearPlayerInput(int side);
void ClearPlayerInputAll();

/// The order in which the sides are polled: local ones first, so that their keys are on the way before the peer's
/// are waited for.
inline std::array<int, kSideCount> SideInputOrder{0, 1};
void OrderSideInput();

/// The side that comes at that position in an order on which both peers agree.
int NetSideOrder(int position);

/// The keys that ask for those controls.
BattleKeyBits ControlsToKeys(CombatShipStatus controls);

/// Turns each side's keys into the inputBits of its ship, and ends the battle when the game is being left.
void ProcessBattleInput();
