#include "vtl/ships/common/piloting.h"

void FaceHeavyThreat(EvaluatedObjects& objects) {
    constexpr int kBoarderDistance = 8;
    constexpr int kHeavyDamage = 4;
    constexpr int kLastChance = 2;
    constexpr int kEnemyReach = 16;

    EvaluatedObject& threat = objects.threat;
    if (!IsToBeEvaded(threat) || (threat.object->flags.has(ElementFlag::CrewPod) && !threat.within(kBoarderDistance)))
        return;
    const bool worthAShot = threat.object->massPoints >= kHeavyDamage && threat.distance == kLastChance &&
                            objects.enemy.distance > kEnemyReach;
    if (!threat.object->hasFiniteLife() || worthAShot)
        threat.mode = EvalMode::Pursue;
}
