// The Brannoc fires six lances at no cost, and gains energy only from what hits its shield.

#include <algorithm>
#include <array>

#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/ship/ship_behaviour.h"
#include "vtl/ships/common/dice.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/shield_piloting.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::ShieldSpecial},
    .cost = 23,
    .crew = 22,
    .maxCrew = 22,
    .energy = 10,
    .maxEnergy = 24,
};

// Nothing regenerates, so the energy that the shield absorbs has to pay for the shield. The
// specialWait of 12 is two payment spans of kFramesPerPayment, so one full run falls due twice.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 36,
    .thrustIncrement = 6,
    .energyRegeneration = 0,
    .weaponEnergyCost = 0,
    .specialEnergyCost = 1,
    .energyWait = 255,
    .turnWait = 1,
    .thrustWait = 6,
    .weaponWait = 7,
    .specialWait = 12,
    .mass = 8,
};

// Weapon

constexpr MissileSpec kLance{
    .flags = ElementFlag::SparesKin,
    .speed = 120,
    .life = 10,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 1,
};

/// Each has its twin on the other side.
constexpr struct {
    int ahead;
    int abeam;
} kTines[] = {{72, 20}, {36, 52}, {16, 68}};

// Three tines on two sides make six lances, the foremost pair 72 ahead and 20 to either side. Each
// lance drifts with half the ship's velocity.
Salvo BrannocSpawnWeapon(Element& ship) {
    const int facing = ship.owner->facing;
    Salvo salvo;
    for (const auto& tine : kTines)
        for (const int side : {1, -1}) {
            const Vec2 muzzle = AlongFacing(facing, tine.ahead) + Abeam(facing, tine.abeam) * side;
            salvo.add(AddDrift(MakeTurnedShot(ship, kLance, muzzle), VelocityOf(ship) / 2));
        }
    return salvo;
}

// Special: the shield is up while the special counter runs. What it absorbs is added to the ship's life, and becomes
// energy in the next frame.

constexpr int kAbsorbSound = 1;
constexpr int kShieldSound = 2;
constexpr int kShieldedLife = 2;
constexpr int kFramesPerPayment = 6;
constexpr int kCometYield = 3;
/// A Syllox shot of this damage yields nothing.
constexpr int kBarrenSylloxDamage = 10;
constexpr Color kUnshieldedColor{255, 231, 0};
constexpr std::array<Color, 7> kShieldColors{
    {{255, 173, 0}, {255, 115, 0}, {255, 57, 0}, {255, 0, 0}, {189, 0, 0}, {156, 0, 0}, {123, 0, 0}}};

// Life doubles as the store for absorbed damage. It is 2 under the shield, so a shot with 3 mass
// points makes it 5, and the next preprocess turns the 3 above kShieldedLife into energy. At a
// life of 1 the shield is down and nothing is gained. The common collision handling follows in
// both cases.
void BrannocShipCollision(Element& ship, Element& other, ContactPoints contact) {
    if (ship.life > 1) {
        if (other.hasFiniteLife() && !(IsOwnedBy(other, ShipId::Syllox) && other.massPoints == kBarrenSylloxDamage))
            ship.life += other.massPoints;
        // This adds to the gain above: a Quelvin object of finite life with 2 mass points that
        // shows its special frames yields 5.
        if (IsOwnedBy(other, ShipId::Quelvin) && ShowsSpecialFrames(other))
            ship.life += kCometYield;
    }
    ShipHitsHeavyObject(ship, other, contact);
}

/// A shield that cannot be paid for stays up until its counter has run out.
void FeedShield(Element& element) {
    CombatShip& ship = *element.owner;
    // A payment is due when the counter is a multiple of 6: at 0, where a paid shield starts again
    // from 12, and at 6 on the way down. If the payment at 0 fails, the counter stays 0 and the
    // shield drops in this same frame.
    if (ship.specialCounter % kFramesPerPayment != 0)
        return;
    if (!PayForSpecial(element)) {
        InfoFlagsOf(element).clear({ShipInfoFlag::PointDefence, ShipInfoFlag::ShieldSpecial});
    } else if (ship.specialCounter == 0) {
        ship.specialCounter = CharacteristicsOf(element).specialWait;
        QueueOwnSound(element, kShieldSound);
    }
}

void RaiseShield(Element& ship) {
    // A weapon wait already longer than 1 is left as it is.
    ship.owner->weaponCounter = std::max<std::uint8_t>(ship.owner->weaponCounter, 1);
    // The step runs from 1 to 7 and then back to 1, one colour a frame. 0 is kept for a lowered
    // shield, hence the minus 1 in the index below.
    ship.colorStep = static_cast<std::uint8_t>(ship.colorStep % kShieldColors.size() + 1);
    ship.prim().kind = PrimKind::FilledStamp;
    ship.prim().color = kShieldColors[ship.colorStep - 1];
    ship.life = kShieldedLife;
}

// A life of 1 is what tells BrannocShipCollision that the shield is down, and step 0 makes the
// next shield begin with the first colour.
void LowerShield(Element& ship) {
    ship.colorStep = 0;
    ship.prim().kind = PrimKind::Stamp;
    ship.prim().color = kUnshieldedColor;
    ship.life = 1;
}

void BrannocShipPreprocess(Element& ship) {
    if (ship.isAppearing())
        ship.elem_collision = BrannocShipCollision;
    // This has to come before the shield is raised or lowered, since both overwrite the life and
    // would lose the gain. Coming before FeedShield too, it lets energy absorbed in the last frame
    // pay for the shield in this one.
    if (ship.life > kShieldedLife) {
        ChangeShipEnergy(ship, ship.life - kShieldedLife);
        QueueOwnSound(ship, kAbsorbSound);
    }
    // Letting go of the special zeroes the counter, so the shield drops at once, whatever was left
    // of its run.
    if (ship.owner->status.has(ShipStatus::Special))
        FeedShield(ship);
    else
        ship.owner->specialCounter = 0;

    if (ship.owner->specialCounter != 0)
        RaiseShield(ship);
    else
        LowerShield(ship);
}

// Pilot

/// It is too slow once in so many times.
constexpr int kFumbleOdds = 4;

// The pilot settles the shield first and edits the evaluated objects, then hands them to the
// common pilot, so that call must stay last. While the counter runs, the special input is left
// untouched here.
void BrannocShipAI(Element& self, EvaluatedObjects& objects) {
    const bool hasEnergy = EnergyOf(self) > 0;
    const ShieldWish wish = hasEnergy ? WeighShieldThreat(objects.threat) : ShieldWish::None;
    if (self.owner->specialCounter == 0) {
        // RandomBelow gives 0 once in 4, so a timely shield goes up three times in four.
        const bool raises = IsTimeToShield(self, objects.threat, wish) && RandomBelow(kFumbleOdds) != 0;
        SetInput(self, ShipStatus::Special, raises);
        if (raises)
            Release(self, ShipStatus::Weapon);
        // The threat is dropped even when the shield was fumbled, so the common pilot is not given
        // it to react to.
        if (wish != ShieldWish::None)
            objects.threat.object = nullptr;
    }
    if (hasEnergy)
        ChargeBehindShield(objects.enemy);
    RunCommonShipAI(self, objects);
}

} // namespace

ShipDescriptor InitBrannocShip() {
    return WithRaceKeys<"brannoc">({
        .info = kInfo,
        .fleetStrength = 120,
        .homeX = 8534,
        .homeY = 8797,
        .characteristics = kCharacteristics,
        .weaponRange = 200,
        .shipFramesKey = {"ship.brannoc.graphics.jugger"},
        .weaponFramesKey = {"ship.brannoc.graphics.lance"},
        .callbacks = {.ship_ai = BrannocShipAI,
                      .ship_preprocess = BrannocShipPreprocess,
                      .ship_spawn_weapon = BrannocSpawnWeapon},
    });
}
