#include "vtl/starsystem/system_menu.h"

#include <cstdint>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/locks.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_line.h"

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

/// The item chosen: false ends the menu. Star map, devices, cargo, escorts and the game menu have no screen yet.
bool ChooseItem(SystemMenuState& menu) {
    if (menu.item == ItemNumber(GameMenuItem::Navigate))
        return false;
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
