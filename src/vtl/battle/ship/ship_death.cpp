/*
 * Takes a ship from its death to the arrival of the next one, as a chain of death callbacks on one
 * element. ShipDestroyed starts the explosion and counts the loss, ShipExplosionDone disowns the
 * ship's elements and starts a pending ditty, and ShipDeathDone polls until all sides are ready,
 * then unloads the ship and swaps in another. The first two steps revive the element and set its
 * next elem_death. VictoryShip links the deaths of both sides: the first victor stays in it until
 * a replacement begins.
 */
#include "vtl/battle/ship/ship_death.h"

#include <algorithm>

#include "graphics/draw_queue.h"
#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "support/scope_exit.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/battle_music.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/field/crew_pods.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/panel/captain_window.h"
#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/ship/explosion.h"
#include "vtl/battle/ship/next_ship.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/battle/ship/ship_entry.h"
#include "vtl/game_sound.h"
#include "vtl/melee/netplay/battle_sync.h"
#include "vtl/melee/netplay/peer_waits.h"
#include "vtl/travel/battle_queues.h"

namespace {

// How long a dead ship's element waits at the least.
constexpr int kDittyWait = 74;
constexpr int kSilentWait = 2;

CombatShip* FindSurvivor(const Element& dying) {
    // Only the first other ship found counts: when it has no crew left the answer is null, and the
    // search does not go on.
    for (const Element& other : ElementQueue)
        if (&other != &dying && other.isShip() && other.massPoints <= kHeaviestFightingShip)
            return other.owner->hasCrew() ? other.owner : nullptr;
    return nullptr;
}

void BeginDying(Element& element) {
    CombatShip& ship = *element.owner;
    if (ship.shipId == ShipId::Zuvenne && !ship.hasCrew() && element.prim().kind == PrimKind::FilledStamp) {
        element.prim().kind = PrimKind::Stamp;
        element.prim().color = kBlack;
    }
    ship.status.clear(ShipStatus::VictoryPending);
    ChangeShipEnergy(element, -ship.descriptor->info.energy);
    ReviveElement(element, kExplosionFrames);
    element.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid});
    element.elem_postprocess = UpdateShipPanel;
    element.elem_death = ShipExplosionDone;
    element.target = nullptr;
    element.velocity = {};
}

void PlayDeathSound(const StringEntry* sound, Element& element) {
    PlayBattleSound(sound, SoundPositionOf(&element), &element, kUrgentPriority);
}

void CountLoss(CombatShip& ship, CombatShip* survivor) {
    // Outside the two-player mode a ship that retreated does not lower SideShipsLeft here, and
    // neither does one whose freshFromTeam ShipWarpIn has not cleared yet.
    const bool countedAtRetreat = ship.retreated && !IsTwoPlayerBattle();
    if (!ship.freshFromTeam && !countedAtRetreat)
        --SideShipsLeft[ship.side];
    if (survivor)
        survivor->status.set(ShipStatus::VictoryPending);
    // The first death decides. If A dies first, B becomes VictoryShip; when B then dies too,
    // FindSurvivor gives null for the crewless A, and B stays the victor.
    if (!VictoryShip)
        VictoryShip = survivor;
    if (IsTwoPlayerBattle())
        CurrentMatchHost.shipDestroyed(ship);
}

void SaveSatellites(CombatShip& ship) {
    ship.miscStorage = {};
    // Elements without hit points are skipped, so used slots are never 0 and come first: 2, 0 and
    // 5 are stored as 2 and 5. What exceeds the array is logged and dropped.
    std::size_t saved = 0;
    for (const Element& element : ElementQueue) {
        if (element.owner != &ship || !element.solidMark || element.hitPoints == 0)
            continue;
        if (saved < ship.miscStorage.size())
            ship.miscStorage[saved++] = element.hitPoints;
        else
            LogPrint(LogLevel::Error, "Error: MISC_STORAGE_SIZE is too small!\n");
    }
}

void SaveForReturn(CombatShip& ship) {
    ship.savedEnergy = ship.descriptor->info.energy;
    if (ship.shipId == ShipId::Syllox)
        SaveSatellites(ship);
    if (IsTwoPlayerBattle())
        CurrentMatchHost.shipRetreated(ship);
}

/// Everything goes, the ship's own element included, except its crew adrift.
void DisownElements(CombatShip& ship) {
    ship.descriptor->rebirthWatcher = nullptr;
    for (Element& element : ElementQueue) {
        if (element.owner != &ship)
            continue;
        element.owner = nullptr;
        if (!IsDriftingCrew(element))
            RetireElement(element);
    }
}

bool StartPendingDitty() {
    bool started = false;
    for (const LinkQueue<CombatShip>& queue : SideShipQueues)
        for (CombatShip& ship : queue)
            if (ship.descriptor && ship.status.has(ShipStatus::VictoryPending)) {
                ship.status.clear(ShipStatus::VictoryPending);
                StartVictoryDitty(ship);
                started = true;
            }
    return started;
}

void WaitAtLeast(Element& element, int life) {
    element.life = std::max(element.life, static_cast<std::uint16_t>(life));
}

/// When both ships are dead, neither is replaced before this one, and the victor's is replaced last.
void HoldBackOtherWrecks(const Element& waiting) {
    if (!VictoryShip) {
        for (Element& other : ElementQueue)
            if (other.elem_death == ShipDeathDone && other.owner && !other.owner->hasCrew())
                WaitAtLeast(other, waiting.life);
    } else if (VictoryShip != waiting.owner && !VictoryShip->hasCrew()) {
        // ShipDeathDone has just given the waiting wreck a life of 1, so the victor's gets at
        // least 2 and outlasts it.
        WaitAtLeast(*VictoryShip->element, waiting.life + 1);
    }
}

bool AwaitPeers(NetState next) {
    // The mutex is let go for the length of the wait, so that a slow peer does not block other
    // users of the graphics.
    const MutexRelease waiting{GraphicsMutex};
    return awaitAllPeersReady(true, next);
}

void RecordDeparture(CombatShip& ship) {
    if (SideHasEndlessShips(ship.side))
        return;
    WriteBackCrew(ship);
    // On a side with limited ships, one that retreated in a two-player battle under the retreat
    // rule keeps its id and can come back; the others are struck out with None.
    if (!(ship.retreated && IsRetreatRuleOn() && IsTwoPlayerBattle()))
        ship.shipId = ShipId::None;
}

/// False when the battle is over.
bool ReplaceShip(CombatShip& ship) {
    clearEndFrameCounts();
    if (!AwaitPeers(NetState::interBattle)) {
        ship.element = nullptr;
        return false;
    }
    RecordDeparture(ship);
    if (BringInNextShip(&ship, ship.side))
        return AwaitPeers(NetState::inBattle);

    // With ships left on both sides nobody has won: the choice was abandoned, or the ship could not be had.
    if (SideShipsLeft[0] > 0 && SideShipsLeft[1] > 0)
        ActivityWord.set(ActivityFlag::Abort);
    return false;
}

} // namespace

void ShipDestroyed(Element& element) {
    CombatShip& ship = *element.owner;
    StopVictoryDitty();
    HaltGameMusic();
    CombatShip* survivor = FindSurvivor(element);
    BeginDying(element);

    // Death with hit points left means that the ship ended itself. It then loses this remaining
    // crew, gets no debris, and becomes its own victor when FindSurvivor found nobody.
    const bool selfDestructed = element.hitPoints > 0;
    if (selfDestructed) {
        PlayDeathSound(ship.descriptor->sound(kSpecialSound), element);
        ++element.life;
        ChangeShipCrew(element, -element.hitPoints);
        survivor = survivor ? survivor : &ship;
    } else {
        element.elem_preprocess = ShipExplosionDebris;
        PlayDeathSound(SharedBattleSound(BattleSound::ShipExplosion), element);
    }

    const bool comesBack = IsRetreatRuleOn() && ship.descriptor->rebirthWatcher && !ship.retreated;
    // Has to follow BeginDying, which clears VictoryPending: a ship that counts as its own
    // survivor gets the flag set again here.
    if (!comesBack)
        CountLoss(ship, survivor);
}

void ShipExplosionDone(Element& element) {
    CombatShip& ship = *element.owner;
    MuteBattleSoundQueue();
    // The descriptor is freed in UnloadShip, so what has to outlive it is copied into the ship
    // now.
    ship.crew = static_cast<std::int16_t>(ship.descriptor->info.crew);
    ship.savedCharacteristics = ship.descriptor->characteristics;
    if (ship.retreated && ship.hasCrew() && IsRetreatRuleOn())
        SaveForReturn(ship);
    // Comes after SaveForReturn, which finds the satellites by their owner; that link is cut here.
    DisownElements(ship);

    const bool dittyStarted = StartPendingDitty();
    ReviveElement(element, dittyStarted || VictoryShip == &ship ? kDittyWait : kSilentWait);
    // DisownElements also took the owner from this element, and ShipDeathDone needs it to find the
    // ship.
    element.owner = &ship;
    element.elem_death = ShipDeathDone;
    element.elem_preprocess = ClearBattleSounds;
}

void ClearBattleSounds(Element&) {
    MuteBattleSoundQueue();
}

void ShipDeathDone(Element& element) {
    CombatShip& ship = *element.owner;
    if (!AllSidesReadyForNextShip()) {
        // One more frame of life makes this callback run again, so readiness is asked frame by
        // frame.
        ReviveElement(element, 1);
        HoldBackOtherWrecks(element);
        return;
    }

    ResetVictoryShip();
    StopVictoryDitty();
    HaltGameMusic();
    MuteBattleSoundQueue();
    StopSoundEffects();
    // With two wrecks, the first replacement finds the other ship crewless and starts no music;
    // the second one does.
    const bool lastToBeReplaced = AllOtherShipsHaveCrew(ship);
    UnloadShip(ship);

    // What is drawn from here on must show, as choosing and the peer may take their time.
    Gfx_Unbatch();
    const ScopeExit rebatch{Gfx_Batch};
    if (!ReplaceShip(ship))
        ActivityWord.clear(ActivityFlag::BattleRunning);
    else if (lastToBeReplaced)
        BattleMusicHandle(BattleMusicUse::Play);
}

bool AllSidesReadyForNextShip() {
    const bool listening = VictoryDittyStillPlaying() && !HasPromisedEndOfFight();
    return !listening && std::ranges::all_of(
                             PlayerInput, [](InputContext* input) { return input->ops->ready_for_next_ship(*input); });
}

bool AllOtherShipsHaveCrew(const CombatShip& ship) {
    return std::ranges::none_of(ElementQueue, [&](const Element& element) {
        return element.owner && element.owner != &ship && !element.owner->hasCrew();
    });
}
