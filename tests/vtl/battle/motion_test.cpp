/*
 * Checks the arithmetic under all movement: angles from vectors, the sine table, shortest paths
 * across the arena's edges, fractional velocity and thrust. The functions are called directly on
 * plain values, with no battle running. Angles count 64 to a turn and facings 16, both clockwise
 * from straight up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vtl/battle/engine/arena.h"
#include "vtl/battle/engine/velocity.h"
#include "vtl/battle/ship/thrust.h"

TEST(Angles, DeltasGiveTheirAngles) {
    // Right is 16, down 32 and left 48. The zero vector has no direction and gives 64, one past
    // the last real angle.
    const struct {
        Vec2 delta;
        int angle;
    } cases[] = {{{1, 0}, 16}, {{0, 1}, 32}, {{-1, 0}, 48}, {{0, -1}, 0}, {{1, -1}, 8}, {{-7, 7}, 40}, {{0, 0}, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(c.delta.angle(), c.angle) << c.delta.x << "," << c.delta.y;
}

TEST(Angles, TheTablesAgreeWithTrigonometryAndEachOther) {
    for (int angle = 0; angle < kFullTurn; ++angle) {
        EXPECT_NEAR(SineTable[angle], -16384 * std::cos(2 * std::numbers::pi * angle / kFullTurn), 1) << angle;
        EXPECT_EQ(AlongAngle(angle - kFullTurn, 1000).angle(), angle);
    }
    // The exact value is about -15678.51, so the table holds it cut towards zero, not rounded.
    EXPECT_EQ(SineTable[3], -15678);
}

TEST(Arena, TheShortestWayMayCrossAnEdge) {
    // Going right by 8180 is longer than going left by 12 in an arena 8192 wide; vertically, -7650
    // + 7680 gives 30. At exactly half the size, as in the next check, the positive way is kept.
    EXPECT_EQ(WrappedDelta({10, 7670}, {8190, 20}), (Vec2{-12, 30}));
    EXPECT_EQ(WrappedDelta({0, 0}, {4096, 3840}), (Vec2{4096, 3840}));
    EXPECT_EQ(WrapIntoArena({-1, kArenaHeight}), Point(kArenaWidth - 1, 0));
}

TEST(Velocity, FractionsAreCarriedUntilTheyMakeAUnit) {
    Velocity velocity;
    SetVelocityXY(velocity, {-5, 70});
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{-5, 70}));
    EXPECT_EQ(velocity.x.stepWord(), 0x0AFF);
    EXPECT_EQ(DisplacementOver(velocity, 32), (Vec2{-5, 70}));
    // Each frame adds -5/32 of a unit: six frames make -30/32 and show nothing, the seventh makes
    // -35/32 and moves one unit.
    for (int frame = 1; frame <= 7; ++frame)
        EXPECT_EQ(StepVelocityXY(velocity, 1).x, frame == 7 ? -1 : 0) << frame;
}

TEST(Velocity, StoppingLeavesNoAngle) {
    Velocity velocity;
    SetVelocityByFacing(velocity, 1, 4);
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{32, 0}));
    AddVelocityXY(velocity, {-32, 0});
    EXPECT_EQ(velocity, Velocity{.travelAngle = kNoAngle});
}

TEST(Thrust, KeepsToTheTopSpeedExceptInAGravityWell) {
    constexpr int kRight = 4;
    constexpr int kDown = 8;
    // A step holds the facing, top speed, gain per frame and current status. Thrust across the
    // course at the limit takes the gain of 8 off the old direction and adds half of it to the new
    // one: 30 becomes 22 and 4. Beyond the limit the same rule applies, so 60 becomes 52 and 4. In
    // a well 60 + 8 = 68 is allowed, but from 70 nothing is added.
    const struct {
        const char* name;
        int speed;
        ThrustStep step;
        Vec2 result;
        CombatShipStatus limit;
    } cases[] = {
        {"below the limit", 10, {kRight, 30, 8}, {18, 0}, {}},
        {"reaching it", 28, {kRight, 30, 8}, {30, 0}, ShipStatus::AtTopSpeed},
        {"without inertia", 28, {kDown, 30, 30}, {0, 30}, ShipStatus::AtTopSpeed},
        {"in a well", 60, {kRight, 30, 8, ShipStatus::InGravityWell}, {68, 0}, kThrustLimit},
        {"at the well's limit", 70, {kRight, 30, 8, ShipStatus::InGravityWell}, {70, 0}, ShipStatus::AtTopSpeed},
        {"sideways at the limit", 30, {kDown, 30, 8, ShipStatus::AtTopSpeed}, {22, 4}, {}},
        {"sideways beyond it", 60, {kDown, 30, 8, kThrustLimit}, {52, 4}, kThrustLimit},
        {"braking beyond it", 60, {-kRight, 30, 8, kThrustLimit}, {52, 0}, kThrustLimit},
    };
    for (const auto& c : cases) {
        Velocity velocity;
        SetVelocityByFacing(velocity, c.speed, kRight);
        EXPECT_EQ(ApplyThrust(velocity, c.step), c.limit) << c.name;
        EXPECT_EQ(GetVelocityXY(velocity), c.result * kVelocityScale) << c.name;
    }
}
