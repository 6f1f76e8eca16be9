#pragma once

// What a ship's own pilot is given, and the pilot that it builds on. Throughout, `self` is a copy of the ship's
// element; its owner is the real ship, whose inputBits receive the decisions.

#include <cstdint>

#include "vtl/battle/ship/combat_ship.h"

enum class EvalMode : std::uint8_t {
    Pursue,
    Avoid, ///< Step out of its path.
    Evade, ///< Keep at a distance.
    Ignore,
};

struct EvaluatedObject {
    static constexpr int kFarAway = 0xFFFF;

    Element* object = nullptr;
    int angle = 0;           ///< Where a ship faces, where a weapon flies, or the way from a planet to the pilot.
    int distance = kFarAway; ///< In units of 64 world units, or in frames until a predicted collision.
    EvalMode mode = EvalMode::Ignore;

    /// Whether there is an object, at that distance or nearer.
    bool within(int limit) const { return object && distance <= limit; }
};

/// The most pressing object of each kind. A ship's pilot may change them before it calls RunCommonShipAI.
struct EvaluatedObjects {
    EvaluatedObject enemy;
    EvaluatedObject crewPod;
    EvaluatedObject threat;   ///< An incoming weapon, or an enemy whose immediate weapon would hit.
    EvaluatedObject planet;   ///< Only when on a collision course.
    EvaluatedObject asteroid; ///< The common pilot takes no notice of it.
};

/// From this maneuverability on a ship dodges weapons.
inline constexpr int kNimbleManeuverability = 45;
/// Up to this weapon range a ship must close in to fight.
inline constexpr int kShortWeaponRange = 200;
/// From this weapon range on a ship prefers to keep its distance.
inline constexpr int kLongWeaponRange = 4000;

/// Steers by the planet, else the threat, else the crew pod, else the enemy, and fires when a shot would hit. It
/// leaves the special and homing weapons alone.
void RunCommonShipAI(Element& self, EvaluatedObjects& objects);

/// Steers by one object, as its mode says.
void DecideMove(Element& self, EvaluatedObject& entry);
void AiPursue(Element& self, const EvaluatedObject& entry);
void AiEvade(Element& self, const EvaluatedObject& entry);

// These two also apply the step to `self` and to the ship's facing, so that what is decided next can count on it.
// The facing is restored when the pilot is done.

/// Asks for one turn step towards the angle. False when the ship faces it already.
bool AiTurnToward(Element& self, int angle);
/// Asks for thrust if that brings the course nearer to the angle.
bool AiThrustToward(Element& self, int angle);
