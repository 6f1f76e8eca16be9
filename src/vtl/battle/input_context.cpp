/*
 * Gives each side a source of keys that suits its control mode, and turns those keys into the
 * controls of its ships. SetPlayerInput stores a table of functions with the side's number in
 * PlayerInput, and PollShip reads keys through that table. It must therefore have run for a side
 * before ProcessBattleInput polls that side's ships. Keys of a local side also go to the peer and
 * through a ring before they take effect.
 */
#include "vtl/battle/input_context.h"

#include <utility>

#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/pilot/computer_pilot.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/pick/ship_pick.h"

namespace {

BattleKeyBits HumanBattleKeys(InputContext& context, CombatShip*) {
    return SideBattleInput(context.side);
}

bool AlwaysReady(InputContext&) {
    return true;
}

void DisposeInput(InputContext* context) {
    delete context;
}

constexpr InputContextOps kHumanOps{HumanBattleKeys, HumanPickNextShip, AlwaysReady, DisposeInput};
constexpr InputContextOps kComputerOps{computer_intelligence, ComputerPickNextShip, AlwaysReady, DisposeInput};
constexpr InputContextOps kNetworkOps{remoteSideFrameInput, NetworkPickNextShip, NetReadyForNextShip, DisposeInput};

const InputContextOps& OpsFor(ControlMode mode) {
    // The pilot's skill and NoSpecial do not affect where keys come from, so they are dropped
    // before the comparison. ComputerFlies with GoodPilot and ComputerPicks, for instance, still
    // ends at kComputerOps.
    const ControlMode kind = mode.without({ControlFlag::NoSpecial, ControlFlag::GoodPilot, ControlFlag::BestPilot});
    if (kind == ControlFlag::Human)
        return kHumanOps;
    if (kind.without(ControlFlag::ComputerPicks) == ControlFlag::ComputerFlies)
        return kComputerOps;
    if (kind == ControlFlag::Network)
        return kNetworkOps;
    LogFatal("Invalid control method in SetPlayerInput().");
}

/// Sends a local side's keys to the peer, and gives those that are due in this frame.
BattleKeyBits DelayLocalKeys(int side, BattleKeyBits keys) {
    broadcastBattleInput(keys);
    flushAllSendQueues();
    BattleInputBuffer& ring = getBattleInputBuffer(side);
    // Pushing comes before popping, so the ring has an entry to give even if it was empty;
    // anything already waiting in it delays the new keys.
    BattleInputBuffer_push(ring, keys);
    BattleInputBuffer_pop(ring, keys);
    return keys;
}

// Escape has no control here, so PollShip tests it on the raw keys.
constexpr std::pair<BattleKey, ShipStatus> kKeyControls[] = {
    {BattleKey::Left, ShipStatus::Left},     {BattleKey::Right, ShipStatus::Right},
    {BattleKey::Thrust, ShipStatus::Thrust}, {BattleKey::Down, ShipStatus::Down},
    {BattleKey::Weapon, ShipStatus::Weapon}, {BattleKey::Special, ShipStatus::Special},
};

/// Left wins over right, and thrust over down.
BattleKeyBits WithoutOpposites(BattleKeyBits keys) {
    if (keys.has(BattleKey::Left))
        keys.clear(BattleKey::Right);
    if (keys.has(BattleKey::Thrust))
        keys.clear(BattleKey::Down);
    return keys;
}

CombatShipStatus KeysToControls(BattleKeyBits keys) {
    CombatShipStatus controls;
    for (const auto& [key, control] : kKeyControls)
        controls.set(control, WithoutOpposites(keys).has(key));
    return controls;
}

void PollShip(int side, CombatShip& ship) {
    ship.controlMode = SideControlMode[side];
    InputContext& input = *PlayerInput[side];
    BattleKeyBits keys = input.ops->poll_battle_keys(input, &ship);
    if (!IsNetworkSide(side))
        keys = DelayLocalKeys(side, keys);

    // Keys are polled and passed on before the crew is checked, so a side whose ship has lost its
    // crew still sends its input for the frame.
    ship.inputBits = {};
    if (!ship.hasCrew())
        return;
    ship.inputBits = KeysToControls(keys);
    if (keys.has(BattleKey::Escape) && RetreatAllowed() && (ship.mayRetreat || !IsTwoPlayerBattle()))
        RetreatShip(ship);
}

} // namespace

BattleKeyBits ControlsToKeys(CombatShipStatus controls) {
    BattleKeyBits keys;
    for (const auto& [key, control] : kKeyControls)
        keys.set(key, controls.has(control));
    return WithoutOpposites(keys);
}

bool SetPlayerInput(int side) {
    // The mode is resolved first, so an invalid one is fatal before the old context is disposed
    // of.
    const InputContextOps& ops = OpsFor(SideControlMode[side]);
    if (PlayerInput[side])
        ClearPlayerInput(side);
    PlayerInput[side] = new InputContext{&ops, side};
    return true;
}

bool SetPlayerInputAll() {
    return SetPlayerInput(0) && SetPlayerInput(1);
}

void ClearPlayerInput(int side) {
    // The slot is emptied before the context is deleted, so a repeated call only logs.
    if (InputContext* input = std::exchange(PlayerInput[side], nullptr))
        input->ops->dispose_input(input);
    else
        LogPrint(LogLevel::Debug, "ClearPlayerInput(): PlayerInput[%d] was NULL.", side);
}

void ClearPlayerInputAll() {
    for (int side = 0; side < kSideCount; ++side)
        ClearPlayerInput(side);
}

void OrderSideInput() {
    const bool swapped = IsNetworkSide(0) && !IsNetworkSide(1);
    SideInputOrder = swapped ? std::array{1, 0} : std::array{0, 1};
}

int NetSideOrder(int position) {
    const auto accepted = [](int side) { return PeerConnection_isAcceptingSide(peerForSide(side)); };
    // With one network side, position 0 is the local side where the connection is the accepting
    // one, and the network side where it is not. The two ends thus name the same player first.
    const bool inOrder = (IsNetworkSide(0) && !accepted(0)) || (IsNetworkSide(1) && accepted(1));
    return inOrder ? position : 1 - position;
}

void ProcessBattleInput() {
    pumpNetwork();
    // A ship without an element is not in the battle and takes no input.
    for (const int side : SideInputOrder)
        for (CombatShip& ship : SideShipQueues[side])
            if (ship.element)
                PollShip(side, ship);
    flushAllSendQueues();
    if (IsLeavingGame())
        ActivityWord.clear(ActivityFlag::BattleRunning);
}
