/*
 * Runs the screen on which the player trades fuel and fits or sells modules, drives, jets and
 * landers for the flagship. OutfitScreen handles the input of the top menu and of buying fuel;
 * choosing modules hands the input to OutfitModuleInput, which gives it back when that mode ends.
 * The item in the menu state is a menu entry at the top level, but in module mode a kind on offer
 * when below kDriveSlots and a kind of slot otherwise. Changes go straight into GameState, and the
 * gauges and the touched pieces of the diagram are then redrawn. Some drawing helpers take
 * GraphicsMutex themselves, others need the caller to hold it.
 */
#include "vtl/station/outfit.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "support/clock.h"
#include "support/options.h"
#include "vtl/content_handles.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/options_menu.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/outfit_gauges.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_titles.h"

namespace {

using enum FlagshipModule;

constexpr int kOutfitMenu = GroupFirst(GameMenuGroup::Outfit);
constexpr Ticks kOutfitFrameTicks = 28;

// The top level's items.
constexpr std::uint8_t kFuelItem = 0;
constexpr std::uint8_t kModulesItem = 1;
constexpr std::uint8_t kGameMenuItem = 2;
constexpr std::uint8_t kLeaveItem = 3;

constexpr std::uint32_t kPriceUnit = 50;
constexpr std::uint32_t kFuelStep = 100;
constexpr std::uint32_t kFuelLineStep = 1000;
constexpr int kMostLanders = 10;
constexpr std::uint8_t kFirstModuleKind = 3;
constexpr std::uint8_t kLastModuleKind = 13;
// Guns fit the front slot and the three rear ones only.
constexpr int kLastFrontSlot = 0;
constexpr int kFirstRearSlot = 13;

constexpr int kSlotPitch = 12;
constexpr int kLanderPitch = 15;
constexpr Point kFirstLander{24, 67};
constexpr Color kEmptyTankLine{90, 0, 0};
constexpr Color kPriceBarGrey{82, 82, 82};
constexpr Color kPriceGreen{0, 255, 0};

// The pieces of the diagram: every value has a large picture in the lower view and a small one 25 frames on in the
// upper view; seams between an empty slot and a fitted one are the frames past the small ones.
constexpr int kSmallViewOffset = 25;
// This is kEmptyEndSlot + kSmallViewOffset. A seam of -1 or -2 is subtracted from it, giving frame
// 49 or 50 in the upper view and, 25 lower, 24 or 25 in the lower view.
constexpr int kSeamBase = 48;
constexpr std::uint8_t kEmptyEndSlot = 23;
// The lander shields, by their bit in the state field, as frames counted back from the set's end.
constexpr std::pair<int, int> kShieldFrames[] = {{2, 5}, {1, 4}, {4, 3}, {8, 2}};

bool OutfitModuleInput(StationMenuState& state);

bool RefitDone() {
    return GetState(State::FlagshipRefit) == kRefitDone;
}

// The reference lets callers change the flagship's slot. Kinds other than drives and jets end in
// the module slots, so lander places must be handled before this call; at() throws for a slot out
// of range.
FlagshipModule& SlotOf(std::uint8_t kind, int slot) {
    auto& flagship = GameState.flagship;
    const auto index = static_cast<std::size_t>(slot);
    if (kind == kDriveSlots)
        return flagship.driveSlots.at(index);
    if (kind == kJetSlots)
        return flagship.jetSlots.at(index);
    return flagship.moduleSlots.at(index);
}

bool ModuleFitted(int slot) {
    return slot >= 0 && slot < static_cast<int>(kModuleSlotCount) &&
           IsFitted(GameState.flagship.moduleSlots.at(static_cast<std::size_t>(slot)));
}

/// The slot kind that a kind on offer goes into.
std::uint8_t SlotKindFor(std::uint8_t candidate) {
    switch (candidate) {
    case 0:
        return kLanderPlaces;
    case 1:
        return kDriveSlots;
    case 2:
        return kJetSlots;
    default:
        return kModuleSlots;
    }
}

/// The first kind offered for an empty slot of a kind.
std::uint8_t FirstCandidateFor(std::uint8_t slotKind) {
    switch (slotKind) {
    case kDriveSlots:
        return 1;
    case kJetSlots:
        return 2;
    case kLanderPlaces:
        return 0;
    default:
        return kFirstModuleKind;
    }
}

void StampPiece(Frame* frames, int index, Point at) {
    if (Frame* frame = Frame_AtIndex(frames, index))
        Draw_Stamp({at, frame});
}

void FillRect(const Rect& rect, Color color) {
    Context_SetFgColor(color);
    Draw_FilledRect(rect);
}

// The line is five pixels wide: its two ends take the context's foreground and the three between
// take its background. The foreground is put back, but the background is left black.
void DrawFuelLine(Point spot) {
    const Color ends = CurrentContext->fg;
    Draw_Point(spot);
    Draw_Point(spot + Point{4, 0});
    Context_SetFgColor(CurrentContext->bg);
    Draw_FilledRect({spot + Point{1, 0}, {3, 1}});
    Context_SetFgColor(ends);
    Context_SetBgColor(kBlack);
}

/// The line of fuel that the flagship holds, or the room left, at the given amount. The caller holds GraphicsMutex.
template <class Draw>
void AtFuelAmount(std::uint32_t amount, Draw draw) {
    auto& fuel = GameState.flagship.fuel;
    // FuelGaugeSpot is given no amount, so the flagship's own fuel is swapped for the wanted one
    // until the drawing is done. The draw function must not change the fuel, because the kept
    // value overwrites it.
    const std::uint32_t kept = std::exchange(fuel, amount);
    std::optional<Point> spot;
    FuelGaugeSpot(spot);
    if (spot)
        draw(*spot);
    fuel = kept;
}

void DrawOutfitLanders(Frame* frames) {
    // After the refit the set's last frame is stamped in place of the row of landers.
    if (RefitDone()) {
        StampPiece(frames, Frame_Count(frames) - 1, {});
        return;
    }
    Frame* const lander = Frame_AtIndex(frames, 0);
    if (lander == nullptr)
        return;
    Context_SetFgColor(kBlack);
    // Empty places are painted too, as black silhouettes, so that a lander just sold disappears.
    for (int i = 0; i < kMostLanders; ++i) {
        const Stamp stamp{kFirstLander + Point{kLanderPitch * i, 0}, lander};
        if (i < GameState.flagship.landers)
            Draw_Stamp(stamp);
        else
            Draw_FilledStamp(stamp);
    }
}

void DrawLanderShields(Frame* frames) {
    if (GetState(State::FlagshipRefit) >= kRefitDone)
        return;
    const int count = Frame_Count(frames);
    const int shields = GetState(State::LanderShields);
    // Each bit that is set adds its own picture. In a set of 60 frames, bit 1 picks frame 60 - 4 =
    // 56.
    for (const auto& [bit, fromEnd] : kShieldFrames)
        if ((shields & bit) != 0)
            StampPiece(frames, count - fromEnd, {});
}

void DrawWholeDiagram(Frame* pieces) {
    const auto& flagship = GameState.flagship;
    for (int s = 0; s < static_cast<int>(kDriveSlotCount); ++s)
        if (IsFitted(flagship.driveSlots.at(static_cast<std::size_t>(s))))
            DrawOutfitPiece(pieces, static_cast<int>(flagship.driveSlots.at(static_cast<std::size_t>(s))), s, false);
    for (int s = 0; s < static_cast<int>(kJetSlotCount); ++s)
        if (IsFitted(flagship.jetSlots.at(static_cast<std::size_t>(s))))
            DrawOutfitPiece(pieces, static_cast<int>(flagship.jetSlots.at(static_cast<std::size_t>(s))), s, false);
    for (int s = 0; s < static_cast<int>(kModuleSlotCount); ++s)
        if (ModuleFitted(s))
            DrawOutfitPiece(pieces, static_cast<int>(flagship.moduleSlots.at(static_cast<std::size_t>(s))), s, false);
    // The lines lie on top of the tanks, so they must come after the modules, whose pictures would
    // cover them.
    DrawFuelTankLines();
    DrawOutfitLanders(pieces);
    DrawLanderShields(pieces);
}

void DrawStatisticsWithGradients() {
    if (opt_textgradients == PresentationStyle::Pc)
        DrawFlagshipStatistics();
}

void RedrawSpaceShipName() {
    const MutexGuard graphics{GraphicsMutex};
    DrawFlagshipName(false);
}

void FlashFuelNumber() {
    const ContextScope status{StatusContext};
    const Rect box = GaugeNumberRect(false);
    SetFlashRectangle(&box);
}

void FlashStatusMenu() {
    const MutexGuard graphics{GraphicsMutex};
    SetFlashRectangle(FlashArea::StatusMenu);
}

/// The price of the kind on offer, or black where the slots are chosen. The caller holds GraphicsMutex.
void DrawModulePriceBox(const StationMenuState& state) {
    const ContextScope status{StatusContext};
    const std::uint8_t cursor = state.item;
    FillRect({{3, ScreenHeight - 67}, {58, 11}}, kPriceBarGrey);
    if (cursor >= kDriveSlots) {
        FillRect({{4, ScreenHeight - 56}, {56, 53}}, kBlack);
        return;
    }
    // The kind on offer is also the number of its frame in the menu pictures.
    StampPiece(state.picture, cursor, {4, ScreenHeight - 56});
    char price[16];
    std::snprintf(price, sizeof price, "%u", OutfitPrice(cursor));
    DrawPlainText({{58, ScreenHeight - 5}, price, TextAlign::Right}, TinyFont, kPriceGreen);
}

void FreeOutfitScreen(StationMenuState& state) {
    FreeFrames(state.picture);
    FreeFrames(state.secondPicture);
    // Without this, a later change of the ship's name would still draw for a screen that has
    // ended.
    SetNameChangeHook(nullptr);
}

void SetUpOutfitScreen(StationMenuState& state) {
    state.inputFunc = OutfitScreen;
    state.started = true;
    SetNameChangeHook(RedrawSpaceShipName);
    state.picture = LoadFirstFrame("graphics.modulesmenu");
    state.secondPicture = LoadFirstFrame("graphics.outfitmodules");
    Frame* diagram = LoadFirstFrame("graphics.outfit");
    state.music = GetMusicResource("music.outfit");
    state.item = kFuelItem;
    {
        const MutexGuard graphics{GraphicsMutex};
        // The old screen has to be kept before the first new drawing, since the cross-fade below
        // starts from it.
        Screen_CopyToTransition(nullptr);
        const DrawBatch batch;
        DrawScreenFrame();
        DrawFlagshipMessage(GameText(GameString::OutfitMessage));
        DrawStatusTitleText(GameText(GameString::StarbaseTitle));
        SelectSpaceWindow();
        StampPiece(diagram, 0, {});
        FreeFrames(diagram);
        DrawWholeDiagram(state.secondPicture);
        {
            // DrawGameMenu is called without GraphicsMutex everywhere in this code, so the lock is
            // given up for the call.
            const MutexRelease released{GraphicsMutex};
            DrawGameMenu(kOutfitMenu, state.item);
        }
        DrawFlagshipName(false);
        DrawStatisticsWithGradients();
        Screen_StartTransition(kCrossFade, nullptr);
        StartGameMusic(state.music, true, kBackgroundPriority);
    }
    {
        // A block of its own, so that the batch above has ended before the flash starts.
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(FlashArea::StatusMenu);
    }
    // OutfitFuelStep looks for exact multiples of 1000, and steps of 100 meet them only from an
    // amount that is itself a multiple of 100.
    GameState.flagship.fuel = RoundFuelToUnit(GameState.flagship.fuel);
}

void OutfitFuelStep() {
    if (!MenuKeys.any(MenuKey::Up, MenuKey::Down))
        return;
    const MutexGuard graphics{GraphicsMutex};
    SelectSpaceWindow();
    auto& flagship = GameState.flagship;
    const std::uint8_t price = GameState.global.fuelPrice;
    if (MenuKeys[MenuKey::Up]) {
        if (flagship.fuel < FuelCapacity() && flagship.resourceUnits >= price) {
            // This marks the level held before the purchase, so it must run before the gauges
            // change the fuel.
            if (flagship.fuel >= kFuelLineStep)
                AtFuelAmount(flagship.fuel, DrawFuelLine);
            UpdateFlagshipGauges(0, static_cast<std::int32_t>(kFuelStep), -static_cast<std::int32_t>(price));
        } else {
            PlayMenuSoundEffect(MenuSound::Refusal);
        }
    } else {
        if (flagship.fuel == 0) {
            PlayMenuSoundEffect(MenuSound::Refusal);
        } else {
            UpdateFlagshipGauges(0, -static_cast<std::int32_t>(kFuelStep), price);
            // The fuel is already the reduced amount here. A sale from 2100 to 2000 turns the line
            // at 2000 dark red, the colour DrawFuelTankLines gives to room that is empty; at 0
            // there is no line to change.
            if (flagship.fuel % kFuelLineStep == 0 && flagship.fuel >= kFuelLineStep)
                AtFuelAmount(flagship.fuel, [](Point spot) { FillRect({spot, {5, 1}}, kEmptyTankLine); });
        }
    }
    SelectSpaceWindow();
    // The number has just changed, so its rectangle is measured again.
    FlashFuelNumber();
}

bool LeaveOutfitScreen(StationMenuState& state) {
    FreeOutfitScreen(state);
    return false;
}

bool OutfitSelect(StationMenuState& state) {
    switch (state.item) {
    case kFuelItem: {
        state.item = kBuyingFuel;
        const MutexGuard graphics{GraphicsMutex};
        FlashFuelNumber();
        return true;
    }
    case kModulesItem:
        state.item = kModuleSlots;
        state.selection = RefitDone() ? kFirstRefitSlot : 0;
        // This sends the direct call below into its setup branch. The Select that opened the mode
        // is still down and would otherwise count as a choice at the first slot.
        state.started = false;
        return OutfitModuleInput(state);
    case kGameMenuItem:
        // A false result from the options menu ends this screen as well.
        if (!InGameOptionsMenu())
            return LeaveOutfitScreen(state);
        DrawGameMenu(kOutfitMenu, state.item);
        FlashStatusMenu();
        return true;
    case kBuyingFuel:
        state.item = kFuelItem;
        FlashStatusMenu();
        return true;
    default:
        return LeaveOutfitScreen(state);
    }
}

void SetHighlight(StationMenuState& state) {
    const Rect rect = SlotHighlight(state.item, state.selection);
    state.animation.origin = rect.corner;
    state.highlight = rect.extent;
}

/// Shows where the cursor is: the price box, and the flash over the slot or the status menu.
void ShowModuleCursor(StationMenuState& state) {
    SetHighlight(state);
    const MutexGuard graphics{GraphicsMutex};
    DrawModulePriceBox(state);
    if (state.item < kDriveSlots) {
        SetFlashRectangle(FlashArea::StatusMenuAlways);
    } else {
        SelectSpaceWindow();
        const Rect rect{state.animation.origin, state.highlight};
        SetFlashRectangle(&rect);
    }
}

/// Fits or takes out what the cursor says at the slot, and draws the change. The caller holds GraphicsMutex with
/// SpaceContext current.
void ChangeSlot(StationMenuState& state) {
    const std::uint8_t cursor = state.item;
    const int slot = state.selection;
    const std::uint8_t kind = cursor < kDriveSlots ? SlotKindFor(cursor) : cursor;
    // Read before the slot is overwritten: in a sale this is the part whose price is paid back, in
    // full.
    const std::uint8_t content = SlotContent(kind, slot);
    std::int32_t delta = 0;
    if (cursor < kDriveSlots)
        delta = -static_cast<std::int32_t>(OutfitPrice(cursor));
    else
        delta = static_cast<std::int32_t>(OutfitPrice(content));

    if (kind == kLanderPlaces) {
        auto& landers = GameState.flagship.landers;
        landers = static_cast<std::uint8_t>(cursor == 0 ? landers + 1 : landers - 1);
    } else {
        // An empty slot holds the code of its own slot kind, so one assignment serves both ways: a
        // kind on offer fills the slot, a slot kind empties it.
        SlotOf(kind, slot) = static_cast<FlagshipModule>(cursor);
    }
    UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, delta);
    SelectSpaceWindow();
    if (kind == kLanderPlaces) {
        DrawOutfitLanders(state.secondPicture);
        return;
    }
    DrawOutfitPiece(state.secondPicture, cursor, slot, false);
    // Kinds 0 to 2 are lander, drive and jet, so this is true for module slots alone. The new
    // piece has covered its part of the tank lines, and the fuel capacity may have changed with
    // it.
    if (cursor > 2 && content > 2)
        DrawFuelTankLines();
    DrawStatisticsWithGradients();
}

/// Select or cancel in module mode. False when module mode ends.
bool ModuleChoice(StationMenuState& state) {
    const std::uint8_t cursor = state.item;
    const int slot = state.selection;
    const bool select = MenuKeys[MenuKey::Select];
    const bool atCandidate = cursor < kDriveSlots;
    const bool occupied = !atCandidate && SlotContent(cursor, slot) != cursor;
    // Both refusals come before anything is changed or drawn, and the cursor stays where it is.
    // Having exactly the price is enough.
    if (select && atCandidate && GameState.flagship.resourceUnits < OutfitPrice(cursor)) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return true;
    }
    // RemovalStrands looks the slot number up among the module slots, so the cursor has to be on
    // that kind first.
    if (select && cursor == kModuleSlots && occupied && RemovalStrands(slot)) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return true;
    }
    {
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
        SelectSpaceWindow();
        // Offers are opened for an empty slot, and the slot cannot change while they are shown, so
        // a purchase never replaces a fitted part.
        if (select && (atCandidate || occupied)) {
            ChangeSlot(state);
        } else if (select) {
            const std::uint8_t first = FirstCandidateFor(cursor);
            // StepCandidate returns its argument when no other kind qualifies, and does not step
            // at all for landers, drives and jets. The result therefore needs the second test
            // below.
            state.item = CandidateQualifies(first, slot) ? first : StepCandidate(first, slot, true);
            if (!CandidateQualifies(state.item, slot)) {
                // Nothing of that kind is for sale here.
                state.item = cursor;
                PlayMenuSoundEffect(MenuSound::Refusal);
            }
        }
    }
    // Bought or cancelled, an offer leads back to the kind of slot it was for. After a sale the
    // cursor simply stays, now on an empty slot.
    if (atCandidate) {
        state.item = SlotKindFor(cursor);
    } else if (!select) {
        state.item = kModulesItem;
        DrawGameMenu(kOutfitMenu, state.item);
        FlashStatusMenu();
        // The started mark remains set, so OutfitScreen goes on with its menu and does not load
        // the screen again.
        state.inputFunc = OutfitScreen;
        const MutexGuard graphics{GraphicsMutex};
        RedrawFlagshipPanel(PanelPart::Gauges);
        return false;
    }
    return true;
}

/// Movement in module mode. True when the cursor moved.
bool ModuleMove(StationMenuState& state) {
    const bool back = MenuKeys.any(MenuKey::Left, MenuKey::Up);
    const bool forward = MenuKeys.any(MenuKey::Right, MenuKey::Down);
    if (!back && !forward)
        return false;
    if (state.item < kDriveSlots) {
        // Left and Up step back and win over the other two keys when both are down.
        const std::uint8_t next = StepCandidate(state.item, state.selection, !back);
        if (next == state.item)
            return false;
        state.item = next;
        const MutexGuard graphics{GraphicsMutex};
        DrawModulePriceBox(state);
        SetFlashRectangle(FlashArea::StatusMenuAlways);
        return false;
    }
    if (MenuKeys.any(MenuKey::Up, MenuKey::Down)) {
        state.item = StepSlotKind(state.item, !MenuKeys[MenuKey::Down]);
        // Slot ranges differ between kinds, so the old number might not exist in the new one.
        state.selection = static_cast<std::uint16_t>(SlotRangeOf(state.item).first);
        // True asks the caller to show the cursor. The other moves have drawn their change already
        // and return false.
        return true;
    }
    const SlotRange range = SlotRangeOf(state.item);
    // Kept as an int so that one step left of slot 0 is -1 and wraps to the last slot; the 16-bit
    // selection would hold 65535.
    int slot = state.selection + (MenuKeys[MenuKey::Left] ? -1 : 1);
    if (slot < range.first)
        slot = range.last;
    else if (slot > range.last)
        slot = range.first;
    state.selection = static_cast<std::uint16_t>(slot);
    ShowModuleCursor(state);
    return false;
}

bool OutfitModuleInput(StationMenuState& state) {
    // The cleanup is left to OutfitScreen, which meets the same flag on its next call and frees
    // the pictures there.
    if (ActivityWord.has(ActivityFlag::Abort)) {
        state.inputFunc = OutfitScreen;
        return true;
    }
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    bool show = false;
    if (!state.started) {
        state.started = true;
        state.inputFunc = OutfitModuleInput;
        const MutexGuard graphics{GraphicsMutex};
        SelectSpaceWindow();
        RedrawFlagshipPanel(PanelPart::Menu);
        SetFlashRectangle(nullptr);
        show = true;
    } else if (MenuKeys.any(MenuKey::Select, MenuKey::Cancel)) {
        // When the mode has ended, the item is a top menu entry again. ShowModuleCursor would take
        // that entry, 1, for a drive on offer, so it must be skipped.
        if (!ModuleChoice(state))
            return true;
        show = true;
    } else {
        show = ModuleMove(state);
    }
    if (show)
        ShowModuleCursor(state);
    Thread_Sleep(kOutfitFrameTicks);
    return true;
}

} // namespace

std::uint8_t SlotContent(std::uint8_t kind, int slot) {
    // Landers are a mere count and fill their places from the left. With 3 landers, places 0 to 2
    // give 0, the lander's kind, and place 3 reads as empty.
    if (kind == kLanderPlaces)
        return slot < GameState.flagship.landers ? 0 : kLanderPlaces;
    return static_cast<std::uint8_t>(SlotOf(kind, slot));
}

std::uint32_t OutfitPrice(std::uint8_t kind) {
    // Codes beyond the price table cost nothing. Prices are stored in units of 50, so an entry of
    // 40 means 2000.
    if (kind >= kModuleKindCount)
        return 0;
    return GameState.global.modulePrices.at(kind) * kPriceUnit;
}

bool RemovalStrands(int slot) {
    const auto& flagship = GameState.flagship;
    const FlagshipModule module = flagship.moduleSlots.at(static_cast<std::size_t>(slot));
    // A module may go when its load fits into what remains, even if that is then exactly full.
    // With a capacity of 3000 and a tank for 1000, 2000 units of fuel allow the removal and 2001
    // do not.
    switch (module) {
    case CrewPodModule:
        // The slot itself holds a pod, so the count is at least 1 and the subtraction cannot go
        // below 0.
        return flagship.crew > (CountModules(CrewPodModule) - 1) * kCrewPerPod;
    case FuelTank:
    case LargeFuelTank:
        return flagship.fuel + ModuleFuelCapacity(module) > FuelCapacity();
    case StorageBay:
        return flagship.cargoTotal > (CountModules(StorageBay) - 1) * kStoragePerBay;
    default:
        return false;
    }
}

// Both ends belong to the range. After the refit the module slots start at kFirstRefitSlot, which
// keeps the cursor off those before it.
SlotRange SlotRangeOf(std::uint8_t kind) {
    switch (kind) {
    case kDriveSlots:
        return {0, static_cast<int>(kDriveSlotCount) - 1};
    case kJetSlots:
        return {0, static_cast<int>(kJetSlotCount) - 1};
    case kLanderPlaces:
        return {0, kMostLanders - 1};
    default:
        return {RefitDone() ? kFirstRefitSlot : 0, static_cast<int>(kModuleSlotCount) - 1};
    }
}

std::uint8_t StepSlotKind(std::uint8_t kind, bool up) {
    // Stepping by 1 relies on the slot kinds having consecutive codes, with kDriveSlots the lowest
    // and kLanderPlaces the highest.
    const auto step = [up](std::uint8_t k) {
        if (up)
            return static_cast<std::uint8_t>(k == kDriveSlots ? kLanderPlaces : k - 1);
        return static_cast<std::uint8_t>(k == kLanderPlaces ? kDriveSlots : k + 1);
    };
    std::uint8_t next = step(kind);
    // The second step goes the same way as the first, so the lander places are jumped over in both
    // directions.
    if (next == kLanderPlaces && RefitDone())
        next = step(next);
    return next;
}

bool CandidateQualifies(std::uint8_t kind, int slot) {
    // A price of 0 marks a kind that is not for sale.
    if (OutfitPrice(kind) == 0)
        return false;
    const bool gun = kind == static_cast<std::uint8_t>(GunModule1) || kind == static_cast<std::uint8_t>(GunModule2) ||
                     kind == static_cast<std::uint8_t>(GunModule3);
    // Guns pass for slot 0 and from slot 13 on; the other kinds are not bound to a place.
    return !gun || slot <= kLastFrontSlot || slot >= kFirstRearSlot;
}

std::uint8_t StepCandidate(std::uint8_t kind, int slot, bool forward) {
    if (kind < kFirstModuleKind)
        return kind;
    const int span = kLastModuleKind - kFirstModuleKind + 1;
    int next = kind;
    // At most the 10 other kinds are tried, so the loop ends even when none of them qualifies.
    for (int tries = 1; tries < span; ++tries) {
        // Works on the distance from kind 3, modulo 11. Forward from 13 gives 3 + (10 + 1) % 11 =
        // 3, and back from 3 gives 3 + (0 + 10) % 11 = 13. Adding 10 in place of subtracting 1
        // keeps the remainder from going negative.
        next = kFirstModuleKind + (next - kFirstModuleKind + (forward ? 1 : span - 1)) % span;
        if (CandidateQualifies(static_cast<std::uint8_t>(next), slot))
            return static_cast<std::uint8_t>(next);
    }
    return kind;
}

Rect SlotHighlight(std::uint8_t kind, int slot) {
    switch (kind) {
    case kLanderPlaces:
        // One pixel up and left of where DrawOutfitLanders puts the picture: place 2 has its
        // lander at x = 54 and its highlight at 53.
        return {{23 + kLanderPitch * slot, 66}, {13, 15}};
    case kDriveSlots:
        return {{32 + kSlotPitch * slot, 85}, {8, 6}};
    case kJetSlots:
        return {{69 + kSlotPitch * slot, 93}, {9, 10}};
    default:
        return {{16 + kSlotPitch * slot, 116}, {14, 34}};
    }
}

// Draws one slot in both views, or in the upper view alone as a silhouette. Drives and jets keep a
// seam of 0 and are simply stamped. For module slots a positive seam means a fitted module that
// needs black edges, and a negative one means an empty slot whose right neighbour is fitted, which
// needs a seam picture. The neighbours are read from GameState, so the slot must be updated there
// before this is called.
void DrawOutfitPiece(Frame* frames, int value, int slot, bool silhouette) {
    Point small;
    Point large;
    int seam = 0;
    if (value == 1 || value == kDriveSlots) {
        small = {31 + kSlotPitch * slot, 56};
        large = {33, 86};
    } else if (value == 2 || value == kJetSlots) {
        small = {71 + kSlotPitch * slot, 48};
        large = {70, 94};
    } else {
        small = {17 + kSlotPitch * slot, 14};
        large = {17, 117};
        if (value < kDriveSlots) {
            // 2 adds the left edge as well, for slot 0 or after a fitted neighbour; 1 leaves that
            // edge out because an empty slot lies there.
            seam = slot == 0 || ModuleFitted(slot - 1) ? 2 : 1;
        } else {
            // The front slot and the rear ones from 13 on have their own picture when empty. A
            // silhouette keeps the value it was given.
            if (!silhouette && (slot == 0 || slot >= kFirstRearSlot))
                value = kEmptyEndSlot;
            if (slot < static_cast<int>(kModuleSlotCount) - 1 && ModuleFitted(slot + 1))
                seam = value == kEmptyEndSlot || slot == kFirstRearSlot - 1 ? -2 : -1;
        }
    }
    const bool notLast = slot < static_cast<int>(kModuleSlotCount) - 1;
    // Full lines run along the top and bottom, but the upright edges leave a gap in the middle. At
    // height 22 and side 8 they cover rows 0 to 7 and 15 to 22, leaving rows 8 to 14 open.
    const auto blackLines = [&](Point at, int height, int side) {
        FillRect({at, {kSlotPitch, 1}}, kBlack);
        FillRect({at + Point{0, height}, {kSlotPitch, 1}}, kBlack);
        if (seam == 2) {
            FillRect({at, {1, side}}, kBlack);
            FillRect({at + Point{0, height + 1 - side}, {1, side}}, kBlack);
        }
        if (notLast) {
            FillRect({at + Point{kSlotPitch, 0}, {1, side}}, kBlack);
            FillRect({at + Point{kSlotPitch, height + 1 - side}, {1, side}}, kBlack);
        }
    };

    // The black lines change the context's colour, so the silhouette's colour is saved before
    // them.
    const Color foreground = CurrentContext != nullptr ? CurrentContext->fg : kWhite;
    if (seam < 0)
        StampPiece(frames, kSeamBase - seam, small);
    else if (seam > 0)
        blackLines(small, 22, 8);
    if (silhouette) {
        Context_SetFgColor(foreground);
        if (Frame* frame = Frame_AtIndex(frames, value - 1))
            Draw_FilledStamp({small, frame});
        return;
    }
    large.x += kSlotPitch * slot;
    if (seam < 0)
        StampPiece(frames, kSeamBase - seam - kSmallViewOffset, large);
    else if (seam > 0)
        blackLines(large, 31, 12);
    StampPiece(frames, value, large);
    StampPiece(frames, value + kSmallViewOffset, small);
    // These are frames 25 and 50, the pair that a seam of -2 selects, stamped one pitch to the
    // left over slot 0.
    if (slot == 1 && value == kModuleSlots) {
        StampPiece(frames, kSmallViewOffset, large - Point{kSlotPitch, 0});
        StampPiece(frames, kSeamBase + 2, small - Point{kSlotPitch, 0});
    }
    // The seam or the right edge reaches into the next slot, so that slot's picture is stamped
    // again on top. Either condition rules out the last slot, which keeps slot + 1 in range.
    if (seam < 0 || (seam > 0 && notLast)) {
        int next = static_cast<int>(GameState.flagship.moduleSlots.at(static_cast<std::size_t>(slot + 1)));
        if (next == kModuleSlots && slot + 1 >= kFirstRearSlot)
            next = kEmptyEndSlot;
        StampPiece(frames, next, large + Point{kSlotPitch, 0});
        StampPiece(frames, next + kSmallViewOffset, small + Point{kSlotPitch, 0});
    }
}

void DrawFuelTankLines() {
    const std::uint32_t fuel = GameState.flagship.fuel;
    if (fuel <= kFuelLineStep)
        return;
    std::uint32_t amount = kFuelLineStep;
    // The amount carries on into the second loop. Fuel of 2500 in a capacity of 4000 gives filled
    // lines at 1000 and 2000 and a dark red one at 3000; with exactly 2000 units the line at 2000
    // is already dark red.
    for (; amount < fuel; amount += kFuelLineStep)
        AtFuelAmount(amount, DrawFuelLine);
    const std::uint32_t capacity = FuelCapacity();
    for (; amount < capacity; amount += kFuelLineStep)
        AtFuelAmount(amount, [](Point spot) { FillRect({spot, {5, 1}}, kEmptyTankLine); });
}

bool OutfitScreen(StationMenuState& state) {
    // Tested before the setup, so that an abort never loads the screen first.
    if (ActivityWord.has(ActivityFlag::Abort))
        return LeaveOutfitScreen(state);
    if (!state.started) {
        SetUpOutfitScreen(state);
        return true;
    }
    const bool buyingFuel = state.item == kBuyingFuel;
    if (!MenuKeys.any(MenuKey::Select, MenuKey::Cancel)) {
        if (buyingFuel) {
            SetMenuClickSounds({ClickKey::Up, ClickKey::Down}, {ClickKey::Select, ClickKey::Cancel});
            OutfitFuelStep();
        } else {
            SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
            // When StepGameMenu reports true, the call ends without the frame's pause.
            if (StepGameMenu(state.item, kOutfitMenu))
                return true;
        }
        Thread_Sleep(kOutfitFrameTicks);
        return true;
    }
    // Select while buying fuel goes this way too, and OutfitSelect returns to the menu. What
    // remains below is Cancel, or Select on the leave item.
    if (MenuKeys[MenuKey::Select] && state.item != kLeaveItem)
        return OutfitSelect(state);
    // Cancel ends the buying but gives nothing back, since each step has already changed the fuel
    // and the money.
    if (buyingFuel) {
        state.item = kFuelItem;
        FlashStatusMenu();
        return true;
    }
    return LeaveOutfitScreen(state);
}
