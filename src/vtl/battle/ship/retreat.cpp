/*
 * Lets a ship leave the battle alive. RetreatShip checks its state, does the bookkeeping and makes
 * RetreatWarpOut the pre-process, which steps the ship through pulsing colours until BeginWarp
 * takes it away. UpdateRetreatTimer is what grants the permission, once the ship has waited long
 * enough.
 */
#include "vtl/battle/ship/retreat.h"

#include "support/options.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/panel/captain_window.h"
#include "vtl/battle/ship/ship_death.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr Color kFirstRetreatColor{90, 0, 0};

constexpr std::array<Color, 20> kPulseColors{{
    {82, 0, 0},    {115, 0, 0},     {156, 0, 0},     {189, 0, 0},     {222, 0, 0},     {255, 0, 0},     {255, 33, 33},
    {255, 82, 82}, {255, 123, 123}, {255, 156, 156}, {255, 206, 206}, {255, 156, 156}, {255, 123, 123}, {255, 82, 82},
    {255, 33, 33}, {255, 0, 0},     {222, 0, 0},     {189, 0, 0},     {156, 0, 0},     {115, 0, 0},
}};

/// The ship leaves at the brightest colour after this many whole pulses.
constexpr int kPulseCount = 4;
constexpr int kBrightestStep = 10;
constexpr int kFirstPulseDelay = 3;
constexpr int kDepartureFrames = 16;

// A ship that already retreats fails here through its immovable mass, even a cloaked one, so a
// second call cannot take it off SideShipsLeft again.
bool IsInShapeToRetreat(const CombatShip& ship) {
    const Element& element = *ship.element;
    const bool comet = ship.shipId == ShipId::Quelvin && element.next.images == &ship.descriptor->specialFrames;
    const bool cloaked = ship.shipId == ShipId::Zuvenne && element.prim().kind == PrimKind::FilledStamp;
    return !comet && (element.prim().kind == PrimKind::Stamp || cloaked) && element.life == 1 &&
           !element.hasFiniteLife() && !element.isAppearing() && element.massPoints != kImmovableMass;
}

/// The element's thrust counter holds the pulses to go, and its turn counter the frames until the next colour.
void StepPulse(Element& element) {
    element.colorStep = static_cast<std::uint8_t>((element.colorStep + 1U) % kPulseColors.size());
    element.prim().color = kPulseColors[element.colorStep];
    // The colours have come full circle, so one pulse is done.
    if (element.colorStep == 0)
        --element.thrustCounter;

    // After 80 steps no pulses are left, and step 90 reaches the brightest colour. With the delays
    // set below, that is the 131st call of RetreatWarpOut.
    if (element.thrustCounter == 0 && element.colorStep == kBrightestStep) {
        // ShipFireWeapons does nothing for a ship without hit points.
        element.hitPoints = 0;
        element.elem_death = ShipExplosionDone;
        BeginWarp(element, kDepartureFrames);
    } else {
        // Two frames for each colour while 4 or 3 pulses are left, then one.
        element.turnCounter = element.thrustCounter > kPulseCount / 2 ? 2 : 1;
    }
}

} // namespace

bool IsRetreatRuleOn() {
    return opt_retreat != RetreatRule::None;
}

bool RetreatAllowed() {
    if (!IsCombat())
        return false;
    return IsRetreatRuleOn() ||
           (!IsTwoPlayerBattle() && GetState(State::AllianceFounded) && !GetState(State::BombArmed));
}

void RetreatShip(CombatShip& ship) {
    if (!IsInShapeToRetreat(ship))
        return;

    ++ship.retreatCount;
    ship.retreated = true;
    // From now on retreatCount is above 0, so under this rule UpdateRetreatTimer does not grant
    // permission again.
    if (opt_retreat == RetreatRule::Once)
        ship.mayRetreat = false;
    // In the two-player mode the ship still counts, as it can come back.
    if (!IsTwoPlayerBattle())
        --SideShipsLeft[ship.side];
    ship.status.clear(kThrustLimit);
    ship.inputBits = {};

    Element& element = *ship.element;
    element.turnCounter = kFirstPulseDelay;
    element.thrustCounter = kPulseCount;
    element.colorStep = 0;
    // This takes the place of the usual pre-process, so the ship no longer steers, thrusts or
    // regains energy in the meantime.
    element.elem_preprocess = RetreatWarpOut;
    element.massPoints = kImmovableMass;
    element.velocity = {};
    element.prim().kind = PrimKind::FilledStamp;
    element.prim().color = kFirstRetreatColor;
}

void RetreatWarpOut(Element& element) {
    if (element.turnCounter == 0 || --element.turnCounter == 0)
        StepPulse(element);
    // FireWeapon reads these bits, so a held key must not get through.
    element.owner->status.clear(kAllControls);
    UpdateShipStatus(element);
}

int FramesUntilRetreat(const CombatShip& ship) {
    // Entered at frame 1000 with a wait of 300, a ship has 60 frames to go at frame 1240, and -10
    // at frame 1310.
    return static_cast<int>(std::int64_t{ship.entryFrame} + opt_retreat_wait - BattleFrameCount);
}

void UpdateRetreatTimer(CombatShip& ship) {
    if ((opt_retreat == RetreatRule::Unlimited || ship.retreatCount == 0) && FramesUntilRetreat(ship) <= 0)
        ship.mayRetreat = true;
}
