/*
 * Runs a ship through each frame of its life. ShipFrameUpdate brings it in on its first frame;
 * later it copies the pilot's input to `status`, lets the ship's module change that, and then
 * turns and thrusts by the result. ShipFireWeapons fires by the same `status` and gives the module
 * its second turn. ShipHitsHeavyObject deals with collisions. Crew and energy live in the
 * descriptor's info, and the wait counters in the element and its CombatShip.
 */
#include "vtl/battle/ship/ship_behaviour.h"

#include <algorithm>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "support/options.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/battle_music.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/damage.h"
#include "vtl/battle/field/reticle.h"
#include "vtl/battle/panel/captain_window.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/panel/status_panel.h"
#include "vtl/battle/ship/ion_trail.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/battle/ship/ship_death.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/battle/ship/thrust.h"
#include "vtl/content_handles.h"
#include "vtl/ships/ship_modules.h"
#include "vtl/travel/hyperspace/flagship_exit.h"

namespace {

/// A planet takes one in so many of whatever hits it.
constexpr int kPlanetTollDivisor = 4;

void CallModule(ElementCallback callback, Element& element) {
    if (callback)
        callback(element);
}

/// The station has no panel; its picture takes the place of one.
void DrawStationPortrait(ShipDescriptor& descriptor) {
    const ContextScope strip{StatusContext};
    if (descriptor.captainFrame)
        Draw_Stamp({{0, 0}, descriptor.captainFrame});
    // The picture is drawn just once, on the station's first frame, and is not needed after that.
    FreeFrames(descriptor.captainFrame);
}

void EnterCombat(Element& element) {
    CombatShip& ship = *element.owner;
    DrawShipStatusPanel(ship.descriptor->info, &ship);
    DrawCaptainWindow(ship);
    CallModule(ship.descriptor->callbacks.ship_preprocess, element);

    // A module that stages the entrance itself, as for a rebirth, says so by giving the element a target.
    if (!element.target) {
        ShipWarpIn(element);
    } else {
        // The target served only as a signal and must not stay behind as a real one.
        element.target = nullptr;
        if (!MusicPlaying(kAnyMusic) && AllOtherShipsHaveCrew(ship))
            BattleMusicHandle(BattleMusicUse::Play);
    }

    // The panel was drawn afresh above, so the limpets that the ship brought back need their marks
    // again.
    if (IsReturningShip(ship))
        for (int i = 0; i < ship.limpetCount; ++i)
            DrawLimpetMark(element);
}

/// A ship's first frame. True when it is under control at once, without warping in.
bool Appear(Element& element) {
    CombatShip& ship = *element.owner;
    ShipInfo& info = ship.descriptor->info;
    // This must come before the hit points are set, as they are taken from the crew.
    if (IsReturningShip(ship)) {
        info.crew = static_cast<std::uint16_t>(ship.crew);
        info.energy = ship.savedEnergy;
    }
    element.hitPoints = info.crew;

    if (IsStationSide(ship.side)) {
        DrawStationPortrait(*ship.descriptor);
    } else if (IsCombat()) {
        EnterCombat(element);
        return false;
    } else {
        element.current.position = kArenaCentre;
        PrimeElement(element);
        // In flight the flagship warps in by itself, unless a loaded game puts it in place at once.
        FlagshipWarpAnimation(element);
        // The animation was called directly; if it is now the pre-process as well, it is still
        // running and the ship is not yet under control.
        return element.elem_preprocess != FlagshipWarpAnimation;
    }
    return true;
}

void RegenerateEnergy(Element& element) {
    const ShipDescriptor& descriptor = DescriptorOf(element);
    const int regeneration = descriptor.characteristics.energyRegeneration;
    // A negative rate drains the ship even when its energy is full.
    if (CounterExpired(element.owner->energyCounter) &&
        (descriptor.info.energy < descriptor.info.maxEnergy || regeneration < 0))
        ChangeShipEnergy(element, regeneration);
}

void Turn(Element& element) {
    CombatShip& ship = *element.owner;
    // The counter is tested first, so it runs down even while no turn key is held. Thrust and
    // FireWeapon keep the same order.
    if (!CounterExpired(element.turnCounter) || !ship.status.hasAny(kTurnControls))
        return;
    ship.facing = WrapFacing(ship.facing + TurnStep(ship.status));
    element.showFrame(ship.facing);
    element.turnCounter = CharacteristicsOf(element).turnWait;
}

void Thrust(Element& element) {
    CombatShip& ship = *element.owner;
    if (!CounterExpired(element.thrustCounter) || !ship.status.has(ShipStatus::Thrust))
        return;
    const CombatShipStatus limit = ApplyShipThrust(element);
    // The speed and gravity bits are replaced only when the ship thrusts, so they hold their last
    // values in between.
    ship.status = ship.status.without(kThrustLimit | ShipStatus::InGravityWell) | limit;
    element.thrustCounter = CharacteristicsOf(element).thrustWait;
    if (!element.isHidden() && IsCombat())
        SpawnIonTrail(element);
}

void LaunchSalvo(const Salvo& salvo, Element& element) {
    Element* first = nullptr;
    for (Element* shot : salvo) {
        if (!shot)
            continue;
        // The owner must be set before the shot is queued, since code such as DescriptorOf reaches
        // the ship through it.
        shot->owner = element.owner;
        AppendLink(ElementQueue, *shot);
        first = first ? first : shot;
    }
    // A salvo whose shots are all null still sounds, from the ship itself.
    if (!salvo.empty())
        QueueBattleSound(DescriptorOf(element).sounds, first ? first : &element);
}

void FireWeapon(Element& element) {
    CombatShip& ship = *element.owner;
    const ShipDescriptor& descriptor = *ship.descriptor;
    // The energy is drained last, and only if the weapon is ready and its key held. If the drain
    // fails, the wait does not start, so the ship tries again in the next frame.
    if (!CounterExpired(ship.weaponCounter) || !ship.status.has(ShipStatus::Weapon) ||
        !ChangeShipEnergy(element, -descriptor.characteristics.weaponEnergyCost))
        return;
    if (descriptor.callbacks.ship_spawn_weapon)
        LaunchSalvo(descriptor.callbacks.ship_spawn_weapon(element), element);
    ship.weaponCounter = descriptor.characteristics.weaponWait;
}

} // namespace

bool IsReturningShip(const CombatShip& ship) {
    // A crew of 0 means the usual crew, so a ship that left with some crew has a number here.
    // freshFromTeam sets apart a ship that has yet to fight.
    return IsTwoPlayerBattle() && IsRetreatRuleOn() && ship.crew != 0 && !ship.freshFromTeam;
}

void ShipFrameUpdate(Element& element) {
    CombatShip& ship = *element.owner;
    CombatShipStatus controls;
    if (!element.isAppearing()) {
        // On the first frame this is skipped and `controls` stays empty, so keys already held do
        // nothing yet.
        controls = ship.inputBits & kAllControls;
        // Not cleared until the second frame, because IsReturningShip still needs it while the
        // ship appears.
        ship.freshFromTeam = false;
    } else if (!Appear(element)) {
        return;
    }
    ship.status = ship.status.without(kAllControls) | controls;

    RegenerateEnergy(element);
    // It must run after `status` is set and before Turn and Thrust, so that the module can
    // override the controls.
    CallModule(ship.descriptor->callbacks.ship_preprocess, element);
    UpdateRetreatTimer(ship);
    Turn(element);
    Thrust(element);
    if (IsCombat())
        UpdateShipStatus(element);
    if (opt_reticles && !element.isHidden())
        SpawnShipReticle(element);
}

void ShipFireWeapons(Element& element) {
    if (element.hitPoints == 0)
        return;
    CombatShip& ship = *element.owner;
    FireWeapon(element);
    // Called only for the countdown. The module's post-process comes after it and sees the new
    // values.
    CounterExpired(ship.specialCounter);
    CounterExpired(ship.moduleCounterA);
    CallModule(ship.descriptor->callbacks.ship_postprocess, element);
    if (IsCombat())
        UpdateShipPanel(element);
}

void ShipHitsHeavyObject(Element& self, Element& other, ContactPoints) {
    // Things with a finite life, such as shots, do not count as heavy.
    if (other.hasFiniteLife())
        return;
    self.flags.set(ElementFlag::Collided);
    if (other.isPlanet()) {
        // With 18 hit points the planet takes 4; with 3 the division gives 0, and the minimum
        // makes it 1.
        const int damage = std::max(self.hitPoints / kPlanetTollDivisor, 1);
        DamageElement(self, damage);
        QueueHitSound(damage, self);
    }
}
