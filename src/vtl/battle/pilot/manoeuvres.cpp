// How the computer pilot closes in on something, and how it keeps away.

#include "support/random.h"
#include "vtl/battle/pilot/common_pilot.h"
#include "vtl/battle/pilot/prediction.h"

namespace {

// Distances, in the units of EvaluatedObject.
constexpr int kCloseQuarters = 8;
constexpr int kChaseDistance = 24;
constexpr int kSafeDistance = 32;

/// From this maneuverability on, a ship with any reach picks its way in even at close range.
constexpr int kAerobaticManeuverability = 150;

/// How far off an object's course the pilot heads to get out of its way.
constexpr int kSidestepAngle = 12;

// How nearly an enemy must be flying away from its line of fire to be luring the pilot into it.
constexpr int kLureAngleInPursuit = 12;
constexpr int kLureAngleInEvasion = 8;

// Keeping at weapon range: how many frames ahead the pilot looks, and how near is too near.
constexpr int kRamLookAhead = 40;
constexpr int kDriftLookAhead = 30;
constexpr int kRangeLookAhead = 10;
constexpr int kRamMargin = 400;
constexpr int kCourseTolerance = 10;

/// Both parties as they will stand after as many frames as they are distant.
struct Outlook {
    Vec2 ownTravel;
    Vec2 otherTravel;
    int toward = 0;
    int away = 0;
};

struct Plan {
    int heading = 0;
    bool mayTurn = false;
    bool mayThrust = false;
};

/// Moves `self` to where it will be.
Outlook LookAhead(Element& self, const EvaluatedObject& entry) {
    Outlook outlook{DisplacementOver(self.velocity, entry.distance),
                    DisplacementOver(entry.object->velocity, entry.distance)};
    self.next.position = self.current.position + outlook.ownTravel;
    outlook.toward = WrappedDelta(self.next.position, entry.object->current.position + outlook.otherTravel).angle();
    outlook.away = WrapAngle(outlook.toward + kHalfTurn);
    return outlook;
}

Plan FreeMoves(const Element& self) {
    return {.mayTurn = self.turnCounter == 0, .mayThrust = self.thrustCounter == 0};
}

void CarryOut(Element& self, const Plan& plan) {
    if (plan.mayTurn)
        AiTurnToward(self, plan.heading);
    if (plan.mayThrust)
        AiThrustToward(self, plan.heading);
}

int FacingAngle(const Element& self) {
    return FacingToAngle(self.owner->facing);
}

bool Faces(const Element& self, int angle) {
    return AnglesWithin(FacingAngle(self), angle, kEighthTurn);
}

/// Whether the enemy has a gun on the pilot while it flies the other way.
bool IsLuringIntoFire(const EvaluatedObject& enemy, const Outlook& outlook, int tolerance) {
    if (outlook.otherTravel == Vec2{})
        return false;
    int gun = enemy.angle;
    for (const ShipInfoFlag direction : kFiringDirections) {
        if (DescriptorOf(*enemy.object).info.flags.has(direction) && AnglesWithin(outlook.away, gun, kEighthTurn) &&
            AnglesWithin(enemy.object->velocity.travelAngle, gun + kHalfTurn, tolerance))
            return true;
        gun += kQuarterTurn;
    }
    return false;
}

bool CallsForTactics(const Element& self, const EvaluatedObject& entry) {
    const Element& enemy = *entry.object;
    if (!enemy.isShip() || enemy.massPoints > kHeaviestFightingShip)
        return false;
    const ShipDescriptor& own = DescriptorOf(self);
    if (own.maneuverability >= kAerobaticManeuverability && own.weaponRange > kShortWeaponRange)
        return true;
    const bool hardToCatch = own.characteristics.maxThrust * 2 / 3 < CharacteristicsOf(enemy).maxThrust ||
                             enemy.owner->status.has(ShipStatus::BeyondTopSpeed);
    return entry.distance >= kChaseDistance && hardToCatch;
}

/// The arena wraps, so an enemy that cannot be caught from behind can be met from the front.
bool ShouldBreakOffChase(const Element& self, const EvaluatedObject& entry, const Outlook& outlook) {
    if (DescriptorOf(self).maneuverability >= kNimbleManeuverability &&
        IsLuringIntoFire(entry, outlook, kLureAngleInPursuit))
        return true;

    const int enemyCourse = entry.object->velocity.travelAngle;
    const bool fleeing = outlook.otherTravel != Vec2{} && entry.distance >= kChaseDistance &&
                         AnglesWithin(enemyCourse, outlook.toward, kEighthTurn);
    if (!fleeing)
        return false;
    const bool following = AnglesWithin(self.velocity.travelAngle, enemyCourse, kEighthTurn);
    const bool flatOut = (self.owner->status & kThrustLimit) == ShipStatus::AtTopSpeed;
    return Faces(self, outlook.away) ||
           (following && (flatOut || DescriptorOf(*entry.object).info.flags.has(ShipInfoFlag::AvoidChase)));
}

int SidestepHeading(const Element& self, const EvaluatedObject& entry, const Outlook& outlook) {
    const int offPath = WrapAngle(outlook.away - entry.angle);
    const int offFacing = WrapAngle(FacingAngle(self) - entry.angle);
    bool clockwise = offPath <= kHalfTurn;
    if (AngleToFacing(offPath) == 0)
        clockwise = offFacing % kHalfTurn == 0 ? (Random_next() & 1) == 0 : offFacing < kHalfTurn;
    return entry.angle + (clockwise ? kSidestepAngle : -kSidestepAngle);
}

/// A ship with inertia swings round a planet rather than fight its pull.
Plan PlanAroundPlanet(const Element& self, const Outlook& outlook) {
    const Plan free = FreeMoves(self);
    Plan plan = free;
    plan.mayThrust = free.mayThrust && CharacteristicsOf(self).reachesTopSpeedAtOnce();

    const int drift = (outlook.ownTravel - outlook.otherTravel).angle();
    const int planet = AngleToFacing(outlook.toward);
    const auto isAhead = [&](int facings) { return FacingsWithin(planet, self.owner->facing, facings); };
    if (!isAhead(kQuarterTurnFacings)) {
        plan.heading = outlook.toward;
    } else if (isAhead(0) && AngleToFacing(drift) != planet) {
        plan.heading = drift;
    } else if (isAhead(plan.mayThrust ? kQuarterTurnFacings - 1 : kQuarterTurnFacings - 2)) {
        plan.heading = outlook.away;
    } else {
        plan.heading = AnglesWithin(drift, FacingAngle(self), kQuarterTurn) ? FacingAngle(self) : drift;
        plan.mayThrust = free.mayThrust;
    }
    return plan;
}

/// Hovers at three quarters of the weapon's range.
Plan PlanAtWeaponRange(Element& self, const Element& other, const Outlook& outlook) {
    Plan plan = FreeMoves(self);
    plan.heading = outlook.toward;
    const ShipDescriptor& own = DescriptorOf(self);
    const int framesToRange = PredictCollision(self, other, kRangeLookAhead, own.weaponRange - own.weaponRange / 4);
    if (framesToRange == 0)
        return plan;

    const bool hasInertia = !own.characteristics.reachesTopSpeedAtOnce();
    const int course = outlook.ownTravel.angle();
    if (hasInertia && self.owner->status.hasAny(kThrustLimit) &&
        (AnglesWithin(course, outlook.away, kCourseTolerance) ||
         PredictCollision(self, other, kDriftLookAhead, kRamMargin) == 0)) {
        plan.mayThrust = false; // It coasts clear, and can turn its guns on the enemy meanwhile.
    } else if (framesToRange == 1 || hasInertia) {
        if (plan.mayTurn)
            AiTurnToward(self, outlook.away);
        plan.mayTurn = false;
        plan.heading = AnglesWithin(course, outlook.toward, kCourseTolerance) ? FacingAngle(self) : outlook.away;
    }
    return plan;
}

Plan PlanKeepingDistance(Element& self, const EvaluatedObject& entry, const Outlook& outlook) {
    const Element& other = *entry.object;
    const ShipDescriptor& own = DescriptorOf(self);
    Plan plan = FreeMoves(self);
    if (other.isShip() && own.weaponRange < kLongWeaponRange && entry.distance <= kSafeDistance &&
        IsLuringIntoFire(entry, outlook, kLureAngleInEvasion)) {
        plan.heading = outlook.away;
    } else if (other.isShip() && entry.distance <= kCloseQuarters &&
               own.characteristics.maxThrust <= CharacteristicsOf(other).maxThrust) {
        plan.heading = outlook.toward; // Too late to run.
    } else if (!self.owner->status.hasAny(kThrustLimit) && PredictCollision(self, other, kRamLookAhead, kRamMargin)) {
        const bool inItsPath = AnglesWithin(outlook.away, entry.angle, kEighthTurn);
        plan.heading = Faces(self, outlook.toward) || !inItsPath ? outlook.away : FacingAngle(self);
    } else {
        return PlanAtWeaponRange(self, other, outlook);
    }
    return plan;
}

} // namespace

void AiPursue(Element& self, const EvaluatedObject& entry) {
    const Element& other = *entry.object;
    const Outlook outlook = LookAhead(self, entry);
    Plan plan = FreeMoves(self);
    plan.mayThrust &= other.isShip() || other.side != self.side || other.flags.has(ElementFlag::CrewPod);
    const bool breakOff = CallsForTactics(self, entry) && ShouldBreakOffChase(self, entry, outlook);
    plan.heading = breakOff ? outlook.away : outlook.toward;
    CarryOut(self, plan);
}

void AiEvade(Element& self, const EvaluatedObject& entry) {
    const Outlook outlook = LookAhead(self, entry);
    Plan plan = FreeMoves(self);
    if (entry.mode == EvalMode::Avoid)
        plan.heading = SidestepHeading(self, entry, outlook);
    else if (entry.object->isPlanet())
        plan = PlanAroundPlanet(self, outlook);
    else
        plan = PlanKeepingDistance(self, entry, outlook);
    CarryOut(self, plan);
}
