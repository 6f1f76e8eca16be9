/*
 * Leaves dots behind a ship that fade by dying repeatedly. SpawnIonTrail places a dot at the tail,
 * and each death then calls IonTrailFade, which revives it in the next colour.
 */
#include "vtl/battle/ship/ion_trail.h"

#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/ship/combat_ship.h"

void FadeThroughColors(Element& element, std::span<const Color> colors) {
    // With the 12 ion colours, eleven deaths revive the dot with colours 1 to 11, and the twelfth
    // returns here and lets it die.
    if (++element.colorStep >= colors.size())
        return;
    ReviveElement(element, kFadeRearm);
    element.prim().color = colors[element.colorStep];
    element.flags.set(ElementFlag::Changed);
}

void IonTrailFade(Element& element) {
    FadeThroughColors(element, kIonColors);
}

Element* SpawnExhaustDot(Point position, ElementCallback fade) {
    return PrependElement({
        .flags = kEffectFlags | ElementFlag::Preprocessed,
        .thrustCounter = kFadeRearm,
        .position = position,
        .look = PrimKind::Point,
        .color = kIonColors.front(),
        .images = &SpeckFrames,
        .frameIndex = SpeckFrameIndex(),
        .death = fade,
    });
}

void SpawnIonTrail(const Element& ship) {
    // Frame 0 points up, so its bottom edge is the tail.
    const Frame& upright = *DescriptorOf(ship).shipFrames.large;
    // A height of 40 with the hot spot at 18 puts the tail 22 pixels behind the position, whatever
    // the facing.
    const int toTail = PixelsToWorld(upright.size.height - upright.hotSpot.y);
    SpawnExhaustDot(ship.current.position + AlongFacing(ship.owner->facing + kHalfTurnFacings, toTail), IonTrailFade);
}
