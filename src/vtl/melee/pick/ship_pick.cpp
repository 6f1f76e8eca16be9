/*
 * Lets the sides choose their ships, whether a local player, the computer or a remote peer
 * decides. PickFirstShips and PickNextShip build a ShipPick, and RunShipPick attaches it to the
 * peers and runs it frame by frame. Each frame pumps the network and polls the choosing sides
 * through their input contexts; a peer's choice enters through RemoteShipSelected instead.
 * Readiness waits before and after the loop keep the machines in step. An abort, a lost connection
 * or a player who leaves makes the pick fail.
 */
#include "vtl/melee/pick/ship_pick.h"

#include <algorithm>
#include <vector>

#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "support/owned.h"
#include "support/random.h"
#include "vtl/battle/input_context.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/melee/pick/pick_panels.h"
#include "vtl/melee/teams/local_controls.h"
#include "vtl/menus/flash.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/state/activity.h"

namespace {

constexpr Ticks kPickFrameTicks = kTicksPerSecond / 120;
constexpr Ticks kComputerThinkingTicks = kTicksPerSecond / 2;
constexpr Ticks kComputerResultTicks = 4 * kTicksPerSecond;

// Beside the ships, "any ship" stands above "exit".
constexpr int kButtonColumn = kFleetColumns;
constexpr int kCursorColumns = kButtonColumn + 1;
constexpr int kRandomRow = 0;

struct SidePick {
    bool active = false;
    CombatShip* chosen = nullptr;
    // With the column below, this puts the cursor on "any ship". The computer relies on that: it
    // only presses the weapon key.
    int cursorRow = kRandomRow;
    int cursorCol = kButtonColumn;
    std::uint32_t randomIndex = 0; ///< Which of the living ships "any ship" is; the same on both peers.
    Owned<FlashContext, Flash_free> flash;

    bool choosing() const { return active && !chosen; }
};

} // namespace

struct ShipPick {
    bool (*inputFunc)(ShipPick&) = nullptr;
    // The computer's thinking time runs from here.
    Ticks startTime = Time_Now();
    // BeginSide can raise it before the loop. ShipPickFrame works it out anew each frame, so
    // ChooseShips has to look at it before the loop starts.
    bool failed = false;
    std::array<SidePick, kSideCount> sides{};
};

namespace {

// Keeps the order of the queue, on which the meaning of randomIndex depends.
std::vector<CombatShip*> LivingShips(int side) {
    std::vector<CombatShip*> living;
    for (CombatShip& ship : SideShipQueues[side])
        if (IsShipAlive(ship))
            living.push_back(&ship);
    return living;
}

CombatShip* FindLivingShip(const SidePick& pick, int side, int slot) {
    const std::vector<CombatShip*> living = LivingShips(side);
    // The remainder keeps the index within the list: index 4 among 3 living ships takes the
    // second. With none left, the search below finds nothing and gives null.
    if (slot == kRandomSlot && !living.empty())
        return living[pick.randomIndex % living.size()];
    const auto found = std::ranges::find(living, slot, &CombatShip::pickSlot);
    return found == living.end() ? nullptr : *found;
}

bool SelectPickShip(SidePick& pick, int side, int slot) {
    // A dead ship or an empty slot gives null, and the side simply goes on choosing.
    pick.chosen = FindLivingShip(pick, side, slot);
    if (pick.chosen)
        PlayMenuSoundEffect(MenuSound::Select);
    return pick.chosen != nullptr;
}

/// False when the player leaves the match.
bool SelectAtCursor(SidePick& pick, int side) {
    const bool onButton = pick.cursorCol == kButtonColumn;
    // Declining the question gives true, and the pick continues.
    if (onButton && pick.cursorRow != kRandomRow)
        return !AskQuitConfirmation();
    const int slot = onButton ? kRandomSlot : pick.cursorRow * kFleetColumns + pick.cursorCol;
    // Only a choice that worked is announced. "Any ship" is sent as such, not as the slot it led
    // to; the peer finds the same ship through its equal randomIndex.
    if (SelectPickShip(pick, side, slot))
        broadcastPacket(Packet_SelectShip(slot));
    return true;
}

void MovePickCursor(SidePick& pick, int side, BattleKeyBits keys) {
    if (!keys.hasAny({BattleKey::Left, BattleKey::Right, BattleKey::Thrust, BattleKey::Down}))
        return;
    // Adding one less than the column count steps left without going below zero: column 0 wraps to
    // the last one. Left wins when both keys are down.
    if (keys.hasAny({BattleKey::Left, BattleKey::Right}))
        pick.cursorCol = (pick.cursorCol + (keys.has(BattleKey::Left) ? kCursorColumns - 1 : 1)) % kCursorColumns;
    // With two rows, up and down come to the same: 1 - 0 is 1, and 1 - 1 is 0.
    if (keys.hasAny({BattleKey::Thrust, BattleKey::Down}))
        pick.cursorRow = 1 - pick.cursorRow;
    PlayMenuSoundEffect(MenuSound::Move);
    Flash_setRect(*pick.flash, GetPickCellRect(side, pick.cursorRow, pick.cursorCol));
}

bool PickInput(ShipPick& pick, int side, BattleKeyBits keys) {
    // The weapon key goes before movement, so the cursor does not move in the frame in which it
    // selects.
    if (keys.has(BattleKey::Weapon))
        return SelectAtCursor(pick.sides[side], side);
    MovePickCursor(pick.sides[side], side, keys);
    return true;
}

/// A local cursor blinks; a peer's, which never moves, glows slowly.
void StartCursorFlash(SidePick& pick, int side) {
    constexpr Ticks kBlinkTicks = kTicksPerSecond / 16;
    constexpr Ticks kGlowTicks = kTicksPerSecond / 2;
    pick.flash.reset(Flash_newRect(ScreenContext, GetPickCellRect(side, pick.cursorRow, pick.cursorCol)));
    Flash_setBlend(*pick.flash, 2, 3, 2);
    Flash_setFrameInterval(*pick.flash, kBlinkTicks);
    if (IsNetworkSide(side))
        Flash_setPhaseTimes(*pick.flash, kGlowTicks, 0, kGlowTicks, 0);
    else
        Flash_setPhaseTimes(*pick.flash, 0, kBlinkTicks, 0, kBlinkTicks);
    Flash_start(*pick.flash);
}

// With 5 ships left the index is 0 to 4. The lower bound of 1 avoids a division by zero for a side
// that has lost all its ships.
void BeginSide(ShipPick& pick, int side) {
    SidePick& sidePick = pick.sides[side];
    // Both peers must draw the same count of random numbers, so draw even for a side that is not choosing.
    sidePick.randomIndex = Random_next() % std::max<std::uint32_t>(SideShipsLeft[side], 1);
    if (!sidePick.active)
        return;
    StartCursorFlash(sidePick, side);
    // Such a side could never finish choosing, and the loop would wait for it in vain.
    if (LivingShips(side).empty())
        pick.failed = true;
}

// Called with null to detach. The pick lives on the stack of PickFirstShips or PickNextShip, so no
// peer may keep the pointer after RunShipPick. Peers of inactive sides get none.
void AttachToPeers(const ShipPick& pick, ShipPick* attachment) {
    for (int side = 0; side < kSideCount; ++side)
        if (PeerConnection* peer = peerForSide(side); peer && pick.sides[side].active)
            peer->phaseData.shipPick = attachment;
}

/// False when the side breaks the pick off.
bool PollSide(ShipPick& pick, int side) {
    SidePick& sidePick = pick.sides[side];
    InputContext& input = *PlayerInput[side];
    if (sidePick.choosing() && !input.ops->pick_next_ship(input, pick))
        return false;
    // Asked again, because the poll or an arrived packet may have settled the choice; the cursor
    // then stops flashing.
    if (sidePick.choosing())
        Flash_update(*sidePick.flash);
    else
        sidePick.flash.reset();
    return true;
}

bool ShipPickFrame(ShipPick& pick) {
    Thread_Sleep(kPickFrameTicks);
    pumpNetwork();
    // The pump comes first, so a peer's choice already counts in this frame. Evaluation stops at
    // the first failure: when side 0 breaks off, side 1 is not polled.
    pick.failed = !allConnectionsUp() || AbortRequested() || !PollSide(pick, 0) || !PollSide(pick, 1);
    // Sends a choice made in this frame now instead of at the next pump.
    flushAllSendQueues();
    return !pick.failed && std::ranges::any_of(pick.sides, &SidePick::choosing);
}

bool ChooseShips(ShipPick& pick) {
    // The peers must have entered the pick before a selection goes out to them. The second wait,
    // at the end, holds until they have finished theirs too.
    if (!awaitAllPeersReady(true, NetState::selectShip) || pick.failed)
        return false;
    DefaultKeyRepeatTimes();
    SetMenuClickSounds({}, {});
    pick.inputFunc = ShipPickFrame;
    RunInputLoop(pick, PendingInput::Discard);
    WaitForSoundEnd(kMenuSoundChannel);
    return !pick.failed && awaitAllPeersReady(true, NetState::interBattle);
}

/// On failure the battle ends, and it is for the battle to raise Abort again.
bool RunShipPick(ShipPick& pick) {
    // The waits and the input loop below must run without GraphicsMutex.
    const MutexRelease choosing{GraphicsMutex};
    // The order is the network's, not 0 then 1, so that both peers give the same random number to
    // the same fleet.
    for (int position = 0; position < kSideCount; ++position)
        BeginSide(pick, NetSideOrder(position));
    // Attached before the first wait, because that already pumps the network and a selection may
    // arrive during it.
    AttachToPeers(pick, &pick);
    const bool chosen = ChooseShips(pick);
    AttachToPeers(pick, nullptr);
    for (SidePick& side : pick.sides)
        side.flash.reset();

    if (!chosen) {
        // A failed pick did not complete the wait that sets this state.
        setStateAll(NetState::interBattle);
        ActivityWord.clear(ActivityFlag::Abort);
        ActivityWord.clear(ActivityFlag::BattleRunning);
    }
    return chosen;
}

void DrawBothPickPanels() {
    for (int side = 0; side < kSideCount; ++side)
        DrawPickPanel(side);
}

/// A key that is still down from the fight does not count.
void AwaitResultAcknowledged() {
    const Ticks start = Time_Now();
    const auto keyIsDown = [] {
        PollGameControls();
        return HeldKeys.menu.any(MenuKey::Select, MenuKey::Cancel);
    };
    // Starts from the key's present state, so a held key must first be released: only the change
    // from up to down ends the wait.
    bool wasDown = keyIsDown();
    // With two computers nobody may be there to press a key, so the result goes away after four
    // seconds.
    while (!AbortRequested() && !(BothSidesAreComputers() && Time_Now() - start >= kComputerResultTicks)) {
        Thread_Sleep(kMenuFrameTicks);
        const bool down = keyIsDown();
        if (down && !wasDown)
            return;
        wasDown = down;
    }
}

} // namespace

bool PickFirstShips(std::array<CombatShip*, kSideCount>& picked) {
    DrawBothPickPanels();
    FadeScreenAndSettle(FadeKind::ToNormal);
    // Made after the fade, or the fade would use up the computer's thinking time.
    ShipPick pick;
    for (SidePick& side : pick.sides)
        side.active = true;
    if (!RunShipPick(pick))
        return false;
    // Reached only on success; after a failed pick the caller's array is unchanged.
    std::ranges::transform(pick.sides, picked.begin(), &SidePick::chosen);
    return true;
}

CombatShip* PickNextShip(int side) {
    DrawPickPanel(side);
    ShipPick pick;
    // The other side counts as not choosing, so it is neither polled nor waited for.
    pick.sides.at(side).active = true;
    return RunShipPick(pick) ? pick.sides[side].chosen : nullptr;
}

void ReturnToSetupAfterBattle() {
    DrawBothPickPanels();
    const MutexRelease waiting{GraphicsMutex};
    // A match that has lost its peer has no result, and the notice that says why waits on the mode screen.
    if (awaitAllPeersReady(true, NetState::inSetup))
        AwaitResultAcknowledged();
}

bool HumanPickNextShip(InputContext& context, ShipPick& pick) {
    return PickInput(pick, context.side, SideBattleInputPulsed(context.side));
}

bool ComputerPickNextShip(InputContext& context, ShipPick& pick) {
    // While the half second lasts this gives true, which keeps the pick going without a choice.
    return Time_Now() - pick.startTime < kComputerThinkingTicks || PickInput(pick, context.side, BattleKey::Weapon);
}

bool NetworkPickNextShip(InputContext& /*context*/, ShipPick& /*pick*/) {
    // The choice comes through RemoteShipSelected.
    flushAllSendQueues();
    // The side stays undecided, and is polled each frame until the packet arrives.
    return true;
}

bool RemoteShipSelected(ShipPick* pick, int side, int slot) {
    // Refuses a selection when no pick is attached, when the side is not choosing, and when it has
    // chosen already, so a second packet cannot change the ship.
    if (!pick || !pick->sides.at(side).choosing()) {
        LogPrint(LogLevel::Warning, "Unexpected ship selection packet received.\n");
        return false;
    }
    // The slot comes from the peer and may name a dead ship or none; that is refused, and `chosen`
    // stays null.
    if (!SelectPickShip(pick->sides[side], side, slot)) {
        LogPrint(LogLevel::Warning, "Invalid ship selection received from remote party.\n");
        return false;
    }
    return true;
}
