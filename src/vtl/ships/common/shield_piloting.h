#pragma once

// What the pilots of ships with a shield share.

#include <cstdint>

#include "vtl/battle/pilot/common_pilot.h"

enum class ShieldWish : std::uint8_t {
    None,  ///< The shield is no answer to this threat.
    Weak,  ///< Only for what is sure to hit.
    Strong ///< A homing weapon is near.
};

/// Also rewrites the threat, so that the common pilot does not run from what the shield will take.
ShieldWish WeighShieldThreat(EvaluatedObject& threat);

bool IsTimeToShield(const Element& self, const EvaluatedObject& threat, ShieldWish wish);

/// Pursues the enemy, unless its weapon strikes too fast for a shield.
void ChargeBehindShield(EvaluatedObject& enemy);
