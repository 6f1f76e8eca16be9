#pragma once

#include "vtl/battle/engine/element.h"

/// Whether `other` is something that `self` can run into: it is solid, they have not both collided in this frame,
/// they do not spare each other as kin, and at least one has mass. Whether `self` is solid is not asked.
bool MayCollide(const Element& self, const Element& other);

/// A new element with more than one frame to live touches nothing in its first frame, when either of a pair has a
/// finite life. This is how a missile gets clear of its launcher.
bool IsSparedAsNewborn(const Element& a, const Element& b);

/// Tests an element's path against those of the elements from `first` on, as far as sub-step `steps`, and answers
/// contacts. `prepare` is called for every element met that has not had its turn yet. True when the element has
/// collided in this frame.
bool CollideElements(Element* first, Element& element, int steps, ElementCallback prepare);

/// The elastic response of two elements that have collided.
void BounceElements(Element& a, Element& b);

/// What being knocked does to a ship: it cannot turn or thrust at once, and is no longer at its thrust limit.
void StaggerShip(Element& ship);
