// The flagship is whatever the player has fitted it with. This is its fitting out, and its form in battle.

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "vtl/battle/battle_loop.h"
#include "vtl/ships/common/defences.h"
#include "vtl/ships/common/effects.h"
#include "vtl/ships/common/motion.h"
#include "vtl/ships/common/nibbles.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/ship_state.h"
#include "vtl/ships/common/shots.h"
#include "vtl/ships/flagship_flight.h"
#include "vtl/ships/ship_modules.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

// Numbers

constexpr ShipInfo kInfo{
    .cost = 16,
    .crew = 42,
    .maxCrew = 42,
    .energy = 42,
    .maxEnergy = 42,
};

// These are the numbers of a bare hull, and the steps in InitFlagship add to them or take from
// them. A specialEnergyCost of 0 stands for no point defence.
constexpr ShipCharacteristics kCharacteristics{
    .maxThrust = 10,
    .thrustIncrement = 4,
    .energyRegeneration = 1,
    .weaponEnergyCost = 1,
    .specialEnergyCost = 0,
    .energyWait = 10,
    .turnWait = 17,
    .thrustWait = 6,
    .weaponWait = 6,
    .specialWait = 9,
    .mass = 10,
};

constexpr int kHyperspaceSpeedLoss = 4;
constexpr int kSpeedPerDrive = 2;
constexpr int kDrivesPerThrustWait = 2;
constexpr int kTurnWaitPerJet = 2;
constexpr int kEnergyWaitPerRecharger = 2;
constexpr int kShortestEnergyWait = 4;
constexpr int kMaxTracking = 3;
constexpr int kEnergyPerTracking = 3;
constexpr int kMaxDefenceLevel = 8;

// Weapon: a bolt's damage tells its gun. Its turn counter holds its steering period and the wait for the next turn.

constexpr int kBoltSpeed = 96;
constexpr int kBoltBlastOffset = 8;

// No two guns may share a damage, because GunOf finds a bolt's gun by it.
struct Gun {
    FlagshipModule module;
    int damage; ///< Also the hit points of a bolt, and the energy that the gun adds to a salvo's cost.
    int life;
    int firstFrame;
    int lastFrame;
    int frameAfterLast;
    int blastFrame;
    int blastLife;
    bool blastIsAnimated;
};

// The frame after the last decides how a bolt looks in flight. The first gun runs from 0 to 8 and
// stays at 8, the second stays at 9, and the third goes from 16 to 19 and round again.
constexpr std::array<Gun, 3> kGuns{{
    {FlagshipModule::GunModule1, 2, 12, 0, 8, 8, 0, 2, false},
    {FlagshipModule::GunModule2, 4, 15, 9, 9, 9, 10, 6, true},
    {FlagshipModule::GunModule3, 6, 18, 16, 19, 16, 20, 7, true},
}};

/// One barrel of the gun in a module slot. A gun in any other slot is ballast.
struct Barrel {
    std::size_t slot;
    int facing;
    int startOffset;
    ShipInfoFlag direction;
};

// The facings count from the ship's, so 1 and 15 are one step to either side of the bow. Barrels
// that share a slot must stand next to each other, or BuildFlagshipGuns would charge for the gun
// twice. There are as many barrels as a salvo can hold, so a salvo cannot overflow. Slots up to 15
// are read, so the record needs at least sixteen.
constexpr std::array<Barrel, Salvo::kCapacity> kBarrels{{
    {15, 0, 28, ShipInfoFlag::FiresForward},
    {14, 1, 28, ShipInfoFlag::FiresForward},
    {14, 15, 28, ShipInfoFlag::FiresForward},
    {13, 4, 20, ShipInfoFlag::FiresRight},
    {13, 12, 20, ShipInfoFlag::FiresLeft},
    {0, 8, 28, ShipInfoFlag::FiresAft},
}};

struct FlagshipGunData {
    int trackingCount = 0;
    std::vector<MissileSpec> shots; ///< Their facings count from the ship's.
};

FlagshipGunData& GunsOf(const Element& ship) {
    return DescriptorOf(ship).moduleState<FlagshipGunData>();
}

// The search must succeed, since its result is used unchecked. A bolt therefore has to keep the
// mass that it got from its damage: 2, 4 or 6.
const Gun& GunOf(const Element& bolt) {
    return *std::ranges::find(kGuns, bolt.massPoints, &Gun::damage);
}

// Moves the bolt on by one picture, then steers it if its period is not 0 and the wait is over.
// The counter is packed again even when there was no turn, because the wait may have changed.
void FlagshipBoltPreprocess(Element& bolt) {
    const Gun& gun = GunOf(bolt);
    const int frame = bolt.current.frameIndex();
    bolt.showFrame(frame < gun.lastFrame ? frame + 1 : gun.frameAfterLast);

    auto [period, wait] = Nibbles::of(bolt.turnCounter);
    if (CounterExpired(wait) && period > 0) {
        HomeAtSpeed(bolt, kBoltSpeed);
        wait = period;
    }
    bolt.turnCounter = Nibbles{period, wait}.byte();
}

// WeaponHit may give no blast, and then there is nothing to dress. A blast that is not animated
// loses its preprocess callback, so it keeps its first picture for as long as it lives.
void FlagshipBoltCollision(Element& bolt, Element& other, ContactPoints contact) {
    Element* blast = WeaponHit(bolt, other, contact);
    if (!blast)
        return;
    const Gun& gun = GunOf(bolt);
    PlayFrames(*blast, *bolt.next.images, gun.blastFrame, gun.blastLife);
    if (!gun.blastIsAnimated)
        blast->elem_preprocess = nullptr;
}

Salvo FlagshipSpawnWeapon(Element& ship) {
    const FlagshipGunData& guns = GunsOf(ship);
    // More tracking means a shorter period: one module gives 3, two give 2 and three give 1.
    // Without any, the period is 0 and the bolt never steers.
    const auto period = static_cast<std::uint8_t>(guns.trackingCount > 0 ? kMaxTracking + 1 - guns.trackingCount : 0);
    Salvo salvo;
    for (const MissileSpec& shot : guns.shots) {
        MissileSpec spec = FiredBy(ship, shot);
        // With the ship at facing 3, the barrel at 15 fires along 18, the same direction as 2.
        spec.facing += shot.facing;
        // Both halves of the byte start at the period, so a bolt waits a full period before its
        // first turn.
        salvo.add(WithTurnCounter(CreateMissileElement(spec), Nibbles{period, period}.byte()));
    }
    return salvo;
}

// Special: specialEnergyCost is the level of the point defence.

constexpr int kEnergyPerDefenceLevel = 4;
constexpr std::array<Color, kMaxDefenceLevel> kDefenceColors{{
    {255, 57, 0},
    {255, 82, 0},
    {255, 115, 0},
    {255, 140, 0},
    {255, 173, 0},
    {255, 198, 0},
    {255, 231, 0},
    {255, 231, 0},
}};

// The number is a level and not a price: what a shot of the defence costs is worked out in
// FlagshipPointDefence.
int DefenceLevel(const Element& ship) {
    return CharacteristicsOf(ship).specialEnergyCost;
}

/// Fires at everything in reach, the ship's own bolts and the planet included.
void FlagshipPointDefence(Element& trigger) {
    // The level sets price, damage and colour together: at level 3 that is 12 energy, 3 damage and
    // the third colour. It must be at least 1, or the colour would be read from before the table,
    // and ApplyFlagshipModules keeps it at 8 or less.
    const int level = DefenceLevel(trigger);
    FirePointDefence(trigger, {.energyCost = kEnergyPerDefenceLevel * level,
                               .laser = {.damage = level, .color = kDefenceColors[level - 1]}});
}

/// Keys for what is not fitted do nothing.
void FlagshipPreprocess(Element& element) {
    constexpr int kNeverReady = 2;
    CombatShip& ship = *element.owner;
    // The key is cleared and the counter is put back to 2 in each frame, so the counter never gets
    // down to 0, where the pilot and the battle would take the device for ready.
    if (DefenceLevel(element) == 0) {
        ship.status.clear(ShipStatus::Special);
        ship.specialCounter = kNeverReady;
    }
    if (GunsOf(element).shots.empty()) {
        ship.status.clear(ShipStatus::Weapon);
        ship.weaponCounter = kNeverReady;
    }
}

// The test of the level keeps a ship without the defence from reaching the colour table with level
// 0.
void FlagshipPostprocess(Element& ship) {
    if (IsSpecialDue(*ship.owner) && DefenceLevel(ship) > 0)
        AppendTrigger(ship, FlagshipPointDefence);
}

// Pilot

constexpr int kDefendFromShotDistance = 2;
constexpr int kDefendFromShipDistance = 4;
constexpr int kTrackingDistance = 16;

// Goes round the ship in quarter turns from the bow, and accepts an enemy within two facings of a
// side that has a gun.
bool IsInTrackingArc(const Element& self, const Element& enemy) {
    const int toward = AngleToFacing(DirectDelta(self.current.position, enemy.current.position).angle());
    int direction = self.owner->facing;
    for (const ShipInfoFlag fires : kFiringDirections) {
        if (InfoFlagsOf(self).has(fires) && FacingsWithin(toward, direction, 2))
            return true;
        // The step is taken for sides without guns too, so that the direction keeps up with the
        // flag. This counts on kFiringDirections being in the order forward, right, aft, left, as
        // the facings 0, 4, 8 and 12 in kBarrels have it.
        direction += kQuarterTurnFacings;
    }
    return false;
}

// With a point defence the ship trusts to it: once Special is decided, the threat is dropped and
// the common pilot does not dodge. Without one, a clumsy ship turns to face a heavy threat
// instead.
void FlagshipAI(Element& self, EvaluatedObjects& objects) {
    const CombatShip& ship = *self.owner;
    if (objects.threat.object && DefenceLevel(self) > 0) {
        const bool near =
            objects.threat.within(kDefendFromShotDistance) || objects.enemy.within(kDefendFromShipDistance);
        SetInput(self, ShipStatus::Special, ship.specialCounter == 0 && near);
        objects.threat.object = nullptr;
    } else if (ship.descriptor->maneuverability < kNimbleManeuverability) {
        FaceHeavyThreat(objects);
    }
    RunCommonShipAI(self, objects);

    // Bolts that track need only a rough aim, so this fires in cases that the common pilot may let
    // pass. It runs after that pilot, so that the press stands. The distance test must fail
    // without an enemy, because the next one dereferences it.
    if (GunsOf(self).trackingCount > 0 && ship.weaponCounter == 0 && objects.enemy.within(kTrackingDistance) &&
        IsInTrackingArc(self, *objects.enemy.object))
        Press(self, ShipStatus::Weapon);
}

// Fitting out

int CountFitted(std::span<const FlagshipModule> slots, FlagshipModule module) {
    return static_cast<int>(std::ranges::count(slots, module));
}

// The crew limit of the bare hull is replaced and not added to, so without crew pods there is room
// for no one until BoardCrew adds the captain.
void ApplyFlagshipModules(ShipDescriptor& descriptor, std::span<const FlagshipModule> slots) {
    ShipCharacteristics& numbers = descriptor.characteristics;
    descriptor.info.maxCrew =
        static_cast<std::uint16_t>(kCrewPerPod * CountFitted(slots, FlagshipModule::CrewPodModule));

    // This is worked out as an int and limited before it is narrowed, so many rechargers cannot
    // wrap it round. From 10, one gives 8, three give 4, and more than three change nothing.
    const int recharged =
        numbers.energyWait - kEnergyWaitPerRecharger * CountFitted(slots, FlagshipModule::RechargerModule);
    numbers.energyWait = static_cast<std::uint8_t>(std::max(recharged, kShortestEnergyWait));
    numbers.energyRegeneration += static_cast<std::int8_t>(CountFitted(slots, FlagshipModule::GeneratorModule));

    // Modules beyond the third neither steer better nor cost more. Three of them add 9 to the
    // price of a salvo.
    const int tracking = std::min(CountFitted(slots, FlagshipModule::TrackingModule), kMaxTracking);
    descriptor.moduleState<FlagshipGunData>().trackingCount = tracking;
    numbers.weaponEnergyCost += static_cast<std::uint8_t>(kEnergyPerTracking * tracking);

    // The limit of 8 is also the length of kDefenceColors, so it must not be raised without more
    // colours.
    const int defence = std::min(CountFitted(slots, FlagshipModule::DefenceModule), kMaxDefenceLevel);
    numbers.specialEnergyCost = static_cast<std::uint8_t>(defence);
    descriptor.info.flags.set(ShipInfoFlag::PointDefence, defence > 0);
}

// Turns each barrel whose slot holds a gun into a ready shot, marks the side that it fires to, and
// adds the gun's price to the salvo. Slots that hold something else are skipped.
void BuildFlagshipGuns(ShipDescriptor& descriptor, std::span<const FlagshipModule> slots) {
    // This is no slot's index, so the first gun found is sure to be paid for.
    std::size_t paidSlot = slots.size();
    for (const Barrel& barrel : kBarrels) {
        const auto* gun = std::ranges::find(kGuns, slots[barrel.slot], &Gun::module);
        if (gun == kGuns.end())
            continue;
        // The second barrel of slot 14 finds its own slot here and adds nothing. With the second
        // gun in slots 15 and 14, the ship fires three bolts for 1 + 4 + 4 = 9, before tracking is
        // added.
        if (std::exchange(paidSlot, barrel.slot) != barrel.slot)
            descriptor.characteristics.weaponEnergyCost += static_cast<std::uint8_t>(gun->damage);
        descriptor.info.flags.set(barrel.direction);
        descriptor.moduleState<FlagshipGunData>().shots.push_back({
            .facing = barrel.facing,
            .flags = ElementFlag::SparesKin,
            .startOffset = barrel.startOffset,
            .speed = kBoltSpeed,
            .life = gun->life,
            .hitPoints = gun->damage,
            .damage = gun->damage,
            .blastOffset = kBoltBlastOffset,
            .frameIndex = gun->firstFrame,
            .preprocess = FlagshipBoltPreprocess,
            .collision = FlagshipBoltCollision,
        });
    }
}

void ApplyFlagshipDrives(ShipCharacteristics& numbers, std::span<const FlagshipModule> slots) {
    const int drives = CountFitted(slots, FlagshipModule::DriveUnit);
    // The top speed is raised to a multiple of the increment above the plain sum. With no drives
    // 10 becomes 12; with eleven, 10 + 22 = 32 becomes 36.
    const int thrustSteps = (numbers.maxThrust + kSpeedPerDrive * drives) / numbers.thrustIncrement + 1;
    numbers.maxThrust = static_cast<std::uint16_t>(thrustSteps * numbers.thrustIncrement);
    // Two drives take 1 off the wait, and an odd one counts for nothing. There is no lower limit
    // here, so the wait of 6 allows for thirteen drives at most.
    numbers.thrustWait -= static_cast<std::uint8_t>(drives / kDrivesPerThrustWait);
}

void ApplyFlagshipJets(ShipCharacteristics& numbers, std::span<const FlagshipModule> slots) {
    // Eight jets bring the wait from 17 down to 1. There is no lower limit here either, so a ninth
    // would take it below zero.
    numbers.turnWait -= static_cast<std::uint8_t>(kTurnWaitPerJet * CountFitted(slots, FlagshipModule::JetUnit));
}

// Must run after ApplyFlagshipModules, which sets maxCrew. In a battle of two players the ship is
// full and has no captain. Otherwise the captain comes on top of both the crew and its limit: a
// saved crew of 30 fights as 31.
void BoardCrew(ShipInfo& info) {
    if (IsTwoPlayerBattle()) {
        info.crew = info.maxCrew;
        return;
    }
    info.flags.set(ShipInfoFlag::CaptainAboard);
    ++info.maxCrew;
    info.crew = static_cast<std::uint16_t>(GameState.flagship.crew + 1);
}

/// A ship that has lost even its captain leaves kFlagshipLostCrew.
void FlagshipUninit(ShipDescriptor& descriptor) {
    const int captain = descriptor.info.flags.has(ShipInfoFlag::CaptainAboard) ? 1 : 0;
    // The captain is taken off again before the crew is saved. With a captain's flag and no crew
    // left, 0 - 1 wraps round to 65535 in sixteen bits. A flight through hyperspace leaves the
    // saved crew as it was.
    if (!IsHyperspaceFlight())
        GameState.flagship.crew = static_cast<std::uint16_t>(descriptor.info.crew - captain);
}

void MakeStarMapMarker(ShipDescriptor& descriptor) {
    descriptor.shipFramesKey = {"ship.flagship.graphics.hyperspace", FrameSizes::LargeOnly};
    // This has to come before ApplyFlagshipDrives, which rounds the sum: without drives 6 becomes
    // 8.
    descriptor.characteristics.maxThrust -= kHyperspaceSpeedLoss;
    descriptor.callbacks = {.ship_uninit = FlagshipUninit,
                            .ship_preprocess = FlagshipHyperspacePreprocess,
                            .ship_postprocess = FlagshipHyperspacePostprocess};
}

// Sets the pictures, the sounds and the battle callbacks that the map marker goes without. It also
// arms the bomb if the refit is done.
void MakeWarship(ShipDescriptor& descriptor) {
    descriptor.info.iconsKey = "ship.flagship.icons";
    descriptor.shipFramesKey = {"ship.flagship.graphics.flagship"};
    descriptor.weaponFramesKey = {"ship.flagship.graphics.blaster"};
    descriptor.captainKey = "ship.flagship.graphics.captain";
    descriptor.dittyKey = "ship.flagship.ditty";
    descriptor.soundsKey = "ship.flagship.sounds";
    descriptor.callbacks = {.ship_ai = FlagshipAI,
                            .ship_uninit = FlagshipUninit,
                            .ship_preprocess = FlagshipPreprocess,
                            .ship_postprocess = FlagshipPostprocess,
                            .ship_spawn_weapon = FlagshipSpawnWeapon};
    if (GetState(State::FlagshipRefit) == kRefitDone)
        SetState(State::BombArmed, 1);
}

} // namespace

// The form is chosen first, because it changes the top speed that the drives build on. The modules
// come before the crew, which needs their limit. Guns and tracking both add to the price of a
// salvo, so either may go first.
ShipDescriptor InitFlagship() {
    ShipDescriptor descriptor{.info = kInfo, .characteristics = kCharacteristics, .weaponRange = 1152};
    if (IsHyperspaceFlight())
        MakeStarMapMarker(descriptor);
    else
        MakeWarship(descriptor);

    const FlagshipRecord& record = GameState.flagship;
    ApplyFlagshipModules(descriptor, record.moduleSlots);
    BuildFlagshipGuns(descriptor, record.moduleSlots);
    ApplyFlagshipDrives(descriptor.characteristics, record.driveSlots);
    ApplyFlagshipJets(descriptor.characteristics, record.jetSlots);
    BoardCrew(descriptor.info);
    return descriptor;
}
