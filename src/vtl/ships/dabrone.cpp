// The Dabrone can back away while it fires, and glides in any direction where no homing weapon can follow.

#include <algorithm>
#include <array>

#include "vtl/battle/ship/ion_trail.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = ShipInfoFlag::FiresForward,
    .cost = 14,
    .crew = 12,
    .maxCrew = 12,
    .energy = 12,
    .maxEnergy = 12,
};

// A full battery of 12 pays for two glides at 6 each, or for twelve globs.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 40,
    .thrustIncrement = 8,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 6,
    .energyWait = 4,
    .turnWait = 1,
    .thrustWait = 0,
    .weaponWait = 2,
    .specialWait = 8,
    .mass = 4,
};

// Weapon

constexpr MissileSpec kGlob{
    .flags = ElementFlag::SparesKin,
    .startOffset = 23,
    .speed = 120,
    .life = 10,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 2,
};

// The glob takes on half of the ship's velocity.
Salvo DabroneSpawnWeapon(Element& ship) {
    return {AddDrift(MakeTurnedShot(ship, kGlob), VelocityOf(ship) >> 1)};
}

// Reverse thrust

constexpr std::array<Color, 13> kExhaustColors{{
    {255, 189, 0},
    {255, 165, 0},
    {255, 140, 0},
    {255, 115, 0},
    {255, 90, 0},
    {255, 66, 0},
    {255, 41, 0},
    {255, 16, 0},
    {222, 0, 0},
    {189, 0, 0},
    {156, 0, 0},
    {123, 0, 0},
    {90, 0, 0},
}};

// Puts a fading dot ahead of the ship, since the thrust is backwards. The distance is that from
// the hot spot to the lower edge of the large picture: with a height of 30 and a hot spot at 12 it
// is 18 pixels, turned into world units. If no dot can be had, the thrust goes on without one.
void DabroneExhaust(const Element& ship) {
    const Frame& frame = *ship.current.largeFrame();
    const Vec2 toNose = AlongFacing(ship.owner->facing, PixelsToWorld(frame.size.height - frame.hotSpot.y));
    const ElementCallback fade = [](Element& dot) { FadeThroughColors(dot, kExhaustColors); };
    if (Element* dot = SpawnExhaustDot(ship.current.position + toNose, fade))
        dot->prim().color = kExhaustColors.front();
}

// Thrusts half a turn away from the facing with the ordinary speed and increment. The facing
// itself stays, so the guns still bear on whatever lies ahead.
void ThrustBackwards(Element& ship) {
    const ShipCharacteristics& numbers = CharacteristicsOf(ship);
    ThrustAs(ship, ship.owner->facing + kHalfTurnFacings, numbers.maxThrust, numbers.thrustIncrement);
    DabroneExhaust(ship);
}

// Special: during a glide moduleCounterB is its place in kGlides, counted from 1.

constexpr int kGlideFrames = 13;
constexpr int kGlideSpeed = 80;
constexpr int kGlideThrust = 28;
constexpr int kSpeedAfterGlide = 40;
constexpr int kSpeedAfterSlingshot = 72;
constexpr std::array<Color, 6> kAfterImageColors{
    {{255, 140, 0}, {239, 82, 0}, {214, 49, 0}, {189, 24, 0}, {140, 16, 0}, {74, 8, 0}}};

struct Glide {
    CombatShipStatus controls;
    int turn;
};

// Each turn counts in facings from the ship's own, sixteen to the circle, with the right positive.
// Down and left is 10, which is the same direction as -6. StartGlide stores the place in this
// table plus 1, so that 0 can mean no glide.
constexpr std::array<Glide, 8> kGlides{{
    {ShipStatus::Thrust, 0},
    {ShipStatus::Down, 8},
    {ShipStatus::Left, -4},
    {ShipStatus::Right, 4},
    {{ShipStatus::Thrust, ShipStatus::Left}, -2},
    {{ShipStatus::Thrust, ShipStatus::Right}, 2},
    {{ShipStatus::Down, ShipStatus::Left}, 10},
    {{ShipStatus::Down, ShipStatus::Right}, 6},
}};

bool IsGliding(const CombatShip& ship) {
    return ship.moduleCounterB != 0;
}

/// 0 for none. Thrust overrules down, and left overrules right.
int GlideAskedFor(CombatShipStatus status) {
    // Keys other than the four directions are masked out, because the search below needs an exact
    // match.
    CombatShipStatus controls = status & (kTurnControls | CombatShipStatus{ShipStatus::Thrust, ShipStatus::Down});
    if (controls.has(ShipStatus::Thrust))
        controls.clear(ShipStatus::Down);
    // With thrust, left and right all held, right is dropped here, and thrust with left is found
    // at index 4, so the answer is 5. With no direction key the set is empty, matches no entry and
    // gives 0.
    if (controls.has(ShipStatus::Left))
        controls.clear(ShipStatus::Right);
    const auto* glide = std::ranges::find(kGlides, controls, &Glide::controls);
    return glide == kGlides.end() ? 0 : static_cast<int>(glide - kGlides.begin()) + 1;
}

void DabroneAfterImage(Element& ship) {
    const ElementCallback fade = [](Element& image) { FadeThroughColors(image, kAfterImageColors); };
    // A ship at the head of the queue has no predecessor, so it is passed itself.
    LeaveAfterImage(ship, kAfterImageColors.front(), fade, ship.pred ? *ship.pred : ship);
}

// For the length of a glide specialCounter is its clock: DabroneShipPreprocess ends the glide when
// it finds 0 there. The thrust counter is raised by the same 13 frames, on top of any wait that
// was left, to keep ordinary thrust out of the glide. The caller must have checked CanUseSpecial,
// as the result of the payment is not looked at here.
void StartGlide(Element& element, int glide) {
    element.owner->moduleCounterB = static_cast<std::uint8_t>(glide);
    element.owner->specialCounter = kGlideFrames;
    element.thrustCounter += kGlideFrames;
    PayForSpecial(element);
    QueueOwnSound(element, kSpecialSound);
}

// Call it only during a glide, since a moduleCounterB of 0 would read the entry before the table.
void GlideOn(Element& element) {
    CombatShip& ship = *element.owner;
    ship.status.clear(kThrustLimit);
    // The direction is worked out anew in each frame from the present facing: at facing 5, a glide
    // to the right goes along 5 + 4 = 9. If the ship turns, its path turns with it.
    ThrustAs(element, ship.facing + kGlides[ship.moduleCounterB - 1].turn, kGlideSpeed, kGlideThrust);
    // This makes up for the counter's step down, so no energy comes back during a glide.
    ++ship.energyCounter;
    // It has to be repeated in each frame, because a homing weapon could pick the ship as its
    // target again.
    ClearElementTargets(element);
    DabroneAfterImage(element);
}

// The wait of 8 for the next special starts only now, since the counter was in use as the glide's
// clock. The ship leaves along its line of travel, whatever its facing, at 40, its own top speed,
// or at 72 inside a gravity well.
void EndGlide(Element& element) {
    CombatShip& ship = *element.owner;
    ship.moduleCounterB = 0;
    ship.specialCounter = kCharacteristics.specialWait;
    const int speed = ship.status.has(ShipStatus::InGravityWell) ? kSpeedAfterSlingshot : kSpeedAfterGlide;
    SetVelocityByFacing(element.velocity, speed, element.velocity.travelFacing());
}

void DabroneShipPreprocess(Element& element) {
    const CombatShip& ship = *element.owner;
    // A glide that a retreat cut short must not carry the ship away from its landing place.
    if (element.isAppearing())
        element.owner->moduleCounterB = 0;

    // This is settled before EndGlide can clear the glide, so the frame in which a glide ends has
    // no reverse thrust. Down together with Special asks for a glide astern instead.
    const bool reverses =
        ship.status.has(ShipStatus::Down) && !ship.status.has(ShipStatus::Special) && !IsGliding(ship);
    if (IsGliding(ship) && ship.specialCounter == 0)
        EndGlide(element);
    if (ship.status.has(ShipStatus::Special)) {
        // Holding the turn counter up keeps the ship from turning, so that left and right can
        // choose the glide.
        ++element.turnCounter;
        if (const int glide = GlideAskedFor(ship.status); glide != 0 && CanUseSpecial(element))
            StartGlide(element, glide);
    }
    // StartGlide has just run if the glide is new, so a glide moves the ship in its first frame
    // already.
    if (IsGliding(ship))
        GlideOn(element);
    else if (reverses && element.thrustCounter == 0)
        ThrustBackwards(element);
}

// Pilot

constexpr int kStartBackingDistance = 12;
constexpr int kStopBackingDistance = 20;
constexpr int kDodgeDistance = 6;
constexpr int kHomingAlarmDistance = 2;

// The two distances keep the pilot from wavering. At 15 a ship that already holds Down goes on
// backing, while another does not begin. The first test must also turn away a missing enemy,
// because the enemy is dereferenced below it.
bool ShouldBackAway(const Element& self, const EvaluatedObject& enemy) {
    if (IsGliding(*self.owner) || !enemy.within(kStopBackingDistance))
        return false;
    const int heading = FacingToAngle(self.owner->facing);
    // Two conditions meet here: the enemy lies within a quarter turn of the bow, and its evaluated
    // angle is within an eighth turn of straight against the heading.
    const bool noseToNose = AnglesWithin(DirectWayTo(self, *enemy.object).angle(), heading, kQuarterTurn) &&
                            AnglesWithin(enemy.angle, heading + kHalfTurn, kEighthTurn);
    return noseToNose && (enemy.within(kStartBackingDistance) || Wants(self, ShipStatus::Down));
}

// Some turn key has to be held, or Special might find no direction to glide in, so a random one is
// pressed if the pilot has chosen none.
void Dodge(const Element& self, const EvaluatedObject& threat) {
    if (IsPressing(self, threat, kHomingAlarmDistance) && RandomBit(2))
        Release(self, ShipStatus::Thrust);
    if (!Wants(self, kTurnControls))
        PressRandomTurn(self);
}

// Down is set before ShouldBackAway is asked again in the next frame, which is how that method
// knows that the ship was backing. The weapon and the glide are settled after the common pilot, so
// that its choices do not replace them.
void DabroneShipAI(Element& self, EvaluatedObjects& objects) {
    const bool backs = ShouldBackAway(self, objects.enemy);
    SetInput(self, ShipStatus::Down, backs);
    if (backs) {
        Release(self, ShipStatus::Thrust);
        objects.enemy.mode = EvalMode::Pursue;
    }
    RunCommonShipAI(self, objects);
    if (backs)
        Press(self, ShipStatus::Weapon);

    // Half of the battery is 6, the price of one glide.
    const bool dodges = objects.threat.within(kDodgeDistance) && self.owner->specialCounter == 0 && HasHalfEnergy(self);
    SetInput(self, ShipStatus::Special, dodges);
    if (dodges)
        Dodge(self, objects.threat);
}

} // namespace

ShipDescriptor InitDabroneShip() {
    return WithRaceKeys<"dabrone">({
        .info = kInfo,
        .fleetStrength = 60,
        .homeX = 7468,
        .homeY = 9246,
        .characteristics = kCharacteristics,
        .weaponRange = 600,
        .shipFramesKey = {"ship.dabrone.graphics.blade"},
        .weaponFramesKey = {"ship.dabrone.graphics.glob"},
        .callbacks = {.ship_ai = DabroneShipAI,
                      .ship_preprocess = DabroneShipPreprocess,
                      .ship_spawn_weapon = DabroneSpawnWeapon},
    });
}
