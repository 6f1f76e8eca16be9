#include "vtl/station/starbase.h"

#include <utility>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "support/clock.h"
#include "vtl/content_handles.h"
#include "vtl/controls.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/conversation.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/station/outfit.h"
#include "vtl/station/shipyard.h"
#include "vtl/station/station_menu.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Ticks kStarbaseFrameTicks = 28;
constexpr Ticks kAnimationStepTicks = 42;
constexpr Point kAnimationCorner{0, 4};
constexpr int kMenuCentreX = 69;
constexpr int kMenuFirstBaseline = 138;
constexpr int kMenuLineSpacing = 19;
constexpr Color kHighlightedItem{255, 255, 82};
constexpr Color kPlainItem = kBlack;
constexpr std::uint8_t kAllItems = 0xFF;

// The guard that waits for the flagship at the starbase on its first arrival.
constexpr Race kAmbushRace = Race::Zuvenne;
constexpr int kAmbushCrew = 7;
// An encounter ship that belongs to no race's fleet, so that nothing of its race changes when it is lost.
constexpr auto kNoFleetRace = static_cast<Race>(0xFF);

constexpr Activity kBackToSystem = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem);

/// When the starbase's animation takes its next step.
Ticks NextAnimationStep = 0;

bool VisitInterrupted() {
    return ActivityWord.has(ActivityFlag::Abort);
}

bool MenuMustClose() {
    return ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending);
}

bool FlagshipLost() {
    return GameState.flagship.crew == kFlagshipLostCrew;
}

void MarkAtStarbase() {
    SetState(State::TalkSite, kStarbaseSite);
}

/// The comm screen's ways in: a cut on arrival, and a slow fade in as the screen comes back from the refit.
constexpr int kArrivalTransition = 2;
constexpr int kRefitTransition = 3;
constexpr int kRefitTransitionTicks = 1680;

/// Talks to the commander, opening the comm screen by the given transition.
void TalkToCommander(int transition = kArrivalTransition, int ticks = 0) {
    SetCommTransition(transition, ticks);
    OpenConversation(CONV_COMMANDER);
}

/// The first arrival: the commander, the guard that lies in wait, and the commander again. False ends the visit.
bool RunArrival() {
    TalkToCommander();
    if (GetState(State::ZuvenneAmbush) == 0 || VisitInterrupted()) {
        LeaveStarbase();
        return false;
    }
    if (FleetShipEntry* guard = CloneRaceShip(kAmbushRace, GameState.global.encounterQueue, kAmbushCrew))
        guard->race = kNoFleetRace;
    OpenConversation(CONV_ZUVENNE);
    if (FlagshipLost() || VisitInterrupted())
        return false;
    TalkToCommander();
    if (VisitInterrupted())
        return false;
    MarkAtStarbase();
    return true;
}

void StarbaseFadeAndSkip() {
    Thread_SleepUntil(CMap_FadeScreen(FadeKind::ToBlack, static_cast<int>(kRefitFadeTicks)));
    const MutexGuard graphics{GraphicsMutex};
    SkipCalendarDays(kRefitDays);
}

/// The refit: the days pass in the dark, and the commander speaks as the screen comes back. False ends the visit.
bool RunRefit() {
    StarbaseFadeAndSkip();
    if (FlagshipLost())
        return false;
    TalkToCommander(kRefitTransition, kRefitTransitionTicks);
    if (VisitInterrupted())
        return false;
    MarkAtStarbase();
    return true;
}

/// The caller holds GraphicsMutex with ScreenContext current.
void DrawStarbaseMenu(std::uint8_t previous, std::uint8_t item) {
    Font* const oldFont = Context_SetFont(ZarnithFont);
    const auto drawItem = [](int index, Color color) {
        Context_SetFgColor(color);
        Font_DrawText({StarbaseItemBaseline(index), GameText(GameString::FirstStarbaseItem, index), TextAlign::Center});
    };
    if (previous == kAllItems) {
        for (int index = 0; index < kStarbaseItemCount; ++index)
            if (index != item)
                drawItem(index, kPlainItem);
    } else {
        drawItem(previous, kPlainItem);
    }
    drawItem(item, kHighlightedItem);
    Context_SetFont(oldFont);
}

/// Stamps the animation's frame and steps it when its time has come; a start frame starts it again from there. The
/// caller holds GraphicsMutex with ScreenContext current.
void AnimateStarbase(StationMenuState& state, Frame* startFrame) {
    const Ticks now = Time_Now();
    if (startFrame != nullptr)
        state.animation = {kAnimationCorner, startFrame};
    else if (now < NextAnimationStep)
        return;
    Draw_Stamp(state.animation);
    // Frame 0 is the whole picture; the animation runs over the frames after it.
    Frame* next = Frame_Next(state.animation.frame);
    if (next != nullptr && Frame_Index(next) == 0)
        next = Frame_Next(next);
    state.animation.frame = next;
    NextAnimationStep = now + kAnimationStepTicks;
}

void FreeStarbaseScreen(StationMenuState& state) {
    FreeFrames(state.picture);
    if (state.music != nullptr) {
        HaltGameMusic();
        FreeMusic(std::exchange(state.music, nullptr));
    }
}

bool StarbaseMenuInput(StationMenuState& state);

bool SetUpStarbaseMenu(StationMenuState& state) {
    PreviousActivity = Activity::fromBits(PreviousActivity.bits() &
                                          static_cast<std::uint16_t>(~Activity{ActivityFlag::LoadPending}.bits()));
    state.inputFunc = StarbaseMenuInput;
    {
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
        if (state.music != nullptr) {
            HaltGameMusic();
            FreeMusic(std::exchange(state.music, nullptr));
        }
    }
    state.started = true;
    state.picture = LoadFirstFrame("graphics.starbase");
    state.music = GetMusicResource("music.starbase");

    const MutexGuard graphics{GraphicsMutex};
    const ContextScope screen{ScreenContext};
    Screen_CopyToTransition(nullptr);
    DrawBatch batch;
    Context_SetBgColor(kBlack);
    Context_Clear();
    AnimateStarbase(state, state.picture);
    DrawStarbaseMenu(kAllItems, state.item);
    Screen_StartTransition(kCrossFade, nullptr);
    StartGameMusic(state.music, true, kBackgroundPriority);
    return true;
}

void MoveStarbaseCursor(StationMenuState& state) {
    const std::uint8_t previous = state.item;
    if (MenuKeys.any(MenuKey::Left, MenuKey::Up))
        state.item = StepStarbaseItem(state.item, true);
    else if (MenuKeys.any(MenuKey::Right, MenuKey::Down))
        state.item = StepStarbaseItem(state.item, false);
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope screen{ScreenContext};
        const DrawBatch batch;
        if (state.item != previous)
            DrawStarbaseMenu(previous, state.item);
        AnimateStarbase(state, nullptr);
    }
    Thread_Sleep(kStarbaseFrameTicks);
}

/// Runs one of the station's own screens on the same record, and comes back to the menu.
void RunStationScreen(StationMenuState& state, bool (*screen)(StationMenuState&)) {
    const std::uint8_t item = state.item;
    state.started = false;
    state.inputFunc = screen;
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    RunInputLoop(state, PendingInput::Discard);
    state.item = item;
    state.started = false;
    state.inputFunc = StarbaseMenuInput;
}

bool StarbaseMenuInput(StationMenuState& state) {
    const bool closing = MenuMustClose();
    if (closing)
        state.item = static_cast<std::uint8_t>(StarbaseItem::Leave);
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    if (!closing) {
        if (!state.started)
            return SetUpStarbaseMenu(state);
        if (!MenuKeys[MenuKey::Select]) {
            MoveStarbaseCursor(state);
            return true;
        }
    }
    FreeStarbaseScreen(state);
    switch (static_cast<StarbaseItem>(state.item)) {
    case StarbaseItem::Talk:
        state.started = false;
        DiscardPendingInput();
        OpenConversation(CONV_COMMANDER);
        MarkAtStarbase();
        return true;
    case StarbaseItem::Outfit:
        RunStationScreen(state, OutfitScreen);
        return true;
    case StarbaseItem::Shipyard:
        RunStationScreen(state, ShipyardScreen);
        return true;
    default:
        break;
    }
    if (!MenuMustClose())
        SetState(State::StarbaseGreeted, 0);
    return false;
}

void RunStarbaseMenu() {
    StationMenuState state{.inputFunc = StarbaseMenuInput};
    DrawContext* previous = nullptr;
    {
        const MutexGuard graphics{GraphicsMutex};
        previous = Context_MakeCurrent(ScreenContext);
    }
    RunInputLoop(state, PendingInput::Discard);
    // A screen that ended early may have left its music here.
    FreeStarbaseScreen(state);
    const MutexGuard graphics{GraphicsMutex};
    Context_MakeCurrent(previous);
}

} // namespace

std::uint8_t StepStarbaseItem(std::uint8_t item, bool back) {
    const int step = back ? kStarbaseItemCount - 1 : 1;
    return static_cast<std::uint8_t>((item + step) % kStarbaseItemCount);
}

Point StarbaseItemBaseline(int item) {
    return {kMenuCentreX, kMenuFirstBaseline + kMenuLineSpacing * item};
}

void LeaveStarbase() {
    if (ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::LoadPending))
        return;
    SetState(State::TalkSite, 0);
    // The load request only makes the activity loop start again, in the solar system.
    ActivityWord = Activity{ActivityFlag::LoadPending};
    PendingActivity = kBackToSystem;
}

void StarbaseVisit() {
    if (GetState(State::FlagshipRefit) == kRefitUnderWay) {
        CurrentStar = nullptr;
        MarkAtStarbase();
    }
    if (GetState(State::AllianceFounded) == 0 && !RunArrival())
        return;

    const StatusLineMode oldMode = SetStatusLineMode(StatusLineMode::ResourceUnits);
    if (GetState(State::MoonbaseReported) != 0 || GetState(State::FlagshipRefit) == kRefitUnderWay) {
        if (!RunRefit()) {
            SetStatusLineMode(oldMode);
            return;
        }
    }
    RunStarbaseMenu();
    SetStatusLineMode(oldMode);
    LeaveStarbase();
}

void RunStarbaseTimeSkip() {
    StarbaseFadeAndSkip();
    {
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope screen{ScreenContext};
        Screen_CopyToTransition(nullptr);
        Context_SetBgColor(kBlack);
        Context_Clear();
    }
    Thread_SleepUntil(CMap_FadeScreen(FadeKind::ToNormal, 0));
    SetState(State::FlagshipRefit, kRefitDone);
    CurrentStar = nullptr;
    ActivityWord = Activity{ActivityFlag::LoadPending};
    PendingActivity = kBackToSystem;
}
