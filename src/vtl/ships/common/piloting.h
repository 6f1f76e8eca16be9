#pragma once

// What the ships' own pilots share.

#include "vtl/battle/pilot/common_pilot.h"

/// Up to this maneuverability a ship is easy to outfly.
inline constexpr int kSluggishManeuverability = 25;

/// Whether the pilot has decided on any of those controls so far.
inline bool Wants(const Element& self, CombatShipStatus controls) {
    return self.owner->inputBits.hasAny(controls);
}

/// Presses or releases controls.
inline void SetInput(const Element& self, CombatShipStatus controls, bool pressed) {
    self.owner->inputBits.set(controls, pressed);
}
inline void Press(const Element& self, CombatShipStatus controls) {
    SetInput(self, controls, true);
}
inline void Release(const Element& self, CombatShipStatus controls) {
    SetInput(self, controls, false);
}

/// A shot that will run out, as opposed to a ship or a craft that keeps coming.
inline bool IsPassingShot(const Element& threat) {
    return threat.hasFiniteLife() && !threat.flags.has(ElementFlag::CrewPod);
}
