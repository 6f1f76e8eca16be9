// The Wellibo fires three ways, wins its energy by taunting, and may rise from its own wreck.

#include <array>
#include <utility>

#include "resources/string_table.h"
#include "support/random.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/ship/ion_trail.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/ships/common/dice.h"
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
    .flags = {ShipInfoFlag::FiresForward, ShipInfoFlag::FiresRight, ShipInfoFlag::FiresLeft},
    .cost = 20,
    .crew = 8,
    .maxCrew = 8,
    .energy = 12,
    .maxEnergy = 12,
};

constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 64,
    .thrustIncrement = 16,
    .energyRegeneration = 0,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 2,
    .energyWait = 0,
    .turnWait = 0,
    .thrustWait = 0,
    .weaponWait = 0,
    .specialWait = 0,
    .mass = 1,
};

// Weapon

constexpr MissileSpec kBug{
    .flags = ElementFlag::SparesKin,
    .startOffset = 15,
    .speed = 120,
    .life = 5,
    .hitPoints = 1,
    .damage = 1,
    .blastOffset = 1, // Also its animation period.
    .preprocess = AnimateFrameCycle,
};

Salvo WelliboSpawnWeapon(Element& ship) {
    Salvo salvo;
    for (const int turn : {0, kQuarterTurnFacings, -kQuarterTurnFacings}) {
        MissileSpec spec = FiredBy(ship, kBug);
        spec.facing += turn;
        salvo.add(AddDrift(CreateMissileElement(spec), VelocityOf(ship)));
    }
    return salvo;
}

// Special: specialWait counts down to the next taunt.

constexpr int kFirstTauntSound = 2;
constexpr int kTauntEnergy = 2;
constexpr int kTauntWait = 16;

/// Shared by both sides, so that one Wellibo does not echo the other.
int LastTaunt = 0;

void PlayTaunt(Element& ship) {
    const int taunts = StringEntry_TableCount(DescriptorOf(ship).sounds) - kFirstTauntSound;
    if (taunts <= 0)
        return;
    int entry = 0;
    do
        entry = kFirstTauntSound + RandomBelow(taunts);
    while (entry == LastTaunt && taunts > 1);
    QueueOwnSound(ship, entry);
    LastTaunt = entry;
}

void WelliboShipPostprocess(Element& ship) {
    std::uint8_t& countdown = CharacteristicsOf(ship).specialWait;
    if (!CounterExpired(countdown) || !ship.owner->status.has(ShipStatus::Special) || HasFullEnergy(ship))
        return;
    PlayTaunt(ship);
    ChangeShipEnergy(ship, kTauntEnergy);
    countdown = kTauntWait;
}

// Rebirth is decided as the ship enters: a lucky one gets a watcher, which waits for its death. moduleCounterB counts
// the rebirths so far.

constexpr int kRebirthSound = 1;
constexpr int kFirstRebirthPercent = 79;
constexpr int kPercentLostPerRebirth = 18;
constexpr int kRebirthFrames = 12;
constexpr int kSparkStride = 80;
constexpr std::array kTrailFacings{2, 6, 10, 14};

void WelliboShipPreprocess(Element& ship);
void WelliboFlameTrail(Element& spark);

/// A spark keeps the angle of its trail in its mass points.
void AppendSpark(const Element& source, Point position, int angle) {
    ElementSpec spark = GhostOf(source, kIonColors.front(), IonTrailFade);
    spark.life = 1;
    spark.massPoints = angle;
    spark.position = position;
    spark.preprocess = WelliboFlameTrail;
    AppendElement(spark);
}

/// Each spark lights one more, a stride nearer to the ship, until that is whole again.
void WelliboFlameTrail(Element& spark) {
    spark.elem_preprocess = nullptr;
    if (spark.owner->element->flags.has(ElementFlag::NonSolid))
        AppendSpark(spark, spark.current.position + AlongAngle(spark.massPoints, kSparkStride), spark.massPoints);
}

void GatherFromFlames(Element& ship) {
    QueueOwnSound(ship, kRebirthSound);
    ++ship.owner->moduleCounterB;
    ship.life = kRebirthFrames;
    ship.prim().kind = PrimKind::None;
    ship.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid, ElementFlag::Changed});
    for (const int turn : kTrailFacings) {
        const int angle = FacingToAngle(ship.owner->facing + turn);
        const Vec2 trail = AlongAngle(angle, kSparkStride) * (kRebirthFrames - 1);
        AppendSpark(ship, WrapIntoArena(ship.current.position - trail), angle);
    }
}

void RestoreShip(CombatShip& ship) {
    ShipDescriptor& descriptor = *ship.descriptor;
    descriptor.callbacks.ship_preprocess = WelliboShipPreprocess;
    descriptor.info.crew = kInfo.crew;
    descriptor.info.energy = kInfo.energy;
    descriptor.characteristics = kCharacteristics;
    ship.inputBits = ship.status = ship.previousStatus = {};
    ship.weaponCounter = ship.specialCounter = ship.energyCounter = ship.limpetCount = 0;
}

/// The wreck's death callback. The ship enters anew, and its target tells that entrance from a warp.
void WelliboRebirth(Element& wreck) {
    RestoreShip(*wreck.owner);
    SetUpShipElement(*wreck.owner);
    wreck.target = &wreck;
}

/// Runs in the frame after the ship's death, which has given the wreck its own death callback by then.
void ClaimWreck(Element& watcher) {
    watcher.owner->element->elem_death = WelliboRebirth;
    DescriptorOf(watcher).rebirthWatcher = nullptr;
}

void WelliboRebirthWatch(Element& watcher) {
    CombatShip& ship = *watcher.owner;
    if (!ship.hasCrew()) {
        if (ship.retreated) {
            ship.descriptor->rebirthWatcher = nullptr;
            return;
        }
        ship.element->massPoints = kHeaviestFightingShip + 1;
        ship.freshFromTeam = true;
        watcher.elem_death = ClaimWreck;
    }
    ReviveElement(watcher, 1);
}

/// A reborn ship rolls before that rebirth is counted, so its first two chances are alike.
void RollForRebirth(const Element& ship) {
    constexpr int kUnusedLowBits = 10;
    constexpr unsigned kPercent = 100;
    const auto roll = static_cast<int>((Random_next() >> kUnusedLowBits) % kPercent);
    if (roll >= kFirstRebirthPercent - kPercentLostPerRebirth * ship.owner->moduleCounterB)
        return;
    // At the head of the queue it hears of the death before the ship does.
    DescriptorOf(ship).rebirthWatcher = PrependElement({
        .side = ship.side,
        .owner = ship.owner,
        .flags = {ElementFlag::FiniteLife, ElementFlag::SparesKin, ElementFlag::NonSolid},
        .life = 1,
        .death = WelliboRebirthWatch,
    });
}

/// Installed only while the ship enters.
void WelliboShipPreprocess(Element& ship) {
    if (ship.isAppearing()) {
        RollForRebirth(ship);
        if (ship.target)
            GatherFromFlames(ship);
    } else if (ship.life == 1) {
        MaterialiseShip(ship);
    }
    ship.owner->status.clear(kAllControls.without(ShipStatus::Down));
    if (!ship.hasFiniteLife())
        DescriptorOf(ship).callbacks.ship_preprocess = nullptr;
}

// Pilot

/// The weakest pilot taunts only now and then.
bool RemembersToTaunt(const CombatShip& ship) {
    constexpr int kByteValues = 256;
    constexpr int kChances = 20;
    return ship.specialCounter == 0 || RandomBelow(kByteValues) < kChances;
}

void WelliboShipAI(Element& self, EvaluatedObjects& objects) {
    Element*& watcher = DescriptorOf(self).rebirthWatcher;
    if (watcher && self.owner->controlMode.has(ControlFlag::NoSpecial))
        RemoveElement(*std::exchange(watcher, nullptr));
    SetInput(self, ShipStatus::Special, !HasFullEnergy(self) && RemembersToTaunt(*self.owner));
    RunCommonShipAI(self, objects);
}

} // namespace

ShipDescriptor InitWelliboShip() {
    LastTaunt = 0;
    return WithRaceKeys<"wellibo">({
        .info = kInfo,
        .fleetStrength = 120,
        .homeX = 502,
        .homeY = 401,
        .characteristics = kCharacteristics,
        .weaponRange = 201,
        .shipFramesKey = {"ship.wellibo.graphics.fury"},
        .weaponFramesKey = {"ship.wellibo.graphics.bug"},
        .callbacks = {.ship_ai = WelliboShipAI,
                      .ship_preprocess = WelliboShipPreprocess,
                      .ship_postprocess = WelliboShipPostprocess,
                      .ship_spawn_weapon = WelliboSpawnWeapon},
    });
}
