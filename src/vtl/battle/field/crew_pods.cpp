/*
 * Moves crew between ships by way of pods, green points that creep towards a ship. A launch takes
 * one off the crew for each pod, and a ship that touches the pod gets that one back. A pod without
 * a target first looks for a rescuer and starts moving once it has one.
 */
#include "vtl/battle/field/crew_pods.h"

#include <algorithm>

#include "support/random.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/homing.h"
#include "vtl/battle/panel/gauges.h"

namespace {

constexpr int kPodLife = 300;
constexpr Color kPodGreen{0, 165, 0};
constexpr Color kPodLightGreen{82, 247, 82};

/// How far behind a moving ship its pods start on their way to its hull.
constexpr int kTrailingPixels = 100;

bool TransfersCrew(const Element& ship) {
    return !DescriptorOf(ship).info.flags.has(ShipInfoFlag::NoCrewTransfer);
}

// With a size of 20 and nothing behind, the result lies from -10 to 9; with 100 behind, from 100
// to 119. The lower bound of 1 keeps the modulo from dividing by zero.
int Scatter(int behind, int size) {
    const auto offset = static_cast<int>(Random_next() % static_cast<std::uint32_t>(std::max(size, 1)));
    return offset + (behind != 0 ? behind : -size / 2);
}

/// Slides the pod from somewhere behind the ship up to its hull.
void PlaceAtHull(Element& pod, const Element& ship) {
    const int course = ship.velocity.travelAngle;
    const Vec2 behind = course == kNoAngle ? Vec2{} : AlongAngle(course + kHalfTurn, kTrailingPixels);
    CollisionTrack hull = StandingTrack(ship.next);
    const Extent size = hull.start.frame->size;
    const int x = Scatter(behind.x, size.width);
    const int y = Scatter(behind.y, size.height);

    // The path leads from the scattered point to the ship's own position. Its end is read back
    // after the collision test, which makes the pod start at the hull and not inside it.
    CollisionTrack path{.end = hull.end, .start = {hull.end + Vec2{x, y}, pod.current.frame}};
    Frames_Collide(path, hull, kMaxCollisionSteps);
    pod.current.position = PixelsToWorld(path.end);
}

// The pod's own ship comes first while it has crew, then the nearest target. The facing is only
// there to satisfy the call.
void FindRescuer(Element& pod) {
    if (pod.owner && pod.owner->hasCrew()) {
        pod.target = pod.owner->element;
    } else {
        int facing = 0;
        SteerTowardNearestTarget(pod, facing);
    }
}

} // namespace

void LaunchCrewPods(Element& ship, const Element& other, int count) {
    if (!TransfersCrew(ship))
        return;
    for (int i = 0; i < count; ++i) {
        Element* pod = AppendElement({
            .owner = ship.owner,
            .target = other.owner ? other.owner->element : nullptr,
            .flags = {ElementFlag::CrewPod, ElementFlag::FiniteLife, ElementFlag::Appearing},
            .life = kPodLife,
            .hitPoints = 1,
            .look = PrimKind::Point,
            .color = kPodGreen,
            .images = &SpeckFrames,
            .frameIndex = SpeckFrameIndex(),
            .preprocess = CrewPodFrame,
            .collision = CrewPodCollision,
        });
        // This comes before the crew is reduced, so a full pool costs the ship nobody.
        if (!pod)
            return;
        ChangeShipCrew(ship, -1);
        PlaceAtHull(*pod, ship);
    }
}

void CrewPodFrame(Element& pod) {
    pod.prim().color = pod.prim().color == kPodGreen ? kPodLightGreen : kPodGreen;
    pod.flags.set(ElementFlag::Changed);

    if (!pod.target) {
        FindRescuer(pod);
    } else {
        const Vec2 way = WrappedDelta(pod.next.position, pod.target->next.position);
        // The step is at most one pixel on each axis, whatever the distance: a way of (5, -300)
        // moves the pod by (1, -1) pixels.
        pod.next.position += Vec2{std::clamp(way.x, -1, 1), std::clamp(way.y, -1, 1)} * kUnitsPerPixel;
    }
}

void CrewPodCollision(Element& pod, Element& other, ContactPoints) {
    // The test of hitPoints lets a pod be picked up just once, as the first contact sets them to 0
    // below.
    if (other.isShip() && other.life > 0 && pod.hitPoints > 0 && TransfersCrew(other)) {
        QueueBattleSound(SharedBattleSound(BattleSound::CrewPickup), &other);
        ChangeShipCrew(other, 1);
    }
    // Contact with anything ends the pod, even where nobody is picked up.
    pod.flags.set({ElementFlag::Disappearing, ElementFlag::NonSolid, ElementFlag::Collided});
    pod.hitPoints = 0;
    pod.life = 0;
}

int CountCrewPods() {
    return static_cast<int>(
        std::ranges::count_if(ElementQueue, [](const Element& e) { return e.flags.has(ElementFlag::CrewPod); }));
}
