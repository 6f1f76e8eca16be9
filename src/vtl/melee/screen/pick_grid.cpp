/*
 * Shows all kinds of ship in a grid and lets the player pick one. BuildPickGrid draws the icons
 * once into state.pickGrid, which must exist before DrawPickWindow stamps it and adds the cursor.
 * DoShipPick runs a loop of its own over PickGridInput, moving state.currentShip directly, and
 * hands that ship back only if Select ended the loop.
 */
#include "vtl/melee/screen/pick_grid.h"

#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/input_loop.h"
#include "vtl/melee/screen/melee_drawing.h"
#include "vtl/melee/screen/melee_frame.h"
#include "vtl/melee/screen/menu_art.h"
#include "vtl/melee/screen/screen_layout.h"
#include "vtl/menus/slide_shows.h"

namespace {

constexpr int kGridColumns = 5;
constexpr int kCellPitch = 18;

// Counted from the grid's origin: ship 7 is in column 2 of row 1, at 20 + 36 and 5 + 18.
constexpr Point IconPosition(int ship) {
    constexpr Point kFirstIcon{20, 5};
    return kFirstIcon + Point{kCellPitch * (ship % kGridColumns), kCellPitch * (ship / kGridColumns)};
}

/// The cell under the cursor, whose icon blinks to black.
void DrawPickCell(Point gridOrigin, SkirvaneShipIndex ship, bool lit) {
    const Point at = gridOrigin + IconPosition(ship);
    Context_SetFgColor(kLitTeamTextColor);
    // One pixel outside the cell on each side, so the outline does not cover the icon.
    Draw_RectOutline({at - Point{1, 1}, {kCellPitch + 1, kCellPitch + 1}});
    if (Frame* const icon = MasterListIcons(ship); icon && !lit)
        FillStamp({at, icon}, kBlack);
}

struct GridPick {
    bool (*inputFunc)(GridPick&);
    MeleeState& melee;
    bool pickResult = false;
};

/// The cursor wraps within its row and within its column.
SkirvaneShipIndex Moved(int ship) {
    // Left from ship 5 adds 4 and gives 9; Right from 9 takes off 4 and gives 5. Up adds all rows
    // but one instead of subtracting a row, because % would keep a negative sign. With 25 ships,
    // Up from 2 gives 22 and Down from 22 gives 2. Both wraps rely on the number of ships being a
    // multiple of kGridColumns.
    const int column = ship % kGridColumns;
    if (MenuKeys.any(MenuKey::Left, MenuKey::Right))
        ship += (column + (MenuKeys[MenuKey::Left] ? kGridColumns - 1 : 1)) % kGridColumns - column;
    else
        ship += MenuKeys[MenuKey::Up] ? SKIRVANE_SHIP_COUNT - kGridColumns : kGridColumns;
    return static_cast<SkirvaneShipIndex>(ship % SKIRVANE_SHIP_COUNT);
}

bool PickGridInput(GridPick& pick) {
    MeleeState& state = pick.melee;
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
    if (!BeginMeleeFrame(state))
        return false;
    if (MenuKeys.any(MenuKey::Select, MenuKey::Cancel)) {
        // The result stays false on every other way out, so an abort counts as no pick.
        pick.pickResult = MenuKeys[MenuKey::Select];
        return false;
    }
    if (MenuKeys[MenuKey::Special]) {
        ShowSpinSlides(state.currentShip, state.music.get());
    } else if (MenuKeys.any(MenuKey::Left, MenuKey::Right, MenuKey::Up, MenuKey::Down)) {
        state.currentShip = Moved(state.currentShip);
        ShowCursorMove(state);
    }
    return EndMeleeFrame(state);
}

} // namespace

void BuildPickGrid(MeleeState& state) {
    Frame* const background = PickGridBackground(state);
    state.pickGrid.reset(FrameSet_New(FrameSetFlag::Pixmap, background->size.width, background->size.height, 1));
    Frame* const grid = FrameSet_FirstFrame(state.pickGrid.get());
    // DrawPickWindow adds the hot spot to the corner to find the origin, and measures the cursor's
    // cell from there, so the copy needs the background's own.
    Frame_SetHotSpot(grid, background->hotSpot);

    const FrameDrawing drawing{grid};
    Draw_Stamp({{}, background});
    for (int ship = 0; ship < SKIRVANE_SHIP_COUNT; ++ship)
        StampIfAny(IconPosition(ship), MasterListIcons(ship));
}

void FreePickGrid(MeleeState& state) {
    state.pickGrid.reset();
}

// Spans both fleets, from the upper one's first slot to the lower one's last, and centres the grid
// across them. It sits at the top while the lower fleet is edited, and otherwise drops by the
// height left over.
Rect GetPickGridRect(const MeleeState& state) {
    Rect fleets;
    UnionRect(GetFleetSlotBox(kUpperTeam, 0), GetFleetSlotBox(kLowerTeam, MELEE_FLEET_SIZE - 1), fleets);
    const Extent size = PickGridBackground(state)->size;
    const int drop = state.cursor.side == kLowerTeam ? 0 : fleets.extent.height - size.height;
    return {fleets.corner + Point{(fleets.extent.width - size.width) / 2, drop}, size};
}

void DrawPickWindow(const MeleeState& state) {
    Frame* const grid = FrameSet_FirstFrame(state.pickGrid.get());
    const Point origin = GetPickGridRect(state).corner + grid->hotSpot;
    Draw_Stamp({origin, grid});
    DrawPickCell(origin, state.currentShip, state.cursorLit);
}

std::optional<SkirvaneShipIndex> DoShipPick(MeleeState& state) {
    // An empty slot leaves currentShip alone, as kNoShip is not a cell of the grid.
    if (state.shipUnderCursor() != kNoShip)
        state.currentShip = state.shipUnderCursor();
    state.currentItem = MeleeItem::PickGrid;
    ShowCursorMove(state);

    GridPick pick{PickGridInput, state};
    RunInputLoop(pick, PendingInput::Discard);
    state.currentItem = MeleeItem::FleetEditor;
    return pick.pickResult ? std::optional{state.currentShip} : std::nullopt;
}
