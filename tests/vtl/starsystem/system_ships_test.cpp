#include "vtl/starsystem/system_ships.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/random.h"
#include "tests/vtl/fixtures/plain_races.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/starsystem/group_flight.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/starsystem/view_geometry.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/groups/system_layout.h"

namespace {

constexpr std::uint8_t kRace = 3;
constexpr std::uint8_t kOtherRace = 5;
constexpr int kFrameLimit = 5000;

// The planets of a made-up system, in the outer view's orbit space.
std::array<Point, 3> Planets{Point{4000, 0}, Point{-3000, 2000}, Point{0, -6000}};
int PlanetsShown = 3;

int CountPlanets() {
    return PlanetsShown;
}
Point PlanetAt(int planet) {
    return Planets[static_cast<std::size_t>(planet)];
}

std::uint8_t Task(GroupTask task, std::uint8_t flags = 0) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(task) | flags);
}

/// Groups of a game without content, in a system of three planets, with the flagship far from all of them.
class SystemGroups : public testing::Test {
protected:
    SystemGroups() {
        CurrentSystemLayout = {.planetCount = CountPlanets, .planetOrbitPoint = PlanetAt};
        PlanetsShown = 3;
        Random_seed(1234);
        ActivityWord = Activity{ActivityCode::SolarSystem};
        GameState.global.location.systemPosition = {-16000, 16000};
    }
    ~SystemGroups() override {
        CurrentSystemLayout = {};
        ResetLinkPool(GameState.global.systemGroupQueue);
        PendingEngagement = 0;
        PendingRaceOrder = -1;
        ActivityWord = Activity{};
    }

    static SystemGroup& AddGroup(std::uint8_t race, GroupTask task, std::uint8_t target, std::uint8_t view, Point at) {
        SystemGroup& group = *AddSystemGroup(GameState.global.systemGroupQueue, race);
        group.task = Task(task);
        group.target = target;
        group.view = view;
        group.x = at.x;
        group.y = at.y;
        group.alive = 1;
        group.slot = static_cast<std::uint8_t>(QueueLength(GameState.global.systemGroupQueue));
        return group;
    }

    PlainRaces races;
    GroupSky sky{.shownView = 0, .outerScale = kWholeSystemScale, .flagship = {-16000, 16000}};
};

TEST_F(SystemGroups, OrdersHuntResumeAndSendOnlyTheGroupsOfTheRace) {
    SystemGroup& mine = AddGroup(kRace, GroupTask::Tour, 2, 0, {});
    SystemGroup& other = AddGroup(kOtherRace, GroupTask::Orbit, 3, 0, {});
    mine.task |= kGroupOrdered;

    SetRaceGroupOrders(kRace, 0);
    EXPECT_EQ(mine.task, Task(GroupTask::Tour)) << "a hunt clears the orders";
    EXPECT_EQ(mine.target, 0);
    EXPECT_EQ(mine.phase, 2) << "the target is kept while the group hunts";
    EXPECT_EQ(other.target, 3);
    EXPECT_EQ(other.task, Task(GroupTask::Orbit));

    SetRaceGroupOrders(kRace, 255);
    EXPECT_EQ(mine.task, Task(GroupTask::Tour, kGroupOrdered));
    EXPECT_EQ(mine.target, 2) << "resuming brings the target back";
    EXPECT_LE(mine.phase, 15);
    EXPECT_EQ(mine.wait % 16, 0);
    EXPECT_LE(mine.wait, 64);

    SetRaceGroupOrders(kRace, 3);
    EXPECT_EQ(mine.target, 3);
    EXPECT_EQ(mine.task, Task(GroupTask::Tour, kGroupOrdered));
}

TEST_F(SystemGroups, ResumingKeepsTheWaitOfAWaitingGroupAndGivesOtherTasksNone) {
    SystemGroup& waiting = AddGroup(kRace, GroupTask::Tour, 1, 0, {});
    SystemGroup& orbiting = AddGroup(kRace, GroupTask::Orbit, 1, 0, {});
    waiting.task |= kGroupWaiting;
    waiting.wait = 100;
    orbiting.wait = 7;
    SetRaceGroupOrders(kRace, 255);
    EXPECT_EQ(waiting.wait, 100);
    EXPECT_EQ(orbiting.wait, 0);
}

TEST_F(SystemGroups, ATouringGroupPassesItsWaitInWaypointsBeforeItChoosesAPlanet) {
    PlanetsShown = 1;
    SystemGroup& group = AddGroup(kRace, GroupTask::Tour, 1, 1, {});
    group.wait = 32;
    const Point first = Point{0, 0} + AlongAngle(4, 2400);
    group.x = first.x;
    group.y = first.y;
    GroupFlight flight{.group = &group};

    int waypoints = 0;
    std::uint8_t phase = group.phase;
    for (int frame = 0; frame < kFrameLimit && waypoints < 40; ++frame) {
        FlySystemGroup(flight, sky);
        if (group.phase != phase) {
            phase = group.phase;
            ++waypoints;
            if (waypoints <= 32) {
                EXPECT_EQ(group.wait, 32 - waypoints) << "waypoint " << waypoints;
            }
        }
    }
    ASSERT_EQ(waypoints, 40);
    EXPECT_EQ(group.target, 1) << "the one planet was drawn again";
    EXPECT_EQ(group.view, 1) << "so the group goes on circling";
    EXPECT_EQ(flight.stepCounter, 255);
}

TEST_F(SystemGroups, ATouringGroupLeavesForThePlanetItDraws) {
    SystemGroup& group = AddGroup(kRace, GroupTask::Tour, 1, 1, Point{0, 0} + AlongAngle(4, 2400));
    GroupFlight flight{.group = &group};
    int frame = 0;
    while (frame < kFrameLimit && group.view == 1)
        FlySystemGroup(flight, sky), ++frame;
    ASSERT_LT(frame, kFrameLimit);
    EXPECT_EQ(group.view, 0);
    EXPECT_EQ(Point(group.x, group.y), Planets[0]) << "it comes out at its old planet";
    EXPECT_NE(group.target, 1);
    while (frame < kFrameLimit && group.view == 0)
        FlySystemGroup(flight, sky), ++frame;
    EXPECT_EQ(group.view, group.target) << "and goes into the new one's inner view";
}

TEST_F(SystemGroups, AGroupEnteringItsTargetWhileMovingRightAppearsJustBeyondTheLeftEdge) {
    SystemGroup& group = AddGroup(kRace, GroupTask::Orbit, 1, 0, {1000, 0});
    GroupFlight flight{.group = &group};
    int frame = 0;
    while (frame < kFrameLimit && group.view == 0)
        FlySystemGroup(flight, sky), ++frame;
    ASSERT_EQ(group.view, 1);
    const Point display = OrbitToDisplayPoint({group.x, group.y}, kWholeSystemScale);
    EXPECT_LT(display.x, 0);
    EXPECT_GT(display.x, -kSystemViewWidth / 8);
    EXPECT_EQ(display.y, kSystemViewCentre.y);
    EXPECT_EQ(group.phase, ((16 + 34) >> 2) & 15) << "it makes for the far side of the planet";
}

TEST_F(SystemGroups, OuterViewsCloserToTheStarSlowTheGroupsDown) {
    const struct {
        int scale;
        int divisor;
    } cases[] = {{8192, 1}, {4096, 2}, {2048, 2}, {1024, 4}};
    for (const auto& c : cases) {
        ResetLinkPool(GameState.global.systemGroupQueue);
        SystemGroup& group = AddGroup(kRace, GroupTask::Orbit, 0, 0, {0, 0});
        GroupFlight flight{.group = &group};
        GroupSky near = sky;
        near.outerScale = c.scale;
        near.flagship = {8000, 0};
        FlySystemGroup(flight, near);
        const Point before{group.x, group.y};
        FlySystemGroup(flight, near);
        EXPECT_EQ(group.x - before.x, GroupCruisingSpeed(kRace) / c.divisor) << c.scale;
        EXPECT_EQ(group.y, before.y) << c.scale;
    }
}

TEST_F(SystemGroups, AGroupThatSeesTheFlagshipSetsItsWholeRaceHunting) {
    SystemGroup& watcher = AddGroup(kRace, GroupTask::Orbit, 1, 0, {1000, 1000});
    SystemGroup& kin = AddGroup(kRace, GroupTask::Tour, 2, 2, {});
    SystemGroup& stranger = AddGroup(kOtherRace, GroupTask::Orbit, 1, 0, {1000, 1100});
    GroupFlight flight{.group = &watcher};
    GroupSky close = sky;
    close.flagship = {1000, 1000 + 1199};
    FlySystemGroup(flight, close);
    EXPECT_EQ(watcher.target, 0);
    EXPECT_EQ(kin.target, 0);
    EXPECT_EQ(kin.phase, 2);
    EXPECT_EQ(stranger.target, 1);

    SystemGroup& far = AddGroup(kOtherRace, GroupTask::Orbit, 1, 0, {1000, 1000});
    GroupFlight farFlight{.group = &far};
    close.flagship = {1000, 1000 + 1200};
    FlySystemGroup(farFlight, close);
    EXPECT_EQ(far.target, 1) << "1200 is out of sight";
}

TEST_F(SystemGroups, ALeavingGroupIsGoneOnceItLeavesTheWholeSystem) {
    SystemGroup& group = AddGroup(kRace, GroupTask::Leave, 0, 1, {100, 100});
    GroupFlight flight{.group = &group};
    GroupFrame frame;
    int frames = 0;
    while (frames < kFrameLimit && !frame.gone)
        frame = FlySystemGroup(flight, sky), ++frames;
    ASSERT_TRUE(frame.gone);
    EXPECT_EQ(group.alive, 0);
    EXPECT_EQ(group.view, 0) << "it left the planet's view first";
}

TEST_F(SystemGroups, AWaitingGroupBlinksUntouchablyAndThenResumes) {
    SystemGroup& group = AddGroup(kRace, GroupTask::Orbit, 1, 0, {5000, 5000});
    group.task |= kGroupWaiting;
    group.wait = 4;
    GroupFlight flight{.group = &group};
    std::vector<bool> shown;
    for (int frame = 0; frame < 3; ++frame) {
        const GroupFrame result = FlySystemGroup(flight, sky);
        EXPECT_FALSE(result.solid);
        shown.push_back(result.shown);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(FlySystemGroup(flight, sky).solid);
    EXPECT_EQ(group.task & kGroupWaiting, 0);
}

/// The elements of the view, without pictures.
class SystemElements : public SystemGroups {
protected:
    SystemElements() {
        CreateLinkPool(ElementQueue, kMaxElements);
        ResetElementEngine();
        // As on entering a system, which also forgets the elements that groups of an earlier one had.
        SpawnSolarSystemShips();
        flagship = &*ElementQueue.begin();
    }
    ~SystemElements() override {
        ResetElementEngine();
        DestroyLinkPool(ElementQueue);
    }

    Element* flagship = nullptr;
};

TEST_F(SystemElements, WhicheverHearsOfTheTouchSecondRequestsTheEncounter) {
    for (const bool groupFirst : {true, false}) {
        ResetElementEngine();
        ResetLinkPool(GameState.global.systemGroupQueue);
        ActivityWord = Activity{ActivityCode::SolarSystem};
        PendingEngagement = 0;
        flagship = MakeFlagshipSystemElement();
        AddGroup(kOtherRace, GroupTask::Orbit, 1, 0, {});
        SystemGroup& group = AddGroup(kRace, GroupTask::Orbit, 2, 0, {});
        Element& element = *MakeSystemGroupElement(group);
        if (groupFirst) {
            GroupElementCollision(element, *flagship, {});
            EXPECT_FALSE(ActivityWord.has(ActivityFlag::StartEncounter));
            FlagshipGroupCollision(*flagship, element, {});
        } else {
            FlagshipGroupCollision(*flagship, element, {});
            EXPECT_FALSE(ActivityWord.has(ActivityFlag::StartEncounter));
            GroupElementCollision(element, *flagship, {});
        }
        EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter)) << groupFirst;
        EXPECT_EQ(PendingEngagement, 2) << groupFirst;
        EXPECT_EQ(group.task, Task(GroupTask::Orbit, kGroupOrdered | kGroupWaiting)) << groupFirst;
        EXPECT_EQ(group.wait, 100) << groupFirst;
    }
}

TEST_F(SystemElements, NothingIsTouchedWhileAnEncounterIsRequested) {
    SystemGroup& group = AddGroup(kRace, GroupTask::Orbit, 2, 0, {});
    Element& element = *MakeSystemGroupElement(group);
    ActivityWord.set(ActivityFlag::StartEncounter);
    GroupElementCollision(element, *flagship, {});
    FlagshipGroupCollision(*flagship, element, {});
    EXPECT_EQ(PendingEngagement, 0);
    EXPECT_EQ(group.task, Task(GroupTask::Orbit));
    EXPECT_FALSE(element.flags.has(ElementFlag::Collided));
    EXPECT_FALSE(flagship->flags.has(ElementFlag::Collided));
}

TEST_F(SystemElements, AGroupThatRunsIntoAMovingOneStepsBack) {
    SystemGroup& runner = AddGroup(kRace, GroupTask::Orbit, 1, 0, {500, 500});
    SystemGroup& mover = AddGroup(kOtherRace, GroupTask::Orbit, 1, 0, {600, 500});
    Element& a = *MakeSystemGroupElement(runner);
    Element& b = *MakeSystemGroupElement(mover);
    SystemGroupFrame(a);
    SystemGroupFrame(b);
    ASSERT_NE(Point(runner.x, runner.y), (Point{500, 500})) << "both have moved";
    GroupElementCollision(a, b, {});
    GroupElementCollision(b, a, {});
    EXPECT_EQ(Point(runner.x, runner.y), (Point{500, 500}));
    EXPECT_EQ(a.next.position, a.current.position);
    EXPECT_NE(Point(mover.x, mover.y), (Point{600, 500})) << "the other keeps its move";
    EXPECT_FALSE(b.flags.has(ElementFlag::Collided));
}

TEST_F(SystemElements, TheFlagshipCannotBeTouchedDuringTheGraceAfterABattle) {
    SetState(State::TouchGraceFrames, 3);
    ResetElementEngine();
    flagship = MakeFlagshipSystemElement();
    EXPECT_TRUE(flagship->flags.has(ElementFlag::NonSolid));
    for (int frame = 0; frame < 3; ++frame) {
        FlagshipSystemFrame(*flagship);
        EXPECT_TRUE(flagship->flags.has(ElementFlag::NonSolid)) << frame;
    }
    EXPECT_EQ(GetState(State::TouchGraceFrames), 0);
    FlagshipSystemFrame(*flagship);
    EXPECT_FALSE(flagship->flags.has(ElementFlag::NonSolid));
}

TEST_F(SystemElements, TheFlagshipCannotBeTouchedInTheFrameInWhichItEntersAView) {
    SystemVisit visit;
    visit.listShown = visit.moons.data();
    visit.currentBody = &visit.planets[1];
    CurrentSystem = &visit;
    FlagshipSystemFrame(*flagship);
    EXPECT_TRUE(flagship->flags.has(ElementFlag::NonSolid)) << "the planet's view was entered";
    FlagshipSystemFrame(*flagship);
    EXPECT_FALSE(flagship->flags.has(ElementFlag::NonSolid));
    CurrentSystem = nullptr;
}

TEST_F(SystemElements, TheGroupsTakeTurnsAtBeingDrawnOnTop) {
    Element& first = *MakeSystemGroupElement(AddGroup(kRace, GroupTask::Orbit, 1, 0, {}));
    Element& second = *MakeSystemGroupElement(AddGroup(kRace, GroupTask::Orbit, 1, 0, {}));
    for (int frame = 0; frame < 41; ++frame)
        FlagshipSystemFrame(*flagship);
    EXPECT_EQ(flagship->succ, &first);
    FlagshipSystemFrame(*flagship);
    EXPECT_EQ(flagship->succ, &second);
    EXPECT_EQ(second.succ, &first) << "the one behind the flagship went to the end";
}

TEST_F(SystemElements, SpawningLetsThePendingRaceHuntAndMakesAnElementForEachGroupStillThere) {
    SystemGroup& hunter = AddGroup(kRace, GroupTask::Orbit, 2, 0, {});
    SystemGroup& gone = AddGroup(kOtherRace, GroupTask::Orbit, 2, 0, {});
    gone.alive = 0;
    PendingRaceOrder = kRace;
    ResetElementEngine();
    SpawnSolarSystemShips();
    EXPECT_EQ(PendingRaceOrder, -1);
    EXPECT_EQ(hunter.target, 0);
    EXPECT_EQ(gone.target, 2);
    EXPECT_EQ(QueueLength(ElementQueue), 2) << "the flagship and one group";
}

} // namespace
