/*
 * Builds missiles and lasers as elements and settles what happens when one of them hits something.
 * Both kinds carry their damage as mass points and their blast distance in the element, where the
 * hit code reads them back. A hit first deals damage, then decides whether the weapon outlasts its
 * target, and if not, ends the weapon and links a blast at the point of contact. The Collided flag
 * keeps a weapon from hitting twice in a frame.
 */
#include "vtl/battle/weapons.h"

#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/damage.h"
#include "vtl/battle/field/battle_art.h"

namespace {

constexpr ElementFlags kWeaponFlags{ElementFlag::Appearing, ElementFlag::FiniteLife};
constexpr int kSharedBlastLife = 2;

/// The shared blast has a frame for each axis, and one for everything between two axes.
int SharedBlastFrame(int travelAngle) {
    // The blast faces back against the course, hence the half turn.
    const int facing = AngleToFacing(travelAngle + kHalfTurn);
    // Even frames are the axes, odd ones the gaps. If a quarter turn has 4 facings, facing 4 gives
    // frame 2 and facings 5 to 7 give frame 3.
    return 2 * (facing / kQuarterTurnFacings) + (facing % kQuarterTurnFacings != 0 ? 1 : 0);
}

Element* SpawnBlast(Element& weapon, Point pixels) {
    const int course = weapon.velocity.travelAngle;
    ElementSpec blast{
        .side = weapon.side,
        .life = kSharedBlastLife,
        .position = PixelsToWorld(pixels) + AlongAngle(course, PixelsToWorld(weapon.blastOffset())),
        .look = PrimKind::Stamp,
        .images = &BlastFrames,
        .frameIndex = SharedBlastFrame(course),
    };
    // An image set of 20 frames leaves 4 for the blast, 16 to 19, and the blast then lives for 4
    // frames. With 16 or fewer the shared blast stays.
    const int ownFrames = Frame_Count(weapon.next.largeFrame()) - kFirstOwnBlastFrame;
    if (ownFrames > 0) {
        blast.life = ownFrames;
        blast.images = weapon.next.images;
        blast.frameIndex = kFirstOwnBlastFrame;
        blast.preprocess = AnimateFrameCycle;
    }
    return AppendElement(blast);
}

} // namespace

Element* CreateMissileElement(const MissileSpec& spec) {
    const Vec2 velocity = AlongFacing(spec.facing, spec.speed * kVelocityScale);
    const Point launch = spec.origin + AlongFacing(spec.facing, PixelsToWorld(spec.startOffset));
    Element* missile = MakeElement({
        .side = spec.side,
        .flags = spec.flags | kWeaponFlags,
        .life = spec.life,
        .hitPoints = spec.hitPoints,
        .massPoints = spec.damage,
        .position = launch - (velocity >> kVelocityShift), // Its first step takes it to the launch point.
        .look = PrimKind::Stamp,
        .images = spec.images,
        .frameIndex = spec.frameIndex,
        .preprocess = spec.preprocess,
        .collision = spec.collision ? spec.collision : WeaponCollision,
    });
    if (missile) {
        // Kept in one byte, so only offsets from 0 to 255 survive.
        missile->blastOffset() = static_cast<std::uint8_t>(spec.blastOffset);
        SetVelocityXY(missile->velocity, velocity);
    }
    return missile;
}

Element* CreateLaserElement(const LaserSpec& spec) {
    const Vec2 skipped = AlongFacing(spec.facing, PixelsToWorld(spec.startOffset));
    // A life of 1 ends the line after its single frame.
    Element* laser = MakeElement({
        .side = spec.side,
        .flags = spec.flags | kWeaponFlags,
        .life = 1,
        .hitPoints = 1,
        .massPoints = spec.damage,
        .position = spec.origin + skipped,
        .look = PrimKind::Line,
        .color = spec.color,
        .images = &SpeckFrames,
        .frameIndex = SpeckFrameIndex(),
        .collision = spec.collision ? spec.collision : WeaponCollision,
    });
    if (laser) {
        laser->blastOffset() = 1;
        // The velocity spans the whole rest of the line, so one step reaches the far end. The
        // skipped part is taken off because the position has already moved by it.
        SetVelocityXY(laser->velocity, (spec.extent - skipped) * kVelocityScale);
    }
    return laser;
}

Element* WeaponHit(Element& weapon, Element& other, ContactPoints contact) {
    if (weapon.flags.has(ElementFlag::Collided))
        return nullptr;

    const int damage = weapon.massPoints;
    // Has to be asked before Collided is set below, since a weapon with that flag deals no damage.
    if (WouldDamage(weapon, other)) {
        DamageElement(other, damage);
        if (other.hitPoints != 0)
            weapon.flags.set(ElementFlag::Collided);
    }
    // The weapon lives on if its hit points exceed the target's mass points: 3 against 2 survives,
    // 2 against 2 does not. A target without a finite life always ends it.
    if (other.hasFiniteLife() && (other.flags.has(ElementFlag::Collided) || weapon.hitPoints > other.massPoints))
        return nullptr;

    if (damage != 0)
        QueueHitSound(damage, other);
    // A laser is still drawn in this frame, as far as it got.
    if (weapon.prim().kind != PrimKind::Line)
        weapon.flags.set(ElementFlag::Disappearing);
    weapon.flags.set({ElementFlag::NonSolid, ElementFlag::Collided});
    weapon.hitPoints = 0;
    weapon.life = 0;
    return SpawnBlast(weapon, contact.self);
}

bool WouldDamage(const Element& weapon, const Element& other) {
    return !weapon.flags.has(ElementFlag::Collided) && weapon.massPoints != 0 &&
           (other.hasFiniteLife() || other.life == 1);
}

void WeaponCollision(Element& weapon, Element& other, ContactPoints contact) {
    WeaponHit(weapon, other, contact);
}
