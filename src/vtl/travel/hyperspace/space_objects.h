#pragma once

// The stars and portals that the flagship can touch. Their elements live one frame, so these callbacks see them anew
// in each frame; the marks of a collision tell the next frame's callbacks whether the flagship is still there. The
// flagship carries the same mark on the frame in which it has warped in.

#include "vtl/battle/engine/element.h"

void StarCollision(Element& star, Element& other, ContactPoints contact);
void PortalCollision(Element& portal, Element& other, ContactPoints contact);

/// The flagship has left the star it came from when no element of it was touched in the last frame.
void StarElementExpired(Element& star);
/// Likewise for the portal it came out of: the space state goes back to its plain value.
void PortalElementExpired(Element& portal);

/// A collision mark that stays for the next frame as well.
inline void MarkCollided(Element& element) {
    element.flags.set({ElementFlag::Collided, ElementFlag::Stuck});
}
inline bool CollidedLastFrame(const Element& element) {
    return element.flags.has(ElementFlag::Stuck);
}
