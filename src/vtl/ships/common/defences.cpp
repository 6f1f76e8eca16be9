/*
 * Walks the element queue backwards to choose targets for lasers. Point defence filters elements
 * through DrawsFire, pays at the first match and then calls Zap for the matches, while
 * FindWeakestPrey merely returns its choice and leaves the shooting to its caller. Both reach the
 * ship through the trigger's owner.
 */
#include "vtl/ships/common/defences.h"

#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"

namespace {

constexpr int kPointDefencePixels = 100;

bool DrawsFire(const Element& ship, const Element& other, const PointDefence& defence) {
    return &other != &ship && other.isSolid() && !other.isHidden() && !(defence.ignores && defence.ignores(other)) &&
           WithinPixels(DirectWayTo(ship, other), kPointDefencePixels);
}

} // namespace

Element* Zap(const Element& source, const Element& victim, LaserSpec laser) {
    laser.origin = source.next.position;
    laser.extent = DirectWayTo(source, victim);
    laser.side = source.side;
    laser.flags = ElementFlag::SparesKin;
    return Launch(CreateLaserElement(laser), source);
}

void FirePointDefence(Element& trigger, const PointDefence& defence) {
    const Element& ship = *trigger.owner->element;
    bool paid = false;
    // Backwards, so as not to meet the new lasers.
    for (const Element* other = ElementQueue.tail; other; other = other->pred) {
        if (!DrawsFire(ship, *other, defence))
            continue;
        // With three targets, the first pays, sounds and starts the wait, and the other two cost
        // nothing more. A payment that fails ends the volley before any laser exists.
        if (!std::exchange(paid, true)) {
            if (!ChangeShipEnergy(ship, -defence.energyCost))
                return;
            QueueOwnSound(trigger, kSpecialSound);
            ship.owner->specialCounter = CharacteristicsOf(ship).specialWait;
        }
        Zap(ship, *other, defence.laser);
    }
}

Element* FindWeakestPrey(const Element& trigger, PreyRank toBeat, PreyDistance distanceOf) {
    const Element& ship = *trigger.owner->element;
    Element* prey = nullptr;
    for (Element* other = trigger.pred; other; other = other->pred) {
        if (other->side == ship.side || other->side == kNeutralSide || !MayCollide(ship, *other))
            continue;
        const std::optional<int> distance = distanceOf(trigger, *other);
        // Hit points are compared first, so {2, 90} beats {3, 10}. An equal rank does not win, so
        // of two equals the one nearer the trigger in the queue stays.
        if (distance && PreyRank{other->hitPoints, *distance} < toBeat) {
            toBeat = {other->hitPoints, *distance};
            prey = other;
        }
    }
    return prey;
}
