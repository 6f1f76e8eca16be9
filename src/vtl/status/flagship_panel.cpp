/*
 * Keeps the flagship's figures and pictures in the status column up to date. UpdateFlagshipGauges
 * changes crew, fuel and resource units in GameState and draws them in the same step; kRedrawGauge
 * in place of a change draws without changing, and for the crew it also draws the whole column.
 * RedrawFlagshipPanel asks for that full drawing and, if wanted, the game menu. Callers hold
 * GraphicsMutex, which is let go for a while around the escorts and the menu, whereas
 * DrawEscortIcons takes it itself.
 */
#include "vtl/status/flagship_panel.h"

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
#include "vtl/core_content.h"
#include "vtl/menus/game_menu/game_menu.h"
#include "vtl/menus/game_menu/game_menu_items.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/status/status_line.h"
#include "vtl/status/status_titles.h"

namespace {

// Frames of the status pictures. A drive or a jet has two, one for each side of the hull.
constexpr int kPictureFrame = 0;
constexpr int kLanderFrame = 1;
constexpr int kDriveFrameOffset = 1;
constexpr int kJetFrameOffset = 2;
constexpr int kModuleFrameOffset = 3;
// Screen y grows downwards, so slot i is stamped at -3 * i: slot 15 lies 45 pixels above slot 0.
constexpr int kSlotStep = 3; ///< Each slot lies this much higher than the one before.

constexpr Rect kCrewNumberBox{{20, 117}, {24, 5}};
constexpr Rect kFuelNumberBox{{20, 38}, {24, 5}};
constexpr Color kCrewNumberText{0, 115, 0};
constexpr Color kFuelNumberText{156, 0, 0};
constexpr Color kPanelGrey{82, 82, 82};
constexpr Color kStatusLineGreen{0, 66, 0};
constexpr int kColumnMiddle = 32;

constexpr int kLanderRow = 29;
constexpr int kMostLanders = 10;

constexpr int kCargoRow = 123;
constexpr int kCargoBarHeight = 4;
constexpr int kCargoBarPitch = 3;
// Room for a bay in each of the 16 module slots: 16 bars at a pitch of 3 fill the 48 pixels from x
// 8.
constexpr Rect kCargoArea{{8, kCargoRow}, {48, kCargoBarHeight}};
constexpr Color kCargoFull{82, 82, 82};
constexpr Color kCargoEmpty{49, 49, 49};

Frame* StatusPicture(int index) {
    return FlagshipStatusFrame ? Frame_AtIndex(FlagshipStatusFrame, index) : nullptr;
}

// Draws nothing while the status pictures are not loaded.
void StampPicture(Point at, int index) {
    if (Frame* frame = StatusPicture(index))
        Draw_Stamp({at, frame});
}

void FillBox(const Rect& box, Color color) {
    Context_SetFgColor(color);
    Draw_FilledRect(box);
}

// Blanks the box first so that no digits of the old number remain. The text takes the current
// font, so the caller must have set it.
void DrawNumber(const Rect& box, unsigned value, Color color) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%u", value);
    FillBox(box, kBlack);
    Context_SetFgColor(color);
    Font_DrawText({{kColumnMiddle, box.corner.y + box.extent.height}, text.data(), TextAlign::Center});
}

/// The amount after a signed change, never below 0 nor above the limit. kRedrawGauge is no change.
std::uint32_t Changed(std::uint32_t amount, std::int32_t delta, std::uint32_t limit) {
    if (delta == kRedrawGauge)
        return amount;
    if (delta < 0) {
        // Widened before the sign is turned, since the lowest 32-bit value has no positive
        // counterpart. A loss of 50 from 30 gives 0 rather than wrapping round.
        const auto loss = static_cast<std::uint32_t>(-static_cast<std::int64_t>(delta));
        return loss >= amount ? 0 : amount - loss;
    }
    // The sum is made in 64 bits so that it cannot overflow before the limit is applied. An amount
    // already over the limit is cut down to it by any gain.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{amount} + std::uint64_t(delta), limit));
}

void DrawWholeColumn() {
    StampPicture({}, kPictureFrame);
    if (opt_textgradients == PresentationStyle::Pc)
        DrawGaugeLabels();
    DrawDriveIcons();
    DrawJetIcons();
    DrawModuleIcons();
    {
        // DrawEscortIcons locks the mutex for each ship, so it must be free during the call.
        const MutexRelease released{GraphicsMutex};
        DrawEscortIcons();
    }
    // While the mutex was free, other drawing may have changed the current context.
    Context_MakeCurrent(StatusContext);
}

void UpdateCrew(std::int32_t delta) {
    auto& crew = GameState.flagship.crew;
    crew = static_cast<std::uint16_t>(Changed(crew, delta, CrewCapacity()));
    DrawNumber(kCrewNumberBox, crew, kCrewNumberText);
}

void UpdateFuel(std::int32_t delta) {
    auto& fuel = GameState.flagship.fuel;
    const std::uint32_t shownBefore = fuel / 100;
    fuel = Changed(fuel, delta, FuelCapacity());
    // Fuel is kept in hundredths but shown in whole units: going from 1250 to 1210 leaves 12 on
    // the screen, so nothing is drawn.
    if (fuel / 100 != shownBefore || delta == kRedrawGauge)
        DrawNumber(kFuelNumberBox, fuel / 100, kFuelNumberText);
}

void UpdateResourceUnits(std::int32_t delta) {
    auto& units = GameState.flagship.resourceUnits;
    // A redraw paints the line's background and leaves the units alone; a real change is limited
    // only by what 32 bits hold.
    if (delta == kRedrawGauge)
        FillBox(StatusMessageRect(), kStatusLineGreen);
    else
        units = Changed(units, delta, UINT32_MAX);
    DrawStatusLine(nullptr);
}

} // namespace

void UpdateFlagshipGauges(std::int32_t crewDelta, std::int32_t fuelDelta, std::int32_t resourceDelta) {
    if (crewDelta == 0 && fuelDelta == 0 && resourceDelta == 0)
        return;
    const ContextScope status{StatusContext};
    const DrawBatch batch;
    // The column's picture goes first because the numbers, names, landers and cargo bars below are
    // all drawn on top of it.
    if (crewDelta == kRedrawGauge)
        DrawWholeColumn();

    // DrawNumber relies on this font and on there being no effect. Both are put back before the
    // names are drawn.
    Font* const oldFont = Context_SetFont(TinyFont);
    Frame* const oldEffect = Context_SetFontEffect(nullptr);
    if (crewDelta != 0)
        UpdateCrew(crewDelta);
    if (fuelDelta != 0)
        UpdateFuel(fuelDelta);
    Context_SetFontEffect(oldEffect);
    Context_SetFont(oldFont);

    if (crewDelta == kRedrawGauge) {
        DrawFlagshipName(true);
        DrawCommanderName();
        DrawLanderCount();
        // No clearing is needed, as the column has just been painted afresh.
        DrawCargoBars(false);
    }
    if (resourceDelta != 0)
        UpdateResourceUnits(resourceDelta);
}

void RedrawFlagshipPanel(Flags<PanelPart> parts) {
    const ContextScope status{StatusContext};
    const DrawBatch batch;
    Context_SetFgColor(kPanelGrey);
    if (parts.has(PanelPart::Gauges))
        UpdateFlagshipGauges(kRedrawGauge, kRedrawGauge, kRedrawGauge);
    if (parts.has(PanelPart::Menu)) {
        // The menu is drawn with the mutex free; it is locked again at the end of this block, as
        // the caller expects.
        const MutexRelease released{GraphicsMutex};
        DrawGameMenu(GroupFirst(GameMenuGroup::None), 1);
    }
}

Rect GaugeNumberRect(bool crew) {
    return crew ? kCrewNumberBox : kFuelNumberBox;
}

void DrawLanderCount() {
    Frame* const lander = StatusPicture(kLanderFrame);
    if (lander == nullptr)
        return;
    const ContextScope status{StatusContext};
    const Point hot = Frame_GetHotSpot(lander);
    const int pitch = lander->size.width + 2;
    // Clears room for ten landers whatever the count, so that none stay behind when the number
    // falls.
    FillBox({{kColumnMiddle + hot.x - kMostLanders / 2 * pitch, kLanderRow - hot.y},
             {kMostLanders * pitch, lander->size.height}},
            kBlack);
    const int landers = std::min<int>(GameState.flagship.landers, kMostLanders);
    // Centres the row without the gap of 2 after the last lander. With pictures 4 wide the pitch
    // is 6, and three landers take 16 pixels and start 8 left of the middle.
    int x = kColumnMiddle + hot.x - (pitch * landers - 2) / 2;
    for (int i = 0; i < landers; ++i, x += pitch)
        Draw_Stamp({{x, kLanderRow}, lander});
}

void DrawCargoBars(bool clearFirst) {
    const ContextScope status{StatusContext};
    if (clearFirst)
        FillBox(kCargoArea, kBlack);
    // One bar for each bay, filled from the left out of the cargo total; which slots the bays sit
    // in plays no part.
    const int bays = CountModules(FlagshipModule::StorageBay);
    int rest = GameState.flagship.cargoTotal;
    int x = kColumnMiddle - bays * kCargoBarPitch / 2;
    for (int bay = 0; bay < bays; ++bay, x += kCargoBarPitch) {
        // Rounded up, so a single unit already shows. With two bays and 620 units the first bar is
        // full at 4, and the second gets (120 * 4 + 499) / 500 = 1.
        const int full = rest >= kStoragePerBay ? kCargoBarHeight
                         : rest <= 0            ? 0
                                                : (rest * kCargoBarHeight + kStoragePerBay - 1) / kStoragePerBay;
        // May go below 0, which the test for `rest <= 0` turns into empty bars for the remaining
        // bays.
        rest -= kStoragePerBay;
        // The empty part is on top and the full part below it, together always 4 high.
        if (full < kCargoBarHeight)
            FillBox({{x, kCargoRow}, {2, kCargoBarHeight - full}}, kCargoEmpty);
        if (full > 0)
            FillBox({{x, kCargoRow + kCargoBarHeight - full}, {2, full}}, kCargoFull);
    }
}

void DrawDriveIcons() {
    const ContextScope status{StatusContext};
    const auto& slots = GameState.flagship.driveSlots;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const FlagshipModule slot = slots[static_cast<std::size_t>(i)];
        if (!IsFitted(slot))
            continue;
        // The slot's value picks the picture, and the frame after it is the other side of the
        // hull, stamped at the same point.
        const int frame = static_cast<int>(slot) + kDriveFrameOffset;
        StampPicture({1, -kSlotStep * i}, frame);
        StampPicture({1, -kSlotStep * i}, frame + 1);
    }
}

void DrawJetIcons() {
    const ContextScope status{StatusContext};
    const auto& slots = GameState.flagship.jetSlots;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const FlagshipModule slot = slots[static_cast<std::size_t>(i)];
        if (!IsFitted(slot))
            continue;
        // The offset is one more than for drives, as the second picture of a drive pushes the
        // later frames up by one.
        const int frame = static_cast<int>(slot) + kJetFrameOffset;
        StampPicture({1, -kSlotStep * i}, frame);
        StampPicture({1, -kSlotStep * i}, frame + 1);
    }
}

void DrawModuleIcons() {
    const ContextScope status{StatusContext};
    const auto& slots = GameState.flagship.moduleSlots;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const FlagshipModule slot = slots[static_cast<std::size_t>(i)];
        // A module has a single picture, and lies one pixel lower than a drive or jet of the same
        // slot number.
        if (IsFitted(slot))
            StampPicture({1, 1 - kSlotStep * i}, static_cast<int>(slot) + kModuleFrameOffset);
    }
}

void DrawEscortIcons() {
    std::size_t spot = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue) {
        // Ships beyond the last spot are not shown.
        if (spot == kEscortSpots.size())
            break;
        // Locked anew for each ship, so other drawing can come in between.
        const MutexGuard graphics{GraphicsMutex};
        const ContextScope status{StatusContext};
        if (escort.icons != nullptr)
            Draw_Stamp({kEscortSpots.at(spot), escort.icons});
        // A ship without icons still uses up its spot, so the ships after it keep their places.
        ++spot;
    }
}
