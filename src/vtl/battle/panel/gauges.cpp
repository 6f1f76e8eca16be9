/*
 * Changes a ship's crew and energy and redraws only the gauge units that differ. ChangeShipCrew
 * and ChangeShipEnergy limit the change to what the ship can take, then pass it to UpdateShipBars,
 * which stores it and draws it. DrawGauges paints the empty boxes and then fills them by drawing a
 * change from 0.
 */
#include "vtl/battle/panel/gauges.h"

#include <algorithm>

#include "support/options.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/screen/screen_drawing.h"

namespace {

// A gauge is two columns of units that fill from the bottom, the right one first.
constexpr int kCrewGaugeLeft = 3;
constexpr int kEnergyGaugeLeft = 51;
constexpr int kGaugeWidth = 9;
constexpr int kGaugeBottom = 56;
constexpr Extent kUnitSize{2, 1};
// Indexed by the unit's parity: even units stand on the right, odd ones on the left.
constexpr std::array kUnitColumns{5, 2};

constexpr int kMaxCrewUnits = 42;

constexpr Color kEnergyRed{165, 0, 0};
constexpr Color kCaptainBlue{82, 82, 255};

constexpr Point kCrewNumberWithIcons{12, 64};
constexpr Point kCrewNumberWithText{4, 64};

Rect UnitRect(Point gauge, int unit) {
    // Rows are 2 apart and units 1 high, which leaves a dark line between them. Unit 5 is in the
    // left column of the third row, 6 above the bottom.
    return {gauge + Point{kUnitColumns[unit % 2], -2 - 2 * (unit / 2)}, kUnitSize};
}

/// `gauge` is the bottom-left corner.
void DrawUnitChange(Point gauge, int before, int after, Color color) {
    // From 5 to 3, units 3 and 4 turn black; equal counts draw nothing.
    for (int unit = std::min(before, after); unit < std::max(before, after); ++unit)
        FillRect(UnitRect(gauge, unit), after > before ? color : kBlack);
}

void DrawCrewChange(const ShipInfo& info, int top, int before) {
    const Point gauge{kCrewGaugeLeft, top + kGaugeBottom};
    const Color color = info.flags.has(ShipInfoFlag::NoCrewTransfer) ? kPanelGrey : kCrewGreen;
    // Both counts are capped, so a fall from 60 to 50 leaves the units as they are and shows only
    // in the number.
    DrawUnitChange(gauge, std::min(before, kMaxCrewUnits), std::min<int>(info.crew, kMaxCrewUnits), color);
    // The captain is the last to go, and stands out once every unit is one person.
    if (info.flags.has(ShipInfoFlag::CaptainAboard) && info.crew > 0)
        FillRect(UnitRect(gauge, 0), info.crew <= kMaxCrewUnits ? kCaptainBlue : kCrewGreen);
    DrawCrewNumber(info, top);
}

void DrawEnergyChange(const ShipInfo& info, int top, int before) {
    DrawUnitChange({kEnergyGaugeLeft, top + kGaugeBottom}, before, info.energy, kEnergyRed);
}

void DrawEmptyGauge(int left, int top, int capacity) {
    // An odd capacity gets a full last row: 41 and 42 both give 21 rows, 43 high with the dark
    // lines.
    const int inside = (capacity + 1) / 2 * 2 + 1;
    DrawBevelBox({{left, top + kGaugeBottom - inside - 1}, {kGaugeWidth, inside + 2}}, 1, kPanelDark, kPanelLight,
                 kBlack);
}

} // namespace

bool ChangeShipCrew(Element& ship, int delta) {
    if (IsStationSide(ship.side))
        return true;
    ShipInfo& info = DescriptorOf(ship).info;
    const int before = ship.hitPoints;
    const int after = delta > 0 ? std::min<int>(before + delta, info.maxCrew) : std::max(before + delta, 0);
    ship.hitPoints = static_cast<std::uint16_t>(after);
    // The change passed on is the one left after limiting: with 3 crew and a delta of -5, it is
    // -3. It is worked out from hitPoints but added to info.crew, so the two must be kept equal.
    UpdateShipBars(info, StatusPanelTop[ship.owner->side], after - before, 0);
    return delta >= 0 || after > 0;
}

bool ChangeShipEnergy(const Element& element, int delta) {
    CombatShip& ship = *element.owner;
    ShipInfo& info = ship.descriptor->info;
    const bool affordable = info.energy + delta >= 0;
    // Each call sets or clears LowEnergy, so the next affordable change removes the warning.
    ship.status.set(ShipStatus::LowEnergy, !affordable);
    if (!affordable)
        return false;
    ship.energyCounter = ship.descriptor->characteristics.energyWait;
    UpdateShipBars(info, StatusPanelTop[ship.side], 0,
                   delta > 0 ? std::min(delta, info.maxEnergy - info.energy) : delta);
    return true;
}

void UpdateShipBars(ShipInfo& info, int top, int crewDelta, int energyDelta) {
    if (crewDelta == 0 && energyDelta == 0)
        return;
    const ShipInfo before = info;
    // The casts would wrap, so callers must have limited the changes already.
    info.crew = static_cast<std::uint16_t>(info.crew + crewDelta);
    info.energy = static_cast<std::uint8_t>(info.energy + energyDelta);
    if (!IsCombat())
        return; // In flight the strip shows the flagship's status instead.

    const StripDrawing strip;
    if (crewDelta != 0)
        DrawCrewChange(info, top, before.crew);
    // With no change in energy this draws nothing.
    DrawEnergyChange(info, top, before.energy);
}

void DrawGauges(const ShipInfo& info, int top) {
    DrawEmptyGauge(kCrewGaugeLeft, top, std::min<int>(info.maxCrew, kMaxCrewUnits));
    DrawEmptyGauge(kEnergyGaugeLeft, top, info.maxEnergy);
    // The units must follow the boxes, whose black filling would cover them.
    DrawCrewChange(info, top, 0);
    DrawEnergyChange(info, top, 0);
}

void DrawCrewNumber(const ShipInfo& info, int top) {
    // Up to 42 crew, the units can be counted, so the number is left out unless the captain is
    // aboard.
    if (info.maxCrew <= kMaxCrewUnits && !info.flags.has(ShipInfoFlag::CaptainAboard))
        return;
    const Point baseline = opt_textmenu == PresentationStyle::Pc ? kCrewNumberWithText : kCrewNumberWithIcons;
    DrawPanelNumber(baseline + Point{0, top}, info.crew);
}
