/*
 * Fills the battle's ship queues from the teams and keeps a panel frame for each side that shows
 * its fleet. BuildPickPanels makes the frames and has to come first; BuildBattleFleets then draws
 * each panel empty and enlists the ships cell by cell. Later changes redraw a ship's whole cell in
 * its panel. They reach the screen only when DrawPickPanel stamps the panel there again.
 */
#include "vtl/melee/pick/pick_panels.h"

#include <algorithm>
#include <string>

#include "vtl/battle/damage.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/content_handles.h"
#include "vtl/screen/word_wrap.h"
#include "vtl/state/captain_names.h"

namespace {

constexpr Extent kPanelSize{149, 55};
constexpr int kCellSize = 18;
constexpr Point kIconInset{1, 1};
constexpr int kValueBaseline = 7;
constexpr int kValueMargin = 4;

constexpr Color kPanelFill{0, 8, 123};
constexpr Color kTeamNameColor{82, 82, 255};
constexpr Color kFullValueColor{33, 41, 255};
constexpr Color kValueLeftColor{156, 0, 0};

// Frames of RetreatReticleFrame.
struct CrewMark {
    int leastPercent;
    int frame;
};
// Searched from the top, so the percentages must fall: 60 misses 101 and 75 and takes frame 1 at
// 50. Anything below 1 matches no entry.
constexpr CrewMark kCrewMarks[] = {{101, 4}, {75, 0}, {50, 1}, {25, 2}, {1, 3}};
constexpr int kDeadMark = 5;

// A frame for each side.
Frame* blankPanels = nullptr;
Frame* meleePickPanels = nullptr;

Frame* PanelOf(int side) {
    return Frame_AtIndex(meleePickPanels, side);
}

// Side 0 has the lower panel, at y 115; side 1 stands above it, at y 15.
constexpr Point PanelPosition(int side) {
    constexpr Point kLowerPanel{54, 115};
    constexpr int kPitch = 100;
    return kLowerPanel - Point{0, kPitch * side};
}

// Relative to the panel: row 1, column 2 gives x 3 + 36 = 39 and y 9 + 18 = 27.
constexpr Point CellCorner(int row, int column) {
    constexpr Point kFirstCell{3, 9};
    return kFirstCell + Point{kCellSize * column, kCellSize * row};
}

// Undoes the row * kFleetColumns + column by which the cursor names a slot.
Point CellOf(const CombatShip& ship) {
    return CellCorner(ship.pickSlot / kFleetColumns, ship.pickSlot % kFleetColumns);
}

/// Draws the cell anew, so that no earlier mark shows through.
void DrawCell(const CombatShip& ship, Frame* mark) {
    // Drawing goes to the panel's own frame, hence the corner without the panel's position.
    const FrameDrawing drawing{PanelOf(ship.side)};
    FillRect({CellOf(ship), {kCellSize, kCellSize}}, kPanelFill);
    StampIfAny(CellOf(ship) + kIconInset, ship.icons);
    StampIfAny(CellOf(ship), mark);
}

void DrawEmptyPanel(int side, const TeamRecord& team) {
    // The body comes to 126 by 44 pixels from (2, 2), so it ends at y 46, where the name field
    // begins.
    constexpr Rect kBody{{2, 2}, {kPanelSize.width - 23, kPanelSize.height - 11}};
    constexpr Rect kNameField{{4, kPanelSize.height - 9}, {kPanelSize.width - 9, 7}};
    constexpr Point kName{kPanelSize.width / 2, kPanelSize.height - 3};

    const FrameDrawing drawing{PanelOf(side)};
    Draw_Stamp({{}, Frame_AtIndex(blankPanels, side)});
    FillRect(kBody, kPanelFill);
    FillRect(kNameField, kPanelFill);
    Context_SetFont(TinyFont);
    // The name is centred, so one wider than the field would stick out at both ends.
    const std::string_view name = CutTextToWidth(TeamRecord_getName(team), kNameField.extent.width);
    DrawPlainText({kName, name, TextAlign::Center}, TinyFont, kTeamNameColor);
    // The value of the full fleet, drawn once at the left. What is left of it stands at the right
    // and is redrawn with each loss.
    DrawPlainText({{kValueMargin, kValueBaseline}, std::to_string(TeamRecord_fleetValue(team))}, TinyFont,
                  kFullValueColor);
}

void DrawPickPanelValue(int side) {
    constexpr Rect kField{{kPanelSize.width - 70, 2}, {66, 5}};
    // The field ends at x 79 + 66 = 145, which is also where the right-aligned number ends. It is
    // cleared first, since a shorter number would not cover the old one.
    int value = 0;
    for (const CombatShip& ship : SideShipQueues[side])
        value += IsShipAlive(ship) ? ship.value : 0;

    const FrameDrawing drawing{PanelOf(side)};
    FillRect(kField, kPanelFill);
    DrawPlainText({{kPanelSize.width - kValueMargin, kValueBaseline}, std::to_string(value), TextAlign::Right},
                  TinyFont, kValueLeftColor);
}

void EnlistShip(int side, int slot, const MasterShipEntry& kind) {
    LinkQueue<CombatShip>& queue = SideShipQueues[side];
    // Chosen before the ship is appended, so the queue holds only ships that have their captains.
    const std::uint8_t captain = PickCaptainName(queue, kind.shipId);
    CombatShip& ship = *AppendNewLink(queue, kind.shipId);
    ship.side = side;
    ship.captainIndex = captain;
    ship.value = kind.info.cost;
    // The slot in the team, not the place in the queue: empty slots leave gaps in the panel, and
    // both peers name ships by it.
    ship.pickSlot = static_cast<std::uint16_t>(slot);
    ship.strings = kind.info.strings;
    ship.icons = kind.info.icons;
    ship.freshFromTeam = true;
    DrawCell(ship, nullptr);
}

void BuildFleet(int side, const TeamRecord& team) {
    static_assert(MELEE_FLEET_SIZE <= kMaxShipsPerSide);
    ResetLinkPool(SideShipQueues[side]);
    // Has to precede the ships, because it paints over all the cells.
    DrawEmptyPanel(side, team);
    // A slot without an entry in the master list gets no ship, and its cell stays blank.
    for (int slot = 0; slot < MELEE_FLEET_SIZE; ++slot)
        if (const MasterShipEntry* kind = MasterListAt(team.ships[slot]))
            EnlistShip(side, slot, *kind);
    // Sums up the queue, so it must wait until all ships are in it.
    DrawPickPanelValue(side);
}

} // namespace

bool BuildPickPanels() {
    blankPanels = LoadFirstFrame("graphics.meleepickship");
    meleePickPanels =
        FrameSet_FirstFrame(FrameSet_New(FrameSetFlag::Pixmap, kPanelSize.width, kPanelSize.height, kSideCount));
    return blankPanels != nullptr;
}

void FreePickPanels() {
    FreeFrames(meleePickPanels);
    FreeFrames(blankPanels);
}

void BuildBattleFleets(const MatchSetup& setup) {
    // Captains are named at random, so both peers must take the fleets in the same order.
    for (int position = 0; position < kSideCount; ++position) {
        // Teams go by the setup's numbering, queues and panels by the battle's; OtherNumbering
        // converts between them.
        const int teamSide = NetSideOrder(position);
        BuildFleet(OtherNumbering(teamSide), MatchSetup_getTeam(setup, teamSide));
    }
}

void DrawPickPanel(int side) {
    const ContextScope screen{ScreenContext};
    Draw_Stamp({PanelPosition(side), PanelOf(side)});
}

Rect GetPickCellRect(int side, int row, int column) {
    return {PanelPosition(side) + CellCorner(row, column), {kCellSize, kCellSize}};
}

void MarkPickShipDead(CombatShip& ship) {
    // The id goes first, because the value drawn below counts only living ships. The icon is kept
    // in the ship, so the cell still shows it under the mark.
    ship.shipId = ShipId::None;
    DrawCell(ship, Frame_AtIndex(RetreatReticleFrame, kDeadMark));
    DrawPickPanelValue(ship.side);
}

void DrawPickShipCrew(CombatShip& ship) {
    const int percent = ShipStatusPercent(ship, 0);
    const auto* mark = std::ranges::find_if(kCrewMarks, [&](CrewMark m) { return percent >= m.leastPercent; });
    // Without a matching mark the cell is redrawn with the bare icon.
    DrawCell(ship, mark == std::end(kCrewMarks) ? nullptr : Frame_AtIndex(RetreatReticleFrame, mark->frame));
}
