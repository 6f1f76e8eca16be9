/*
 * Brings ships onto the field and takes them off. BringInNextShip passes the old ship's element to
 * the chosen one, SpawnShipElement loads the descriptor and resets the ship's state, and
 * SetUpShipElement refills the element with the battle callbacks. ShipWarpIn keeps a warping ship
 * hidden and non-solid while a chain of ghosts marks its path, and MaterialiseShip ends that for
 * an arrival. UnloadShip is the counterpart, and has to retire the elements that show the ship's
 * pictures before these are freed.
 */
#include "vtl/battle/ship/ship_entry.h"

#include <algorithm>
#include <utility>

#include "support/random.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/field/placement.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/ion_trail.h"
#include "vtl/battle/ship/next_ship.h"
#include "vtl/battle/ship/retreat.h"
#include "vtl/battle/ship/ship_behaviour.h"
#include "vtl/battle/ship/ship_death.h"
#include "vtl/state/game_state.h"

namespace {

constexpr int kWarpFrames = 15;
/// How far apart the ghosts of a warp are.
constexpr int kWarpStride = 160;

/// Any life but 1 makes a ship proof against weapons.
constexpr int kStationLife = 2;

void SetStartingCrew(const CombatShip& ship) {
    ShipInfo& info = ship.descriptor->info;
    // In combat outside the two-player mode, a nonzero crew kept in the ship replaces the module's
    // number, and the result is capped: 30 with room for 20 becomes 20. In the other cases only
    // the retreat rule steps in, turning 0 or too many into a full crew.
    if (IsCombat() && !IsTwoPlayerBattle()) {
        if (ship.crew != 0)
            info.crew = static_cast<std::uint16_t>(ship.crew);
        info.crew = std::min(info.crew, info.maxCrew);
    } else if (IsRetreatRuleOn() && (info.crew > info.maxCrew || info.crew == 0)) {
        info.crew = info.maxCrew;
    }
}

void ResetShipState(CombatShip& ship) {
    ship.maxCrew = static_cast<std::int16_t>(ship.descriptor->info.maxCrew);
    ship.inputBits = ship.status = ship.previousStatus = {};
    SetStartingCrew(ship);
    // A returning ship keeps its counters and limpets, and gets back the characteristics that
    // ShipExplosionDone saved, as the fresh descriptor holds only the module's own.
    if (IsReturningShip(ship)) {
        ship.descriptor->characteristics = ship.savedCharacteristics;
    } else {
        ship.energyCounter = ship.weaponCounter = ship.specialCounter = 0;
        ship.moduleCounterA = ship.moduleCounterB = ship.limpetCount = 0;
    }
    ship.retreated = ship.mayRetreat = false;
    ship.entryFrame = BattleFrameCount;
}

/// In hyperspace the flagship keeps the heading of its last flight, and draws no random number for it.
int StartingFacing(const CombatShip& ship) {
    if (IsStationSide(ship.side))
        return 0;
    // The stored value is lowered by one: 5 gives facing 4, while 1 and 0 both give 0.
    if (IsHyperspaceFlight())
        return WrapFacing(std::max(GameState.global.location.savedFacing - 1, 0));
    return static_cast<int>(Random_next() % kFacingCount);
}

bool ShowsPicturesOf(const Element& element, const ShipDescriptor& descriptor) {
    // Both states are checked, since an element may be about to switch pictures. Images are
    // matched by address, so another copy of the same ship does not count.
    return std::ranges::any_of(
        std::array{&descriptor.shipFrames, &descriptor.weaponFrames, &descriptor.specialFrames},
        [&](const SizedImages* images) { return element.current.images == images || element.next.images == images; });
}

/// Each ghost leaves one more, a stride ahead, until the ship is solid or gone.
void LeaveGhost(Element& source) {
    CombatShip& ship = *source.owner;
    const bool shipArrived = !ship.element->flags.has(ElementFlag::NonSolid);
    const Vec2 stride = AlongFacing(ship.facing, kWarpStride);
    Point position = source.current.position;
    if (!source.isShip()) {
        // Without its pre-process a ghost leaves just one successor. This precedes the check for
        // arrival, so that the last ghost is stopped as well.
        source.elem_preprocess = nullptr;
        position += stride;
    } else if (source.hitPoints > 0) {
        // An arriving ship starts the trail behind itself: with life 15 the first ghost is 14
        // strides of 160 back, and 14 further strides end at the ship. A ship without hit points
        // starts it at its own place, so the trail leads away.
        position = WrapIntoArena(position - stride * (source.life - 1));
    }
    if (shipArrived)
        return;
    AppendElement({
        .owner = &ship,
        .life = 1,
        .thrustCounter = kFadeRearm,
        .position = position,
        .look = PrimKind::FilledStamp,
        .color = kIonColors.front(),
        .images = source.current.images,
        .frameIndex = source.current.frameIndex(),
        .preprocess = ShipWarpIn,
        .death = IonTrailFade,
    });
}

} // namespace

void SetUpShipElement(CombatShip& ship) {
    const ShipDescriptor& descriptor = *ship.descriptor;
    ship.facing = StartingFacing(ship);

    Element& element = *ship.element;
    RefillElement(element, {
                               .side = ship.side,
                               .owner = &ship,
                               .flags = {ElementFlag::Ship, ElementFlag::Appearing, ElementFlag::SparesKin},
                               .life = IsStationSide(ship.side) ? kStationLife : 1,
                               .massPoints = descriptor.characteristics.mass,
                               .position = kArenaCentre,
                               .look = PrimKind::Stamp,
                               .images = &descriptor.shipFrames,
                               .frameIndex = ship.facing,
                               .preprocess = ShipFrameUpdate,
                               .postprocess = ShipFireWeapons,
                               .collision = ShipHitsHeavyObject,
                               .death = ShipDestroyed,
                           });
    element.solidMark = true;
    if (!IsStationSide(ship.side))
        PlaceAtRandom(element);
}

bool SpawnShipElement(CombatShip& ship) {
    ship.descriptor = ShipDescriptorLoad(ship.shipId, ShipLoad::ForBattle);
    if (ship.descriptor && !ship.element)
        ship.element = PrependElement({});
    if (!ship.descriptor || !ship.element) {
        ShipDescriptorFree(ship.descriptor, ShipFree::Everything);
        ship.descriptor = nullptr;
        ship.element = nullptr;
        return false;
    }
    // Comes first because it may restore a returning ship's characteristics, from which the
    // element takes its mass.
    ResetShipState(ship);
    SetUpShipElement(ship);
    return true;
}

bool BringInNextShip(CombatShip* old, int side) {
    CombatShip* next = ChooseNextShip(old, side);
    // The old ship gives up its element even when nobody follows. Doing so before the assignment
    // below also keeps it right if the chosen ship is the old one.
    Element* element = old ? std::exchange(old->element, nullptr) : nullptr;
    if (!next)
        return false;
    next->element = element;
    return SpawnShipElement(*next);
}

bool BringInFirstShips() {
    if (!IsTwoPlayerBattle())
        return BringInNextShip(nullptr, 1) && BringInNextShip(nullptr, 0);
    std::array<CombatShip*, kSideCount> picked{};
    // Facings are drawn from a random generator, so the order of the two spawns, set by
    // NetSideOrder, decides which ship gets which.
    return CurrentMatchHost.pickFirstShips(picked) && SpawnShipElement(*picked[NetSideOrder(0)]) &&
           SpawnShipElement(*picked[NetSideOrder(1)]);
}

void UnloadShip(CombatShip& ship) {
    ShipDescriptor& descriptor = *ship.descriptor;
    if (descriptor.callbacks.ship_uninit)
        descriptor.callbacks.ship_uninit(descriptor);
    ship.crew = static_cast<std::int16_t>(descriptor.info.crew);
    for (Element& element : ElementQueue) {
        if (ShowsPicturesOf(element, descriptor))
            RetireElement(element);
        if (element.owner == &ship)
            element.owner = nullptr;
    }
    ShipDescriptorFree(std::exchange(ship.descriptor, nullptr), ShipFree::Everything);
}

void ShipWarpIn(Element& element) {
    // A newcomer gets its life of 15 here, so the same call goes on to leave the first ghost. From
    // life 14 down to 2 the ship does nothing; at 1 it appears, if it has hit points.
    if (element.isShip() && element.isAppearing())
        BeginWarp(element, kWarpFrames);

    if (!element.isShip() || element.life >= kWarpFrames) {
        LeaveGhost(element);
    } else if (element.life == 1 && element.hitPoints > 0) {
        MaterialiseShip(element);
        // MaterialiseShip leaves the callbacks alone, so the pair that BeginWarp replaced must be
        // put back.
        element.elem_preprocess = ShipFrameUpdate;
        element.elem_postprocess = ShipFireWeapons;
        // It can be hit from this frame on, and its loss must count.
        element.owner->freshFromTeam = false;
    }
}

void BeginWarp(Element& element, int frames) {
    element.life = static_cast<std::uint16_t>(frames);
    element.elem_preprocess = ShipWarpIn;
    element.elem_postprocess = nullptr;
    element.prim().kind = PrimKind::None;
    // FiniteLife makes the life count down, which is how ShipWarpIn tells when to act;
    // MaterialiseShip takes it and NonSolid away again.
    element.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid, ElementFlag::Changed});
}

void MaterialiseShip(Element& element) {
    element.current.frame = element.next.frame = element.current.largeFrame();
    element.prim().kind = PrimKind::Stamp;
    element.velocity = {};
    element.flags.clear({ElementFlag::FiniteLife, ElementFlag::NonSolid});
    element.flags.set(ElementFlag::Changed);
    RebuildTrack(element);
}
