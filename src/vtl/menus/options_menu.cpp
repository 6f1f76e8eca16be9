/*
 * Runs the options menu and its settings page as two nested input loops, each driven by a frame
 * function that returns false to leave. Both keep the highlighted item, relative to its group, in
 * MenuScreen::item, which StepGameMenu moves and the frame functions act on. Settings are changed
 * directly in the game record, while quitting and loading show up as flags in ActivityWord that
 * decide the menu's result. Name editing runs a further loop inside the settings page, with
 * NameFieldChanged redrawing the field. GraphicsMutex is taken for each piece of drawing and not
 * across a loop.
 */
#include "vtl/menus/options_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/options.h"
#include "support/utf8.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/save_load_menu.h"
#include "vtl/menus/text_entry.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_line.h"
#include "vtl/status/status_titles.h"

namespace {

enum OptionsItem : std::uint8_t { Save, Load, Quit, Settings, Return };

// Values are relative to the settings group and must stay in step with GameMenuItem: Commander is
// 36 - 28 = 8, Leave is 38 - 28 = 10.
enum SettingsItem : std::uint8_t {
    SoundOn = 0,
    SoundOff = 1,
    MusicOn = 2,
    MusicOff = 3,
    ComputerOff = 4, ///< Then its levels 1 to 3.
    Commander = 8,
    Flagship = 9,
    Leave = 10,
};

constexpr int kOptionsGroup = GroupFirst(GameMenuGroup::Options);
constexpr int kSettingsGroup = GroupFirst(GameMenuGroup::Settings);
constexpr int kTopComputerLevel = 3;

// May be null. EditFlagshipName calls it at the end of each edit, an abandoned one included.
void (*NameChangeHook)() = nullptr;

struct MenuScreen {
    bool (*inputFunc)(MenuScreen&);
    std::uint8_t item = 0;
};

bool IsOn(GameOption option) {
    return GameState.global.options.has(option);
}

// Takes GraphicsMutex itself. The name editor puts the flash rectangle on its own box, so the
// menu's blinking is switched off before an edit and on again after it.
void BlinkMenuArea(bool on) {
    const MutexGuard graphics{GraphicsMutex};
    if (on)
        SetFlashRectangle(FlashArea::StatusMenu);
    else
        SetFlashRectangle(nullptr);
}

void ShowSettingHint(int item) {
    char hint[96];
    FormatSettingHint(hint, item);
    const MutexGuard graphics{GraphicsMutex};
    DrawStatusLine(hint);
}

// The name fields of the status column, while they are edited.
struct NameFieldLook {
    // The box and the centre are in the coordinates of StatusContext, which has to be current when
    // they are drawn.
    Rect box;
    Font* font;
    Color boxColor;
    Color textColor;
    Point centre;
};

NameFieldLook LookOf(NameField which) {
    if (which == NameField::Commander)
        return {{{3, 10}, {58, 7}}, TinyFont, {82, 82, 255}, {82, 255, 255}, {31, 16}};
    return {{{2, 20}, {60, 7}}, ZarnithFont, {123, 0, 0}, {255, 82, 0}, {32, 26}};
}

enum NameFieldFlag { Editing = 1, Joystick = 2 };

/// The text's bounds and the advance of each character; null when it does not leave room in its box.
std::optional<Rect> MeasureName(TextRecord& record, const NameFieldLook& look, std::span<std::uint8_t> advances) {
    // The text is measured in the context's current font, so the field's font is set for the call
    // and the old one put back before either return.
    Font* const oldFont = Context_SetFont(look.font);
    Rect bounds{};
    Font_TextRect(record, bounds, advances);
    Context_SetFont(oldFont);
    // In the commander's box, 58 wide, a text of 55 pixels passes and one of 56 does not.
    if (bounds.extent.width + 2 >= look.box.extent.width)
        return std::nullopt;
    return bounds;
}

/// Draws the field as it is being edited; false, with nothing drawn, when the text would not fit its box.
bool DrawNameField(const char* text, NameField which, int cursor, int flags) {
    // Without Editing the field is redrawn from the game record. `text` and `cursor` are not
    // touched on this path, so the text may be null.
    if ((flags & Editing) == 0) {
        const MutexGuard graphics{GraphicsMutex};
        which == NameField::Commander ? DrawCommanderName() : DrawFlagshipName(true);
        return true;
    }
    const NameFieldLook look = LookOf(which);
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope status{StatusContext};
    std::array<std::uint8_t, 32> advances{};
    TextRecord record{look.centre, text, TextAlign::Center};
    const auto bounds = MeasureName(record, look, advances);
    if (!bounds)
        return false;

    // The cursor counts characters and not bytes, hence the UTF-8 length. A cursor past the end is
    // treated as standing at the end.
    const int length = static_cast<int>(Utf8_Length(text));
    const int before = std::min(cursor, length);
    int x = bounds->corner.x;
    for (int i = 0; i < before; ++i)
        x += advances[static_cast<std::size_t>(i)];
    int width = 1;
    // At the end of the text the cursor is a bar one pixel wide. Before a character it starts one
    // pixel further left, and in joystick mode it covers that character: an advance of 6 gives a
    // width of 7, or 8 for the last character.
    if (before < length) {
        x -= 1;
        if ((flags & Joystick) != 0)
            width = advances[static_cast<std::size_t>(before)] + (before == length - 1 ? 2 : 1);
    }
    {
        // The order matters: the box wipes the old text, the black cursor goes over the box, and
        // the text comes last so that it stays readable on the cursor.
        const DrawBatch batch;
        Context_SetFgColor(look.boxColor);
        Draw_FilledRect(look.box);
        Context_SetFgColor(kBlack);
        Draw_FilledRect({{x, look.box.corner.y}, {width, look.box.extent.height}});
        DrawPlainText(record, look.font, look.textColor);
    }
    SetFlashRectangle(&look.box);
    return true;
}

bool NameFieldChanged(TextEntryState& entry) {
    // The owner points to the `which` parameter of EditFlagshipName, which lives until
    // RunTextEntry returns. The result is false when the text is too wide for its box.
    const auto which = *static_cast<const NameField*>(entry.owner);
    return DrawNameField(entry.buffer.data(), which, entry.cursor, entry.joystickMode ? Editing | Joystick : Editing);
}

void RestoreClickSounds() {
    SetMenuClickSounds(kArrowKeys, MenuKeyBits{ClickKey::Select});
}

// Cycles through the levels 0, 1, 2, 3 and back to 0. ComputerFights is set for the levels above 0
// and cleared at 0, and the item follows the level: from level 1 it goes to 2 and shows item 6.
void StepComputerControl(MenuScreen& page) {
    Flags<GameOption>& options = GameState.global.options;
    const int level = ComputerControlLevel(options);
    const int next = level < kTopComputerLevel ? level + 1 : 0;
    SetComputerControlLevel(options, next);
    options = next > 0 ? options | GameOption::ComputerFights : options.without(GameOption::ComputerFights);
    page.item = static_cast<std::uint8_t>(ComputerOff + next);
}

// The item has to change together with its switch, since the menu shows the state by which item is
// highlighted. The default case gets items 4 to 7; SettingsPageFrame deals with Leave before it
// calls this.
void ChooseSetting(MenuScreen& page) {
    switch (page.item) {
    case SoundOn:
    case SoundOff:
        ToggleSoundSwitch();
        page.item = page.item == SoundOn ? SoundOff : SoundOn;
        break;
    case MusicOn:
    case MusicOff:
        ToggleMusicSwitch();
        page.item = page.item == MusicOn ? MusicOff : MusicOn;
        break;
    case Commander:
    case Flagship:
        EditFlagshipName(page.item == Commander ? NameField::Commander : NameField::Flagship);
        return;
    default:
        StepComputerControl(page);
        break;
    }
    DrawGameMenu(kSettingsGroup, page.item);
}

bool SettingsPageFrame(MenuScreen& page) {
    if (AbortRequested() || MenuKeys[MenuKey::Cancel])
        return false;
    if (!MenuKeys[MenuKey::Select]) {
        // The step may be handled without moving the highlight, so the hint is drawn again only
        // when the item differs. The sleep paces the frames in which no step was handled.
        const std::uint8_t before = page.item;
        if (!StepGameMenu(page.item, kSettingsGroup))
            Thread_Sleep(kMenuFrameTicks);
        else if (page.item != before)
            ShowSettingHint(page.item);
        return true;
    }
    if (page.item == Leave)
        return false;
    ChooseSetting(page);
    // Comes after the choice because the hint's on or off is read from the options and not from
    // the item.
    ShowSettingHint(page.item);
    return true;
}

/// Runs the save or load screen from the menu. True when the menu is to close.
bool SaveOrLoad(bool saving) {
    BlinkMenuArea(false);
    // The result goes straight back through OptionsMenuFrame, where false ends the menu. When
    // SaveLoadMenu returns true the menu ends with its blinking already off; otherwise the
    // blinking resumes and the menu stays open.
    if (SaveLoadMenu(saving, false))
        return false;
    BlinkMenuArea(true);
    return true;
}

bool OptionsMenuFrame(MenuScreen& menu) {
    if (AbortRequested() || MenuKeys[MenuKey::Cancel])
        return false;
    if (!MenuKeys[MenuKey::Select]) {
        if (!StepGameMenu(menu.item, kOptionsGroup))
            Thread_Sleep(kMenuFrameTicks);
        return true;
    }
    switch (menu.item) {
    case Save:
    case Load:
        return SaveOrLoad(menu.item == Save);
    case Quit:
        return !AskQuitConfirmation();
    case Settings:
        RunSettingsPage();
        // The settings page has drawn its own group in the menu box, so the options group is put
        // back with the same item lit.
        DrawGameMenu(kOptionsGroup, Settings);
        return true;
    default:
        return false;
    }
}

bool PlayGoesOn() {
    return !ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending);
}

} // namespace

// The tests run upwards through the item ranges 0-1, 2-3, 4-7 and 8-9, so their order matters.
// Sound and music are stored as "off" options and are therefore negated. From Leave on the hint is
// empty, which blanks the status line.
void FormatSettingHint(std::span<char> buffer, int item) {
    const auto onOff = [](bool on) { return GameText(on ? GameString::SwitchOn : GameString::SwitchOff); };
    if (item <= SoundOff) {
        std::snprintf(buffer.data(), buffer.size(), "%s %s", GameText(GameString::SoundHint),
                      onOff(!IsOn(GameOption::SoundOff)));
    } else if (item <= MusicOff) {
        std::snprintf(buffer.data(), buffer.size(), "%s %s", GameText(GameString::MusicHint),
                      onOff(!IsOn(GameOption::MusicOff)));
    } else if (item < Commander) {
        const bool text = opt_textmenu == PresentationStyle::Pc;
        // Only the text style marks the level: items 4 and 5 add nothing, 6 adds "+" and 7 adds
        // "++".
        const char* level = !text ? "" : item == ComputerOff + 2 ? "+" : item == ComputerOff + 3 ? "++" : "";
        std::snprintf(buffer.data(), buffer.size(), "%s %s%s", GameText(GameString::ComputerHint),
                      onOff(IsOn(GameOption::ComputerFights)), level);
    } else if (item < Leave) {
        std::snprintf(buffer.data(), buffer.size(), "%s", GameText(GameString::TypeANameHint));
    } else if (!buffer.empty()) {
        buffer[0] = '\0';
    }
}

bool InGameOptionsMenu() {
    // Holds only when LoadPending is the sole content of PreviousActivity. The load screen then
    // stands in for the menu, and leaving it without success raises the abort flag, so the result
    // is false either way.
    if (PreviousActivity == Activity{ActivityFlag::LoadPending}) {
        DrawGameMenu(kOptionsGroup, Load);
        if (!SaveLoadMenu(false, true))
            ActivityWord.set(ActivityFlag::Abort);
        return false;
    }
    DrawGameMenu(kOptionsGroup, Save);
    BlinkMenuArea(true);
    RestoreClickSounds();
    MenuScreen menu{.inputFunc = OptionsMenuFrame, .item = Save};
    RunInputLoop(menu, PendingInput::Discard);
    BlinkMenuArea(false);
    return PlayGoesOn();
}

void RunSettingsPage() {
    // The page opens on the state that the sound is in.
    MenuScreen page{.inputFunc = SettingsPageFrame, .item = IsOn(GameOption::SoundOff) ? SoundOff : SoundOn};
    DrawGameMenu(kSettingsGroup, page.item);
    ShowSettingHint(page.item);
    RunInputLoop(page, PendingInput::Keep);
    const MutexGuard graphics{GraphicsMutex};
    // Called without a text, to replace the last setting's hint.
    DrawStatusLine();
}

void EditFlagshipName(NameField which) {
    BlinkMenuArea(false);
    // An empty text draws the bare box with the cursor before the first key arrives.
    DrawNameField("", which, 0, Editing);
    {
        const MutexGuard graphics{GraphicsMutex};
        DrawStatusLine(GameText(GameString::TypeANameHint));
    }
    FlagshipName typed{};
    TextEntryState entry{.buffer = typed, .cursor = 0, .onChange = NameFieldChanged, .owner = &which};
    // The typed name goes into the game record only when the entry is accepted; until then the
    // edit works on a local buffer.
    if (RunTextEntry(entry))
        (which == NameField::Commander ? GameState.flagship.commanderName : GameState.flagship.shipName) = typed;
    {
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
    }
    BlinkMenuArea(true);
    // Has to follow the assignment, because without Editing the field is drawn from the record. It
    // also removes the edit box after an abandoned edit.
    DrawNameField(nullptr, which, 0, 0);
    if (NameChangeHook)
        NameChangeHook();
    RestoreClickSounds();
}

bool NameFitsField(const char* name, NameField which) {
    const NameFieldLook look = LookOf(which);
    const ContextScope status{StatusContext};
    std::array<std::uint8_t, 32> advances{};
    TextRecord record{look.centre, name, TextAlign::Center};
    // Uses the same measurement as the editor's drawing, so both agree on which names fit.
    return MeasureName(record, look, advances).has_value();
}

void SetNameChangeHook(void (*hook)()) {
    NameChangeHook = hook;
}
