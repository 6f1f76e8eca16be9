/*
 * Runs the shipyard as two input functions that take turns through `state.inputFunc`: a
 * status-column menu, and a hangar cursor that buys escorts, hires or dismisses crew, and scraps
 * empty ships. The menu loads the pictures and lights on its first call and frees them on leaving,
 * so the hangar relies on it having run first. `state.item` is the menu item in one function and
 * the bay or flagship column in the other. `state.selection` holds the sub-mode bit and, while
 * ships are offered, the index of the allied race shown. Charges and refunds mirror each other,
 * and a count of hired crew moves the crew price.
 */
#include "vtl/station/shipyard.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "graphics/color_map.h"
#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/graphics_lock.h"
#include "graphics/screen.h"
#include "resources/string_table.h"
#include "support/clock.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/content_handles.h"
#include "vtl/controls.h"
#include "vtl/core_content.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/link_queue.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/menus/options_menu.h"
#include "vtl/menus/slide_shows.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/station/outfit.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/flagship_message.h"
#include "vtl/status/flagship_panel.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/outfit_gauges.h"
#include "vtl/status/screen_frame.h"
#include "vtl/status/status_titles.h"

namespace {

using enum FlagshipModule;

constexpr int kShipyardMenu = GroupFirst(GameMenuGroup::Shipyard);
constexpr Ticks kShipyardFrameTicks = 28;
constexpr Ticks kHangarLightTicks = 56;
constexpr Ticks kDoorStepTicks = 35;
// One step more than the door width of 17, so that closing runs from offset 17 down to 0, and
// opening from 1 up to 17 with a last step that draws no doors.
constexpr int kDoorSteps = 18;
constexpr int kDoorWidth = 17;

constexpr std::uint8_t kHangarItem = 0;
constexpr std::uint8_t kGameMenuItem = 1;

// Indexed by a race's position in the race list. Its size also bounds the search for allied races,
// so entries beyond it are not offered for sale.
constexpr std::array<std::uint32_t, 23> kShipPriceTable{1600, 3000, 1100, 2300, 2000, 500,  1800, 1600,
                                                        1000, 2200, 1200, 2300, 3600, 1700, 1000, 2100,
                                                        4400, 700,  3000, 600,  1300, 3000, 2300};

// Left edges of the bays in a row, relative to the space window like the row values below.
constexpr std::array<int, kBaysPerRow> kBayColumns{0, 38, 76, 131, 169, 207};
constexpr int kFirstBayRow = 88;
constexpr int kBayRowPitch = 84;
constexpr Extent kBaySize{34, 40};
constexpr Point kBayIconAt{18, 17};
constexpr Rect kFlagshipRowArea{{0, 0}, {ScreenWidth - 78, 61}};

// The frames of the shipyard's picture.
constexpr int kHangarFrame = 0;
constexpr int kLeftDoorFrame = 1;
constexpr int kRightDoorFrame = 2;
constexpr int kFirstShipPicture = 3;
constexpr int kHangarLightsFrame = 24;

constexpr Color kBlueprintBlue{0, 0, 181};
constexpr Color kCrewPodBlue{82, 82, 255};
constexpr Color kScrapRed{148, 0, 0};
constexpr Color kCrewGreen{0, 165, 0};
constexpr Color kPriceBarGrey{82, 82, 82};
constexpr Color kPriceGreen{0, 255, 0};

// The price moves up by this when the crew count reaches the threshold below, and down again by
// the same amount when it falls back under it.
constexpr int kCrewPriceStep = 2;
constexpr int kCrewPoolThreshold = 1000;
// The largest value of a signed 16-bit number, since the count is kept in two state bytes and read
// back as signed.
constexpr int kCrewPoolMost = 0x7FFF;
constexpr int kCargoPerLine = 50;
// Ten whole units of fuel, as RoundFuelToUnit counts 100 to the unit.
constexpr std::uint32_t kFuelLineStep = 1000;

constexpr Race kCrewDonors = Race::Garnuk;
// The ships of the master list that have spin slides.
constexpr int kSpinShipCount = 25;

enum class DoorMotion { Open, Close };

/// The shipyard whose hangar lights the frame hook cycles.
StationMenuState* LitHangar = nullptr;
// The earliest time at which the lights may change again. Both the frame hook and the door
// animation go through it, so the pace does not depend on who calls.
Ticks NextHangarLight = 0;

bool HangarInput(StationMenuState& state);

LinkQueue<FleetShipEntry>& Escorts() {
    return GameState.global.escortQueue;
}

// Race values double as positions in the race list, so the list's order must match the
// enumeration.
const RaceListEntry* RaceEntry(Race race) {
    return GetLinkAt(GameState.global.raceList, static_cast<int>(race));
}

int RaceCrewValue(Race race) {
    const RaceListEntry* entry = RaceEntry(race);
    return entry != nullptr ? entry->crew : 0;
}

// Turns a race without a price into 0, so a caller that must not give a ship away has to rule out
// an invalid race itself, as BuyShip does.
std::uint32_t PriceOf(Race race) {
    return ShipPrice(race).value_or(0);
}

bool InSubMode(const StationMenuState& state) {
    return (state.selection & kSubMode) != 0;
}

bool IsBay(std::uint8_t cursor) {
    return cursor < kBayCount;
}

// Null both for an empty bay and for a cursor on the flagship's row. Callers that must tell the
// two apart also ask IsBay.
FleetShipEntry* EscortInBay(std::uint8_t cursor) {
    if (!IsBay(cursor))
        return nullptr;
    for (FleetShipEntry& escort : Escorts())
        if (escort.position == cursor)
            return &escort;
    return nullptr;
}

void StampPiece(Frame* frames, int index, Point at) {
    if (Frame* frame = Frame_AtIndex(frames, index))
        Draw_Stamp({at, frame});
}

void FillRect(const Rect& rect, Color color) {
    Context_SetFgColor(color);
    Draw_FilledRect(rect);
}

/// Runs `draw` with the flagship's amount set to each value, as the gauges read it. The caller holds GraphicsMutex.
template <class Amount, class Draw>
void WithAmount(Amount& amount, Amount value, Draw draw) {
    // The gauge functions take no amount and read the flagship's record, so the record is changed
    // for the moment and put back. The loops that call this test the same field in their
    // conditions and depend on its being restored after each round.
    const Amount kept = std::exchange(amount, value);
    draw();
    amount = kept;
}

/// The dot of the next crew member, or black where it was. The caller holds GraphicsMutex with SpaceContext current.
void DrawCrewDot(bool erase) {
    std::optional<Point> spot;
    CrewGaugeSpot(spot);
    // No spot means that the gauge has no place for another crew member, and nothing is drawn.
    if (!spot)
        return;
    if (erase)
        Context_SetFgColor(kBlack);
    // The spot belongs to the member after the present crew. With 7 aboard it is the eighth dot,
    // so hiring draws before the crew is raised and dismissing erases after it is lowered.
    Draw_Point(*spot);
}

void DrawShipyardBlueprint(Frame* blueprints) {
    auto& flagship = GameState.flagship;
    Context_SetFgColor(kBlueprintBlue);
    // The ship's outline is the last frame of the blueprints, whatever their number.
    if (Frame* outline = Frame_AtIndex(blueprints, Frame_Count(blueprints) - 1))
        Draw_FilledStamp({{}, outline});
    for (int s = 0; s < static_cast<int>(kDriveSlotCount); ++s) {
        // Set again for each piece, because drawing a piece may leave another foreground colour
        // behind.
        Context_SetFgColor(kBlueprintBlue);
        DrawOutfitPiece(blueprints, static_cast<int>(flagship.driveSlots.at(static_cast<std::size_t>(s))), s, true);
    }
    for (int s = 0; s < static_cast<int>(kJetSlotCount); ++s) {
        Context_SetFgColor(kBlueprintBlue);
        DrawOutfitPiece(blueprints, static_cast<int>(flagship.jetSlots.at(static_cast<std::size_t>(s))), s, true);
    }
    // Two passes over the modules: first all the others, then the crew pods in their lighter blue,
    // so the pods lie on top where pieces touch.
    for (const bool pods : {false, true})
        for (int s = 0; s < static_cast<int>(kModuleSlotCount); ++s) {
            const FlagshipModule module = flagship.moduleSlots.at(static_cast<std::size_t>(s));
            if ((module == CrewPodModule) != pods)
                continue;
            Context_SetFgColor(pods ? kCrewPodBlue : kBlueprintBlue);
            DrawOutfitPiece(blueprints, static_cast<int>(module), s, true);
        }

    // Replays the filling of the ship from 0 up to crew - 1, asking for the next dot each time, so
    // the dots land where hiring would have put them.
    for (std::uint16_t crew = 0; crew < flagship.crew; ++crew)
        WithAmount(flagship.crew, crew, [] { DrawCrewDot(false); });
    // One bar for each 50 of cargo begun. With 120 aboard the rounds show 50, 100 and 120, hence
    // the min; with 100 there are two bars, and with 0 none.
    for (int cargo = kCargoPerLine; cargo < flagship.cargoTotal + kCargoPerLine; cargo += kCargoPerLine) {
        const auto shown = static_cast<std::uint16_t>(std::min<int>(cargo, flagship.cargoTotal));
        WithAmount(flagship.cargoTotal, shown, [] {
            std::optional<Point> spot;
            StorageGaugeSpot(spot);
            if (spot)
                Draw_FilledRect({*spot, {9, 1}});
        });
    }
    // Draws a line for each full step strictly below the fuel aboard: 3500 gives lines at 1000,
    // 2000 and 3000, while 1000 gives none.
    for (std::uint32_t fuel = kFuelLineStep; fuel < flagship.fuel && flagship.fuel > kFuelLineStep;
         fuel += kFuelLineStep)
        WithAmount(flagship.fuel, fuel, [] {
            std::optional<Point> spot;
            FuelGaugeSpot(spot);
            if (!spot)
                return;
            // The line is five pixels wide: its ends in the context's foreground colour and the
            // three between in its background colour. Both are read after FuelGaugeSpot has
            // returned, and the foreground is put back after the middle is filled.
            const Color ends = CurrentContext->fg;
            Draw_Point(*spot);
            Draw_Point(*spot + Point{4, 0});
            Context_SetFgColor(CurrentContext->bg);
            Draw_FilledRect({*spot + Point{1, 0}, {3, 1}});
            Context_SetFgColor(ends);
            Context_SetBgColor(kBlack);
        });
}

/// The caller holds GraphicsMutex with SpaceContext current.
void DrawEscortCrew(const FleetShipEntry& escort, const Rect& rect) {
    char text[16];
    const int usual = RaceCrewValue(escort.race);
    // A ship without crew can be scrapped by the next select. One below its race's usual crew
    // shows both numbers, such as 3/8, and a full one just its own.
    if (escort.crew == 0)
        std::snprintf(text, sizeof text, "SCRAP");
    else if (escort.crew < usual)
        std::snprintf(text, sizeof text, "%d/%d", escort.crew, usual);
    else
        std::snprintf(text, sizeof text, "%d", escort.crew);
    const Point at{rect.corner.x + rect.extent.width / 2, rect.corner.y + rect.extent.height - 1};
    // On the hangar picture the old number must be wiped first. The door animation passes a
    // rectangle at the origin and has already blackened the whole bay; a bay's own rectangle
    // starts at row 88 or lower, so the test tells the two uses apart.
    if (rect.corner.y != 0)
        FillRect({{rect.corner.x, at.y - 6}, {kBaySize.width, 6}}, kBlack);
    DrawPlainText({at, text, TextAlign::Center}, TinyFont, escort.crew == 0 ? kScrapRed : kCrewGreen);
}

/// Installs the entry's colour maps and lights the hangar with them; the next time the next entry. The caller holds
/// GraphicsMutex with SpaceContext current.
void AnimateHangar(StationMenuState& state, bool start) {
    const Ticks now = Time_Now();
    if (start) {
        state.animation = {{}, Frame_AtIndex(state.secondPicture, kHangarLightsFrame)};
        // Goes back to the first entry, as later calls step the same pointer through the table.
        // The start also ignores the waiting time.
        state.colorTable = StringEntry_AtIndex(state.colorTable, 0);
    } else if (now < NextHangarLight) {
        return;
    }
    if (state.colorTable == nullptr)
        return;
    // The stamp is drawn again because the new colours show only in what is drawn after they are
    // installed.
    if (SetColorMap(CMap_DataOf(state.colorTable)))
        Draw_Stamp(state.animation);
    state.colorTable = StringEntry_AtOffset(state.colorTable, 1);
    NextHangarLight = now + kHangarLightTicks;
}

void HangarFrameHook() {
    if (LitHangar == nullptr)
        return;
    // Takes the mutex itself, so it must be run by a thread that has let go of it.
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope space{SpaceContext};
    SelectSpaceWindow();
    AnimateHangar(*LitHangar, false);
}

/// Stops the hangar's lights while another screen shows.
class HangarLightsOff {
public:
    // Keeps whatever hook was set, even none, and the destructor puts that one back. Copying is
    // forbidden because a second object would restore the hook a second time, perhaps after it had
    // been replaced.
    HangarLightsOff() : previous(SetFrameHook(nullptr)) {}
    ~HangarLightsOff() { SetFrameHook(previous); }
    HangarLightsOff(const HangarLightsOff&) = delete;
    HangarLightsOff& operator=(const HangarLightsOff&) = delete;

private:
    InputLoopHook previous;
};

/// Opens the doors of every escort, or of the one given, or closes them over it. Called without GraphicsMutex.
void AnimateBayDoors(StationMenuState& state, FleetShipEntry* only, DoorMotion motion) {
    const bool opening = motion == DoorMotion::Open;
    // Opening starts with the doors one pixel apart to each side, closing with both a full door
    // width away. The right door mirrors the left throughout.
    int left = opening ? -1 : -kDoorWidth;
    int right = -left;
    // A key press still waiting, such as the one that bought the ship, would otherwise cut the
    // animation short at once.
    DiscardPendingInput();
    Ticks due = Time_Now();
    for (int step = 0; step < kDoorSteps; ++step) {
        Thread_SleepUntil(due);
        // The due time advances from the previous one and not from now, so the time spent drawing
        // does not slow the doors.
        due += kDoorStepTicks;
        // Any key jumps to the final picture, which is still drawn in full before the loop ends.
        const bool last = step == kDoorSteps - 1 || AnyKeyPressed();
        if (last && !opening)
            left = right = 0;
        {
            // Held for one step at a time and released during the sleep, so other users of the
            // graphics get their turn.
            const MutexGuard graphics{GraphicsMutex};
            const ContextScope space{SpaceContext};
            Context_SetFrame(ScreenFrame);
            Context_SetBgColor(kBlack);
            const DrawBatch batch;
            for (FleetShipEntry& escort : Escorts()) {
                if (only != nullptr && &escort != only)
                    continue;
                const Rect bay = BayRect(escort.position);
                // The clip rectangle is in screen coordinates and makes the bay's corner the
                // origin. Doors slid past the bay's edge are cut off instead of covering its
                // neighbours.
                const Rect clip{bay.corner + kSpaceWindow.corner, kBaySize};
                Context_SetClipRect(&clip);
                FillRect({{}, kBaySize}, kBlack);
                StampPiece(escort.skirvaneIcon, 0, kBayIconAt);
                DrawEscortCrew(escort, {{}, kBaySize});
                // The last step of opening leaves the doors out; the last step of closing has set
                // both offsets to 0 and draws them shut.
                if (!(last && opening)) {
                    StampPiece(state.secondPicture, kLeftDoorFrame, {left, 0});
                    StampPiece(state.secondPicture, kRightDoorFrame, {right, 0});
                }
            }
            SelectSpaceWindow();
            // The input loop's hook does not run during this loop, so the lights are kept going
            // here. Steps come every 35 ticks and the lights wait 56, so they change at about
            // every second step.
            AnimateHangar(state, false);
        }
        left += opening ? -1 : 1;
        right = -left;
        if (last)
            break;
    }
}

/// The menu of the status column, with the hangar's item lit. The caller holds GraphicsMutex, which the menu takes
/// for itself: a flash that it stops must be able to take it.
void RedrawShipyardMenu() {
    const MutexRelease released{GraphicsMutex};
    DrawGameMenu(kShipyardMenu, kHangarItem);
}

void FlashRect(const Rect& rect) {
    SelectSpaceWindow();
    SetFlashRectangle(&rect);
}

/// The caller holds GraphicsMutex.
void FlashHangarCursor(std::uint8_t cursor) {
    FlashRect(IsBay(cursor) ? BayRect(cursor) : kFlagshipRowArea);
}

void FlashCrewLine(std::uint8_t bay) {
    const Rect rect = BayRect(bay);
    // The strip at the foot of the bay where DrawEscortCrew writes the crew.
    FlashRect({rect.corner + Point{0, 34}, {kBaySize.width, 5}});
}

void FlashCrewNumber() {
    const ContextScope status{StatusContext};
    const Rect box = GaugeNumberRect(true);
    SetFlashRectangle(&box);
}

void ShowShipForSale(const StationMenuState& state, int index) {
    const MutexGuard graphics{GraphicsMutex};
    RedrawFlagshipPanel(PanelPart::Menu);
    {
        const ContextScope status{StatusContext};
        const DrawBatch batch;
        FillRect({{3, ScreenHeight - 67}, {58, 11}}, kPriceBarGrey);
        FillRect({{4, ScreenHeight - 56}, {56, 53}}, kBlack);
        // A negative index, or one past the last allied race, leaves the box black. The index
        // counts allied races only, while picture and price go by the position in the whole race
        // list: an ally at position 5 has picture frame 8 and costs 500.
        if (const RaceListEntry* race = index >= 0 ? NthAlliedRace(index) : nullptr) {
            const auto raceIndex = LinkPosition(GameState.global.raceList, *race);
            StampPiece(state.secondPicture, raceIndex + kFirstShipPicture, {4, ScreenHeight - 56});
            StampPiece(race->skirvaneIcon, 0, {32, ScreenHeight - 30});
            char price[16];
            std::snprintf(price, sizeof price, "%u", PriceOf(static_cast<Race>(raceIndex)));
            DrawPlainText({{58, ScreenHeight - 5}, price, TextAlign::Right}, TinyFont, kPriceGreen);
        }
    }
    SetFlashRectangle(FlashArea::StatusMenuAlways);
}

// The caller holds GraphicsMutex, which is let go while the slides run. A ship that is not in the
// master list, or lies beyond those with slides, shows nothing.
void ShowShipSpin(StationMenuState& state, ShipId ship) {
    const int position = MasterListIndexOf(ship);
    if (position < 0 || position >= kSpinShipCount)
        return;
    const MutexRelease released{GraphicsMutex};
    const HangarLightsOff lightsOff;
    ShowSpinSlides(position, state.music);
}

void FreeShipyard(StationMenuState& state) {
    // The hook goes first: run once more after the frames are freed, it would draw from them.
    SetFrameHook(nullptr);
    LitHangar = nullptr;
    const MutexGuard graphics{GraphicsMutex};
    FreeFrames(state.secondPicture);
    FreeStrings(state.colorTable);
}

// The false tells the caller that the shipyard is done. Call it without GraphicsMutex, which
// FreeShipyard takes.
bool LeaveShipyard(StationMenuState& state) {
    FreeShipyard(state);
    return false;
}

void SetUpShipyard(StationMenuState& state) {
    state.secondPicture = LoadFirstFrame("graphics.shipyard");
    state.colorTable = LoadFirstString("colortable.hangar");
    state.music = GetMusicResource("music.shipyard");
    Frame* blueprints = LoadFirstFrame("graphics.blueprints");
    {
        const MutexGuard graphics{GraphicsMutex};
        // Keeps the old screen for the cross-fade that is started at the end of this block.
        Screen_CopyToTransition(nullptr);
        const DrawBatch batch;
        DrawScreenFrame();
        DrawFlagshipMessage(GameText(GameString::ShipyardMessage));
        DrawStatusTitleText(GameText(GameString::StarbaseTitle));
        SelectSpaceWindow();
        DrawShipyardBlueprint(blueprints);
        FreeFrames(blueprints);
        state.item = kHangarItem;
        {
            const MutexRelease released{GraphicsMutex};
            DrawGameMenu(kShipyardMenu, kHangarItem);
        }
        SelectSpaceWindow();
        // The hangar is drawn through the lamps' colour maps, which must be there before it.
        SetColorMap(CMap_DataOf(state.colorTable));
        // One pixel wider than the space window on each side and one taller at the bottom, so the
        // hangar picture also covers that margin. The usual window is selected again right after.
        const Rect widened{kSpaceWindow.corner - Point{1, 0},
                           Extent{kSpaceWindow.extent.width + 2, kSpaceWindow.extent.height + 1}};
        Context_SetClipRect(&widened);
        StampPiece(state.secondPicture, kHangarFrame, {});
        SelectSpaceWindow();
        AnimateHangar(state, true);
        Context_SetFont(TinyFont);
        Screen_StartTransition(kCrossFade, nullptr);
    }
    StartGameMusic(state.music, true, kBackgroundPriority);
    AnimateBayDoors(state, nullptr, DoorMotion::Open);
    LitHangar = &state;
    // Installed after the doors have opened, since AnimateBayDoors works the lights itself until
    // then.
    SetFrameHook(HangarFrameHook);
    {
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(FlashArea::StatusMenu);
    }
    state.started = true;
}

/// The caller holds GraphicsMutex.
void LeaveSubMode(StationMenuState& state) {
    state.selection = 0;
    SetFlashRectangle(FlashArea::StatusMenu);
    RedrawShipyardMenu();
}

/// The menu shows the crew price. The caller holds GraphicsMutex.
void CountHiredCrew(int delta) {
    // The price shown in the menu changes when the count crosses the threshold, so most hires need
    // no redraw.
    if (UpdateCrewPool(delta))
        RedrawShipyardMenu();
}

void HireFlagshipCrew() {
    auto& flagship = GameState.flagship;
    // Read before CountHiredCrew, which may raise it: the member who brings the count to the
    // threshold still pays the old price.
    const std::uint8_t price = GameState.global.crewPrice;
    if (flagship.crew >= CrewCapacity() || flagship.resourceUnits < price) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    SelectSpaceWindow();
    DrawCrewDot(false);
    UpdateFlagshipGauges(1, 0, -static_cast<std::int32_t>(price));
    FlashCrewNumber();
    CountHiredCrew(1);
}

void DismissFlagshipCrew() {
    auto& flagship = GameState.flagship;
    if (flagship.crew == 0) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    // The refund is worked out while the count still includes this member, because
    // FlagshipDismissRefund looks ahead to the price drop that CountHiredCrew makes below.
    UpdateFlagshipGauges(-1, 0, static_cast<std::int32_t>(FlagshipDismissRefund()));
    SelectSpaceWindow();
    DrawCrewDot(true);
    FlashCrewNumber();
    CountHiredCrew(-1);
}

void ChangeEscortCrew(FleetShipEntry& escort, int delta) {
    auto& flagship = GameState.flagship;
    std::int32_t resources = 0;
    if (delta > 0) {
        // Charge and refund depend on the crew before the change, so both are taken before
        // `escort.crew` is altered.
        const std::uint32_t charge = EscortHireCharge(escort);
        if (!EscortHasRoom(escort) || flagship.resourceUnits < charge) {
            PlayMenuSoundEffect(MenuSound::Refusal);
            return;
        }
        resources = -static_cast<std::int32_t>(charge);
    } else {
        if (escort.crew <= 0) {
            PlayMenuSoundEffect(MenuSound::Refusal);
            return;
        }
        resources = static_cast<std::int32_t>(EscortDismissRefund(escort));
    }
    escort.crew = static_cast<std::int16_t>(escort.crew + delta);
    UpdateFlagshipGauges(0, 0, resources);
    SelectSpaceWindow();
    DrawEscortCrew(escort, BayRect(escort.position));
    FlashCrewLine(escort.position);
    CountHiredCrew(delta);
}

/// Select or cancel at the flagship's row or an escort: scraps an escort without crew in the sub-mode, and goes in
/// or out of the sub-mode. The caller holds GraphicsMutex.
void ToggleCrewMode(StationMenuState& state, FleetShipEntry* escort) {
    // No money is paid here: dismissing the last member has already refunded the price of the
    // ship.
    if (InSubMode(state) && escort != nullptr && escort->crew == 0) {
        SetFlashRectangle(nullptr);
        {
            const MutexRelease released{GraphicsMutex};
            // The escort must still be in the queue, as the animation finds it there. It is
            // detached and returned afterwards, and the pointer cleared so that nothing below uses
            // it.
            AnimateBayDoors(state, escort, DoorMotion::Close);
        }
        DetachLink(Escorts(), *escort);
        ReturnLink(Escorts(), *escort);
        escort = nullptr;
        UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, kRedrawGauge);
        FlashHangarCursor(state.item);
    }
    // The low byte may still hold the index of a ship just bought. It does no harm: crew mode does
    // not read it, and ChooseShip starts again from 0.
    state.selection ^= kSubMode;
    if (!InSubMode(state)) {
        FlashHangarCursor(state.item);
        SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
        return;
    }
    if (escort != nullptr)
        FlashCrewLine(state.item);
    else
        FlashCrewNumber();
    SetMenuClickSounds({ClickKey::Up, ClickKey::Down}, {ClickKey::Select, ClickKey::Cancel});
}

/// Keys at the flagship's row or an occupied bay. The caller holds GraphicsMutex.
void AdjustCrew(StationMenuState& state, FleetShipEntry* escort) {
    if (MenuKeys.any(MenuKey::Select, MenuKey::Cancel)) {
        ToggleCrewMode(state, escort);
        return;
    }
    if (!InSubMode(state))
        return;
    // Up wins when both keys are held.
    const int delta = MenuKeys[MenuKey::Up] ? 1 : MenuKeys[MenuKey::Down] ? -1 : 0;
    if (delta == 0)
        return;
    if (escort == nullptr) {
        if (delta > 0)
            HireFlagshipCrew();
        else
            DismissFlagshipCrew();
    } else {
        ChangeEscortCrew(*escort, delta);
    }
}

// Buys the race shown for the bay at the cursor; the caller holds GraphicsMutex. The sub-mode
// stays on afterwards, and since the bay is now occupied the next keys go to AdjustCrew and change
// the new ship's crew.
void BuyShip(StationMenuState& state) {
    const RaceListEntry* race = NthAlliedRace(state.selection & 0xFF);
    // The fallback race merely gives PriceOf something to look up; the null test below refuses the
    // purchase.
    const auto raceIndex =
        race != nullptr ? static_cast<Race>(LinkPosition(GameState.global.raceList, *race)) : Race::Pembrik;
    const std::uint32_t price = PriceOf(raceIndex);
    if (race == nullptr || GameState.flagship.resourceUnits < price) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    // The ship comes with one member, whom its price covers. Dismissing that member pays the same
    // price back.
    FleetShipEntry* escort = CloneRaceShip(raceIndex, Escorts(), 1);
    if (escort == nullptr) {
        PlayMenuSoundEffect(MenuSound::Refusal);
        return;
    }
    // Must come before the doors move, as they open at the bay stored in the escort.
    PlaceNewEscort(state.item);
    {
        const MutexRelease released{GraphicsMutex};
        AnimateBayDoors(state, escort, DoorMotion::Open);
    }
    SetFlashRectangle(FlashArea::StatusMenu);
    RedrawShipyardMenu();
    UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, -static_cast<std::int32_t>(price));
    FlashCrewLine(state.item);
    SetMenuClickSounds({ClickKey::Up, ClickKey::Down}, {ClickKey::Select, ClickKey::Cancel});
}

/// Keys at an empty bay. The caller holds GraphicsMutex.
void ChooseShip(StationMenuState& state, int dx, int dy) {
    if (!InSubMode(state)) {
        if (!MenuKeys.any(MenuKey::Select, MenuKey::Special))
            return;
        // With no ally there is nothing to offer, so the sub-mode is not entered.
        if (CountAlliedRaces() == 0) {
            PlayMenuSoundEffect(MenuSound::Refusal);
            return;
        }
        state.selection = kSubMode;
        // ShowShipForSale takes the mutex itself.
        const MutexRelease released{GraphicsMutex};
        ShowShipForSale(state, 0);
        return;
    }
    if (MenuKeys[MenuKey::Cancel]) {
        LeaveSubMode(state);
        FlashHangarCursor(state.item);
        return;
    }
    if (MenuKeys[MenuKey::Select]) {
        BuyShip(state);
        return;
    }
    const int step = dx != 0 ? dx : dy;
    const int count = CountAlliedRaces();
    if (step == 0 || count == 0)
        return;
    // Adding the count keeps the sum from going negative, so the list wraps both ways: with 4
    // allies, one step back from 0 gives 3. The index stays below the 23 priced races and so fits
    // the low byte.
    const int index = ((state.selection & 0xFF) + step + count) % count;
    state.selection = static_cast<std::uint16_t>(kSubMode | index);
    const MutexRelease released{GraphicsMutex};
    ShowShipForSale(state, index);
}

/// Plays the spin slides of the ship at the cursor when only special is pressed there.
bool SpinAtCursor(StationMenuState& state) {
    const FleetShipEntry* escort = EscortInBay(state.item);
    const RaceListEntry* shown = nullptr;
    if (InSubMode(state) && IsBay(state.item) && escort == nullptr)
        shown = NthAlliedRace(state.selection & 0xFF);
    else if (!InSubMode(state) && escort != nullptr)
        shown = RaceEntry(escort->race);
    if (shown == nullptr)
        return false;
    const MutexGuard graphics{GraphicsMutex};
    SetFlashRectangle(nullptr);
    ShowShipSpin(state, shown->shipId);
    if (escort != nullptr)
        FlashHangarCursor(state.item);
    else
        SetFlashRectangle(FlashArea::StatusMenu);
    return true;
}

bool SpecialAlone() {
    if (!MenuKeys[MenuKey::Special])
        return false;
    return !MenuKeys.any(MenuKey::Up, MenuKey::Down, MenuKey::Left, MenuKey::Right, MenuKey::Select, MenuKey::Cancel);
}

// One round of keys, in order of precedence: spin slides, leaving the hangar, moving the cursor,
// then acting on what lies at the cursor. A movement that changes the place swallows a select
// pressed with it.
void HangarStep(StationMenuState& state) {
    const int dx = MenuKeys[MenuKey::Left] ? -1 : MenuKeys[MenuKey::Right] ? 1 : 0;
    const int dy = MenuKeys[MenuKey::Down] ? 1 : MenuKeys[MenuKey::Up] ? -1 : 0;
    // In the sub-mode the cursor is locked to its place, as the arrows then change crew or pick a
    // ship.
    const std::uint8_t moved = InSubMode(state) ? state.item : MoveHangarCursor(state.item, dx, dy);
    FleetShipEntry* escort = EscortInBay(state.item);
    const bool atShip = !IsBay(state.item) || escort != nullptr;

    if (moved == state.item && SpecialAlone() && SpinAtCursor(state))
        return;
    if (moved == state.item && !MenuKeys.any(MenuKey::Select, MenuKey::Cancel, MenuKey::Special) &&
        (dx == 0 && dy == 0))
        return;

    const MutexGuard graphics{GraphicsMutex};
    if (!InSubMode(state) && MenuKeys[MenuKey::Cancel]) {
        // `started` stays true, so the menu resumes without loading the shipyard again.
        state.inputFunc = ShipyardScreen;
        state.item = kHangarItem;
        RedrawShipyardMenu();
        SetFlashRectangle(FlashArea::StatusMenu);
        return;
    }
    if (moved != state.item) {
        state.item = moved;
        FlashHangarCursor(state.item);
        return;
    }
    if (atShip)
        AdjustCrew(state, escort);
    else
        ChooseShip(state, dx, dy);
}

bool HangarInput(StationMenuState& state) {
    if (ActivityWord.has(ActivityFlag::Abort)) {
        // Hands the abort to ShipyardScreen, whose next call sees the same flag and frees
        // everything.
        state.inputFunc = ShipyardScreen;
        return true;
    }
    // The first call after the menu puts the cursor on the flagship and handles no keys, so the
    // select that led here does not act a second time.
    if (!state.started) {
        state.inputFunc = HangarInput;
        state.started = true;
        state.item = kFlagshipRow;
        state.selection = 0;
        SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
        const MutexGuard graphics{GraphicsMutex};
        FlashHangarCursor(state.item);
        return true;
    }
    HangarStep(state);
    Thread_Sleep(kShipyardFrameTicks);
    return true;
}

} // namespace

// A negative race becomes a huge index in the cast and is turned away by the same test.
std::optional<std::uint32_t> ShipPrice(Race race) {
    const auto index = static_cast<std::size_t>(race);
    if (index >= kShipPriceTable.size())
        return std::nullopt;
    return kShipPriceTable.at(index);
}

// Up and down keep the column and go round the three rows; left and right go round within a row of
// bays and do nothing on the flagship's. From bay 8 down leads to kFlagshipRow + 2 and up to bay
// 2; from bay 5 right leads to bay 0.
std::uint8_t MoveHangarCursor(std::uint8_t cursor, int dx, int dy) {
    const bool flagshipRow = cursor >= kFlagshipRow;
    // The flagship's row remembers the column it was entered from, so a further step returns to
    // the same column of bays.
    const int column = flagshipRow ? cursor - kFlagshipRow : cursor % kBaysPerRow;
    // Rows in order: the flagship's, then the two rows of bays, round again.
    int row = flagshipRow ? 0 : 1 + cursor / kBaysPerRow;
    if (dy != 0)
        row = (row + (dy > 0 ? 1 : 2)) % 3;
    else if (dx != 0 && !flagshipRow)
        return static_cast<std::uint8_t>((row - 1) * kBaysPerRow + (column + dx + kBaysPerRow) % kBaysPerRow);
    else
        return cursor;
    if (row == 0)
        return static_cast<std::uint8_t>(kFlagshipRow + column);
    return static_cast<std::uint8_t>((row - 1) * kBaysPerRow + column);
}

// Relative to the space window. Bay 8 is in the second row, third column: x 76, y 88 + 84 = 172.
Rect BayRect(int bay) {
    const int row = bay / kBaysPerRow;
    return {{kBayColumns.at(static_cast<std::size_t>(bay % kBaysPerRow)), kFirstBayRow + kBayRowPitch * row}, kBaySize};
}

int CrewPool() {
    const int low = GetState(State::StarbaseCrewPoolLow);
    const int high = GetState(State::StarbaseCrewPoolHigh);
    // Low byte 0xE8 and high byte 3 give 1000. The cast through 16 bits makes a set top bit a
    // negative count.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

// Returns whether the crew price changed, so that the caller can redraw the menu.
bool UpdateCrewPool(int delta) {
    if (delta == 0)
        return false;
    // While the Garnuk are allied they crew the ships and the starbase keeps no count. Its price must then stay too:
    // moved on every hire and dismissal at the thousandth, it would pay out more than it took.
    const RaceListEntry* donors = RaceEntry(kCrewDonors);
    if (donors != nullptr && donors->alliance == Alliance::Allied)
        return false;
    const int counter = CrewPool();
    int pool = static_cast<std::int16_t>(static_cast<std::uint16_t>(counter + delta));
    bool priceChanged = false;
    auto& price = GameState.global.crewPrice;
    // Below zero after a dismissal means that the count ran out, and it stops at 0. After a hire
    // it means that 16 bits overflowed, and it stops at the largest value.
    if (pool < 0) {
        pool = delta < 0 ? 0 : kCrewPoolMost;
    } else if (delta > 0 && counter < kCrewPoolThreshold && pool >= kCrewPoolThreshold) {
        price = static_cast<std::uint8_t>(price + kCrewPriceStep);
        priceChanged = true;
    } else if (delta < 0 && counter >= kCrewPoolThreshold && pool < kCrewPoolThreshold) {
        price = static_cast<std::uint8_t>(price - kCrewPriceStep);
        priceChanged = true;
    }
    SetState(State::StarbaseCrewPoolLow, pool & 0xFF);
    SetState(State::StarbaseCrewPoolHigh, (pool >> 8) & 0xFF);
    return priceChanged;
}

// Uses the same bound and test as NthAlliedRace, so each index below this count finds a race
// there.
int CountAlliedRaces() {
    int count = 0;
    int index = 0;
    for (const RaceListEntry& race : GameState.global.raceList)
        if (index++ < static_cast<int>(kShipPriceTable.size()) && race.alliance == Alliance::Allied)
            ++count;
    return count;
}

const RaceListEntry* NthAlliedRace(int n) {
    int index = 0;
    for (const RaceListEntry& race : GameState.global.raceList) {
        if (index++ >= static_cast<int>(kShipPriceTable.size()))
            break;
        // `n` is counted down at allied races alone. With allies at positions 2, 5 and 9, n = 1
        // gives position 5. A negative n finds none.
        if (race.alliance == Alliance::Allied && n-- == 0)
            return &race;
    }
    return nullptr;
}

// Expects the new ship at the queue's tail, so call it straight after CloneRaceShip. The queue is
// kept in order of bays: with ships in bays 1, 4 and 9, a new one for bay 5 goes in before that of
// bay 9.
void PlaceNewEscort(std::uint8_t bay) {
    FleetShipEntry* added = Escorts().tail;
    if (added == nullptr)
        return;
    // Taken out first, so that the search does not meet the new ship, whose position is not set
    // yet.
    DetachLink(Escorts(), *added);
    FleetShipEntry* before = nullptr;
    for (FleetShipEntry& escort : Escorts())
        if (escort.position > bay) {
            before = &escort;
            break;
        }
    InsertLinkBefore(Escorts(), *added, before);
    added->position = bay;
}

// The first member of an empty ship costs the whole ship, because that price was refunded when the
// last one left.
std::uint32_t EscortHireCharge(const FleetShipEntry& escort) {
    return escort.crew == 0 ? PriceOf(escort.race) : GameState.global.crewPrice;
}

std::uint32_t FlagshipDismissRefund() {
    const int price = GameState.global.crewPrice;
    // At exactly 1000 the dismissal will lower the price, so the lower one is paid. If hiring cost
    // 3 at 999 and the price then rose to 5, dismissing that member gives back 5 - 2 = 3, and no
    // profit can be made by going to and fro.
    return static_cast<std::uint32_t>(std::max(0, CrewPool() == kCrewPoolThreshold ? price - kCrewPriceStep : price));
}

std::uint32_t EscortDismissRefund(const FleetShipEntry& escort) {
    return escort.crew == 1 ? PriceOf(escort.race) : FlagshipDismissRefund();
}

bool EscortHasRoom(const FleetShipEntry& escort) {
    // Two limits hold at once: the ship's own maximum and the usual crew of its race.
    return escort.crew < escort.maxCrew && escort.crew < RaceCrewValue(escort.race);
}

// The menu's input function; false ends the shipyard. Call it without GraphicsMutex.
bool ShipyardScreen(StationMenuState& state) {
    if (ActivityWord.has(ActivityFlag::Abort))
        return LeaveShipyard(state);
    SetMenuClickSounds(kArrowKeys, {ClickKey::Select});
    if (!state.started) {
        SetUpShipyard(state);
        return true;
    }
    if (!MenuKeys.any(MenuKey::Select, MenuKey::Cancel)) {
        if (StepGameMenu(state.item, kShipyardMenu))
            return true;
        Thread_Sleep(kShipyardFrameTicks);
        return true;
    }
    if (MenuKeys[MenuKey::Select] && state.item == kHangarItem) {
        // Makes HangarInput run its own first call, which sets the flag again. The pictures stay
        // loaded.
        state.started = false;
        return HangarInput(state);
    }
    if (MenuKeys[MenuKey::Select] && state.item == kGameMenuItem) {
        bool goOn = false;
        {
            // The lights must not be drawn over the options menu. The hook is back before the
            // menu's answer is looked at, so LeaveShipyard can still remove it.
            const HangarLightsOff lightsOff;
            goOn = InGameOptionsMenu();
        }
        if (!goOn)
            return LeaveShipyard(state);
        DrawGameMenu(kShipyardMenu, state.item);
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(FlashArea::StatusMenuAlways);
        return true;
    }
    // Reached by cancel, and by select on an item other than the two above.
    return LeaveShipyard(state);
}
