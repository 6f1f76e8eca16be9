/*
 * Runs a menu loop beside the planet's data, where a choice sweeps the map for one scan type or
 * all of them, or opens a second loop that moves a cursor to a landing spot. Each loop calls its
 * state's input function until that returns false, and a false from the landing path ends the menu
 * loop too. GraphicsMutex is taken for short stretches of drawing and let go before each wait.
 * What lies under the landing cursor is saved and put back around its moves, so redrawing the map
 * and saving must keep their order.
 */
#include "vtl/planets/scan/scan_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/options.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/orbit/orbit_view.h"
#include "vtl/planets/scan/landing_cursor.h"
#include "vtl/planets/scan/planet_data.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/planets/scan/surface_node_objects.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_exploration.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_line.h"
#include "vtl/travel/groups/group_files.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

constexpr int kScanGroup = GroupFirst(GameMenuGroup::Scan);

// RunScan casts the first three values straight to scan type numbers, so they must keep the order
// of kSchemes.
enum class ScanItem : std::uint8_t { Mineral, Energy, Life, Exit, AutoScan, DispatchLander };

constexpr std::uint8_t ItemOf(ScanItem item) {
    return static_cast<std::uint8_t>(item);
}

struct ScanScheme {
    Color title;
    Color sweep;
};
constexpr std::array<ScanScheme, kScanTypeCount> kSchemes{{
    {{156, 0, 0}, {255, 0, 0}},
    {{99, 99, 99}, {255, 255, 255}},
    {{0, 115, 0}, {0, 255, 0}},
}};

/// The sweep passes the map's rows and then a few more, so that the nodes of the last rows fade in fully.
constexpr int kSweepRows = 84;
constexpr Ticks kSweepRowTicks = 17;
// A node on row 74, the last of the window's 75, is 9 rows behind when the sweep ends at row 83,
// so it too gets past its fade.
constexpr int kFadeRows = 8;

constexpr Rect kTitleStrip{{0, ScreenHeight - 105}, {kMapWidth, 11}};
// The baseline lies on the last row of the strip, ScreenHeight - 105 + 10.
constexpr Point kTitleAt{kMapWidth / 2, ScreenHeight - 95};

// Clearing the low two bits of x puts the point on a whole map pixel, as a pixel is 4 units; y 148
// is pixel row 37, the middle of 75.
constexpr LandingPoint kFirstLandingPoint{(2 * ScreenWidth - 155) & ~3, 148};
constexpr Ticks kLandingSpotFrameTicks = 21;
constexpr std::uint16_t kCrushingAtmosphere = 65535;

/// What the lander finds at the home system's den: the conversation on the spot with one Krellim ship.
constexpr int kDenReached = 1;
constexpr int kDenCaptain = 21;

bool BodyShielded() {
    return (CurrentSystem->currentBody->type & kShieldedBody) != 0;
}

bool BodyIsGasGiant() {
    return CurrentSystem->surface.atmosphere == kCrushingAtmosphere;
}

/// Icon menus stand on the exit of a world that cannot be landed on, and do not move from it.
bool MenuStaysOnExit() {
    return opt_textmenu == PresentationStyle::ThreeDo && (BodyShielded() || BodyIsGasGiant());
}

// Fuel equal to the cost is enough: at gravity 100, a flagship with 200 hundredths may still send
// its lander.
bool LanderCanGo() {
    const FlagshipRecord& flagship = GameState.flagship;
    return !BodyShielded() && !BodyIsGasGiant() && flagship.fuel >= LanderFuelCost() && flagship.landers > 0 &&
           flagship.crew != 0;
}

// Takes the lock itself, so it is called outside the locked stretches.
void FlashMenu(bool on) {
    MutexGuard graphics{GraphicsMutex};
    if (on)
        SetFlashRectangle(FlashArea::StatusMenu);
    else
        SetFlashRectangle(nullptr);
}

// The caller holds GraphicsMutex.
void DrawPlainMapWithNodes() {
    ContextScope context{GetScanContext()};
    DrawBatch batch;
    DrawSurfaceMapWindow(0, kBlack);
    DrawMarkedNodes(true);
}

/// The orbit view as it was before the data covered it: its background and the planet.
void RedrawOrbitPicture() {
    ContextScope context{OrbitContext};
    DrawBatch batch;
    RestoreRectFromExtra({{0, 0}, kOrbitViewClip.extent});
    DrawPlanetAtCentre(CurrentSystem->orbit);
}

void ShowScanTitle(int type) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{OrbitContext};
    // The strip is restored first because an auto scan writes each title where the one before it
    // stands.
    RestoreRectFromExtra(kTitleStrip);
    DrawPlainText(
        {.baseline = kTitleAt, .text = GameText(GameString::FirstScanTitle, type), .align = TextAlign::Center},
        MicroFont, kSchemes[static_cast<std::size_t>(type)].title);
}

void ClearScanTitle() {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{OrbitContext};
    RestoreRectFromExtra(kTitleStrip);
}

void DrawSweepRow(int row, int type) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{GetScanContext()};
    DrawBatch batch;
    // The map is drawn anew before the dots, which wipes the flashes of the row before; otherwise
    // fading nodes would pile up on each other.
    DrawSurfaceMapWindow(row, kSchemes[static_cast<std::size_t>(type)].sweep);
    DrawScanDots(row, type);
}

/// One scan type: the sweep goes down a row every 17 ticks; a key finishes it at once.
void SweepScan(int type) {
    ShowScanTitle(type);
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        DrawSurfaceMapWindow(0, kBlack);
    }
    Ticks due = Time_Now();
    for (int row = 0; row < kSweepRows; ++row) {
        // The due time moves on from the last due time, not from the clock, so slow drawing does
        // not stretch the sweep: row 0 is due 17 ticks after the start, row 83 after 1428.
        due += kSweepRowTicks;
        if (WaitAnyKeyUntil(HeldKey::ReleaseFirst, due, PendingInput::Keep) || AbortRequested()) {
            // Drawing the last row reveals every node of the type down to it, as the full sweep
            // would have, so a scan cut short by a key finds just as much.
            DrawSweepRow(kSweepRows - 1, type);
            return;
        }
        DrawSweepRow(row, type);
    }
}

void RunScan(ScanItem item) {
    const bool all = item == ScanItem::AutoScan;
    const int first = all ? 0 : static_cast<int>(item);
    const int last = all ? kScanTypeCount - 1 : first;
    // A single item runs one type, and an auto scan runs 0 to kScanTypeCount - 1. A key ends just
    // the current sweep and the next type follows; an abort ends the loop.
    for (int type = first; type <= last && !AbortRequested(); ++type)
        SweepScan(type);
    ClearScanTitle();
    // Each sweep shows the nodes of its own type alone, so after an auto scan the map is drawn
    // again with the nodes of all types together.
    if (all) {
        MutexGuard graphics{GraphicsMutex};
        DrawPlainMapWithNodes();
    }
    // Keys pressed during the sweeps are dropped here so that they do not act on the menu.
    DiscardPendingInput();
}

void ShowLandingCost(std::uint32_t cost) {
    char text[40];
    // Hundredths become units with one decimal: 250 is shown as 2.5.
    std::snprintf(text, sizeof text, "%s%1.1f", GameText(GameString::LandingCostLabel), cost / 100.0);
    DrawStatusLine(text);
}

// Both Select and Cancel end the loop by returning false; `chosen` tells them apart afterwards.
struct LandingSpotState {
    bool (*inputFunc)(LandingSpotState&);
    bool chosen = false;
};

bool LandingSpotInput(LandingSpotState& state) {
    const Ticks frameStart = Time_Now();
    // Tested before Select, so Cancel wins when both are down.
    if (AbortRequested() || MenuKeys[MenuKey::Cancel])
        return false;
    if (MenuKeys[MenuKey::Select]) {
        state.chosen = true;
        return false;
    }
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        DrawBatch batch;
        // Left wins over Right and Up over Down when both are held; one key of each pair together
        // moves the cursor diagonally.
        const int dx = MenuKeys[MenuKey::Left] ? -1 : MenuKeys[MenuKey::Right] ? 1 : 0;
        const int dy = MenuKeys[MenuKey::Up] ? -1 : MenuKeys[MenuKey::Down] ? 1 : 0;
        const LandingPoint from = LandingCursorPoint();
        const LandingPoint to = StepLandingPoint(from, dx, dy);
        // The old background goes back before the cursor moves, and the new one is saved after.
        // Saving first would keep the cursor's own picture as if it were map. A cursor that did
        // not move keeps what it has saved.
        if (to.x != from.x || to.y != from.y) {
            RestoreUnderLandingCursor();
            PlaceLandingCursor(to);
            SaveUnderLandingCursor();
        }
        BlinkLandingCursor(Time_Now());
    }
    // Counted from the frame's start, so time spent drawing is part of the 21 ticks, and slept
    // through without the lock.
    Thread_SleepUntil(frameStart + kLandingSpotFrameTicks);
    return true;
}

/// The home system's den: the lander's return brings its Krellim guard to talk at once.
bool MeetTheDensGuard() {
    if (GetState(State::PibbetSite) != kDenReached)
        return false;
    // The groups are saved before the reset empties their queue.
    SaveSystemGroups(0, kAllGroups);
    ResetLinkPool(GameState.global.systemGroupQueue);
    PendingEngagement = 0;
    if (FleetShipEntry* guard = CloneRaceShip(Race::Krellim, GameState.global.encounterQueue, 1))
        guard->captainIndex = kDenCaptain;
    PendingActivity = PendingActivity.with(ActivityFlag::LoadPending);
    ActivityWord.set(ActivityFlag::StartEncounter);
    RecordSystemPosition();
    // True makes LaunchLander return false, which passes up through ChooseLandingSpot and
    // ChooseScanItem and ends the scan screen.
    return true;
}

/// Sends the lander down. False when play in the system must stop.
bool LaunchLander() {
    const std::uint32_t cost = LanderFuelCost();
    // The frame hook is off for the whole trip and comes back only when the scan screen goes on;
    // after an abort or the meeting at the den it stays off.
    const InputLoopHook hook = SetFrameHook(nullptr);
    {
        MutexGuard graphics{GraphicsMutex};
        RedrawOrbitPicture();
        // The price is paid before the trip, whatever its outcome. The cast comes before the minus
        // sign: an unsigned 200 negated would be 4294967096.
        UpdateFlagshipGauges(0, -static_cast<std::int32_t>(cost), 0);
        ContextScope context{GetScanContext()};
        DrawLandingCursor();
    }
    // The cursor still stands where Select ended the choice. A point at x 484, y 148 is packed as
    // 148 * 65536 + 484 = 9699812.
    RunLanderTrip(PackLandingPoint(LandingCursorPoint()));
    if (AbortRequested() || MeetTheDensGuard())
        return false;
    // RedrawOrbitPicture covered the data before the trip, so it is drawn again.
    DrawPlanetData();
    SetFrameHook(hook);
    return true;
}

bool ChooseLandingSpot() {
    const std::uint32_t cost = LanderFuelCost();
    {
        MutexGuard graphics{GraphicsMutex};
        RedrawFlagshipPanel(PanelPart::Menu);
        DrawPlainMapWithNodes();
        ShowLandingCost(cost);
        ContextScope context{GetScanContext()};
        PlaceLandingCursor(LandingCursorPoint());
        // Saved right after the map was redrawn, so the kept background holds no trace of an
        // earlier cursor.
        SaveUnderLandingCursor();
    }
    DrawLanderPanel(0);
    // The arrows move the cursor frame by frame here, so they make no click; the menu's arrow
    // clicks are set again below, whether or not the lander went.
    SetMenuClickSounds({}, ClickKey::Select);
    LandingSpotState state{.inputFunc = LandingSpotInput};
    RunInputLoop(state, PendingInput::Discard);
    {
        MutexGuard graphics{GraphicsMutex};
        DrawStatusLine();
    }
    bool goOn = true;
    if (state.chosen) {
        goOn = LaunchLander();
    } else {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        // The map is still as it was drawn above, so putting back what the cursor covered is
        // enough.
        RestoreUnderLandingCursor();
    }
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
    return goOn;
}

// `item` is the highlighted menu entry, which StepGameMenu is given to change and an auto scan
// moves on to the lander.
struct ScanMenuState {
    bool (*inputFunc)(ScanMenuState&);
    std::uint8_t item = 0;
};

// Returns whether the menu loop goes on: false on Exit or when the landing path must leave the
// screen. A refused choice makes a sound and keeps the menu.
bool ChooseScanItem(ScanMenuState& state) {
    const auto item = static_cast<ScanItem>(state.item);
    if (item == ScanItem::Exit)
        return false;
    if (item == ScanItem::DispatchLander) {
        if (!LanderCanGo()) {
            PlayMenuSoundEffect(MenuSound::Refusal);
            return true;
        }
        FlashMenu(false);
        if (!ChooseLandingSpot())
            return false;
        // The choice of a spot drew the lander's panel over the menu, so the menu is drawn again
        // before it flashes.
        DrawGameMenu(kScanGroup, state.item);
        FlashMenu(true);
        return true;
    }
    // A shield bars scans and lander alike, while a gas giant bars just the lander; where the menu
    // can be moved, such a world can still be scanned.
    if (BodyShielded()) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return true;
    }
    RunScan(item);
    if (item == ScanItem::AutoScan) {
        state.item = ItemOf(ScanItem::DispatchLander);
        DrawGameMenu(kScanGroup, state.item);
    }
    return true;
}

bool ScanMenuInput(ScanMenuState& state) {
    const Ticks passEnd = Time_Now() + kMenuFrameTicks;
    if (AbortRequested() || MenuKeys[MenuKey::Cancel])
        return false;
    if (!MenuKeys[MenuKey::Select]) {
        // RunScanScreen has put the item on Exit for such a world, so without steps Select can do
        // nothing but leave.
        if (!MenuStaysOnExit())
            StepGameMenu(state.item, kScanGroup);
        Thread_SleepUntil(passEnd);
        return true;
    }
    return ChooseScanItem(state);
}

} // namespace

Color ScanDotColor(int scanType, int rowsPast) {
    // Falls from 255 at row 0 through 146 at row 3 to 0 at row 7, so a mineral goes from white to
    // cyan. `rowsPast` must stay within 0 to 7: at 8 the result would be -36 and wrap to 220.
    const auto v = static_cast<std::uint8_t>(255 - rowsPast * 255 / (kFadeRows - 1));
    switch (static_cast<ScanType>(scanType)) {
    case ScanType::Mineral:
        return {v, 255, 255};
    case ScanType::Energy:
        return {255, v, v};
    case ScanType::Life:
        break;
    }
    return {255, v, 255};
}

void DrawScanDots(int row, int scanType) {
    // Each flash sets its own colour; this call is here to learn the old one, which goes back at
    // the end.
    const Color oldColor = Context_SetFgColor(kBlack);
    for (Element& element : ElementQueue) {
        if (NodeScanType(element) != scanType || element.current.position.y > row)
            continue;
        // The mark outlasts the sweep: it is what lets the node be shown later, when the map is
        // redrawn.
        element.flags.set(kRevealedNode);
        const int past = row - element.current.position.y;
        if (past >= kFadeRows) {
            Draw_Stamp({element.current.position, element.next.frame});
            continue;
        }
        // The flash steps through the dot frames and holds the last one: with frames 0 to 3 the
        // rows past give 0, 1, 2, 3 and then 3 again up to row 7. From row 8 the node's steady
        // frame is stamped.
        const int dotFrames = Frame_Index(element.next.frame) - Frame_Index(element.current.frame);
        Context_SetFgColor(ScanDotColor(scanType, past));
        Draw_FilledStamp({element.current.position, Frame_Offset(element.current.frame, std::min(past, dotFrames))});
    }
    Context_SetFgColor(oldColor);
}

void RunScanScreen() {
    {
        MutexGuard graphics{GraphicsMutex};
        // Called for its effect: the context is made here under the lock, and later calls find it
        // ready.
        GetScanContext();
    }
    ScanMenuState state{.inputFunc = ScanMenuInput};
    if (MenuStaysOnExit()) {
        state.item = ItemOf(ScanItem::Exit);
    } else {
        state.item = ItemOf(ScanItem::AutoScan);
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{GetScanContext()};
        // Sets the starting place once per visit to the screen; ChooseLandingSpot then reads the
        // cursor's point, so a second landing starts from where the cursor was left.
        PlaceLandingCursor(kFirstLandingPoint);
        DrawMarkedNodes(true);
    }
    DrawGameMenu(kScanGroup, state.item);
    FlashMenu(true);
    DrawPlanetData();
    SetMenuClickSounds(kArrowKeys, ClickKey::Select);
    RunInputLoop(state, PendingInput::Keep);

    FlashMenu(false);
    {
        MutexGuard graphics{GraphicsMutex};
        {
            ContextScope context{GetScanContext()};
            DrawBatch batch;
            DrawSurfaceMapWindow(0, kBlack);
        }
        RedrawOrbitPicture();
    }
    // The map was redrawn without the cursor, so the saved background is out of date and must not
    // be put back later.
    ForgetUnderLandingCursor();
}
