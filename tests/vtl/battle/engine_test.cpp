/*
 * Tests the battle engine frame by frame: bouncing, hits, the order in which new elements are
 * processed, the limits of the element pool and the camera. Engine tests start from the duel
 * fixture, with both ships arrived and facing each other, whereas Camera tests build battles of
 * their own because zoom and drawing are part of the setup. Typical tests place ships or elements,
 * step a known number of frames and look at the elements directly. Callbacks are lambdas without
 * captures, so they reach the battle through static functions and hand back elements through the
 * two globals below.
 */
#include <array>

#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/engine/camera.h"
#include "vtl/battle/engine/collisions.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/field/battle_art.h"

namespace {

using Engine = DuelTest;
using Camera = BattleTest;

Element* Marker = nullptr;
std::array<Element*, 2> Lasers{};

TEST_F(Engine, ShipsOfEqualMassTradeVelocitiesHeadOn) {
    battle.faceOff(600);
    SetVelocityByFacing(first.velocity, 30, 4);
    // At 30 a frame the gap of 600 is crossed within 20 frames, so the limit of 30 leaves room for
    // the meeting.
    ASSERT_TRUE(battle.runUntil([&] { return second.velocity != Velocity{}; }, 30));
    EXPECT_NEAR(GetVelocityXY(second.velocity).x, 30 * kVelocityScale, 2 * kVelocityScale);
    // An even trade would leave the first ship at rest, but a minimum speed after a bounce sends
    // it back instead.
    EXPECT_EQ(GetVelocityXY(first.velocity), (Vec2{-127, 0})) << "nothing leaves a bounce more slowly";
    EXPECT_EQ(battle.crew(0), kTrainerCrew);
}

TEST_F(Engine, BodiesThatStayWedgedDoNotGatherSpeedForEver) {
    battle.faceOff(100);
    SetVelocityByFacing(first.velocity, 30, 4);
    for (int frame = 0; frame < 20; ++frame)
        BounceElements(first, second);
    EXPECT_LE(GetVelocityXY(first.velocity).length(), 128 * kVelocityScale);
}

TEST_F(Engine, AFastShotHitsOnlyTheFirstThingInItsPath) {
    const auto rock = [&](int x) {
        return AppendElement({.flags = ElementFlag::Appearing,
                              .life = 1,
                              .hitPoints = 9,
                              .massPoints = 3,
                              .position = kArenaCentre + Vec2{x, 0},
                              .images = &AsteroidFrames});
    };
    // The farther rock is appended first, so the order in the queue is the opposite of the order
    // along the shot. A hit on the first match in the queue would strike the wrong one.
    const Element* farther = rock(600);
    const Element* nearer = rock(200);
    battle.step();
    // The laser reaches 900 and so crosses both rocks, at 200 and 600. Its damage of 2 takes the
    // nearer from 9 to 7.
    InsertLinkBefore(ElementQueue, *CreateLaserElement({.origin = kArenaCentre, .extent = {900, 0}, .damage = 2}),
                     ElementQueue.head);
    battle.step();
    EXPECT_EQ(nearer->hitPoints, 7);
    EXPECT_EQ(farther->hitPoints, 9);
}

TEST_F(Engine, ShipsThatOverlapCanStillPart) {
    battle.faceOff(8);
    SetVelocityByFacing(first.velocity, 20, 0);
    // Thirty frames at 20 make 600, so a distance above 400 allows for some loss but not for ships
    // that hold each other fast.
    battle.step(30);
    EXPECT_GT(WrappedDelta(first.current.position, second.current.position).length(), 400);
}

TEST_F(Engine, WhatCallbacksMakeKeepsItsPlaceWhileTheCameraMoves) {
    const struct {
        const char* name;
        ElementSpec maker;
    } cases[] = {
        {"behind the pre-process pass",
         {.life = 3,
          .preprocess = [](Element& self) { Marker = PrependElement({.life = 1, .position = self.next.position}); }}},
        {"in the post-process pass",
         {.life = 3,
          .postprocess = [](Element& self) { Marker = AppendElement({.life = 1, .position = self.next.position}); }}},
    };
    // The moving ship makes the camera shift the world. Positions are therefore compared with
    // those of the second ship, which stands still: a shift common to all elements cancels out,
    // while an element that missed it or got it twice would show.
    SetVelocityByFacing(first.velocity, 40, 0);
    for (const auto& c : cases) {
        const Element* maker = AppendElement(c.maker);
        const Vec2 fromSecond = WrappedDelta(second.current.position, maker->current.position);
        battle.step(2);
        // The marker starts with a life of 1, so 0 means that it has had its turn already,
        // whichever pass was running when it was made.
        EXPECT_EQ(Marker->life, 0) << c.name << ": it was processed in the same frame";
        EXPECT_EQ(Marker->current.position, maker->current.position) << c.name;
        EXPECT_EQ(WrappedDelta(second.current.position, maker->current.position), fromSecond) << c.name;
        // Together with the two steps before, this outlasts the maker's life of 3, so it makes no
        // more markers during the next case.
        battle.step(3);
    }
}

TEST_F(Engine, TestingANewShotDoesNotMoveAnythingASecondTime) {
    SetVelocityByFacing(second.velocity, 40, 4);
    battle.tap(0, BattleKey::Weapon);
    // The second ship moves 40 away in the one frame. If the test of the shot moved it again, the
    // distance would be 3080 instead of 3040.
    EXPECT_EQ(WrappedDelta(first.next.position, second.next.position).x, kApart + 40);
}

TEST_F(Engine, ALaserFiredByATriggerHitsInTheSameFrameAsAShotLeaves) {
    // The laser is made when its trigger dies, aimed at where the ship will be at the end of this
    // frame. Loss of crew after a single tap shows that a laser made so late is still tested for
    // hits in that frame.
    static constexpr auto kFire = [](Element& trigger) {
        const Point aim = HeadlessBattle::element(1).next.position;
        Element* laser = CreateLaserElement({.origin = aim - Vec2{0, 400}, .extent = {0, 400}, .side = trigger.side});
        AppendLink(ElementQueue, *laser);
    };
    battle.descriptor(0).callbacks.ship_postprocess = [](Element&) { AppendElement({.death = kFire}); };
    battle.tap(1, BattleKey::Weapon);
    EXPECT_EQ(battle.crew(1), kTrainerCrew - 1);
}

TEST_F(Engine, OfWhatCallbacksMakeOnlyTheFirstKeepsTheMarkOfItsHitIntoTheNextFrame) {
    ASSERT_EQ(ElementQueue.head, &first) << "so that the target has taken its place when the shots are made";
    battle.descriptor(1).callbacks.ship_postprocess = [](Element& ship) {
        const Point aim = HeadlessBattle::element(0).current.position;
        for (Element*& laser : Lasers) {
            laser = CreateLaserElement(
                {.origin = aim - Vec2{0, 400}, .extent = {0, 400}, .side = ship.side, .flags = ElementFlag::SparesKin});
            AppendLink(ElementQueue, *laser);
        }
        // The callback removes itself after its first run, so there are exactly two lasers.
        HeadlessBattle::descriptor(1).callbacks.ship_postprocess = nullptr;
    };
    battle.step();
    // Both lasers hit, one crew member each. The difference lies in the mark alone, which the
    // first still bears after the step.
    EXPECT_EQ(battle.crew(0), kTrainerCrew - 2);
    EXPECT_TRUE(Lasers[0]->flags.has(ElementFlag::Collided)) << "it was not pre-processed when the pass met it";
    EXPECT_FALSE(Lasers[1]->flags.has(ElementFlag::Collided));
}

TEST_F(Engine, NothingKeepsAReleasedElementAsItsTarget) {
    Element* brief = AppendElement({.life = 1});
    const Element* seeker = AppendElement({.target = brief, .life = 9});
    // The target's life of 1 runs out within these two frames while the seeker lives on, so its
    // pointer must have been cleared by then.
    battle.step(2);
    EXPECT_EQ(seeker->target, nullptr);
}

TEST_F(Engine, AFullPoolLosesTheNewElementAndNothingElse) {
    battle.runUntil([] { return QueueLength(ElementQueue) == 4; }); // The ships and their reticles.
    // Reticles are switched off and a frame is stepped before the pool is filled, so that they do
    // not figure in the counts below.
    opt_reticles = false;
    battle.step();
    battle.fillPool();
    battle.tap(0, {BattleKey::Weapon, BattleKey::Thrust});
    EXPECT_EQ(QueueLength(ElementQueue), kMaxElements);
    EXPECT_EQ(battle.count(IsShot), 0);
    // The energy for the shot is spent although the shot found no place. Thrust works as usual.
    EXPECT_EQ(battle.energy(0), kTrainerEnergy - 2);
    EXPECT_GT(GetVelocityXY(first.velocity).x, 0);

    // Even with the pool full, losing a ship must still lead to the end of the battle.
    battle.damage(1, kTrainerCrew);
    EXPECT_TRUE(battle.runUntil([&] { return battle.over(); }));
    EXPECT_EQ(battle.winner(), 0);
}

TEST_F(Camera, TheZoomFollowsTheDistanceBetweenTheShips) {
    const struct {
        BattleZoom mode;
        std::vector<int> distances;
        std::vector<int> zooms;
    } cases[] = {
        {BattleZoom::Step, {4000, 2000, 1900, 2048, 600}, {2, 2, 1, 1, 0}},
        {BattleZoom::Smooth, {4000, 1200, 400}, {1024, 600, 256}},
    };
    // The order of distances matters, since Step depends on the zoom before: 2000 stays at 2 when
    // coming from 4000, yet the greater 2048 stays at 1 when coming from 1900. Smooth gives half
    // the distance within 256 and 1024, so 1200 becomes 600 and 400 stops at 256.
    for (const auto& c : cases) {
        BattleSetup setup = Duel();
        setup.zoom = c.mode;
        HeadlessBattle battle{setup};
        battle.warpIn();
        std::vector<int> zooms;
        for (const int distance : c.distances) {
            battle.faceOff(distance);
            battle.step();
            zooms.push_back(CurrentZoom);
            const Point left = battle.element(0).prim().point;
            const Point right = battle.element(1).prim().point;
            // The two x values add up to the width when the midpoint between the ships is in the
            // centre of the view.
            EXPECT_NEAR(left.x + right.x, kPlayArea.width, 2) << distance;
            EXPECT_GE(left.x, 0) << distance;
        }
        EXPECT_EQ(zooms, c.zooms);
    }
}

TEST_F(Camera, AZoomedFrameLeavesNothingOfTheOneBefore) {
    BattleSetup setup = Duel();
    setup.drawn = true;
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.step(12);
    const auto pictureAt = [&](int distance) {
        battle.faceOff(distance);
        battle.step();
        return ScreenPixels({{0, 0}, kPlayArea});
    };
    // Each picture of 800 thus follows one at another distance: first 900, later 2400. If anything
    // of the wider view were left over, the last comparison would differ. The check in the middle
    // shows that the zoom does change the picture.
    pictureAt(900);
    const std::vector<Color> before = pictureAt(800);
    EXPECT_FALSE(pictureAt(2400) == before);
    EXPECT_TRUE(pictureAt(800) == before);
}

TEST_F(Camera, AtSpeedOnlyEveryThirdFrameIsDrawn) {
    BattleSetup setup = Duel();
    setup.drawn = true;
    HeadlessBattle battle{setup};
    battle.warpIn();
    battle.faceOff(400);
    // Constant thrust keeps the scene changing, so a frame that is drawn differs from the one
    // before and an unchanged screen means a frame that was left out.
    battle.hold(0, BattleKey::Thrust);
    SetBattleSpeed(3);
    std::string drawn;
    for (int i = 0; i < 7; ++i) {
        const std::vector<Color> before = ScreenPixels({{0, 0}, kPlayArea});
        battle.step();
        drawn += ScreenPixels({{0, 0}, kPlayArea}) != before ? 'x' : '.';
    }
    // Frames 0, 3 and 6 are drawn.
    EXPECT_EQ(drawn, "x..x..x");
}

} // namespace
