/*
 * Turns the pilot's evaluated threats into decisions to hold a key, to dodge or to turn and fight.
 */
#include "vtl/ships/common/piloting.h"

#include "vtl/battle/homing.h"
#include "vtl/battle/pilot/prediction.h"
#include "vtl/ships/common/ship_state.h"

void GuideShot(const Element& self, bool onCourse) {
    // On course with the weapon's wait still running, the key is left as it was decided before.
    if (!onCourse || self.owner->weaponCounter == 0)
        SetInput(self, ShipStatus::Weapon, onCourse);
}

// Needs a threat that has an object. A homing crew pod counts at any distance.
bool IsPressing(const Element& self, const EvaluatedObject& threat, int homingDistance) {
    constexpr int kFramesAhead = 3;
    const Element& object = *threat.object;
    if (object.isShip())
        return true;
    // Lasers and lightning show no frames of their ship, and count only when they hit.
    const bool homing = IsHoming(object) && (ShowsWeaponFrames(object) || ShowsSpecialFrames(object));
    return (homing && (threat.within(homingDistance) || object.flags.has(ElementFlag::CrewPod))) ||
           PredictCollision(object, self, kFramesAhead, 0) != 0;
}

void FaceHeavyThreat(EvaluatedObjects& objects) {
    constexpr int kBoarderDistance = 8;
    constexpr int kHeavyDamage = 4;
    constexpr int kLastChance = 2;
    constexpr int kEnemyReach = 16;

    EvaluatedObject& threat = objects.threat;
    if (!IsToBeEvaded(threat) || (threat.object->flags.has(ElementFlag::CrewPod) && !threat.within(kBoarderDistance)))
        return;
    // A shot of mass 4 at distance 2 is turned on when the enemy is at 17, and still evaded when
    // it is at 16. A threat without finite life needs none of this and is pursued whatever its
    // mass.
    const bool worthAShot = threat.object->massPoints >= kHeavyDamage && threat.distance == kLastChance &&
                            objects.enemy.distance > kEnemyReach;
    if (!threat.object->hasFiniteLife() || worthAShot)
        threat.mode = EvalMode::Pursue;
}
