/*
 * Runs the game menu in the middle of a flight. OpenFlightMenu steps out of the caller's draw
 * batch and graphics lock, loops on FlightMenuInput until that returns false, and puts everything
 * back. FlightMenuInput moves the highlight and, on Select, passes the item to Act, whose Choice
 * either ends the loop or has Restay draw the menu again.
 */
#include "vtl/travel/flight_menu.h"

#include <cstdint>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/options.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/devices/devices.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/options_menu.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/cargo_display.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/roster/escort_roster.h"
#include "vtl/travel/starmap/star_map.h"

namespace {

constexpr Ticks kReleaseWait = 420;
constexpr int kNavigation = GroupFirst(GameMenuGroup::Navigation);

struct FlightMenuState {
    bool (*inputFunc)(FlightMenuState&) = nullptr;
    bool initialised = false;
    // OpenFlightMenu draws the menu with this same item lit before the loop starts, so the two
    // must agree.
    std::uint8_t current = ItemNumber(GameMenuItem::StarMap);
};

/// What became of a choice.
enum class Choice : std::uint8_t {
    Leave, ///< The menu ends and flight resumes.
    Stay,  ///< The menu stays, its highlight on "back to navigation".
    Kept,  ///< The menu stays, its highlight where it was.
};

/// An item that is not the flight's.
Choice Refuse() {
    PlayMenuSoundEffect(MenuSound::Refusal);
    return Choice::Kept;
}

Choice Act(std::uint8_t item) {
    switch (static_cast<GameMenuItem>(item)) {
    case GameMenuItem::Navigate:
        return Choice::Leave;
    case GameMenuItem::StarMap:
        RunStarMap();
        return Choice::Leave;
    case GameMenuItem::Roster:
        return RunEscortRoster() ? Choice::Stay : Choice::Kept;
    case GameMenuItem::GameMenu:
        // The opposite of the roster's false: here it ends the menu.
        return InGameOptionsMenu() ? Choice::Stay : Choice::Leave;
    case GameMenuItem::Devices:
        if (DoDeviceMenu())
            return Choice::Stay;
        // A portal that opens or an encounter ends the flight's menu; a list that did nothing keeps it.
        return GetState(State::OwnPortal) != 0 || ActivityWord.has(ActivityFlag::StartEncounter) ? Choice::Leave
                                                                                                 : Choice::Kept;
    case GameMenuItem::Cargo:
        ShowCargoDisplay();
        return Choice::Stay;
    default:
        return Refuse();
    }
}

void Restay(FlightMenuState& state, Choice choice) {
    // While the game is being aborted the menu is not drawn again.
    if (AbortRequested())
        return;
    // In the Pc text style the highlight stays put even after Stay.
    if (choice == Choice::Stay && opt_textmenu != PresentationStyle::Pc)
        state.current = ItemNumber(GameMenuItem::Navigate);
    DrawGameMenu(kNavigation, state.current);
    const MutexGuard graphics{GraphicsMutex};
    SetFlashRectangle(FlashArea::StatusMenu);
}

bool FlightMenuInput(FlightMenuState& state) {
    if (IsLeavingGame() || GameState.flagship.crew == kFlagshipLostCrew)
        return false;
    Thread_Sleep(kMenuFrameTicks);
    // Select counts only when StepGameMenu reports nothing done, so one pass does not both move
    // and choose.
    if (StepGameMenu(state.current, kNavigation) || !MenuKeys[MenuKey::Select])
        return true;
    {
        // The flashing stops before the item runs, and the lock is dropped with this block, so
        // that Act starts without it.
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
    }
    const Choice choice = Act(state.current);
    if (choice == Choice::Leave)
        return false;
    Restay(state, choice);
    return true;
}

} // namespace

// The caller holds GraphicsMutex and has a draw batch open; both are in force again on return.
void OpenFlightMenu() {
    Gfx_Unbatch();
    const ContextScope space{SpaceContext};
    const Color background = Context_SetBgColor(kBlack);
    {
        // Gives up the caller's lock for the whole block, so that the guards inside can take it.
        // Locals go in reverse order, so the last guard lets go before this one takes the lock
        // back.
        const MutexRelease menu{GraphicsMutex};
        const MenuClickSounds clicks = GetMenuClickSounds();
        DrawGameMenu(kNavigation, ItemNumber(GameMenuItem::StarMap));
        {
            const MutexGuard graphics{GraphicsMutex};
            SetFlashRectangle(FlashArea::StatusMenu);
        }
        SetMenuClickSounds(kArrowKeys, ClickKey::Select);
        FlightMenuState state{.inputFunc = FlightMenuInput};
        RunInputLoop(state, PendingInput::Keep);
        // Puts back the click sounds that were in force before the menu.
        SetMenuClickSounds(clicks.move, clicks.select);

        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
        if (!IsLeavingGame()) {
            RedrawFlagshipPanel(PanelPart::Menu);
            // The lock is lent out again for the wait, which may last while a key is held down.
            const MutexRelease waiting{GraphicsMutex};
            WaitInputReleased(kReleaseWait, PendingInput::Keep);
        }
    }
    Context_SetBgColor(background);
    // A choice in the menu may have ended the flight without FinishExit, so the groups are sorted
    // and their elements dropped here. If FinishExit has run already, this changes nothing.
    if (!ActivityWord.has(ActivityFlag::BattleRunning))
        MoveEngagedGroupsToFront();
    Gfx_Batch();
}
