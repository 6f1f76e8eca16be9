/*
 * Puts a marker on a ship while an enemy ship of the same type is in the queue, so that the two
 * can be told apart. The marker lives for one frame and has to be spawned again for the next.
 */
#include "vtl/battle/field/reticle.h"

#include <algorithm>

#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/ship/combat_ship.h"

namespace {

bool IsHumanSide(int side) {
    return SideControlMode[side].has(ControlFlag::Human);
}

/// Frame 0 marks "mine": the only human's ship, or the first of two humans'.
int ReticleFrameIndex(int side) {
    // With two humans, side 0 gets frame 0 and side 1 frame 1. With a human on side 1 only, side 1
    // gets frame 0.
    const bool mine = IsHumanSide(side) && (side == 0 || !IsHumanSide(0));
    return mine ? 0 : 1;
}

} // namespace

void SpawnShipReticle(const Element& ship) {
    const auto isTwin = [&](const Element& other) {
        return other.isShip() && other.side != ship.side && IsOwnedBy(other, ship.owner->shipId);
    };
    if (std::ranges::none_of(ElementQueue, isTwin))
        return;
    Element* reticle = InsertElement(
        {
            .owner = ship.owner,
            .flags = kEffectFlags | ElementFlag::LocalOnly,
            .life = 1,
            .position = ship.current.position,
            .look = PrimKind::Stamp,
            .images = &ReticleFrames,
            .frameIndex = ReticleFrameIndex(ship.side),
        },
        ElementQueue.tail);
    if (reticle)
        reticle->velocity = ship.velocity;
}
