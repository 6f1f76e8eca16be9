/*
 * Builds elements that are merely seen or waited for, and hurts or ends existing ones in place.
 * EffectAt and GhostOf just fill in specs, which show nothing until they are linked, while
 * AppendTrigger and LeaveAfterImage link theirs themselves. The functions that end an element do
 * so by setting its life to 0.
 */
#include "vtl/ships/common/effects.h"

#include "vtl/battle/panel/gauges.h"
#include "vtl/battle/ship/ion_trail.h"

ElementSpec EffectAt(const Element& source, const SizedImages& images, int frameIndex, int life) {
    return {
        .side = source.side,
        .owner = source.owner,
        .flags = kEffectFlags | ElementFlag::SparesKin,
        .life = life,
        .position = source.next.position,
        .look = PrimKind::Stamp,
        .images = &images,
        .frameIndex = frameIndex,
    };
}

Element* AppendTrigger(const Element& source, ElementCallback action) {
    return AppendElement(
        {.side = source.side, .owner = source.owner, .position = source.next.position, .death = action});
}

void ShowNextFrame(Element& element) {
    element.showFrame(element.current.frameIndex() + 1);
}

ElementSpec GhostOf(const Element& source, Color color, ElementCallback fade) {
    return {
        .owner = source.owner,
        .position = source.current.position,
        .look = PrimKind::FilledStamp,
        .color = color,
        .images = source.current.images,
        .frameIndex = source.current.frameIndex(),
        .death = fade,
    };
}

void LeaveAfterImage(const Element& ship, Color color, ElementCallback fade, Element& above) {
    ElementSpec image = GhostOf(ship, color, fade);
    // Marked as already pre-processed so that this frame's pass leaves it alone; otherwise `fade`
    // could run a frame early.
    image.flags.set(ElementFlag::Preprocessed);
    image.thrustCounter = kFadeRearm;
    InsertElement(image, &above);
}

void PlayFrames(Element& element, const SizedImages& images, int firstIndex, int life) {
    element.showFrame(images, firstIndex);
    // Both states get the first picture, so that whatever counts on from the current one starts at
    // `firstIndex` and not at the old picture.
    element.current.images = element.next.images;
    element.current.frame = element.next.frame;
    element.life = static_cast<std::uint16_t>(life);
    element.turnCounter = element.animationPeriod() = 0;
    element.elem_preprocess = AnimateFrameCycle;
}

void LingerAsWreckage(Element& element, int life, ElementCallback preprocess) {
    ReviveElement(element, life);
    element.flags.set({ElementFlag::FiniteLife, ElementFlag::NonSolid, ElementFlag::Changed});
    element.elem_preprocess = preprocess;
    // Without a death callback, the wreckage ends quietly instead of running the element's former
    // death again.
    element.elem_postprocess = element.elem_death = nullptr;
    element.elem_collision = nullptr;
}

void Vanish(Element& element) {
    element.flags.set({ElementFlag::NonSolid, ElementFlag::Disappearing});
    element.hitPoints = 0;
    element.life = 0;
}

bool KillCrewMember(Element& ship) {
    const bool survives = ChangeShipCrew(ship, -1);
    if (!survives)
        ship.life = 0;
    return survives;
}

// With radius 100 and strongest 11, a distance of 0 gives 11, 50 gives 6 and 100 gives 1. Well
// beyond the radius the result falls below 1, so check the reach before calling. The radius must
// not be 0.
int StrengthAt(Vec2 way, int radius, int strongest) {
    return (radius - (way / kUnitsPerPixel).length()) * (strongest - 1) / radius + 1;
}

void ScorchShip(Element& ship, int damage) {
    // A life above 1 counts as a raised shield: a Brannoc with life 3 that is hit for 2 goes to 5,
    // and other ships stay as they are.
    if (ship.life <= 1) {
        if (!ChangeShipCrew(ship, -damage))
            ship.life = 0;
    } else if (IsOwnedBy(ship, ShipId::Brannoc)) {
        ship.life += static_cast<std::uint16_t>(damage);
    }
}

void ScorchObject(Element& object, int damage) {
    // Compared before subtracting because the hit points are unsigned: 3 less 5 would wrap to
    // 65534.
    if (damage < object.hitPoints)
        object.hitPoints -= static_cast<std::uint16_t>(damage);
    else
        object.hitPoints = object.life = 0;
}
