/*
 * Runs the menu of owned devices in the status strip. DoDeviceMenu fills the list, draws it and
 * hands control to the input loop, which calls DeviceMenuInput for each pass until it returns
 * false. The list is shown in pages of five rows: list.top is the index of the first visible
 * device, state.current that of the highlighted one. A move inside the page repaints two rows, a
 * move to another page repaints everything.
 */
#include <algorithm>
#include <string_view>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/locks.h"
#include "vtl/core_content.h"
#include "vtl/devices/devices.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_panel.h"

namespace {

constexpr int kRowsShown = 5;
constexpr int kRowPitch = 18;
constexpr int kFirstRowY = 35;
constexpr int kFirstPictureY = 34;
constexpr int kPictureX = 4;
constexpr Rect kListBox{{2, 20}, {60, 109}};
constexpr Point kTitleAt{31, 27};
constexpr int kNameX = 20;
constexpr Extent kNameBox{41, 14};
// The middle of the name box: 20 + 41 / 2 gives 40 in whole pixels.
constexpr int kNameCentreX = 40;
constexpr int kFirstLineDrop = 6;
constexpr int kSecondLineDrop = 7;

constexpr Color kBoxLight{132, 132, 132};
constexpr Color kBoxDark{66, 66, 66};
constexpr Color kBoxFill{0, 0, 165};
constexpr Color kTitleColor{82, 255, 255};
constexpr Color kHighlightFill{82, 82, 255};
constexpr Color kHighlightText{82, 255, 255};
constexpr Color kPlainText{0, 165, 165};

/// An old index from here on redraws the whole list.
constexpr int kWholeList = kDeviceCount + 1;
// Lies above kWholeList, so passing it as the old index draws the complete list.
constexpr int kNothingHighlighted = 65535;
constexpr Ticks kMenuFrame = 28;

constexpr MenuKeyBits kListMoves{ClickKey::Up,    ClickKey::Down,   ClickKey::Left,
                                 ClickKey::Right, ClickKey::PageUp, ClickKey::PageDown};

Frame* DevicePicture(int id) {
    // Device pictures follow one another in MiscDataFrame; an id beyond its last frame gives null,
    // and the caller then draws the name alone.
    const int index = kFirstDevicePicture + id;
    if (!MiscDataFrame || index >= Frame_Count(MiscDataFrame))
        return nullptr;
    return Frame_AtIndex(MiscDataFrame, index);
}

void DrawCentred(Point at, std::string_view text) {
    Font_DrawText({.baseline = at, .text = text, .align = TextAlign::Center});
}

// Row 2, for example, starts at 35 + 18 * 2 = 71.
int RowY(int row) {
    return kFirstRowY + kRowPitch * row;
}

/// The step of the highlight that the keys of this pass ask for.
int RequestedStep() {
    // The first match wins, so Up together with Down moves up.
    if (MenuKeys.any(MenuKey::Up, MenuKey::Left))
        return -1;
    if (MenuKeys.any(MenuKey::Down, MenuKey::Right))
        return 1;
    if (MenuKeys[MenuKey::PageDown])
        return kRowsShown;
    if (MenuKeys[MenuKey::PageUp])
        return -kRowsShown;
    return 0;
}

bool GameLost() {
    return GameState.flagship.crew == kFlagshipLostCrew;
}

} // namespace

// Takes a row on the visible page, not an index into the list, and draws into the current context,
// which the caller must have set. Filling the box first erases the old text and highlight.
void DrawDeviceRow(int row, int id, bool highlighted) {
    const int y = RowY(row);
    Context_SetFgColor(highlighted ? kHighlightFill : kBoxFill);
    Draw_FilledRect({{kNameX, y}, kNameBox});
    Font* previous = Context_SetFont(TinyFont);
    Context_SetFgColor(highlighted ? kHighlightText : kPlainText);
    const auto [first, second] = NameLines(GameText(GameString::FirstDeviceName, id));
    DrawCentred({kNameCentreX, y + kFirstLineDrop}, first);
    if (!second.empty())
        DrawCentred({kNameCentreX, y + kFirstLineDrop + kSecondLineDrop}, second);
    Context_SetFont(previous);
}

void DrawDeviceList(const DeviceList& list) {
    DrawBevelBox(kListBox, 1, kBoxLight, kBoxDark, kBoxFill);
    Font* previous = Context_SetFont(ZarnithFont);
    Context_SetFgColor(kTitleColor);
    DrawCentred(kTitleAt, GameText(GameString::DevicesTitle));
    Context_SetFont(previous);
    // A last page may be short: with top 5 and count 7 only rows 0 and 1 are drawn.
    for (int row = 0; row < kRowsShown && list.top + row < list.count; ++row) {
        const int id = list.ids[static_cast<std::size_t>(list.top + row)];
        if (Frame* picture = DevicePicture(id))
            Draw_Stamp({{kPictureX, kFirstPictureY + kRowPitch * row}, picture});
        DrawDeviceRow(row, id, false);
    }
}

void DrawDeviceSelection(const DeviceList& list, int oldIndex, int newIndex) {
    // Destroyed in reverse order: the batch ends while the status context is still current, and
    // the lock goes last.
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope status{StatusContext};
    const DrawBatch batch;
    if (oldIndex >= kWholeList) {
        DrawDeviceList(list);
    } else if (oldIndex != newIndex && oldIndex >= 0 && oldIndex < list.count) {
        // Subtracting top gives the row, which is right only while the old index is on the visible
        // page; page changes pass kWholeList instead.
        DrawDeviceRow(oldIndex - list.top, list.ids[static_cast<std::size_t>(oldIndex)], false);
    }
    if (newIndex >= 0 && newIndex < kDeviceCount && newIndex < list.count)
        DrawDeviceRow(newIndex - list.top, list.ids[static_cast<std::size_t>(newIndex)], true);
}

bool DeviceMenuInput(DeviceMenuState& state) {
    if (AbortRequested() || MenuKeys[MenuKey::Cancel])
        return false;
    DeviceList& list = *state.list;
    if (list.count == 0)
        return false;
    if (MenuKeys[MenuKey::Select]) {
        DeviceUse use;
        {
            // The inner block releases the lock before any sound is played.
            const MutexGuard graphics{GraphicsMutex};
            use = UseDevice(list.ids[state.current]);
        }
        if (use == DeviceUse::Nothing)
            PlayMenuSoundEffect(MenuSound::Refusal);
        else if (use == DeviceUse::Used)
            PlayMenuSoundEffect(MenuSound::Confirm);
        // The menu stays open only when the device did nothing. An outcome other than Nothing and
        // Used closes it without a sound.
        return use == DeviceUse::Nothing;
    }
    // Counted signed, so that a step up from the first row stops there.
    const int current = state.current;
    // With 7 devices and the highlight on 5, PageDown asks for 10 and gets 6.
    const int next = std::clamp(current + RequestedStep(), 0, static_cast<int>(list.count) - 1);
    if (next != current) {
        if (next < list.top || next >= list.top + kRowsShown) {
            // Rounds down to a page start: next 7 gives top 5, so the highlight lands on row 2.
            list.top = static_cast<std::uint16_t>(next - next % kRowsShown);
            DrawDeviceSelection(list, kWholeList, next);
        } else {
            DrawDeviceSelection(list, current, next);
        }
        state.current = static_cast<std::uint16_t>(next);
    }
    // Paces the loop and limits how fast a held key moves the highlight.
    Thread_Sleep(kMenuFrame);
    return true;
}

bool DoDeviceMenu() {
    // Must outlive the input loop, because the state holds only a pointer to it.
    DeviceList list;
    DeviceMenuState state{.inputFunc = DeviceMenuInput, .list = &list};
    list.count = static_cast<std::uint16_t>(ListOwnedDevices(list.ids));
    if (list.count == 0)
        return false;
    DrawDeviceSelection(list, kNothingHighlighted, 0);
    SetMenuClickSounds(kListMoves, ClickKey::Select);
    RunInputLoop(state, PendingInput::Discard);
    // Puts the click sounds back to the arrow keys, whichever way the loop ended.
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);

    if (GameLost() || AbortRequested())
        return false;
    {
        const MutexGuard graphics{GraphicsMutex};
        RedrawFlagshipPanel(PanelPart::Gauges);
    }
    // True only if the game goes on with neither the portal state set nor an encounter about to
    // start.
    return GetState(State::OwnPortal) == 0 && !ActivityWord.has(ActivityFlag::StartEncounter) && !GameLost();
}
