#pragma once

// Finding room in the arena. Peers must draw the same count of random numbers, so those counts never change.

#include "vtl/battle/engine/element.h"

/// A coordinate below `size` for a planet or an asteroid. Takes three draws.
int RandomFieldCoordinate(int size);
Point RandomFieldPosition();

/// A position for a ship. Takes two draws an axis.
Point RandomShipPosition();

/// Whether the element's current picture touches a ship or something solid. With placementExempt, the answer is no
/// when the first thing that it touches has no solidMark.
bool OverlapsAnyElement(const Element& element);

/// Whether the element's current position is outside every gravity well and touches nothing.
bool IsPlaceFree(Element& element);

/// Draws current positions for the element until one is free.
void PlaceAtRandom(Element& element, Point (*draw)() = RandomShipPosition);
