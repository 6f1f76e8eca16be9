/*
 * Runs the orbit menu as an input loop. RunOrbitMenu installs a frame hook that turns the planet,
 * and each pass of OrbitMenuInput moves the highlight or hands a selected item to ChooseOrbitItem.
 * The OrbitChoice that comes back decides whether the loop ends, goes on as it was, or goes on
 * with the menu drawn again. GraphicsMutex is taken for short stretches of drawing and is not held
 * here while the screen of an item runs.
 */
#include "vtl/planets/orbit/orbit_menu.h"

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/options.h"
#include "vtl/controls.h"
#include "vtl/devices/devices.h"
#include "vtl/game_sound.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/options_menu.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/scan/scan_screen.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/state/activity.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/game_state.h"
#include "vtl/status/cargo_display.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/roster/escort_roster.h"
#include "vtl/travel/starmap/star_map.h"

namespace {

constexpr int kOrbitGroup = GroupFirst(GameMenuGroup::Orbit);

struct OrbitMenuState {
    // The step of the menu, carried in the state that RunInputLoop gets; the menu goes on as long
    // as it returns true.
    bool (*inputFunc)(OrbitMenuState&);
    std::uint8_t item = 0; ///< Relative to the orbit group.
};

void OrbitMenuHook() {
    MutexGuard graphics{GraphicsMutex};
    AdvancePlanetSpin(true);
}

void FlashMenu(bool on) {
    MutexGuard graphics{GraphicsMutex};
    if (on)
        SetFlashRectangle(FlashArea::StatusMenu);
    else
        SetFlashRectangle(nullptr);
}

bool OrbitMenuEnds() {
    return ActivityWord.hasAny(ActivityFlag::LoadPending, ActivityFlag::Abort) ||
           GameState.flagship.crew == kFlagshipLostCrew;
}

bool OrbitMenuInput(OrbitMenuState& state) {
    // Taken before the work of the pass, so that the sleep below fills up the rest of
    // kMenuFrameTicks instead of adding to it.
    const Ticks passEnd = Time_Now() + kMenuFrameTicks;
    // Tested first, so that a load, an abort or a lost crew that came out of the last pass ends
    // the menu before more input counts.
    if (OrbitMenuEnds())
        return false;
    const bool selected = MenuKeys[MenuKey::Select] != 0;
    // StepGameMenu stands first in the condition, so it runs whether or not select is pressed.
    // When it returns true, a select in the same pass is ignored.
    if (StepGameMenu(state.item, kOrbitGroup) || !selected) {
        Thread_SleepUntil(passEnd);
        return true;
    }

    FlashMenu(false);
    const OrbitChoice choice = ChooseOrbitItem(state.item);
    if (choice == OrbitChoice::Leave)
        return false;
    if (AbortRequested())
        return true;
    if (choice == OrbitChoice::StayOnLeave) {
        // Icon menus offer the way out after any screen that redrew the view.
        if (opt_textmenu != PresentationStyle::Pc)
            state.item = ItemNumber(GameMenuItem::Navigate);
        DrawGameMenu(kOrbitGroup, state.item);
    }
    FlashMenu(true);
    return true;
}

/// The chart covers the planet, which stops turning meanwhile. Setting a course ends the orbit.
OrbitChoice ShowStarMap() {
    // OrbitMenuHook would go on drawing the planet over the chart, so it is taken out until the
    // chart has closed.
    const InputLoopHook hook = SetFrameHook(nullptr);
    {
        MutexGuard graphics{GraphicsMutex};
        DrawSpaceWindowBorder();
    }
    const bool courseSet = RunStarMap();
    // On this way out the spin hook stays off; RunOrbitMenu then puts back the hook from before
    // the menu in any case.
    if (AbortRequested())
        return OrbitChoice::Leave;
    SetFrameHook(hook);
    if (courseSet)
        return OrbitChoice::Leave;
    MutexGuard graphics{GraphicsMutex};
    DrawOrbitView(OrbitViewMode::WholeView);
    return OrbitChoice::StayOnLeave;
}

} // namespace

OrbitChoice ChooseOrbitItem(std::uint8_t item) {
    switch (static_cast<GameMenuItem>(item)) {
    case GameMenuItem::StarMap:
        return ShowStarMap();
    case GameMenuItem::Roster:
        return RunEscortRoster() ? OrbitChoice::StayOnLeave : OrbitChoice::Stay;
    case GameMenuItem::PlanetScan:
        RunScanScreen();
        // The flag is read once the scan screen has closed: an encounter begun there ends the menu
        // instead of returning to it.
        return ActivityWord.has(ActivityFlag::StartEncounter) ? OrbitChoice::Leave : OrbitChoice::StayOnLeave;
    case GameMenuItem::Cargo:
        ShowCargoDisplay();
        return OrbitChoice::StayOnLeave;
    case GameMenuItem::Navigate:
        return OrbitChoice::Leave;
    case GameMenuItem::GameMenu:
        if (!InGameOptionsMenu())
            return OrbitChoice::Leave;
        return OrbitChoice::StayOnLeave;
    case GameMenuItem::Devices: {
        const bool redraw = DoDeviceMenu();
        // The encounter outranks the redraw answer, because the menu then ends whatever the device
        // screens did to the view.
        if (ActivityWord.has(ActivityFlag::StartEncounter))
            return OrbitChoice::Leave;
        return redraw ? OrbitChoice::StayOnLeave : OrbitChoice::Stay;
    }
    default:
        // Every entry has its screen; an unknown item is refused.
        PlayMenuSoundEffect(MenuSound::Refusal);
        return OrbitChoice::Stay;
    }
}

void RunOrbitMenu() {
    OrbitMenuState state{.inputFunc = OrbitMenuInput};
    DrawGameMenu(kOrbitGroup, state.item);
    FlashMenu(true);
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
    const InputLoopHook previousHook = SetFrameHook(OrbitMenuHook);
    RunInputLoop(state, PendingInput::Discard);
    SetFrameHook(previousHook);
    FlashMenu(false);
    DrawGameMenu(GroupFirst(GameMenuGroup::Navigation), -ItemNumber(GameMenuItem::Navigate));
}
