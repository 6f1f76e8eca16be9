/*
 * Draws the captain at the controls and, when the ship dies, the window switching off.
 * DrawCaptainWindow must come first, because it fills the captainPanel frames that the animation
 * stamps. In each frame UpdateShipStatus then shows the first half of a change and UpdateShipPanel
 * the second. Both find the change by comparing status with previousStatus, which only
 * UpdateShipPanel updates, so the first half has to run before it.
 */
#include "vtl/battle/panel/captain_window.h"

#include <algorithm>
#include <utility>

#include "support/options.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/panel/panel_drawing.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"

namespace {

// Counted from the panel's corner.
constexpr Rect kWindow{{4, 69}, {55, 30}};
constexpr Point kWindowCentre{31, 84};
constexpr Point kCommanderName{kPanelCentreX, 71};
constexpr Point kRetreatCountdown{28, 108};

// Of the captain's frames, where each motion starts.
constexpr int kTurnFrames = 1;
// Frame 0 is the background. The five turn poses take frames 1 to 5, and each switch takes three,
// in the order of SwitchPose: thrust 6 to 8, weapon 9 to 11, special 12 to 14.
constexpr int kThrustFrames = 6;
constexpr int kWeaponFrames = 9;
constexpr int kSpecialFrames = 12;

// The values are offsets from the first turn frame, so their order must match the pictures:
// Straight is 2, which is frame 3.
enum TurnPose { FullRight, HalfRight, Straight, HalfLeft, FullLeft };
enum SwitchPose { Off, Between, On };

// The window goes dark like an old screen: it flares, collapses to a line, and that to a fading dot. Each stage
// follows the one before, one colour a frame.
constexpr int kFlareStartsAt = 35;
constexpr std::array<Color, 5> kFlareColors{{{123, 0, 0}, {255, 206, 206}, {255, 140, 0}, {255, 231, 0}, kWhite}};
constexpr std::array<Color, 15> kCollapseColors{{
    {247, 255, 148},
    {255, 255, 82},
    {255, 255, 0},
    {255, 231, 0},
    {255, 198, 0},
    {255, 173, 0},
    {255, 140, 0},
    {255, 115, 0},
    {255, 82, 0},
    {255, 57, 0},
    {255, 24, 0},
    {222, 0, 0},
    {189, 0, 0},
    {156, 0, 0},
    {123, 0, 0},
}};
constexpr struct {
    int reach; ///< To either side of the centre.
    Color color;
} kAfterglow[] = {
    {11, {156, 0, 0}},   {9, {57, 0, 0}},  {6, {222, 0, 0}}, {2, {255, 0, 0}},
    {0, {255, 148, 41}}, {0, {189, 0, 0}}, {0, {123, 0, 0}}, {0, {90, 0, 0}},
};

Rect WindowAt(int top) {
    return {kWindow.corner + Point{0, top}, kWindow.extent};
}

void DrawSwitchOff(int top, int life) {
    const Rect window = WindowAt(top);
    // Life counts down, so each stage index is what is left after the stages before it. Life 35 to
    // 31 gives the five flare colours, 30 to 16 the collapse, 15 to 8 the afterglow, and below
    // that the window is just black. Above 35 nothing is drawn.
    const int flare = kFlareStartsAt - life;
    const int collapse = flare - static_cast<int>(kFlareColors.size());
    const int afterglow = collapse - static_cast<int>(kCollapseColors.size());
    if (flare < 0)
        return;
    if (collapse < 0) {
        FillRect(window, kFlareColors[flare]);
        return;
    }
    // Each picture from here on is smaller than the one before, so the old one has to be blanked
    // first.
    FillRect(window, kBlack);
    if (afterglow < 0) {
        Rect glow = InsetRect(window, collapse + 1);
        // The last inset, 15, uses up the whole height of 30; the minimum of 1 keeps a line on row
        // 84, where the afterglow goes on.
        glow.extent.height = std::max<std::int16_t>(glow.extent.height, 1);
        FillRect(glow, kCollapseColors[collapse]);
    } else if (afterglow < std::ssize(kAfterglow)) {
        const auto& line = kAfterglow[afterglow];
        FillRect({kWindowCentre + Point{-line.reach, top}, {2 * line.reach + 1, 1}}, line.color);
    }
}

void StampPose(int top, const Frame* first, int pose) {
    StampIfAny(WindowAt(top).corner, Frame_Offset(first, pose));
}

void AnimateTurn(int top, CaptainMotion motion, const Frame* frames, CombatShipStatus changed,
                 CombatShipStatus status) {
    const bool begin = motion == CaptainMotion::Begin;
    // Both controls changing at once means a swing across. From left to right, Begin stamps
    // HalfLeft and Straight, and Settle stamps HalfRight and FullRight.
    if (changed.has(kTurnControls)) {
        // From one side to the other, through every pose on the way.
        const std::array toRight{HalfLeft, Straight, HalfRight, FullRight};
        const std::array toLeft{HalfRight, Straight, HalfLeft, FullLeft};
        const auto& poses = status.has(ShipStatus::Right) ? toRight : toLeft;
        StampPose(top, frames, poses[begin ? 0 : 2]);
        StampPose(top, frames, poses[begin ? 1 : 3]);
    } else if (changed.has(ShipStatus::Left)) {
        // Pressing and releasing share the half pose at Begin; the status decides only where the
        // captain settles.
        StampPose(top, frames, begin ? HalfLeft : status.has(ShipStatus::Left) ? FullLeft : Straight);
    } else if (changed.has(ShipStatus::Right)) {
        StampPose(top, frames, begin ? HalfRight : status.has(ShipStatus::Right) ? FullRight : Straight);
    }
}

// On side 0 a ship with captainIndex 0 has a window too, and DrawCaptainWindow writes the
// commander's name in it.
bool HasCaptainWindow(const CombatShip& ship) {
    return ship.captainIndex != 0 || ship.side == 0;
}

bool ShowsRetreatCountdown(const CombatShip& ship) {
    // Under the Once rule a ship that has already retreated gets no further countdown.
    const bool spent = ship.retreatCount > 0 && opt_retreat == RetreatRule::Once;
    return IsRetreatRuleOn() && opt_retreat_wait > 0 && !ship.retreated && !spent;
}

} // namespace

void DrawCaptainWindow(CombatShip& ship) {
    ShipDescriptor& descriptor = *ship.descriptor;
    Frame* const background = descriptor.captainFrame;
    descriptor.captainPanel = {Frame_AtIndex(background, kTurnFrames), Frame_AtIndex(background, kThrustFrames),
                               Frame_AtIndex(background, kWeaponFrames), Frame_AtIndex(background, kSpecialFrames)};

    const int top = StatusPanelTop[ship.side];
    const int height = kStatusPanelHeight - kPanelBodyBottom;
    const StripDrawing strip;
    FillRect({{0, top + kPanelBodyBottom}, {kStatusStripWidth, height}}, kPanelGrey);
    FillRect({{0, top + kStatusPanelHeight - kPanelEdge}, {kStatusStripWidth, kPanelEdge}}, kPanelLight);
    DrawPanelSides(top + kPanelBodyBottom, height);
    DrawBevelBox(InsetRect(WindowAt(top), -1), 1, kPanelDark, kPanelLight, kBlack);
    StampPose(top, background, 0);
    // The name's baseline, row 71, lies inside the box that starts at row 68, so it has to be
    // drawn after the box and the background.
    if (ship.captainIndex == 0 && ship.side == 0)
        DrawPlainText({kCommanderName + Point{0, top}, GameState.flagship.commanderName.data(), TextAlign::Center},
                      TinyFont, kCrewGreen);
    DrawCrewNumber(descriptor.info, top);
}

void AnimateCaptain(int top, CaptainMotion motion, const CaptainPanelState& captain, CombatShipStatus changed,
                    CombatShipStatus status) {
    if (!changed.hasAny(kAllControls))
        return;
    const StripDrawing strip;
    AnimateTurn(top, motion, captain.turn, changed, status);
    const auto animateSwitch = [&](const Frame* frames, CombatShipStatus controls) {
        // Thrust and Down work the same switch: changing from one to the other passes through
        // Between and settles at On again.
        if (changed.hasAny(controls))
            StampPose(top, frames, motion == CaptainMotion::Begin ? Between : status.hasAny(controls) ? On : Off);
    };
    animateSwitch(captain.thrust, {ShipStatus::Thrust, ShipStatus::Down});
    animateSwitch(captain.weapon, ShipStatus::Weapon);
    animateSwitch(captain.special, ShipStatus::Special);
}

void UpdateShipStatus(Element& element) {
    const CombatShip& ship = *element.owner;
    if (!HasCaptainWindow(ship))
        return;
    const int top = StatusPanelTop[ship.side];
    AnimateCaptain(top, CaptainMotion::Begin, ship.descriptor->captainPanel, ship.status ^ ship.previousStatus,
                   ship.status);
    if (ShowsRetreatCountdown(ship)) {
        const StripDrawing strip;
        // Rounding down and adding 1 shows 1 during the last second, so 0 appears only once the
        // ship may retreat.
        const int seconds = ship.mayRetreat ? 0 : FramesUntilRetreat(ship) / kBattleFramesPerSecond + 1;
        DrawPanelNumber(kRetreatCountdown + Point{0, top}, seconds);
    }
}

void UpdateShipPanel(Element& element) {
    CombatShip& ship = *element.owner;
    const CombatShipStatus status = ship.status;
    // This stands before the check for a window, so that previousStatus is kept up for ships
    // without one as well.
    const CombatShipStatus changed = status ^ std::exchange(ship.previousStatus, status);
    // The local copy still holds the old controls. If Weapon was held, this call records it in
    // previousStatus, and the next one sees it released and settles the switch at Off.
    if (element.hitPoints == 0)
        ship.status.clear(kAllControls);
    if (!HasCaptainWindow(ship))
        return;

    const int top = StatusPanelTop[ship.side];
    if (changed.has(ShipStatus::LowEnergy))
        DrawPanelLabels(top, status.has(ShipStatus::LowEnergy) ? PanelLabels::EnergyLow : PanelLabels::Energy);
    AnimateCaptain(top, CaptainMotion::Settle, ship.descriptor->captainPanel, changed, status);
    // Drawn after the captain, so that the flare and the black cover him.
    if (element.hitPoints == 0 && !ship.hasCrew()) {
        const StripDrawing strip;
        DrawSwitchOff(top, element.life);
    }
}
