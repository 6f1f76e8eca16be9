/*
 * Lists the saved teams, loads the selected one into a fleet, and saves a fleet as a file.
 * OpenTeamBrowser makes TeamBrowserFrame the screen's input function and notes the side in
 * state.browsingFor; Select or Cancel gives control back to the menu. The selection and the page
 * of teams live in state.teams, which both the drawing and the saving use. Saving needs no open
 * browser, but leaves the selection on the saved team for the next time.
 */
#include "vtl/melee/screen/team_browser.h"

#include <string>
#include <utility>

#include "graphics/graphics_lock.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/melee/screen/melee_drawing.h"
#include "vtl/melee/screen/melee_frame.h"
#include "vtl/melee/screen/melee_menu.h"
#include "vtl/melee/screen/menu_art.h"
#include "vtl/melee/screen/screen_layout.h"
#include "vtl/melee/screen/team_changes.h"
#include "vtl/melee/teams/team_files.h"
#include "vtl/menus/save_notices.h"

namespace {

constexpr Extent kRowSize{244, 32};

// Searched in this order, and only the first key that is down moves the selection.
constexpr std::pair<MenuKey, BrowserMove> kMoveKeys[] = {{MenuKey::Up, BrowserMove::Up},
                                                         {MenuKey::Down, BrowserMove::Down},
                                                         {MenuKey::PageUp, BrowserMove::PageUp},
                                                         {MenuKey::PageDown, BrowserMove::PageDown}};

// Row 2 has its baseline at y = 34 + 64 = 98.
constexpr Point RowBaseline(int row) {
    constexpr Point kFirstRow{5, 34};
    return kFirstRow + Point{0, kRowSize.height * row};
}

void DrawBrowserRow(const TeamRecord& team, Point baseline, Color color) {
    constexpr Point kFirstIcon{1, 4};
    constexpr int kIconPitch = 17;
    DrawPlainText({baseline, TeamRecord_getName(team)}, MicroFont, color);
    const std::string value = std::to_string(TeamRecord_fleetValue(team));
    DrawPlainText({baseline + Point{kRowSize.width, 0}, value, TextAlign::Right}, MicroFont, color);

    Point at = baseline + kFirstIcon;
    for (const SkirvaneShipIndex ship : team.ships) {
        // Skipped without moving on, so the icons close up over empty slots.
        if (ship == kNoShip)
            continue;
        StampIfAny(at, MasterListIcons(ship));
        at += {kIconPitch, 0};
    }
}

void LoadSelectedTeam(MeleeState& state) {
    const std::optional<TeamRecord> team = GetBrowserTeam(state.teams, state.teams.selected);
    // When the selected team can't be had, the fleet stays as it was, and the browser closes all
    // the same.
    if (team && state.browsingFor)
        LocalChangeTeam(state, *state.browsingFor, *team);
}

bool TeamBrowserFrame(MeleeState& state) {
    SetMenuClickSounds({ClickKey::Up, ClickKey::Down, ClickKey::PageUp, ClickKey::PageDown}, ClickKey::Select);
    if (!BeginMeleeFrame(state))
        return false;
    // Must come before ReturnToMeleeMenu, which clears browsingFor.
    if (MenuKeys[MenuKey::Select])
        LoadSelectedTeam(state);
    if (MenuKeys.any(MenuKey::Select, MenuKey::Cancel)) {
        // The browser never changes currentItem, so the cursor is back on the button that opened
        // it.
        ReturnToMeleeMenu(state, state.currentItem);
        return true;
    }
    for (const auto& [key, move] : kMoveKeys) {
        if (MenuKeys[key]) {
            MoveBrowserSelection(state.teams, move);
            ShowCursorMove(state);
            break;
        }
    }
    return EndMeleeFrame(state);
}

// The lock is held from the notice until the covered area is restored. It is released on return,
// before SaveTeamAction may wait at a message box.
bool SaveUnderNotice(const TeamRecord& team) {
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope screen{ScreenContext};
    const SavedArea covered = ShowSaveLoadNotice(SaveLoadNotice::Saving);
    const bool saved = SaveTeamFile(team);
    covered.restore();
    return saved;
}

} // namespace

void OpenTeamBrowser(MeleeState& state, int side) {
    state.inputFunc = TeamBrowserFrame;
    state.browsingFor = side;
    LoadBrowserPage(state.teams);
}

void DrawBrowserPage(const MeleeState& state) {
    const TeamList& list = state.teams;
    Draw_Stamp({{}, BrowserBackground(state)});
    Context_SetFgColor(kTeamTextColor);
    Draw_RectOutline(GetBrowserSelectionRect(list));
    for (int row = 0; row < std::ssize(list.shownTeams); ++row) {
        // Rows count from the top of the page, the selection from the start of the list. The
        // selected name alternates between two colors as cursorLit changes.
        const bool lit = list.firstShown + row == list.selected && state.cursorLit;
        DrawBrowserRow(list.shownTeams[row], RowBaseline(row), lit ? kLitTeamTextColor : kTeamTextColor);
    }
}

// For the third row shown the corner is at (2, 88), and the box is 250 by 33. It is one pixel
// taller than a row, so neighbouring boxes share a line. The selection must lie on the page shown.
Rect GetBrowserSelectionRect(const TeamList& list) {
    constexpr Rect kAroundRow{{-3, -10}, {kRowSize.width + 6, kRowSize.height + 1}};
    return {RowBaseline(list.selected - list.firstShown) + kAroundRow.corner, kAroundRow.extent};
}

void SaveTeamAction(MeleeState& state, int side) {
    const TeamRecord& team = MatchSetup_getTeam(state.setup, side);
    // A fleet worth nothing is refused with a sound, and no file is written.
    if (TeamRecord_fleetValue(team) == 0) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    if (!SaveUnderNotice(team))
        ShowMessageBoxAndWait();
    // The list must be read again before the search, or a newly written file would not be found in
    // it. This happens after a failed save as well, and then the selection moves only if a file of
    // that name is listed.
    RefreshTeamFileList(state.teams);
    if (const std::optional<int> index = FindTeamFile(state.teams, TeamFileName(team)))
        SetBrowserSelection(state.teams, *index);
}
