#include "vtl/starsystem/system_menu.h"

#include <cstdint>

#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/locks.h"
#include "support/options.h"
#include "vtl/devices/devices.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/options_menu.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/cargo_display.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/roster/escort_roster.h"
#include "vtl/travel/starmap/star_map.h"

namespace {

constexpr int kNavigationMenu = GroupFirst(GameMenuGroup::Navigation);
constexpr Activity kLoadRequest = Activity{ActivityFlag::LoadPending};

struct SystemMenuState {
    bool (*inputFunc)(SystemMenuState& state);
    SystemVisit* visit;
    std::uint8_t item;
};

bool MenuMustEnd() {
    return ActivityWord.hasAny(ActivityFlag::LoadPending, ActivityFlag::Abort) ||
           GameState.flagship.crew == kFlagshipLostCrew;
}

/// A screen of its own covered the view and the menu: both come back.
void ShowAgain(const SystemMenuState& menu) {
    {
        MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        const DrawBatch batch;
        if (IsInInnerView())
            DrawInnerView(*menu.visit);
        else
            DrawOuterView(*menu.visit);
        // The flight is held while the menu is open, so the flagship is shown where it waits.
        const FlagshipLocation& location = GameState.global.location;
        Draw_Stamp(
            {.origin = location.displayPosition, .frame = Frame_AtIndex(SystemArt.flagship, location.frameIndex)});
    }
    DrawGameMenu(kNavigationMenu, menu.item);
}

/// Icon menus offer the way back to the flight after a screen that covered the view; text menus keep the choice.
void OfferNavigate(SystemMenuState& menu) {
    if (opt_textmenu != PresentationStyle::Pc)
        menu.item = ItemNumber(GameMenuItem::Navigate);
}

/// The item chosen: false ends the menu. The cargo has no screen yet.
bool ChooseItem(SystemMenuState& menu) {
    switch (static_cast<GameMenuItem>(menu.item)) {
    case GameMenuItem::Navigate:
        return false;
    case GameMenuItem::StarMap:
        // Whether a course was set or the chart only looked at, the flight goes on at once.
        RunStarMap();
        if (!ActivityWord.has(ActivityFlag::Abort)) {
            MutexGuard graphics{GraphicsMutex};
            SelectSpaceWindow();
            RedrawWithCrossFade(*menu.visit);
        }
        return false;
    case GameMenuItem::Roster:
        if (RunEscortRoster())
            OfferNavigate(menu);
        ShowAgain(menu);
        return true;
    case GameMenuItem::Cargo:
        ShowCargoDisplay();
        OfferNavigate(menu);
        DrawGameMenu(kNavigationMenu, menu.item);
        return true;
    case GameMenuItem::GameMenu:
        if (!InGameOptionsMenu())
            return false;
        OfferNavigate(menu);
        ShowAgain(menu);
        return true;
    case GameMenuItem::Devices:
        if (DoDeviceMenu()) {
            OfferNavigate(menu);
            DrawGameMenu(kNavigationMenu, menu.item);
        }
        return !ActivityWord.has(ActivityFlag::StartEncounter);
    default:
        break;
    }
    // The cargo is still to come.
    PlayMenuSoundEffect(MenuSound::Refusal);
    // A pending load opens the game menu by itself; refused, it waits for the player like any other choice.
    PreviousActivity = Activity::fromBits(PreviousActivity.bits() & ~kLoadRequest.bits());
    return true;
}

bool SystemMenuInput(SystemMenuState& menu) {
    if (MenuMustEnd())
        return false;
    const bool loadPending = PreviousActivity == kLoadRequest;
    {
        MutexGuard graphics{GraphicsMutex};
        if (StepGameMenu(menu.item, kNavigationMenu))
            return true;
    }
    if (!MenuKeys[MenuKey::Select] && !loadPending) {
        Thread_Sleep(kMenuFrameTicks);
        return true;
    }
    {
        MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
    }
    if (!ChooseItem(menu))
        return false;
    if (ActivityWord.has(ActivityFlag::Abort))
        return true;
    MutexGuard graphics{GraphicsMutex};
    SetFlashRectangle(FlashArea::StatusMenu);
    return true;
}

} // namespace

void RunSystemMenu(SystemVisit& visit) {
    SystemMenuState menu{.inputFunc = SystemMenuInput, .visit = &visit, .item = ItemNumber(GameMenuItem::StarMap)};
    if (PreviousActivity == kLoadRequest)
        menu.item = ItemNumber(GameMenuItem::GameMenu);
    {
        MutexGuard graphics{GraphicsMutex};
        DrawGameMenu(kNavigationMenu, menu.item);
        DrawStatusLine();
        SetFlashRectangle(FlashArea::StatusMenu);
    }
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    RunInputLoop(menu, PendingInput::Discard);
    SetMenuClickSounds({}, {});
    MutexGuard graphics{GraphicsMutex};
    SetFlashRectangle(nullptr);
    DrawGameMenu(kNavigationMenu, static_cast<std::int16_t>(-ItemNumber(GameMenuItem::Navigate)));
}
