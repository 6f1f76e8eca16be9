/*
 * Runs the flagship's warp by swapping its pre-process function, one picture a call.
 * StartFlagshipExit keeps the kind of exit in PendingExit and hands the element to
 * FlagshipExitDone, which steps the pictures upward and at the last one calls FinishExit to act on
 * that kind. The way in runs the pictures downward in FlagshipWarpAnimation, which then gives the
 * element back to the ordinary ship functions. A passage between the two spaces writes the
 * flagship's position and the SpaceLayer state together.
 */
#include "vtl/travel/hyperspace/flagship_exit.h"

#include <algorithm>
#include <array>

#include "graphics/frame.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/battle/ship/ship_behaviour.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"
#include "vtl/travel/hyperspace/space_objects.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

/// The flagship's pictures: its facings, then the frames in which it warps.
constexpr int kFirstWarpFrame = kFacingCount;
// In universe units, on both axes.
constexpr int kStarSearchRadius = 5;

// clang-format off
constexpr std::array<Point, kQuasispaceStarCount - 1> kQuasispaceExits{{
    {4091, 7748}, {3184, 4906}, {9211, 6104}, {5673, 1207}, {1910, 926}, {8607, 151}, {50, 1647}, {6117, 4131},
    {5658, 9712}, {2302, 3988}, {112, 9409}, {7752, 8906}, {368, 6332}, {9735, 3153}, {5850, 6213},
}};
// clang-format on

FlightExit PendingExit = FlightExit::Star;

int FrameCountOf(const Element& element) {
    return Frame_Count(element.current.frame);
}

// The position and the layer change together, because the same numbers mean another place in the
// other space.
void PlaceFlagshipAt(Point universe, int layer) {
    const DisplayPoint display = UniverseToDisplay(universe);
    GameState.flagship.x = display.x;
    GameState.flagship.y = display.y;
    SetState(State::SpaceLayer, layer);
}

void FinishExit(Element& flagship) {
    // This has to come while the groups still hold their elements, which show who was touched.
    MoveEngagedGroupsToFront();
    ActivityWord.clear(ActivityFlag::BattleRunning);
    switch (PendingExit) {
    case FlightExit::ShipGroup:
        RememberFlagshipFacing();
        FillEncounterFromGroup();
        ActivityWord.set(ActivityFlag::StartEncounter);
        break;
    case FlightExit::Star:
        EnterStarSystem(flagship);
        break;
    case FlightExit::Portal:
        PassPortal();
        break;
    }
    flagship.velocity = {};
    flagship.prim().kind = PrimKind::None;
}

/// Puts the flagship where its picture is, solid and under the player's hand.
void Materialise(Element& flagship) {
    flagship.current = flagship.next;
    RebuildTrack(flagship);
    MarkCollided(flagship);
    flagship.flags.clear(ElementFlag::Collided);
}

// Star number kHyperspaceStarCount + 1 takes exit 0, and kHyperspaceStarCount + 3 takes exit 2,
// {9211, 6104}. A star without an exit leaves the position and the layer as they are.
void LeaveQuasispace(const StarRecord& star) {
    const int index = StarNumber(star) - (kHyperspaceStarCount + 1);
    if (index < 0 || index >= static_cast<int>(kQuasispaceExits.size()))
        return;
    PlaceFlagshipAt(kQuasispaceExits[static_cast<std::size_t>(index)], 0);
}

} // namespace

// Throws std::out_of_range for an index outside the table; a negative one turns into a huge number
// in the cast and throws too.
Point QuasispaceExit(int star) {
    return kQuasispaceExits.at(static_cast<std::size_t>(star));
}

void StartFlagshipExit(const Element& object, Element& flagship, FlightExit kind) {
    flagship.flags.set(ElementFlag::NonSolid);
    flagship.elem_preprocess = FlagshipExitDone;
    flagship.elem_postprocess = nullptr;
    PendingExit = kind;
    const int facing = flagship.owner ? flagship.owner->facing : 0;
    // The number of pictures still to come: the turning steps up to facing 0, then the warp. From
    // facing 3 that is kFacingCount - 3 steps and FrameCount - kFacingCount warp pictures, so
    // FrameCount - 3 in all. The way is divided by it, so that the flagship reaches the object as
    // the last picture shows; the floor of 1 keeps the divisor from being zero.
    const int frames = std::max(FrameCountOf(flagship) + WrapFacing(-facing) - kFacingCount, 1);
    const Vec2 way = DirectDelta(flagship.next.position, object.next.position);
    SetVelocityXY(flagship.velocity, way * kVelocityScale / frames);
}

void FlagshipExitDone(Element& flagship) {
    const int index = flagship.current.frameIndex();
    // The second test keeps the flight from ending while the flagship still turns. From facing 3
    // the pictures run 4, 5 and on to kFacingCount - 1, then 0, then the warp frames.
    if (index + 1 >= FrameCountOf(flagship) && index >= kFirstWarpFrame) {
        FinishExit(flagship);
        return;
    }
    if (index == 0)
        flagship.showFrame(kFirstWarpFrame);
    else if (index < kFirstWarpFrame)
        flagship.showFrame(WrapFacing(index + 1));
    else
        flagship.showFrame(index + 1);
}

void FlagshipWarpAnimation(Element& flagship) {
    // The element's pre-process tells the first call from the later ones: until it is this
    // function, the warp has not been set up.
    if (flagship.elem_preprocess != FlagshipWarpAnimation) {
        // The flag is used up here, so that the next flight warps in as usual.
        if (PreviousActivity.has(ActivityFlag::LoadPending)) {
            PreviousActivity =
                Activity::fromBits(PreviousActivity.bits() & ~Activity{ActivityFlag::LoadPending}.bits());
            Materialise(flagship);
            return;
        }
        flagship.flags.set(ElementFlag::NonSolid);
        flagship.elem_preprocess = FlagshipWarpAnimation;
        flagship.elem_postprocess = nullptr;
        flagship.showFrame(FrameCountOf(flagship) - 1);
        // Later calls read their index from current, so it must start at the last picture as well.
        flagship.current.frame = flagship.next.frame;
        return;
    }

    const int index = flagship.current.frameIndex();
    // The way out in reverse: down through the warp frames, then 0, then kFacingCount - 1 and
    // downward. With facing 3 it stops when 3 comes up; with facing 0 it stops right after the
    // warp.
    const int next = index > kFirstWarpFrame ? index - 1 : index == kFirstWarpFrame ? 0 : WrapFacing(index - 1);
    flagship.showFrame(next);
    if (next < kFirstWarpFrame && next == flagship.owner->facing) {
        flagship.elem_preprocess = ShipFrameUpdate;
        flagship.elem_postprocess = ShipFireWeapons;
        flagship.flags.clear(ElementFlag::NonSolid);
        Materialise(flagship);
    }
}

void EnterStarSystem(Element& flagship) {
    FlagshipLocation& location = GameState.global.location;
    location.savedFacing = location.savedPlanet = location.savedOrbit = 0;
    SetState(State::TraderCalled, 0);
    // In hyperspace the system is entered later through the flag, and the autopilot target stays.
    // In quasispace the star is looked up around the flagship, and without one the flagship stays
    // where it is.
    if (!InQuasispace()) {
        ActivityWord.set(ActivityFlag::EnterSolarSystem);
        SetState(State::BattlePlanet, 0);
        return;
    }
    location.autopilotTarget = kNoLocation;
    const StarRecord* star =
        FindStarNear(nullptr, FlagshipUniversePoint(flagship), kStarSearchRadius, kStarSearchRadius);
    if (!star)
        return;
    CurrentStar = star;
    if (Point{star->x, star->y} == kQuasispaceMeeting)
        ActivityWord.set(ActivityFlag::StartEncounter);
    else
        LeaveQuasispace(*star);
}

void PassPortal() {
    GameState.global.location.savedFacing = 0;
    SetState(State::TraderCalled, 0);
    GameState.global.location.autopilotTarget = kNoLocation;
    if (!InQuasispace()) {
        // Closes the player's portal, or OpenPortals would go on showing it.
        SetState(State::OwnPortal, 0);
        PlaceFlagshipAt(kQuasispacePortal, 3);
    } else {
        PlaceFlagshipAt(kHyperspacePortal, 0);
    }
}

// Stored plus one, so that facing 0 is kept as 1 and differs from the 0 that EnterStarSystem and
// PassPortal write.
void RememberFlagshipFacing() {
    const Element* flagship = GetFlagshipElement();
    if (flagship && flagship->owner)
        GameState.global.location.savedFacing = static_cast<std::uint16_t>(flagship->owner->facing + 1);
}

// Keeps the order within both parts: with B and D engaged, A B C D becomes B D A C. The mark
// insertBefore stays on the first group that is not engaged, and the successor is read before a
// move changes the links.
void MoveEngagedGroupsToFront() {
    LinkQueue<NpcGroup>& queue = GameState.global.hyperspaceGroupQueue;
    NpcGroup* insertBefore = queue.head;
    for (NpcGroup* group = queue.head; group;) {
        NpcGroup* following = group->succ;
        if (group->element && group->element->target) {
            if (group == insertBefore) {
                insertBefore = following;
            } else {
                DetachLink(queue, *group);
                InsertLinkBefore(queue, *group, insertBefore);
            }
        }
        group = following;
    }
    // With the elements forgotten, a second call finds no engaged group and leaves the order
    // alone.
    for (NpcGroup& group : queue)
        group.element = nullptr;
}

Element* GetFlagshipElement() {
    for (Element& element : ElementQueue)
        if (element.isShip())
            return &element;
    return nullptr;
}
