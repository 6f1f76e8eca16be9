/*
 * Paints the melee screen from MeleeState, whole or in part. The public functions all come down to
 * RedrawMeleeRegion, which takes the graphics lock, clips to the region and lets DrawLayers paint
 * from back to front. Nothing is remembered between redraws except in the state, so callers change
 * the state first and redraw afterwards. The blinking cursor uses the same path, with CursorArea
 * giving the region it covers.
 */
#include "vtl/melee/screen/melee_drawing.h"

#include <string>
#include <utility>

#include "graphics/graphics_lock.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/battle/ship/master_list.h"
#include "vtl/game_strings.h"
#include "vtl/melee/netplay/netplay_settings.h"
#include "vtl/melee/screen/menu_art.h"
#include "vtl/melee/screen/pick_grid.h"
#include "vtl/melee/screen/screen_layout.h"
#include "vtl/melee/screen/team_browser.h"
#include "vtl/menus/widget_screen.h"
#include "vtl/screen/word_wrap.h"

namespace {

// The time between two changes of the cursor, so a full blink, lit and unlit, takes two ninths of
// a second or a little more.
constexpr Ticks kFlashTicks = kTicksPerSecond / 9;

// Light and dark colour the bevel. The fill is used only for a slot that is lit or holds a ship;
// an empty one lets the background show through.
struct SlotColors {
    Color light;
    Color dark;
    Color fill;
};
constexpr SlotColors kSlotColors{{0, 0, 74}, {0, 0, 115}, {0, 0, 99}};
constexpr SlotColors kLitSlotColors{{57, 0, 99}, {99, 0, 165}, {82, 0, 140}};

constexpr Color kNameEntryField = ColorFromRGB15(20, 0, 20);
constexpr Color kStatusColor{0, 165, 0};

bool Overlap(const Rect& a, const Rect& b) {
    Rect common;
    return IntersectRect(a, b, common) != 0;
}

// Relies on the order of MeleeItem: FleetEditor and whatever follows it count as editing, the
// buttons up to Quit do not.
bool IsEditing(const MeleeState& state) {
    return state.currentItem >= MeleeItem::FleetEditor;
}

/// A box that opens from an item leaves that item lit.
bool IsItemLit(const MeleeState& state) {
    return state.cursorLit || state.browsingFor || state.currentItem == MeleeItem::PickGrid;
}

void DrawButtons(const MeleeState& state) {
    for (int index = 0; index <= static_cast<int>(MeleeItem::Quit); ++index) {
        const auto item = static_cast<MeleeItem>(index);
        // Each button is stamped at the origin, because its frame carries its own place on the
        // screen. CursorArea reads that place back with Frame_GetRect.
        Draw_Stamp({{}, MenuButton(state, item, item == state.currentItem && IsItemLit(state))});
    }
}

void DrawFleetSlot(const Rect& box, SkirvaneShipIndex ship, bool lit) {
    const SlotColors& colors = lit ? kLitSlotColors : kSlotColors;
    const bool filled = lit || ship != kNoShip;
    DrawBevelBox(box, 1, colors.light, colors.dark, filled ? std::optional{colors.fill} : std::nullopt);
    StampIfAny(box.corner + Point{box.extent.width / 2, box.extent.height / 2}, MasterListSkirvaneIcon(ship));
}

void DrawNameEntry(const TextEntryWidget& entry, const Rect& box, int baseline) {
    FillRect(box, kNameEntryField);
    Font* const oldFont = Context_SetFont(MicroFont);
    TextEntryWidget_DrawField(
        entry, baseline,
        {.left = box.corner.x, .right = box.right() + 1, .field = kNameEntryField, .cursor = kWhite, .text = kBlack});
    Context_SetFont(oldFont);
}

void DrawTeamLine(const MeleeState& state, int side, bool hasCursor) {
    constexpr int kBaselineRise = 3;
    const Rect line = GetTeamLineBox(side);
    // bottom() is the last row inside the box, hence the 1. With bottom() at 50, the baseline is
    // 48.
    const int baseline = line.bottom() + 1 - kBaselineRise;
    const Color color = hasCursor && state.cursorLit ? kLitTeamTextColor : kTeamTextColor;

    // While a name is typed, the text comes from the entry widget, since the setup keeps the old
    // name until the entry is accepted. The field is only kTeamNameWidth wide, which leaves the
    // fleet value beside it in view.
    if (hasCursor && state.nameEntry)
        DrawNameEntry(*state.nameEntry, {line.corner, {kTeamNameWidth, line.extent.height}}, baseline);
    else
        DrawPlainText({{line.corner.x + 1, baseline}, MatchSetup_getTeamName(state.setup, side)}, MicroFont, color);
    const std::string value = std::to_string(MatchSetup_getFleetValue(state.setup, side));
    DrawPlainText({{line.right(), baseline}, value, TextAlign::Right}, MicroFont, color);
}

void DrawFleet(const MeleeState& state, int side, const Rect& region) {
    const bool hasCursor = IsEditing(state) && state.cursor.side == side;
    for (int slot = 0; slot < MELEE_FLEET_SIZE; ++slot) {
        const Rect box = GetFleetSlotBox(side, slot);
        if (Overlap(box, region))
            DrawFleetSlot(box, MatchSetup_getShip(state.setup, side, slot),
                          hasCursor && state.cursor.slot() == slot && IsItemLit(state));
    }
    if (Overlap(GetTeamLineBox(side), region))
        DrawTeamLine(state, side, hasCursor && state.cursor.onName());
}

void DrawStatusText(std::string_view text) {
    // DrawPlainText is told its font, but FitTextWidth is not, so the font has to be set in the
    // context too.
    Font* const oldFont = Context_SetFont(MicroFont);
    TextRecord line{kStatusBox.corner + Point{1, MicroFont->leading}, {}};
    // Each round draws the part that fits and goes on with the rest, one leading lower. Text whose
    // baseline would fall below the box is dropped.
    while (!text.empty() && line.baseline.y <= kStatusBox.bottom()) {
        line.text = text;
        FitTextWidth(line, text, kStatusBox.extent.width - 1);
        DrawPlainText(line, MicroFont, kStatusColor);
        line.baseline += {0, MicroFont->leading};
    }
    Context_SetFont(oldFont);
}

void DrawTwoLines(Point baseline, int leading, GameString first, GameString second) {
    DrawPlainText({baseline, GameText(first), TextAlign::Center}, ZarnithFont, kBlack);
    DrawPlainText({baseline + Point{0, leading}, GameText(second), TextAlign::Center}, ZarnithFont, kBlack);
}

void DrawConnectWaitBox(int side) {
    constexpr Point kFirstLine{ScreenWidth / 2, kConnectWaitBox.corner.y + 10};
    constexpr int kLeading = 16;
    DrawTwoToneBox(kConnectWaitBox, kBoxFill, kBoxShadow, kBoxHighlight);
    // The baselines lie 10 and 26 pixels below the top of the box.
    DrawTwoLines(kFirstLine, kLeading,
                 netplaySettings.peer.at(side).isServer ? GameString::NetAwaitingIncoming
                                                        : GameString::NetConnectingOut,
                 GameString::NetCancelHint);
}

void DrawShipInfoBox(const MeleeState& state) {
    // These places count from the corner of the info box, not of the screen. The frame starts one
    // row down, so its height is one less than that of the box.
    constexpr Rect kFrame{{0, 1}, {kShipInfoBox.extent.width, kShipInfoBox.extent.height - 1}};
    constexpr Rect kOutline{{3, 4}, {57, 60}};
    constexpr Point kHelpLine{kPanelCentreX, 32};
    constexpr int kHelpLeading = 9;

    const StripDrawing strip;
    DrawBevelBox(kFrame, kPanelEdge, kPanelDark, kPanelLight, std::nullopt);
    // With the grid open, the panel follows the ship chosen there; otherwise it shows the one in
    // the slot under the cursor. If the master list has no entry for it, the help text below
    // appears instead.
    const SkirvaneShipIndex ship =
        state.currentItem == MeleeItem::PickGrid ? state.currentShip : state.shipUnderCursor();
    if (const MasterShipEntry* entry = MasterListAt(ship)) {
        DrawShipStatusPanel(entry->info, nullptr);
        return;
    }
    ClearStatusPanelBody(0);
    Context_SetFgColor(kBlack);
    Draw_RectOutline(kOutline);
    if (state.cursor.onName())
        DrawTwoLines(kHelpLine, kHelpLeading, GameString::TeamNameHelp1, GameString::TeamNameHelp2);
    else
        DrawTwoLines(kHelpLine, kHelpLeading, GameString::EmptySlotHelp1, GameString::EmptySlotHelp2);
}

// The order matters, as each layer covers those before it: the pick window, the browser page and
// the connection box must come last. The overlap tests only save work; the caller's clip keeps the
// rest inside the region.
void DrawLayers(const MeleeState& state, const Rect& region) {
    FillRect(region, kBlack);
    Draw_Stamp({{}, MenuBackground(state)});
    DrawButtons(state);
    for (int side = 0; side < kTeamSideCount; ++side)
        DrawFleet(state, side, region);
    if (Overlap(kStatusBox, region))
        DrawStatusText(state.statusText);
    if (state.currentItem == MeleeItem::PickGrid)
        DrawPickWindow(state);
    if (state.browsingFor)
        DrawBrowserPage(state);
    if (state.connectingSide)
        DrawConnectWaitBox(*state.connectingSide);
}

Rect CursorArea(const MeleeState& state) {
    if (state.browsingFor)
        return GetBrowserSelectionRect(state.teams);
    // Must be tested before IsEditing, which also holds for the pick grid and would give the slot
    // behind it.
    if (state.currentItem == MeleeItem::PickGrid)
        return GetPickGridRect(state);
    if (const FleetCursor& cursor = state.cursor; IsEditing(state))
        return cursor.onName() ? GetTeamLineBox(cursor.side) : GetFleetSlotBox(cursor.side, cursor.slot());
    Rect button;
    // Measures the lit button in both phases of the blink, so the same area is redrawn each time.
    Frame_GetRect(MenuButton(state, state.currentItem, true), button);
    return button;
}

} // namespace

void RedrawMeleeRegion(const MeleeState& state, const Rect& region) {
    if (!state.shown)
        return;
    // These three end in reverse order: the batch is finished and the context put back before the
    // lock is released.
    const MutexGuard graphics{GraphicsMutex};
    const ContextScope screen{ScreenContext};
    const DrawBatch batch;
    {
        const AreaClip clip{region};
        DrawLayers(state, region);
    }
    // Outside the clip, since the box is drawn in its own coordinates. It is drawn whole even if
    // the region only touches it.
    if (IsEditing(state) && Overlap(kShipInfoBox, region))
        DrawShipInfoBox(state);
}

void RedrawMeleeScreen(const MeleeState& state) {
    RedrawMeleeRegion(state, kWholeScreen);
}

void RedrawCursor(const MeleeState& state) {
    RedrawMeleeRegion(state, CursorArea(state));
}

void ShowTeamChanges(MeleeState& state) {
    if (std::exchange(state.teamsChanged, false))
        RedrawMeleeScreen(state);
}

void FlashFleetSelection(MeleeState& state) {
    const Ticks now = Time_Now();
    // Too early for a change, which is the usual case when this is called in every frame.
    if (now - state.lastFlashTime < kFlashTicks)
        return;
    state.lastFlashTime = now;
    state.cursorLit = !state.cursorLit;
    RedrawCursor(state);
}

void ShowCursorMove(MeleeState& state) {
    state.cursorLit = true;
    // The full redraw below shows team changes as well, so a pending one needs no second redraw.
    state.teamsChanged = false;
    // Restarting the flash time keeps the cursor lit for a full interval after each move.
    state.lastFlashTime = state.lastInputTime = Time_Now();
    RedrawMeleeScreen(state);
}
