/*
 * Fills missile specs from the firing element, creates and links the shots, and varies what a
 * weapon does on impact. A shot goes from spec to unlinked element, through optional changes such
 * as drift, to Launch, which puts it at the queue's tail. HasJustFired looks for it there.
 */
#include "vtl/ships/common/shots.h"

MissileSpec FiredBy(const Element& source, MissileSpec spec) {
    spec.origin = source.next.position;
    spec.side = source.side;
    spec.facing = source.owner->facing;
    if (!spec.images)
        spec.images = &DescriptorOf(source).weaponFrames;
    return spec;
}

MissileSpec SpecialFiredBy(const Element& source, MissileSpec spec) {
    // Set before FiredBy, which keeps images already there and would otherwise choose the weapon
    // frames.
    spec.images = &DescriptorOf(source).specialFrames;
    return FiredBy(source, spec);
}

Element* MakeShot(const Element& source, const MissileSpec& spec) {
    // Origin, side and facing are taken from the source again, so values that the caller put there
    // are lost.
    return CreateMissileElement(FiredBy(source, spec));
}

Element* MakeTurnedShot(const Element& source, const MissileSpec& spec, Vec2 muzzle) {
    MissileSpec turned = FiredBy(source, spec);
    turned.origin += muzzle;
    turned.frameIndex = turned.facing;
    return CreateMissileElement(turned);
}

Element* AddDrift(Element* shot, Vec2 velocity) {
    if (shot) {
        AddVelocityXY(shot->velocity, velocity);
        // A drift of 2 world units a frame moves the start back by 2, which the first step makes
        // up.
        shot->current.position -= velocity >> kVelocityShift;
    }
    return shot;
}

Element* WithTurnCounter(Element* shot, int frames) {
    if (shot)
        shot->turnCounter = static_cast<std::uint8_t>(frames);
    return shot;
}

Element* Launch(Element* shot, const Element& source) {
    if (shot) {
        shot->owner = source.owner;
        AppendLink(ElementQueue, *shot);
    }
    return shot;
}

void HitWithoutBlast(Element& weapon, Element& other, ContactPoints contact) {
    if (Element* blast = WeaponHit(weapon, other, contact))
        RemoveElement(*blast);
}

Element* StrikeAndSurvive(Element& weapon, Element& other, ContactPoints contact) {
    // Both are saved before the hit, which may use them up, and put back after it.
    const std::uint16_t life = weapon.life;
    const std::uint16_t hitPoints = weapon.hitPoints;
    Element* blast = WeaponHit(weapon, other, contact);
    weapon.life = life;
    weapon.hitPoints = hitPoints;
    weapon.flags.clear({ElementFlag::Disappearing, ElementFlag::NonSolid});
    return blast;
}

void HitOtherSidesOnly(Element& weapon, Element& other, ContactPoints contact) {
    if (other.side != weapon.side)
        WeaponHit(weapon, other, contact);
}

bool HasJustFired(const Element& ship, PrimKind look) {
    // Looks at the tail alone, so an element appended after the shot hides it.
    const Element& newest = *ElementQueue.tail;
    return ship.owner->status.has(ShipStatus::Weapon) && &newest != &ship && newest.side == ship.side &&
           newest.isAppearing() && newest.prim().kind == look;
}
