#include "vtl/starsystem/system_flight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "vtl/battle/engine/velocity.h"
#include "vtl/starsystem/system_geometry.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

constexpr int kUp = 0;
constexpr int kRight = 16;

TEST(SystemFlight, DrivesSetTheTopSpeedAndJetsTheTurnWait) {
    const struct {
        int drives;
        int jets;
        int maxSpeed;
        int turnWait;
    } cases[] = {{11, 8, 128, 1}, {0, 0, 40, 17}, {1, 3, 48, 11}};
    for (const auto& c : cases) {
        FlagshipRecord flagship;
        flagship.driveSlots.fill(FlagshipModule::EmptyDriveSlot);
        flagship.jetSlots.fill(FlagshipModule::EmptyJetSlot);
        std::fill_n(flagship.driveSlots.begin(), c.drives, FlagshipModule::DriveUnit);
        std::fill_n(flagship.jetSlots.begin(), c.jets, FlagshipModule::JetUnit);
        SystemVisit visit;
        SetSteeringValues(visit, flagship);
        EXPECT_EQ(visit.maxSpeed, c.maxSpeed) << c.drives;
        EXPECT_EQ(visit.turnWait, c.turnWait) << c.jets;
    }
}

TEST(SystemFlight, ThrustBuildsUpToTheTopSpeedAndHoldsIt) {
    Velocity velocity;
    ThrustFlagship(velocity, kUp, 40);
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{0, -8}));
    for (int i = 0; i < 10; ++i)
        ThrustFlagship(velocity, kUp, 40);
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{0, -40}));
}

TEST(SystemFlight, TurningAtFullSpeedGainsHalfAStepAndLosesAWholeOne) {
    Velocity velocity;
    SetVelocityXY(velocity, {0, -128});
    ThrustFlagship(velocity, kRight, 128);
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{4, -120}));
    // Where even that would be too fast, the flagship takes the full speed of the new heading.
    SetVelocityXY(velocity, {0, -128});
    ThrustFlagship(velocity, 2, 128);
    const Vec2 v = GetVelocityXY(velocity);
    EXPECT_LE(v.lengthSquared(), 128 * 128);
}

struct SteeringTest : ::testing::Test {
    SystemVisit visit;
    FlagshipLocation location;
    Velocity velocity;
    void SetUp() override {
        visit.turnWait = 3;
        visit.maxSpeed = 40;
        location.autopilotTarget = {500, 700};
    }
};

TEST_F(SteeringTest, BothTurnKeysTogetherNeitherTurnNorCancelTheAutopilot) {
    SteerFlagship(visit, location, velocity, {.left = true, .right = true});
    EXPECT_EQ(location.frameIndex, 0);
    EXPECT_EQ(location.autopilotTarget, (Point{500, 700}));
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{0, -8})) << "the autopilot thrusts by itself";
}

TEST_F(SteeringTest, OneTurnKeyCancelsTheAutopilotAndTurnsAfterEachWait) {
    std::set<int> facings;
    for (int frame = 0; frame < 8; ++frame) {
        SteerFlagship(visit, location, velocity, {.left = true});
        facings.insert(location.frameIndex);
    }
    EXPECT_EQ(location.autopilotTarget, kNoLocation);
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{})) << "no thrust without the key or the autopilot";
    // Turns at frames 0 and 4: the countdown holds three frames after each.
    EXPECT_EQ(location.frameIndex, 14);
    EXPECT_EQ(facings, (std::set<int>{15, 14}));
}

TEST_F(SteeringTest, ThrustActsEverySecondFrame) {
    for (int frame = 0; frame < 4; ++frame)
        SteerFlagship(visit, location, velocity, {.thrust = true});
    EXPECT_EQ(GetVelocityXY(velocity), (Vec2{0, -16}));
}

/// Bodies that touch the flagship by a list of ids, so that the holding rules can be followed without pictures.
std::set<std::int16_t> Touching;
const SystemVisit* Visit = nullptr;

bool TouchesById(const PlanetRecord& body, Point at, bool) {
    if (at == kSystemViewCentre && &body == Visit->currentBody && Visit->listShown != Visit->planets.data())
        return Touching.contains(static_cast<std::int16_t>(1 << 8 | BodyId(*Visit, body)));
    return Touching.contains(BodyId(*Visit, body));
}

struct CollisionTest : ::testing::Test {
    SystemVisit visit;
    BodyContactTest realTest = BodyContact;
    void SetUp() override {
        BodyContact = TouchesById;
        Visit = &visit;
        Touching.clear();
        visit.star.moonCount = 3;
        visit.star.orbitRadius = kWholeSystemScale;
        for (auto& planet : visit.planets)
            planet.parent = &visit.star;
        visit.listShown = visit.planets.data();
    }
    void TearDown() override { BodyContact = realTest; }
};

TEST_F(CollisionTest, ABodyIsEnteredOnlyAfterTheFlagshipWasClearOfIt) {
    visit.lastTouchedBody = -1;
    Touching = {2};
    EXPECT_EQ(CheckBodyCollision(visit, false), nullptr) << "-1 holds off every body";
    EXPECT_EQ(visit.lastTouchedBody, -1);
    Touching = {};
    EXPECT_EQ(CheckBodyCollision(visit, false), nullptr);
    EXPECT_EQ(visit.lastTouchedBody, 0);
    Touching = {2};
    EXPECT_EQ(CheckBodyCollision(visit, false), &visit.planets[1]);
    EXPECT_EQ(visit.lastTouchedBody, 0) << "the outer view records no body";
}

TEST_F(CollisionTest, WithKeepTheOuterViewNeverRecordsANewBody) {
    visit.lastTouchedBody = 1;
    Touching = {1, 3};
    EXPECT_EQ(CheckBodyCollision(visit, true), &visit.planets[2]);
    EXPECT_EQ(visit.lastTouchedBody, 1);
}

TEST_F(CollisionTest, LeavingAPlanetsMoonsPutsTheFlagshipBackOnItWithoutEnteringIt) {
    visit.currentBody = &visit.planets[1];
    visit.listShown = visit.moons.data();
    visit.star.x = 100;
    visit.star.y = -200;
    Touching = {2};
    LeaveInnerView(visit);
    EXPECT_EQ(GameState.global.location.systemPosition, (Point{100, -200}));
    EXPECT_EQ(visit.lastTouchedBody, 2);
    EXPECT_EQ(CheckBodyCollision(visit, false), nullptr);
    Touching = {};
    visit.currentBody = &visit.planets[1];
    visit.listShown = visit.moons.data();
    LeaveInnerView(visit);
    EXPECT_EQ(visit.lastTouchedBody, -1) << "a planet no longer touched holds nothing";
}

TEST_F(CollisionTest, TheInnerViewRecordsTheMoonItReturns) {
    PlanetRecord& planet = visit.planets[2];
    planet.moonCount = 2;
    visit.moons[0].parent = &planet;
    visit.moons[1].parent = &planet;
    visit.currentBody = &planet;
    visit.listShown = visit.moons.data();
    visit.lastTouchedBody = 0;
    Touching = {static_cast<std::int16_t>(3 << 8 | 3)};
    EXPECT_EQ(CheckBodyCollision(visit, false), &visit.moons[1]);
    EXPECT_EQ(visit.lastTouchedBody, 3 << 8 | 3);
    Touching = {static_cast<std::int16_t>(1 << 8 | 3)};
    EXPECT_EQ(CheckBodyCollision(visit, false), &planet) << "the planet in the middle";
}

TEST_F(CollisionTest, LeavingTheWindowLeavesOnlyTheWholeSystemView) {
    const struct {
        int scale;
        Point display;
        Point system;
        bool leaves;
        int newScale;
    } cases[] = {
        {8192, {121, 227}, {0, 16420}, true, 8192},
        {4096, {121, -1}, {0, -8300}, false, 8192},
        {1024, {242, 113}, {5000, 0}, false, 4096},
    };
    for (const auto& c : cases) {
        ActivityWord = Activity{ActivityCode::SolarSystem};
        visit.star.orbitRadius = static_cast<std::uint16_t>(c.scale);
        GameState.global.location.displayPosition = c.display;
        GameState.global.location.systemPosition = c.system;
        const PositionCheck check = CheckSystemPosition(visit);
        EXPECT_EQ(ActivityWord.has(ActivityFlag::EnterSolarSystem), c.leaves) << c.scale;
        EXPECT_EQ(check.redraw, !c.leaves) << c.scale;
        EXPECT_EQ(check.scale, c.newScale) << c.scale;
    }
    ActivityWord = Activity{};
}

TEST_F(CollisionTest, TheZoomBoxZoomsInButTheAutopilotEntersNoBody) {
    GameState.global.location.autopilotTarget = {10, 10};
    GameState.global.location.systemPosition = {0, 3000};
    GameState.global.location.displayPosition = OrbitToDisplayPoint({0, 3000}, kWholeSystemScale);
    ComputeViewScale({0, 16384}, kWiderThanSystem, SystemZoomBox);
    PositionCheck check = CheckSystemPosition(visit);
    EXPECT_TRUE(check.redraw);
    EXPECT_EQ(check.scale, 2048);

    visit.star.orbitRadius = 2048;
    GameState.global.location.displayPosition = {5, 5};
    Touching = {1};
    visit.lastTouchedBody = 0;
    check = CheckSystemPosition(visit);
    EXPECT_FALSE(check.redraw);
    EXPECT_EQ(visit.currentBody, nullptr);
    GameState.global.location = {};
}

} // namespace
