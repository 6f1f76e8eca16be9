#include "vtl/battle/panel/ship_picker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/ship/ship_descriptor.h"
#include "vtl/content_handles.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flash_rectangle.h"

namespace {

// The escorts stand in two rows of six, with the flagship in a column of its own between the third and the fourth.
constexpr int kRows = 2;
constexpr int kEscortColumns = 6;
constexpr int kFlagshipColumn = 3;

// Counted from the window's corner.
constexpr Point kFirstIcon{5, 16};
constexpr Extent kIconSize{16, 16};
constexpr int kCellPitch = 20;
constexpr Rect kFlagshipCell{{63, 2}, {26, 52}};
/// The highlight of an escort's cell, in the first column and row.
constexpr Rect kFirstHighlight{{3, 14}, {20, 20}};
/// How much further right the highlight of a cell past the flagship's column lies.
constexpr int kPastFlagshipShift = 6;
constexpr Rect kNameField{{6, 5}, {56, 7}};
constexpr Rect kCrewField{{92, 5}, {56, 7}};
constexpr int kFlagshipNameRise = 5;

constexpr int kHeaderFrame = 1;
/// Of StatusFrame.
constexpr int kCrossFrame = 3;

constexpr Color kFlagshipNameGrey{148, 148, 148};
/// The frame around the cell under the cursor: the flash alone brightens a black cell and its dark border too little
/// to be seen.
constexpr Color kCursorYellow{255, 222, 82};
constexpr Color kCaptainBrown{165, 82, 0};
constexpr Color kFledBlue{0, 0, 165};

struct PickerState;
bool PickShipFrame(PickerState& state);

struct PickerState {
    bool (*inputFunc)(PickerState&) = PickShipFrame;
    bool started = false;
    CombatShip* chosen = nullptr;
    int column = kFlagshipColumn;
    int row = 0;
    Point origin;
    Rect flashing; ///< Where the flash is, in the space window.
};

/// Where the flash is, in the space window.
Rect CursorHighlight(const PickerState& state) {
    if (state.column == kFlagshipColumn)
        return {state.origin + kFlagshipCell.corner, kFlagshipCell.extent};
    const int shift = state.column > kFlagshipColumn ? kPastFlagshipShift : 0;
    const Point corner = kFirstHighlight.corner + Point{kCellPitch * state.column + shift, kCellPitch * state.row};
    return {state.origin + corner, kFirstHighlight.extent};
}

Point IconCorner(int slot) {
    const int column = slot % kEscortColumns;
    const int pastFlagship = column >= kFlagshipColumn ? kFlagshipCell.extent.width : 0;
    return kFirstIcon + Point{kCellPitch * column + pastFlagship, kCellPitch * (slot / kEscortColumns)};
}

void DrawEscort(const CombatShip& ship, Point origin) {
    const Point corner = origin + IconCorner(ship.pickSlot);
    const bool gone = ship.shipId == ShipId::None;
    FillRect({corner, kIconSize}, kBlack);
    if (gone && ship.crew != 0) {
        FillStamp({corner, ship.icons}, kFledBlue);
        return;
    }
    StampIfAny(corner, ship.icons);
    if (gone)
        Draw_Stamp({corner - Point{1, 0}, Frame_AtIndex(StatusFrame, kCrossFrame)});
}

CombatShip* ShipUnderCursor(const PickerState& state) {
    if (state.column == kFlagshipColumn)
        return SideShipQueues[0].tail;
    const int slot = state.row * kEscortColumns + state.column - (state.column > kFlagshipColumn ? 1 : 0);
    for (CombatShip& ship : SideShipQueues[0])
        if (ship.succ && ship.pickSlot == slot && ship.shipId != ShipId::None)
            return &ship;
    return nullptr;
}

void DrawField(const Rect& field, Point origin, std::string_view text, Color color) {
    FillRect({origin + field.corner, field.extent}, kBlack);
    const Point baseline = origin + field.corner + Point{field.extent.width / 2, field.extent.height - 1};
    DrawPlainText({baseline, text, TextAlign::Center}, TinyFont, color);
}

std::string CrewText(int crew, int capacity) {
    if (crew == 0)
        return {};
    return crew < capacity ? std::to_string(crew) + "/" + std::to_string(capacity) : std::to_string(crew);
}

void DescribeChoice(PickerState& state) {
    std::string_view name;
    std::string crew;
    // The strip at the foot names the ship chosen: the flagship's own name, or an escort's kind.
    std::string_view caption;
    if (state.column == kFlagshipColumn) {
        const FlagshipRecord& flagship = GameState.flagship;
        name = flagship.commanderName.data();
        crew = CrewText(flagship.crew, CrewCapacity());
        caption = flagship.shipName.data();
    } else if (state.chosen) {
        name = TextAt(state.chosen->strings, state.chosen->captainIndex);
        crew = CrewText(state.chosen->crew, state.chosen->maxCrew);
        caption = TextAt(state.chosen->strings, kShipNameText);
    }
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope space{SpaceContext};
    const Rect highlight = CursorHighlight(state);
    // Moving the flash puts back what it covered; the window is then drawn anew, so that the cell left loses its
    // frame, and the flash takes the picture with the frame. Flashing the same cell again would take the brightened
    // picture for the one beneath, so the flagship's bay, which spans both rows, keeps its flash.
    const bool moved = highlight != state.flashing;
    if (moved)
        SetFlashRectangle(nullptr);
    {
        const DrawBatch batch;
        if (moved) {
            DrawPickerWindow(0, caption);
            const Color previous = Context_SetFgColor(kCursorYellow);
            Draw_RectOutline(highlight);
            Context_SetFgColor(previous);
        }
        DrawField(kNameField, state.origin, name, kCaptainBrown);
        DrawField(kCrewField, state.origin, crew, kCrewGreen);
    }
    if (moved) {
        SetFlashRectangle(&highlight);
        state.flashing = highlight;
    }
}

bool MoveCursor(PickerState& state) {
    const int across = MenuKeys[MenuKey::Right] - MenuKeys[MenuKey::Left];
    const int down = MenuKeys[MenuKey::Down] - MenuKeys[MenuKey::Up];
    state.column = WrapCoordinate(state.column + across, kEscortColumns + 1);
    state.row = WrapCoordinate(state.row + down, kRows);
    return across != 0 || down != 0;
}

bool PickShipFrame(PickerState& state) {
    if (AbortRequested()) {
        state.chosen = nullptr;
        return false;
    }
    const bool firstPass = !std::exchange(state.started, true);
    if (!firstPass && MenuKeys[MenuKey::Select] && state.chosen) {
        PlayMenuSoundEffect(MenuSound::Select);
        return false;
    }
    const bool moved = !firstPass && MoveCursor(state);
    if (moved)
        PlayMenuSoundEffect(MenuSound::Move);
    if (firstPass || moved) {
        state.chosen = ShipUnderCursor(state);
        DescribeChoice(state);
    }
    Thread_Sleep(kMenuFrameTicks);
    return true;
}

} // namespace

Rect DrawPickerWindow(int side, std::string_view caption) {
    Frame* window = LoadFirstFrame("graphics.pickship");
    if (!window)
        return {};
    const ContextScope space{SpaceContext};
    const DrawBatch batch;

    Rect area;
    Context_GetClipRect(area);
    const Extent size = window->size;
    const Point origin{(area.extent.width - size.width) / 2, (area.extent.height - size.height) / 2};
    Draw_Stamp({origin + window->hotSpot, window});
    if (side != 0)
        Draw_Stamp({origin, Frame_AtIndex(window, kHeaderFrame)});
    DrawPlainText({origin + Point{size.width / 2, size.height - kFlagshipNameRise}, caption, TextAlign::Center},
                  ZarnithFont, kFlagshipNameGrey);
    for (const CombatShip& ship : SideShipQueues[side == 0 ? 0 : 1])
        if (ship.captainIndex != 0)
            DrawEscort(ship, origin);

    FreeFrames(window);
    return {origin, size};
}

Rect DrawShipPicker(int side) {
    return DrawPickerWindow(side, GameState.flagship.shipName.data());
}

CombatShip* RunShipPicker() {
    if (SideShipsLeft[1] == 0)
        return nullptr;
    const ContextScope space{SpaceContext};
    PickerState state{.origin = DrawShipPicker(0).corner};
    {
        const MutexRelease choosing{GraphicsMutex};
        SetMenuClickSounds(kArrowKeys, ClickKey::Select);
        RunInputLoop(state, PendingInput::Discard);
    }
    SetFlashRectangle(nullptr);

    if (state.chosen && state.chosen == SideShipQueues[0].tail)
        SideShipsLeft[0] = 1; // Nothing follows the flagship.
    if (state.chosen)
        WaitForSoundEnd(kMenuSoundChannel);
    return state.chosen;
}
