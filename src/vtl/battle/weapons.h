#pragma once

// What ship modules build their weapons from.

#include "vtl/battle/engine/element.h"

/// Its frames from this index on, if it has any, are a weapon's own blast.
inline constexpr int kFirstOwnBlastFrame = 16;

struct MissileSpec {
    Point origin{};
    int side = 0;
    int facing = 0;
    ElementFlags flags{}; ///< Beside Appearing and FiniteLife: SparesKin, or it can hit its own ship.
    int startOffset = 0;  ///< Pixels from the origin along the facing.
    int speed = 0;
    int life = 0;
    int hitPoints = 0;
    int damage = 0;
    int blastOffset = 0; ///< Pixels ahead of the point of impact.
    const SizedImages* images = nullptr;
    int frameIndex = 0;
    ElementCallback preprocess = nullptr;
    CollisionCallback collision = nullptr; ///< In place of WeaponCollision.
};

/// A line that lasts one frame, and ends at the first thing that it touches.
struct LaserSpec {
    Point origin{};
    Vec2 extent{}; ///< From the origin to the far end, in world units.
    int side = 0;
    int facing = 0;
    ElementFlags flags{};
    int startOffset = 0; ///< Pixels from the origin along the facing at which the line begins.
    int damage = 1;
    Color color{};
    CollisionCallback collision = nullptr; ///< In place of WeaponCollision.
};

// The element is not linked and has no owner. Null when the pool is used up.
Element* CreateMissileElement(const MissileSpec& spec);
Element* CreateLaserElement(const LaserSpec& spec);

/// Deals the weapon's damage and, unless it outlasts what it hit, ends it in a blast, which is linked already and
/// returned. Null when the weapon survives, has hit something in this frame already, or the pool is used up.
Element* WeaponHit(Element& weapon, Element& other, ContactPoints contact);

/// Whether WeaponHit deals the weapon's damage to `other`: the weapon has some and has hit nothing in this frame, and
/// `other` has a finite life or a life of 1.
bool WouldDamage(const Element& weapon, const Element& other);

/// WeaponHit as a collision callback.
void WeaponCollision(Element& weapon, Element& other, ContactPoints contact);
