/*
 * Applies damage to elements and rates a ship's crew as a percentage. Ships lose crew through
 * ChangeShipCrew, whose result decides whether they live; other elements count their own hit
 * points.
 */
#include "vtl/battle/damage.h"

#include "vtl/battle/panel/gauges.h"

namespace {

/// The Olvasti is measured against the crew it starts with, so that stolen crew shows as a surplus.
constexpr int kOlvastiUsualCrew = 12;

void Kill(Element& element) {
    element.hitPoints = 0;
    element.life = 0;
    element.flags.set(ElementFlag::NonSolid);
}

} // namespace

void DamageElement(Element& element, int damage) {
    if (element.isShip()) {
        if (!ChangeShipCrew(element, -damage))
            Kill(element);
    } else if (!element.isPlanet()) {
        // Damage equal to the hit points kills, and the unsigned count cannot wrap below zero.
        if (damage < element.hitPoints)
            element.hitPoints -= static_cast<std::uint16_t>(damage);
        else
            Kill(element);
    }
}

int ShipStatusPercent(const CombatShip& ship, int delta) {
    if (!ship.descriptor && ship.retreatCount == 0)
        return 0;
    const int crew = ship.descriptor ? ship.descriptor->info.crew : ship.crew;
    const int maxCrew = ship.descriptor ? ship.descriptor->info.maxCrew : ship.maxCrew;
    if (maxCrew == 0)
        return 0;
    // An Olvasti with a crew of 18 gives 18 * 100 / 12 = 150.
    return (crew + delta) * 100 / (ship.shipId == ShipId::Olvasti ? kOlvastiUsualCrew : maxCrew);
}
