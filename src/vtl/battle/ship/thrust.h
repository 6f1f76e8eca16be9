#pragma once

#include "vtl/battle/ship/combat_ship.h"

struct ThrustStep {
    int facing = 0;
    int maxThrust = 0;
    int thrustIncrement = 0;
    CombatShipStatus status{}; ///< Its thrust limit and InGravityWell matter.
};

/// Speeds up along the facing as far as the top speed allows, and beyond that only bends the course. Returns the
/// kThrustLimit bits that hold afterwards.
CombatShipStatus ApplyThrust(Velocity& velocity, const ThrustStep& step);

/// ApplyThrust with the facing, characteristics and status of the element's owner, which stays unchanged.
CombatShipStatus ApplyShipThrust(Element& element);

/// Whether thrust along the course would change nothing.
bool IsThrustSpent(CombatShipStatus status);
