#pragma once

#include "vtl/battle/engine/element.h"

/// Puts that many of a ship's crew overboard, to drift towards the ship that owns `other`. Fewer when the pool runs
/// out, and none from a ship with NoCrewTransfer.
void LaunchCrewPods(Element& ship, const Element& other, int count);

// A pod's callbacks.
void CrewPodFrame(Element& pod);
void CrewPodCollision(Element& pod, Element& other, ContactPoints contact);

/// A pod proper; fighters and marines carry the CrewPod flag too.
inline bool IsDriftingCrew(const Element& element) {
    return element.elem_preprocess == CrewPodFrame;
}

/// Counts everything with the CrewPod flag.
int CountCrewPods();
