// The Olvasti calls the enemy's crew overboard, and has room for them.

#include <algorithm>

#include "vtl/battle/field/crew_pods.h"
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
    .cost = 12,
    .crew = 12,
    .maxCrew = 32,
    .energy = 16,
    .maxEnergy = 16,
};

// A full battery of 16 pays for two calls, or for sixteen daggers.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 36,
    .thrustIncrement = 9,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 8,
    .energyWait = 6,
    .turnWait = 1,
    .thrustWait = 1,
    .weaponWait = 8,
    .specialWait = 22,
    .mass = 2,
};

// Weapon

constexpr MissileSpec kDagger{
    .flags = ElementFlag::SparesKin,
    .startOffset = 30,
    .speed = 120,
    .life = 10,
    .hitPoints = 1,
    .damage = 2,
    .blastOffset = 3,
};

// The dagger takes over half of the ship's velocity.
Salvo OlvastiSpawnWeapon(Element& ship) {
    return {AddDrift(MakeTurnedShot(ship, kDagger), VelocityOf(ship) / 2)};
}

// Special

constexpr int kCallRadius = 208;
constexpr int kMostLured = 7;
constexpr int kMostLuredFromKin = 3;

// Crew come from within 208 pixels, in numbers that depend on the distance and on whether the
// victim is another Olvasti. One always stays aboard: a ship with 3 left gives up 2 at most,
// however strong the call.
int CrewLured(const Element& caller, const Element& victim) {
    const Vec2 way = DirectWayTo(caller, victim);
    // The distance is turned into pixels here, because the radius is given in them.
    if ((way / kUnitsPerPixel).length() > kCallRadius)
        return 0;
    const int most = IsOwnedBy(victim, ShipId::Olvasti) ? kMostLuredFromKin : kMostLured;
    return std::min(StrengthAt(way, kCallRadius, most), victim.hitPoints - 1);
}

// Reach is measured from the calling ship and not from the trigger, which only carries the call.
// The test for more than 1 hit point also keeps CrewLured from returning a negative number: a ship
// at 0 would give -1.
void OlvastiCall(Element& trigger) {
    for (Element& victim : ElementQueue)
        if (victim.isShip() && victim.side != trigger.side && victim.hitPoints > 1)
            LaunchCrewPods(victim, trigger, CrewLured(*trigger.owner->element, victim));
}

void OlvastiShipPostprocess(Element& ship) {
    if (!UseSpecial(ship))
        return;
    QueueOwnSound(ship, kSpecialSound);
    // The crew are not called here and now: an element of its own is added to the queue, and
    // OlvastiCall runs from that.
    AppendTrigger(ship, OlvastiCall);
}

// Pilot

constexpr int kCallDistance = 14;

// With no enemy the special is left as the common pilot set it. Otherwise the decision is made
// afresh, after that pilot has run.
void OlvastiShipAI(Element& self, EvaluatedObjects& objects) {
    RunCommonShipAI(self, objects);
    if (const Element* enemy = objects.enemy.object) {
        // An enemy down to its last crew member has nobody to give, by the same rule as in
        // OlvastiCall, so no energy is spent on it.
        const bool listens = !InfoFlagsOf(*enemy).has(ShipInfoFlag::NoCrewTransfer) && enemy->hitPoints > 1;
        SetInput(self, ShipStatus::Special,
                 listens && self.owner->specialCounter == 0 && objects.enemy.within(kCallDistance));
    }
}

} // namespace

// No images are named for the special, as the call draws nothing. With 12 crew of 32 at the start,
// there are 20 places to fill.
ShipDescriptor InitOlvastiShip() {
    return WithRaceKeys<"olvasti">({
        .info = kInfo,
        .characteristics = kCharacteristics,
        .weaponRange = 800,
        .shipFramesKey = {"ship.olvasti.graphics.penetrator"},
        .weaponFramesKey = {"ship.olvasti.graphics.dagger"},
        .callbacks = {.ship_ai = OlvastiShipAI,
                      .ship_postprocess = OlvastiShipPostprocess,
                      .ship_spawn_weapon = OlvastiSpawnWeapon},
    });
}
