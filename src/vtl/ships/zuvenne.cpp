// The Zuvenne creeps up under its cloak, and attacks with a short flame.

#include <algorithm>
#include <array>

#include "vtl/battle/battle_loop.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/race_keys.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/ship_modules.h"
#include "vtl/state/state_bits.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .flags = ShipInfoFlag::FiresForward,
    .cost = 11,
    .crew = 22,
    .maxCrew = 22,
    .energy = 12,
    .maxEnergy = 12,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 26,
    .thrustIncrement = 5,
    .energyRegeneration = 4,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 2,
    .energyWait = 6,
    .turnWait = 2,
    .thrustWait = 0,
    .weaponWait = 0,
    .specialWait = 13,
    .mass = 7,
};

constexpr int kCloakSound = 1;
constexpr int kUncloakSound = 2;

// Weapon: moduleCounterA paces the side flames.

constexpr int kSideFlameCost = 2;
// The pair costs 2 but needs 4 in store, so firing it leaves at least 2 energy, the price of one
// cloaking.
constexpr int kEnergyForSideFlames = 4;
constexpr int kSideFlameWait = 2;
constexpr int kSideFlameOffset = 32;
constexpr int kSideFlameSlant = 2;

/// A flame that has hit is still seen in this frame.
void ZuvenneFlameCollision(Element& flame, Element& other, ContactPoints contact) {
    // The flags are changed after WeaponHit, so that these settings override whatever it does to
    // them.
    WeaponHit(flame, other, contact);
    flame.flags.clear(ElementFlag::Disappearing);
    flame.flags.set(ElementFlag::NonSolid);
}

constexpr MissileSpec kFlame{
    .flags = ElementFlag::SparesKin,
    .startOffset = 29,
    .speed = 32,
    .life = 8,
    .hitPoints = 1,
    .damage = 1,
    .preprocess = ShowNextFrame,
    .collision = ZuvenneFlameCollision,
};

Salvo ZuvenneSpawnWeapon(Element& ship) {
    return {AddDrift(MakeShot(ship, kFlame), VelocityOf(ship))};
}

/// The two side flames cross in front of the ship.
void ZuvenneShipPostprocess(Element& ship) {
    CombatShip& state = *ship.owner;
    if (!state.status.has(ShipStatus::Weapon) || state.moduleCounterA != 0 || EnergyOf(ship) < kEnergyForSideFlames)
        return;
    for (const int slant : {1, -1}) {
        // A fresh spec for each side keeps the first side's shift out of the second. With slant 1
        // the origin moves by -32 abeam and the facing by +2; with -1 both signs flip, which turns
        // the flames towards each other.
        MissileSpec flame = FiredBy(ship, kFlame);
        flame.origin -= Abeam(state.facing, kSideFlameOffset) * slant;
        flame.facing += kSideFlameSlant * slant;
        Launch(AddDrift(CreateMissileElement(flame), VelocityOf(ship)), ship);
    }
    ChangeShipEnergy(ship, -kSideFlameCost);
    state.moduleCounterA = kSideFlameWait;
}

// Special: the colour of the ship's filled stamp tells how far the cloak has got.

constexpr std::array kCloakFade{kWhite, ColorFromRGB15(10, 31, 31), ColorFromRGB15(0, 20, 20),
                                ColorFromRGB15(10, 10, 31), ColorFromRGB15(0, 0, 20)};

// The colour itself is the fade's state. From white, four calls walk through the later entries and
// the fifth sets the final cloak colour; that last step alone clears the targets. A colour outside
// the table starts again at entry 1.
void DeepenCloak(Element& ship) {
    Color& color = ship.prim().color;
    const auto* step = std::ranges::find(kCloakFade, color);
    if (step == kCloakFade.end()) {
        color = kCloakFade[1];
    } else if (step != &kCloakFade.back()) {
        color = *(step + 1);
    } else {
        // A player at this machine can still make out their own ship.
        color = SideControlMode[ship.side].has(ControlFlag::Human) ? kCloakBlue : kCloakBlack;
        ClearElementTargets(ship);
    }
}

// Walks the same table backwards. At full cloak the colour is outside the table, so find gives
// end, step - 1 is the last entry, and the sound plays. Four more calls reach white, and the sixth
// restores the plain stamp.
void LiftCloak(Element& ship) {
    Color& color = ship.prim().color;
    const auto* step = std::ranges::find(kCloakFade, color);
    if (step == kCloakFade.begin())
        ship.prim().kind = PrimKind::Stamp;
    else
        color = *(step - 1);
    if (step == kCloakFade.end())
        QueueOwnSound(ship, kUncloakSound);
    // With the wait at zero, IsUncloaking keeps the fade going even if the weapon key that began
    // it is let go.
    ship.owner->specialCounter = 0;
}

/// A fade that is under way while the special's wait is over is one towards being seen.
bool IsUncloaking(const Element& ship) {
    const CombatShip& state = *ship.owner;
    // A weapon press lifts the cloak even during the special's wait, but not without the energy
    // for a shot.
    if (state.status.has(ShipStatus::Weapon) && EnergyOf(ship) >= kCharacteristics.weaponEnergyCost)
        return true;
    // A fully hidden ship needs a press of the special, a half-faded one does not. The counter
    // must therefore outlast the five steps of DeepenCloak, or the fade turns back before the ship
    // is hidden.
    return state.specialCounter == 0 && (!ship.isHidden() || state.status.has(ShipStatus::Special));
}

// A filled stamp means some stage of the cloak. UseSpecial is called from the plain stamp alone,
// so lifting the cloak does not go through it.
void ZuvenneShipPreprocess(Element& ship) {
    if (ship.prim().kind != PrimKind::FilledStamp) {
        if (!UseSpecial(ship))
            return;
        ship.prim().kind = PrimKind::FilledStamp;
        ship.prim().color = kCloakFade.front();
        QueueOwnSound(ship, kCloakSound);
    } else if (IsUncloaking(ship)) {
        LiftCloak(ship);
    } else if (!ship.isHidden()) {
        DeepenCloak(ship);
    } else {
        return;
    }
    ship.flags.set(ElementFlag::Changed);
}

// Pilot

constexpr int kFlameDistance = 6;
constexpr int kChargeDistance = 10;

bool MayCloak() {
    return ActivityWord.code() != ActivityCode::Encounter || !GetState(State::ZuvenneAmbush);
}

void ZuvenneShipAI(Element& self, EvaluatedObjects& objects) {
    objects.enemy.mode = EvalMode::Pursue;
    const bool charging = objects.enemy.within(kChargeDistance);
    // Read before the threat is cleared below, because the attack test still needs it after the
    // common AI has run.
    const bool underFire = objects.threat.within(kChargeDistance);
    if (charging)
        objects.threat.object = nullptr;
    RunCommonShipAI(self, objects);

    // An enemy at 8 is attacked only if a threat is also within 10; one at 5 is attacked
    // regardless.
    if (objects.enemy.within(kFlameDistance) || (charging && underFire)) {
        Release(self, ShipStatus::Special);
        if (self.isHidden()) {
            Release(self, ShipStatus::Left);
            Press(self, ShipStatus::Thrust);
        }
        Press(self, ShipStatus::Weapon);
    } else if (self.owner->specialCounter == 0 && MayCloak()) {
        // Once the ship is hidden the special is not pressed again, as that would lift the cloak.
        SetInput(self, ShipStatus::Special, !self.isHidden() && !Wants(self, ShipStatus::Weapon));
    }
}

} // namespace

ShipDescriptor InitZuvenneShip() {
    return WithRaceKeys<"zuvenne">({
        .info = kInfo,
        .fleetStrength = 256,
        .homeX = 48,
        .homeY = 1700,
        .characteristics = kCharacteristics,
        .weaponRange = 200,
        .shipFramesKey = {"ship.zuvenne.graphics.avenger"},
        .weaponFramesKey = {"ship.zuvenne.graphics.fire"},
        .callbacks = {.ship_ai = ZuvenneShipAI,
                      .ship_preprocess = ZuvenneShipPreprocess,
                      .ship_postprocess = ZuvenneShipPostprocess,
                      .ship_spawn_weapon = ZuvenneSpawnWeapon},
    });
}
