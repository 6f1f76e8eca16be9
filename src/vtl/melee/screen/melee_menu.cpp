/*
 * Runs the column of buttons, and brings the Skirvane screen up when it is not shown.
 * ReturnToMeleeMenu installs MeleeMenuFrame as state.inputFunc. Each frame then serves the
 * network, hands the side of a lost peer back to a human, and acts on one key at most. The team
 * browser takes over by replacing inputFunc, while the network dialog runs a loop of its own
 * inside the button's action.
 */
#include "vtl/melee/screen/melee_menu.h"

#include <algorithm>

#include "support/log.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/peer_connection.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/screen/connect_wait.h"
#include "vtl/melee/screen/fleet_editor.h"
#include "vtl/melee/screen/match_start.h"
#include "vtl/melee/screen/melee_drawing.h"
#include "vtl/melee/screen/melee_frame.h"
#include "vtl/melee/screen/net_dialog.h"
#include "vtl/melee/screen/notices.h"
#include "vtl/melee/screen/team_browser.h"
#include "vtl/melee/teams/local_controls.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/state/activity.h"

namespace {

constexpr Ticks kAutomaticStartTicks = 10 * kTicksPerSecond;

void ShowMeleeScreen(MeleeState& state) {
    state.music.reset(GetMusicResource("music.meleemenu"));
    StartGameMusic(state.music.get(), true, kBackgroundPriority);
    // Set ahead of ReturnToMeleeMenu, since nothing is drawn while this is false.
    state.shown = true;
    ReturnToMeleeMenu(state, MeleeItem::Start);
    CMap_FadeScreen(FadeKind::ToNormal, kScreenFadeTicks);
}

// Steps to the next entry of kLocalControls, the last wrapping round to the first. A side flown by
// a peer loses its connection and goes to human control, as does a mode that is neither local nor
// network.
void nextControlType(MeleeState& state, int side) {
    ControlMode& mode = SideControlMode[side];
    if (const std::optional<int> index = LocalControlIndex(mode)) {
        mode = kLocalControls[(*index + 1) % kLocalControls.size()];
        return;
    }
    if (IsNetworkSide(side)) {
        closePeerForSide(side);
        ShowMeleeStatus(state, "");
    } else {
        LogPrint(LogLevel::Error, "Error: Bad control type (%d) in nextControlType().\n", mode.bits());
    }
    mode = kHumanControl;
}

void DoMeleeMenuAction(MeleeState& state) {
    const MeleeItem item = state.currentItem;
    switch (item) {
    case MeleeItem::UpperNetwork:
    case MeleeItem::LowerNetwork:
        if (RunNetConnectionDialog(BattleSideOf(item)))
            StartConnecting(state, BattleSideOf(item));
        break;
    case MeleeItem::UpperControl:
    case MeleeItem::LowerControl:
        nextControlType(state, BattleSideOf(item));
        break;
    case MeleeItem::UpperSave:
    case MeleeItem::LowerSave:
        SaveTeamAction(state, TeamSideOf(item));
        break;
    case MeleeItem::UpperLoad:
    case MeleeItem::LowerLoad:
        OpenTeamBrowser(state, TeamSideOf(item));
        break;
    case MeleeItem::Start:
        StartMeleeAction(state);
        break;
    default:
        // Quit ends here: MoveMenuCursor lets the cursor go no further than that button.
        ActivityWord.set(ActivityFlag::Abort);
    }
    ShowCursorMove(state);
}

bool IsControlButton(MeleeItem item) {
    return item == MeleeItem::UpperControl || item == MeleeItem::LowerControl;
}

// The cursor stops at both ends of the column. The status box follows it: a peer's control button
// shows the connection, and stepping onto or off any other control button clears the text. That
// test needs the old item, so currentItem is replaced only afterwards.
void MoveMenuCursor(MeleeState& state, int step) {
    const auto item = static_cast<MeleeItem>(
        std::clamp(static_cast<int>(state.currentItem) + step, 0, static_cast<int>(MeleeItem::Quit)));
    if (IsControlButton(item) && IsNetworkSide(BattleSideOf(item)))
        ShowConnectionStatus(state, BattleSideOf(item));
    else if (IsControlButton(item) || IsControlButton(state.currentItem))
        ShowMeleeStatus(state, "");
    state.currentItem = item;
    ShowCursorMove(state);
}

void CheckNetworkSidesConnected(MeleeState& state) {
    for (int side = 0; side < kSideCount; ++side) {
        if (!IsNetworkSide(side) || IsPeerConnected(side))
            continue;
        closePeerForSide(side);
        SideControlMode[side] = kHumanControl;
        RedrawMeleeScreen(state);
        LogPrint(LogLevel::User, "Player %d has disconnected; shifting controls\n", side);
    }
}

} // namespace

void ReturnToMeleeMenu(MeleeState& state, MeleeItem item) {
    state.inputFunc = MeleeMenuFrame;
    state.currentItem = item;
    state.browsingFor.reset();
    state.connectingSide.reset();
    ShowCursorMove(state);
}

bool MeleeMenuFrame(MeleeState& state) {
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
    // This frame only brings up the screen and reads no keys. With an abort pending the screen
    // stays down, and BeginMeleeFrame decides whether the mode ends.
    if (!state.shown && !AbortRequested()) {
        ShowMeleeScreen(state);
        return true;
    }
    if (!BeginMeleeFrame(state))
        return false;
    CheckNetworkSidesConnected(state);

    // The first match wins, so Cancel goes before Left, and Up before Down. Cancel enters the
    // upper fleet at its first slot, Left at its last.
    if (MenuKeys[MenuKey::Cancel]) {
        OpenFleetEditor(state, {kUpperTeam, 0, 0});
    } else if (MenuKeys[MenuKey::Left]) {
        OpenFleetEditor(state, {kUpperTeam, kFleetRows - 1, kFleetColumns - 1});
    } else if (MenuKeys.any(MenuKey::Up, MenuKey::Down)) {
        MoveMenuCursor(state, MenuKeys[MenuKey::Up] ? -1 : 1);
    } else if (MenuKeys[MenuKey::Select]) {
        DoMeleeMenuAction(state);
    } else if (BothSidesAreComputers() && Time_Now() - state.lastInputTime > kAutomaticStartTicks) {
        // DoMeleeMenuAction acts on currentItem, so the cursor must be on Start first.
        state.currentItem = MeleeItem::Start;
        DoMeleeMenuAction(state);
    }
    return EndMeleeFrame(state);
}
