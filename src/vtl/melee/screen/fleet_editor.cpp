/*
 * Moves a cursor over the slots and names of both fleets and edits what lies under it.
 * OpenFleetEditor installs FleetEditFrame, which reads the keys, changes the team through
 * LocalChangeShip or LocalChangeTeamName, and redraws the screen if a key was used. Picking a ship
 * or typing a name runs to its end inside one such frame, so name entry brings a frame callback of
 * its own.
 */
#include "vtl/melee/screen/fleet_editor.h"

#include <algorithm>

#include "support/utf8.h"
#include "vtl/input_loop.h"
#include "vtl/melee/netplay/peer_table.h"
#include "vtl/melee/screen/melee_drawing.h"
#include "vtl/melee/screen/melee_frame.h"
#include "vtl/melee/screen/melee_menu.h"
#include "vtl/melee/screen/pick_grid.h"
#include "vtl/melee/screen/team_changes.h"
#include "vtl/menus/text_entry.h"

namespace {

constexpr int kLastColumn = kFleetColumns - 1;

/// The rows of both fleets, names included, form one column.
FleetCursor Moved(FleetCursor cursor) {
    constexpr int kLinesPerSide = kNameRow + 1;
    if (MenuKeys.any(MenuKey::Left, MenuKey::Right)) {
        if (!cursor.onName())
            cursor.col = std::clamp(cursor.col + (MenuKeys[MenuKey::Left] ? -1 : 1), 0, kLastColumn);
        return cursor;
    }
    // Counts the lines of side 0, then those of side 1. Down from the name of side 0 gives
    // kNameRow + 1, which divides into side 1, row 0. The clamp stops the cursor at both ends.
    // Whatever is not Up counts as Down, so call this only when an arrow key is pressed.
    const int line = std::clamp(cursor.side * kLinesPerSide + cursor.row + (MenuKeys[MenuKey::Up] ? -1 : 1), 0,
                                kTeamSideCount * kLinesPerSide - 1);
    return {line / kLinesPerSide, line % kLinesPerSide, cursor.col};
}

// The end of a row leads to the start of the next; on the last slot the cursor stays.
void AdvanceFleetCursor(FleetCursor& cursor) {
    const int slot = std::min(cursor.slot() + 1, MELEE_FLEET_SIZE - 1);
    cursor.row = slot / kFleetColumns;
    cursor.col = slot % kFleetColumns;
}

void FillSlotAndAdvance(MeleeState& state, SkirvaneShipIndex ship) {
    LocalChangeShip(state, state.cursor.side, state.cursor.slot(), ship);
    AdvanceFleetCursor(state.cursor);
}

void PlaceCursor(MeleeState& state, FleetCursor at) {
    state.cursor = at;
    state.currentShip = 0;
}

void ClearSlotAndAdvance(MeleeState& state) {
    FillSlotAndAdvance(state, kNoShip);
    // Filling a slot from the grid keeps currentShip; clearing a slot or moving the cursor sets it
    // back to 0.
    state.currentShip = 0;
}

void PickShipIntoSlot(MeleeState& state) {
    if (const std::optional<SkirvaneShipIndex> ship = DoShipPick(state))
        FillSlotAndAdvance(state, *ship);
}

bool NameEntryFrame(TextEntryState& entry) {
    MeleeState& state = *static_cast<MeleeState*>(entry.owner);
    if (state.nameEntry) {
        state.nameEntry->cursor = entry.cursor;
        state.nameEntry->blockCursor = entry.joystickMode;
    }
    // FleetEditFrame stands still while RunTextEntry loops, so the network and the changes it
    // brings are served here.
    pumpNetwork();
    ShowTeamChanges(state);
    RedrawCursor(state);
    Thread_Sleep(kMenuFrameTicks);
    return true;
}

void EditTeamName(MeleeState& state) {
    const int side = state.cursor.side;
    // The span lies over the widget's own buffer, with one place more for the terminator. So
    // nameEntry may be reset only after LocalChangeTeamName has read the name.
    const auto name = std::span{state.nameEntry.emplace().value}.first(kMaxTeamNameLength + 1);
    Utf8_Copy(name, MatchSetup_getTeamName(state.setup, side));

    TextEntryState entry{.buffer = name, .onFrame = NameEntryFrame, .owner = &state};
    SetMenuClickSounds({}, ClickKey::Select);
    if (RunTextEntry(entry))
        LocalChangeTeamName(state, side, name.data());
    state.nameEntry.reset();
}

/// False when no key asked for anything.
bool HandleEditorKeys(MeleeState& state) {
    const bool onName = state.cursor.onName();
    if (MenuKeys[MenuKey::Select] && onName)
        EditTeamName(state);
    else if (MenuKeys[MenuKey::Select])
        PickShipIntoSlot(state);
    else if (MenuKeys.any(MenuKey::Delete, MenuKey::Backspace) && !onName)
        ClearSlotAndAdvance(state);
    else if (MenuKeys.any(MenuKey::Left, MenuKey::Right, MenuKey::Up, MenuKey::Down))
        PlaceCursor(state, Moved(state.cursor));
    else
        return false;
    return true;
}

bool FleetEditFrame(MeleeState& state) {
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select, ClickKey::Delete});
    if (!BeginMeleeFrame(state))
        return false;
    // Right leaves the editor only where Moved could not take the cursor any further right.
    const bool atRightEdge = state.cursor.onName() || state.cursor.col == kLastColumn;
    if (MenuKeys[MenuKey::Cancel] || (MenuKeys[MenuKey::Right] && atRightEdge))
        ReturnToMeleeMenu(state, MeleeItem::Start);
    else if (HandleEditorKeys(state))
        ShowCursorMove(state);
    return EndMeleeFrame(state);
}

} // namespace

void OpenFleetEditor(MeleeState& state, FleetCursor at) {
    state.inputFunc = FleetEditFrame;
    // Set before ShowCursorMove, because the drawing code tells from currentItem that the fleets
    // have the cursor.
    state.currentItem = MeleeItem::FleetEditor;
    PlaceCursor(state, at);
    ShowCursorMove(state);
}
