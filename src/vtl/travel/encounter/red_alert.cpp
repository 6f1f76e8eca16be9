/*
 * Shows the red-alert screen and returns the player's choice. RedAlertScreen answers at once from
 * a preset if there is one; otherwise it sounds the alarm, draws the scene under GraphicsMutex,
 * and lets the mutex go before the menu runs, since the menu code takes it for itself.
 * RunInputLoop then repeats EncounterMenuInput until it returns false, and the option left in
 * EncounterMenuState is the answer.
 */
#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/options_menu.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/encounter/fleet_ring.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

std::optional<EncounterChoice> presetAnswer;

constexpr int kEncounterMenu = GroupFirst(GameMenuGroup::Encounter);
constexpr Color kAlertTitleBlue{0, 0, 165};
constexpr int kFirstTitleLine = 10;
constexpr int kTitleLineSpacing = 12;
/// The middle of the space window, in its own coordinates.
constexpr Point kWindowCentre{kSpaceWindow.extent.width >> 1, kSpaceWindow.extent.height >> 1};
constexpr Rect kWholeScreen{{0, 0}, {ScreenWidth, ScreenHeight}};

struct EncounterMenuState {
    bool (*inputFunc)(EncounterMenuState&);
    bool started = false;
    std::uint8_t option = 0;
};

/// Plays the alarm to its end. The caller holds GraphicsMutex.
void SoundTheAlarm() {
    MusicRef alarm = GetMusicResource("music.redalert");
    StartGameMusic(alarm, false, kBackgroundPriority);
    {
        // The alarm plays out with the mutex released, so drawing elsewhere is not blocked
        // meanwhile.
        const MutexRelease waiting{GraphicsMutex};
        WaitForSoundEnd(kAllChannels);
    }
    HaltGameMusic();
    FreeMusic(alarm);
}

void DrawTitleLine(int line, const char* text) {
    // The three lines have their baselines at 10, 22 and 34.
    const Point baseline{kWindowCentre.x + 1, kFirstTitleLine + line * kTitleLineSpacing};
    DrawPlainText({baseline, text, TextAlign::Center}, MicroFont, kAlertTitleBlue);
}

void DrawWhereShipsWereSighted() {
    if (IsHyperspaceFlight()) {
        DrawTitleLine(0, GameText(GameString::ShipsSightedInHyperspace));
        DrawTitleLine(1, GameText(GameString::ShipsSightedInHyperspace, 1));
        return;
    }
    DrawTitleLine(0, GameText(GameString::ShipsSightedNear));
    // The buffer starts zeroed, so without a current star the second line is simply empty.
    std::array<char, 64> starName{};
    if (CurrentStar)
        BuildStarName(*CurrentStar, starName);
    DrawTitleLine(1, starName.data());
    FlagshipName location = GameState.flagship.locationName;
    // The name may fill its array to the last byte; the end mark is forced on a copy, so the
    // flagship's own name is not changed.
    location.back() = '\0';
    DrawTitleLine(2, location.data());
}

/// Centres the frame on the point.
void StampCentred(Point centre, Frame* frame) {
    if (!frame)
        return;
    const Point corner{centre.x - frame->size.width / 2, centre.y - frame->size.height / 2};
    // The hot spot is added because a stamp is placed by it. A 20 by 10 frame centred on (100, 60)
    // has its corner at (90, 55) wherever its hot spot lies.
    Draw_Stamp({corner + frame->hotSpot, frame});
}

/// One icon a ship; a ship without end stands for all the places that follow it.
void DrawFleetAround() {
    const FleetShipEntry* entry = GameState.global.encounterQueue.head;
    for (int index = 0; entry && index < kMostFleetIcons; ++index) {
        const Point offset = FleetIconOffset(index);
        StampCentred({kWindowCentre.x + offset.x, kWindowCentre.y + offset.y}, entry->icons);
        // The walk stays on an endless ship, so its icon fills every place up to the sixtieth.
        // Ships of a longer fleet get no icon.
        if (entry->crew != kEndlessShipsCrew)
            entry = entry->succ;
    }
}

void DrawRedAlert() {
    Frame* segue = LoadFirstFrame("graphics.segue");
    // The old screen is saved before anything is drawn, as the cross-fade at the end starts from
    // it.
    Screen_CopyToTransition(&kWholeScreen);
    {
        const DrawBatch batch;
        ClearToColor(kBlack);
        if (segue)
            Draw_Stamp({segue->hotSpot, segue});
        DrawWhereShipsWereSighted();
        StampCentred(kWindowCentre, PlanetFrames.large);
        // In the final battle the large picture stands alone.
        if (!IsFinalBattle())
            DrawFleetAround();
    }
    FreeFrames(segue);
    Screen_StartTransition(kCrossFade, &kWholeScreen);
}

void ShowMenuAgain(std::uint8_t option) {
    DrawGameMenu(kEncounterMenu, option);
    const MutexGuard graphics{GraphicsMutex};
    SetFlashRectangle(FlashArea::StatusMenu);
}

/// False ends the menu.
bool ChooseOption(EncounterMenuState& menu) {
    switch (static_cast<EncounterChoice>(menu.option)) {
    case EncounterChoice::Converse:
    case EncounterChoice::Attack:
        // Attack is turned into Converse here, which keeps the promise that the final battle
        // always begins with talk.
        if (IsFinalBattle())
            menu.option = static_cast<std::uint8_t>(EncounterChoice::Converse);
        return false;
    case EncounterChoice::GameMenu:
        // False means that the game is being left: the option stays GameMenu and becomes the
        // answer. Otherwise the encounter menu has to be drawn again.
        if (!InGameOptionsMenu())
            return false;
        ShowMenuAgain(menu.option);
        return true;
    }
    std::printf("Unknown option: %d\n", menu.option);
    return true;
}

bool EncounterMenuInput(EncounterMenuState& menu) {
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    // An abort overrides whatever is selected, so the caller sees GameMenu.
    if (AbortRequested()) {
        menu.option = static_cast<std::uint8_t>(EncounterChoice::GameMenu);
        return false;
    }
    // The first call ignores Select, so a key still down from before the menu opened cannot choose
    // Converse unseen.
    const bool firstCall = !std::exchange(menu.started, true);
    if (!firstCall && MenuKeys[MenuKey::Select])
        return ChooseOption(menu);
    // The pause keeps the loop from spinning while the menu has nothing to do.
    if (!StepGameMenu(menu.option, kEncounterMenu))
        Thread_Sleep(kMenuFrameTicks);
    return true;
}

} // namespace

void SetRedAlertAnswer(const EncounterChoice* answer) {
    // The choice is copied, so the caller's variable need not outlive the call.
    presetAnswer = answer ? std::optional<EncounterChoice>{*answer} : std::nullopt;
}

EncounterChoice RedAlertScreen() {
    // A preset skips the alarm, the drawing and the menu alike.
    if (presetAnswer)
        return IsFinalBattle() ? EncounterChoice::Converse : *presetAnswer;
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope space{SpaceContext};
        Context_SetFont(TinyFont);
        SoundTheAlarm();
        DrawRedAlert();
    }
    // The option starts at 0, so Converse is selected first.
    EncounterMenuState menu{.inputFunc = EncounterMenuInput};
    DrawGameMenu(kEncounterMenu, menu.option);
    {
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(FlashArea::StatusMenu);
    }
    RunInputLoop(menu, PendingInput::Discard);
    {
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
    }
    // EncounterMenuInput sets the click sounds on every call; they are cleared so that they do not
    // carry over to the next screen.
    SetMenuClickSounds({}, {});
    return static_cast<EncounterChoice>(menu.option);
}
