#include "vtl/battle/field/planet.h"

#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/field/placement.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/battle/ship/ship_behaviour.h"

namespace {

constexpr int kPlanetMass = 200;
/// Any life but 1 makes a lasting element proof against weapons.
constexpr int kPlanetLife = 2;

constexpr int kWellRadiusPixels = 255;
constexpr int kGravity = kVelocityScale;

/// The Jeel enters right beside its enemy, which must not count as a gravity well for it just because it retreats.
bool IsHeavyFor(const Element& element, const Element& other) {
    if (IsOwnedBy(element, ShipId::Jeel) && IsRetreatRuleOn() && other.isShip() && other.owner->retreated &&
        other.owner->hasCrew())
        return false;
    return other.isImmovable();
}

void Pull(Element& element, Vec2 towardsCentre) {
    AddVelocityXY(element.velocity, AlongAngle(towardsCentre.angle(), kGravity));
    if (element.isShip()) {
        element.owner->status.clear(ShipStatus::AtTopSpeed);
        element.owner->status.set(ShipStatus::InGravityWell);
    }
}

} // namespace

void SpawnBattlePlanet() {
    Element* planet = MakeElement({
        .flags = ElementFlag::Appearing,
        .life = kPlanetLife,
        .hitPoints = kPlanetMass,
        .look = PrimKind::Stamp,
        .images = &PlanetFrames,
        .postprocess = [](Element& self) { ApplyGravityWell(self); },
        .collision = ShipHitsHeavyObject,
    });
    if (!planet)
        return;
    // It gets its mass afterwards, or it would pull at things from every place that is tried.
    PlaceAtRandom(*planet, RandomFieldPosition);
    planet->massPoints = kPlanetMass;
    planet->solidMark = true;
    AppendLink(ElementQueue, *planet);
}

bool ApplyGravityWell(Element& element) {
    const bool heavy = element.isSolid() && element.isImmovable();
    for (Element& other : ElementQueue) {
        if (&other == &element || !other.isSolid() || IsHeavyFor(element, other) == heavy)
            continue;
        const Vec2 towardsElement = -DeltaBetween(element, other);
        if (!WithinPixels(towardsElement, kWellRadiusPixels))
            continue;
        if (!heavy)
            return true;
        Pull(other, towardsElement);
    }
    return false;
}
