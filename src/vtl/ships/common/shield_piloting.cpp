/*
 * Weighing comes first and rewrites the threat; the timing test then reads the wish together with
 * the distance that weighing left.
 */
#include "vtl/ships/common/shield_piloting.h"

#include <algorithm>

#include "vtl/battle/pilot/prediction.h"
#include "vtl/ships/common/piloting.h"
#include "vtl/ships/common/ship_state.h"

namespace {

constexpr int kLastMoment = 2;

} // namespace

ShieldWish WeighShieldThreat(EvaluatedObject& threat) {
    if (!IsToBeEvaded(threat))
        return ShieldWish::Weak;
    const Element& weapon = *threat.object;
    if (!weapon.hasFiniteLife()) {
        threat.mode = EvalMode::Pursue;
        return ShieldWish::None;
    }
    if (weapon.massPoints == 0 && !weapon.flags.has(ElementFlag::CrewPod))
        return ShieldWish::None;

    threat.distance = std::max(threat.distance / 2, 1);
    // Dropping the object leaves the common pilot nothing to run from; a massless crew pod is kept
    // and pursued instead.
    if (weapon.massPoints != 0)
        threat.object = nullptr;
    else
        threat.mode = EvalMode::Pursue;
    return ShieldWish::Strong;
}

bool IsTimeToShield(const Element& self, const EvaluatedObject& threat, ShieldWish wish) {
    // A strong wish is judged by distance alone, as the object may be null by now. That distance
    // has been halved: 5 became 2 and raises the shield, 6 became 3 and waits.
    if (wish != ShieldWish::Weak)
        return wish == ShieldWish::Strong && threat.distance <= kLastMoment;
    return threat.within(kLastMoment) &&
           (threat.object->isShip() || PredictCollision(*threat.object, self, kLastMoment, 0) != 0);
}

void ChargeBehindShield(EvaluatedObject& enemy) {
    if (enemy.object && !InfoFlagsOf(*enemy.object).has(ShipInfoFlag::ImmediateWeapon))
        enemy.mode = EvalMode::Pursue;
}
