/*
 * Runs the main menu until the player picks a game or quits. ChooseGame calls a chain of nested
 * loops, in which the innermost shows the menu once, the next runs the two-player mode and returns
 * to the menu, and the outer ones handle a time-out and an intro cut short. The menu itself is a
 * state handed to RunInputLoop, whose inputFunc first opens the menu and then handles its frames.
 * Outcomes travel mainly through the shared ActivityWord and PreviousActivity, so the order in
 * which these are set, cleared and read matters throughout.
 */
#include "vtl/main_menu.h"

#include <string>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "input/input.h"
#include "support/owned.h"
#include "support/version.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/battle/ship/control_mode.h"
#include "vtl/clock_seed.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/melee/melee_mode.h"
#include "vtl/menus/credits.h"
#include "vtl/menus/flash.h"
#include "vtl/menus/popups.h"
#include "vtl/menus/setup_menu.h"
#include "vtl/menus/slide_shows.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

/// In the order of the picture's frames, which begin with the menu itself.
enum class Item { NewGame, LoadGame, Melee, Setup, Quit };
constexpr int kItemCount = static_cast<int>(Item::Quit) + 1;

constexpr Ticks kIdleTicksWithMusic = 120 * kTicksPerSecond;
constexpr Ticks kIdleTicksInSilence = 20 * kTicksPerSecond;

// The highlight swings between darkening and brightening the item, and is invisible half-way up.
constexpr int kPulseDepth = 3;
constexpr int kPulseDivisor = 16;
constexpr Ticks kPulseRampTicks = 315;
constexpr Ticks kPulseRedrawTicks = 52;
// The swing from -3 to 3 crosses zero at half the ramp, which is 157 ticks of 315 after rounding
// down.
constexpr Ticks kPulseNeutralTicks = kPulseRampTicks / 2;

constexpr int kBlastFadeTicks = kTicksPerSecond / 8;
constexpr Ticks kBlastGlareTicks = kTicksPerSecond / 60;
constexpr Ticks kAfterBlastTicks = 3 * kTicksPerSecond;

constexpr Point kVersionBaseline{ScreenWidth - 3, ScreenHeight - 2};

/// One appearance of the menu.
struct MainMenuState {
    // OpenMainMenu for the first call, which then puts MainMenuInput in its place.
    bool (*inputFunc)(MainMenuState&);
    Item& item; ///< Outlives the appearance, so that the menu comes back where it was left.
    Owned<FrameSet, FrameSet_Delete> pictures;
    Owned<Music, FreeMusic> music{};
    // Destroyed before the pictures, being declared after them, as its image is one of their
    // frames.
    Owned<FlashContext, Flash_free> flash{};
    Ticks lastInputTime = 0;
};

void SetMainMenuClicks() {
    SetMenuClickSounds({ClickKey::Up, ClickKey::Down}, ClickKey::Select);
}

std::string VersionText() {
    const auto [major, minor, patch] = kProgramVersion;
    return "v" + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + kVersionSuffix;
}

// LeaveMenuFor calls this with GraphicsMutex already held, so the mutex must let one thread lock
// it twice.
void DrawMainMenu(const MainMenuState& state) {
    MutexGuard graphics{GraphicsMutex};
    Context_MakeCurrent(ScreenContext);
    DrawBatch batch;
    ClearToColor(kBlack);
    CMap_FinishFade();
    if (Frame* picture = FrameSet_FirstFrame(state.pictures.get()))
        Draw_Stamp({CenteredOnScreen(picture->size).corner, picture});
    DrawPlainText({kVersionBaseline, VersionText(), TextAlign::Right}, TinyFont, kWhite);
}

void DrawMainMenuItem(MainMenuState& state) {
    Frame* picture = FrameSet_FirstFrame(state.pictures.get());
    DrawBatch batch;
    // Frame 0 is the whole menu, so Setup, which is 3, has frame 4.
    Flash_setImage(*state.flash, {}, Frame_AtIndex(picture, static_cast<int>(state.item) + 1));
}

/// Runs another screen and cross-fades back to the menu.
template <class Visit>
void LeaveMenuFor(MainMenuState& state, Visit visit) {
    // Held at the neutral point, the highlight does not show while the other screen is up.
    Flash_setPhase(*state.flash, FlashPhase::Rise, kPulseNeutralTicks);
    Flash_hold(*state.flash);
    visit();
    SetMainMenuClicks();
    {
        MutexGuard graphics{GraphicsMutex};
        // The old picture has to be copied before the menu is drawn over it, or the cross-fade
        // would have nothing to start from.
        Screen_CopyToTransition(nullptr);
        DrawBatch batch;
        DrawMainMenu(state);
        Screen_StartTransition(kCrossFade, nullptr);
    }
    DrawMainMenuItem(state);
    Flash_resume(*state.flash);
    // Time spent in the other screen does not count as idling.
    state.lastInputTime = Time_Now();
}

/// False when the choice ends the menu.
bool ChooseItem(MainMenuState& state) {
    switch (state.item) {
    case Item::NewGame:
    case Item::LoadGame:
        // Both choices carry LoadPending; the NewGame flag is what tells them apart, and
        // ChooseGame plays the intro on it.
        PreviousActivity = Activity{ActivityFlag::LoadPending};
        if (state.item == Item::NewGame)
            PreviousActivity = PreviousActivity.with(ActivityFlag::NewGame);
        ActivityWord = Activity{ActivityCode::SolarSystem};
        break;
    case Item::Melee:
        ActivityWord = Activity{ActivityCode::Melee};
        break;
    case Item::Setup:
        LeaveMenuFor(state, SetupMenu);
        return true;
    case Item::Quit:
        FadeScreenAndWait(FadeKind::ToBlack);
        ActivityWord = Activity{ActivityFlag::Abort};
        break;
    }
    Flash_hold(*state.flash);
    return false;
}

void MoveHighlight(MainMenuState& state) {
    if (!MenuKeys.any(MenuKey::Up, MenuKey::Down))
        return;
    // Going up adds 4, which is one step back modulo 5: from NewGame (0 + 4) % 5 gives 4, Quit.
    // Going down from Quit, (4 + 1) % 5 gives 0. Up wins when both keys are set.
    const int step = MenuKeys[MenuKey::Up] ? kItemCount - 1 : 1;
    state.item = static_cast<Item>((static_cast<int>(state.item) + step) % kItemCount);
    DrawMainMenuItem(state);
}

Ticks MenuIdleTimeout(const MainMenuState& state) {
    return state.music ? kIdleTicksWithMusic : kIdleTicksInSilence;
}

bool MainMenuInput(MainMenuState& state) {
    const Ticks now = Time_Now();
    PauseRequested = false;
    Flash_update(*state.flash);
    if (AbortRequested())
        return false;
    if (MenuKeys[MenuKey::Select])
        return ChooseItem(state);

    if (MenuKeys.any(MenuKey::Up, MenuKey::Down, MenuKey::Left, MenuKey::Right)) {
        MoveHighlight(state);
        state.lastInputTime = now;
    } else if (mouseButtonDown) {
        LeaveMenuFor(state, [] { ShowPopupMessage(GameText(GameString::MouseNotUsed)); });
    } else if (now - state.lastInputTime > MenuIdleTimeout(state)) {
        FadeOutGameMusic();
        ActivityWord = kIdleActivity;
        return false;
    }
    // Counted from the frame's start, so the work above does not lengthen the frame.
    Thread_SleepUntil(now + kMenuFrameTicks);
    return true;
}

bool OpenMainMenu(MainMenuState& state) {
    PauseRequested = false;
    state.music.reset(GetMusicResource("music.mainmenu"));
    state.flash.reset(Flash_newBlend(ScreenContext));
    Flash_setBlend(*state.flash, -kPulseDepth, kPulseDepth, kPulseDivisor);
    Flash_setPhaseTimes(*state.flash, kPulseRampTicks, 0, kPulseRampTicks, 0);
    Flash_setFrameInterval(*state.flash, kPulseRedrawTicks);
    Flash_setPhase(*state.flash, FlashPhase::Rise, kPulseNeutralTicks);
    DrawMainMenuItem(state);
    Flash_start(*state.flash);

    StartGameMusic(state.music.get(), true, kBackgroundPriority);
    state.lastInputTime = Time_Now();
    state.inputFunc = MainMenuInput;
    // CloseLastActivity left the screen black, so the menu is complete, with music and highlight,
    // before it is seen.
    FadeScreenAndWait(FadeKind::ToNormal);
    return true;
}

bool FlagshipBlewItselfUp() {
    return GameState.flagship.crew == kFlagshipLostCrew && GetState(State::BombAboard) != 0 &&
           GetState(State::BombIntact) == 0;
}

void ShowBombBlast() {
    // Cleared first, so that the blast is not shown again when the menu next returns.
    SetState(State::BombAboard, 0);
    Thread_SleepUntil(CMap_FadeScreen(FadeKind::ToWhite, kBlastFadeTicks) + kBlastGlareTicks);
    {
        MutexGuard graphics{GraphicsMutex};
        // Draws in the context that CloseLastActivity made current.
        ClearToColor(kWhite);
    }
    CMap_FinishFade();
    FadeScreenAndWait(FadeKind::ToBlack, kBlastFadeTicks);
    Thread_Sleep(kAfterBlastTicks);
}

void ShowVictory() {
    // This also drops the Abort flag that CloseLastActivity has set, which is put back after the
    // credits.
    ActivityWord = Activity{ActivityCode::GameWon};
    PlayEndingSlides();
    RunCredits(CreditsOccasion::GameWon);
    FreeViewGraphics();
    ActivityWord = Activity{ActivityFlag::Abort};
}

/// Sees off whatever ran before the menu, and leaves the screen faded to black.
void CloseLastActivity() {
    for (auto& ships : SideShipQueues)
        ResetLinkPool(ships);
    {
        MutexGuard graphics{GraphicsMutex};
        Context_MakeCurrent(ScreenContext);
    }
    ActivityWord.set(ActivityFlag::Abort);
    if (FlagshipBlewItselfUp()) {
        ShowBombBlast();
    } else {
        if (PreviousActivity.code() == ActivityCode::GameWon)
            ShowVictory();
        FadeScreenAndWait(FadeKind::ToBlack);
    }
    // With these cleared, a won game is celebrated once, not at each return from the two-player
    // mode.
    PreviousActivity = PendingActivity = Activity{};
}

void ShowMainMenu(Item& item) {
    MainMenuState state{OpenMainMenu, item, Owned<FrameSet, FrameSet_Delete>{LoadFrameSetResource("graphics.newgame")}};
    DrawMainMenu(state);
    ActivityWord.clear(ActivityFlag::Abort);
    PauseRequested = false; // It may be left over from the key that ended the title.
    SetMainMenuClicks();
    DefaultKeyRepeatTimes();
    RunInputLoop(state, PendingInput::Discard);
    // The music must be silent before `state` goes out of scope and frees it.
    HaltGameMusic();
}

/// One appearance of the menu. True when a game was chosen; otherwise ActivityWord says what was.
bool RunMainMenu(Item& item) {
    CloseLastActivity();
    ShowMainMenu(item);
    if (AbortRequested()) // kIdleActivity has the flag too
        return false;
    FadeScreenAndWait(FadeKind::ToBlack);
    CMap_FinishFade();
    SeedRandomFromClock();
    // The two-player mode gives false without the Abort flag, which is how MainMenuLoop tells it
    // from a quit or a time-out.
    return ActivityWord.code() != ActivityCode::Melee;
}

/// True when a game was chosen; false after a quit or a time-out.
bool MainMenuLoop() {
    // CloseLastActivity looks here for a won game, as ActivityWord itself is wiped next.
    PreviousActivity = ActivityWord.load();
    ActivityWord = Activity{};
    // Kept across appearances, so the highlight is still on Melee after that mode.
    Item item = Item::NewGame;
    while (!RunMainMenu(item)) {
        if (ActivityWord.load() == kIdleActivity)
            FadeScreenAndWait(FadeKind::ToBlack);
        if (AbortRequested())
            return false;
        FreeViewGraphics();
        MeleeModeEntry();
    }
    return true;
}

/// False when the player quits instead.
bool WaitForGameChoice() {
    while (!MainMenuLoop()) {
        if (ActivityWord.load() == kIdleActivity) {
            // The time-out's Abort flag has to go, or the check below would take the time-out for
            // a quit.
            ActivityWord = Activity{};
            ShowTitleScreen();
            RunCredits(CreditsOccasion::Idle);
        }
        if (AbortRequested())
            return false;
    }
    return true;
}

} // namespace

bool ChooseGame() {
    // An abort during the intro slides leads back to the menu.
    do {
        if (!WaitForGameChoice())
            return false;
        if (PreviousActivity.has(ActivityFlag::NewGame))
            PlayIntroSlides();
    } while (AbortRequested());
    // Set after the menu, since the two-player mode can change the control modes too.
    SideControlMode = {kHumanControl, kBestComputerControl};
    return true;
}
