#pragma once

// What the ships' own pilots share.

#include "vtl/battle/pilot/common_pilot.h"
#include "vtl/ships/common/dice.h"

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

inline void PressRandomTurn(const Element& self) {
    Press(self, RandomSign() > 0 ? ShipStatus::Right : ShipStatus::Left);
}

/// For a shot that flies on while the key is held: holds it for as long as the shot is on course.
void GuideShot(const Element& self, bool onCourse);

/// Whether there is a threat, and one that follows the ship.
inline bool IsToBeEvaded(const EvaluatedObject& threat) {
    return threat.object && threat.mode == EvalMode::Evade;
}

/// A shot that will run out, as opposed to a ship or a craft that keeps coming.
inline bool IsPassingShot(const Element& threat) {
    return threat.hasFiniteLife() && !threat.flags.has(ElementFlag::CrewPod);
}

/// For a ship that can dodge at the last moment: whether the threat is a ship, a boarder, a homing shot within
/// `homingDistance`, or anything about to hit.
bool IsPressing(const Element& self, const EvaluatedObject& threat, int homingDistance);

/// For a ship too slow to run from a homing threat: it steps out of the path of a shot, and turns on anything else.
inline void FaceOrSidestep(EvaluatedObject& threat) {
    if (IsToBeEvaded(threat))
        threat.mode = IsPassingShot(*threat.object) ? EvalMode::Avoid : EvalMode::Pursue;
}

/// For a heavy ship: it turns to shoot at a homing threat that lasts, or at a hard one while the enemy is far off.
void FaceHeavyThreat(EvaluatedObjects& objects);
