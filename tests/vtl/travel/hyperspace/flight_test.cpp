// Flights through the real battle engine and the real content, without a window: the flagship warps in at a star,
// follows the autopilot and warps out at another.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "tests/vtl/travel/clock/calendar_world.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/hyperspace/flagship_exit.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"
#include "vtl/travel/hyperspace/hyperspace_view.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// Universe point of the star that InitNewGameState leaves in CurrentStar; the first flight asserts
// this before it relies on it.
constexpr Point kHomeStar{1752, 1450};

// Gives each test a new game without groups. A test calls flyTo for a whole flight, or builds the
// battle itself when it has to look at the state between frames.
class Flight : public testing::Test {
protected:
    Flight() {
        InitNewGameState();
        for (RaceListEntry& race : GameState.global.raceList)
            race.strength = 0; // no groups come
    }
    ~Flight() override {
        // The battle has to go before the queues and the star are taken away; left to the member's
        // own destruction it would outlive this body.
        flight.reset();
        FreeGameQueues();
        CurrentStar = nullptr;
    }
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;

    /// Flies from where the flagship is until the flight ends, and answers the frames it took.
    int flyTo(Point target, int frameLimit = 20000) {
        // Assigning a whole new word drops flags of the flight before, such as EnterSolarSystem,
        // so what a test reads afterwards was set by this flight.
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.global.location.autopilotTarget = target;
        {
            const MutexGuard graphics{GraphicsMutex};
            SetDayLength(kHyperspaceDayRate);
        }
        flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
        // The condition is never true, so the run stops only when the flight ends or the limit is
        // reached.
        flight->runUntil([] { return false; }, frameLimit);
        const int frames = flight->frames();
        flight->end();
        return frames;
    }

    static Point Position() { return DisplayToUniverse({GameState.flagship.x, GameState.flagship.y}); }

    LogCapture log;
    BattleWorld world;
    // Declared last, so it is destroyed before log and world. A second emplace destroys the
    // previous battle before it builds the next.
    std::optional<HeadlessBattle> flight;
};

// Walks the stars around the point by handing each one found back to FindStarNear, and keeps the
// smallest squared distance, the first on a tie. A star exactly at the point is skipped, and at
// least one other must be in range, since the result is dereferenced. From the home star, (1582,
// 1396) gives 170 * 170 + 54 * 54 = 31816, about 178 units.
const StarRecord& NearestOtherStar(Point from) {
    const StarRecord* nearest = nullptr;
    int best = 0;
    for (const StarRecord* star = FindStarNear(nullptr, from, 600, 600); star;
         star = FindStarNear(star, from, 600, 600)) {
        const int dx = star->x - from.x;
        const int dy = star->y - from.y;
        if ((dx != 0 || dy != 0) && (!nearest || dx * dx + dy * dy < best)) {
            nearest = star;
            best = dx * dx + dy * dy;
        }
    }
    return *nearest;
}

TEST_F(Flight, FliesFromTheHomeStarToAnotherAndBack) {
    const StarRecord& home = *CurrentStar;
    ASSERT_EQ((Point{home.x, home.y}), kHomeStar);
    const StarRecord& other = NearestOtherStar(kHomeStar);
    ASSERT_EQ((Point{other.x, other.y}), (Point{1582, 1396}));

    // 178 units of the way, the first of them free; a day is 120 frames.
    EXPECT_EQ(flyTo({other.x, other.y}), 320);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::EnterSolarSystem));
    EXPECT_EQ(CurrentStar, &other);
    EXPECT_EQ(Position(), (Point{other.x, other.y}));
    EXPECT_EQ(GameState.flagship.fuel, 1000u - 177);
    EXPECT_EQ(Today(), Date(19, 2, 2155));

    // The part of a day left over carries into this flight: 320 frames are two days and 80 frames,
    // and 80 + 299 = 379 gives three more, from the 19th to the 22nd. Alone, 299 frames would give
    // two.
    EXPECT_EQ(flyTo(kHomeStar), 299);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::EnterSolarSystem));
    EXPECT_EQ(CurrentStar, &home);
    EXPECT_EQ(Position(), kHomeStar);
    // The first unit is free again on the way back, so the return also costs 177.
    EXPECT_EQ(GameState.flagship.fuel, 1000u - 2 * 177);
    EXPECT_EQ(Today(), Date(22, 2, 2155));
}

TEST_F(Flight, EachUniverseUnitFlownCostsAUnitOfFuelButTheFirst) {
    const struct {
        const char* where;
        std::uint32_t fuel;
        int layer;
        std::uint32_t left;
    } cases[] = {
        {"hyperspace", 1000, 0, 996},
        {"standing in a portal", 1000, 1, 996},
        {"quasispace", 1000, 3, 1000},
        {"without fuel", 0, 0, 0},
    };
    const MutexGuard graphics{GraphicsMutex};
    for (const auto& c : cases) {
        GameState.flagship.fuel = c.fuel;
        GameState.flagship.x = UniverseToDisplayX(kHomeStar.x);
        SetState(State::SpaceLayer, c.layer);
        // Starts the count afresh, so that every case has its free first unit: five units cost 4,
        // and 1000 becomes 996. Without fuel the view still moves and the fuel stays at 0 instead
        // of wrapping round.
        FlightFuel = {};
        // Five universe units east, a display unit at a time.
        for (int i = 0; i < UniverseToDisplayX(5); ++i) {
            // A fresh vector for each step, because the call writes the movement made back into
            // it. A negative x moves the flagship east.
            Vec2 east{-1, 0};
            ScrollUniverseView(east);
        }
        EXPECT_EQ(DisplayToUniverseX(GameState.flagship.x), kHomeStar.x + 5) << c.where;
        EXPECT_EQ(GameState.flagship.fuel, c.left) << c.where;
    }
}

TEST_F(Flight, StarsOfQuasispaceLeadOutOrToAMeeting) {
    const struct {
        Point star;
        int layer;
        // Paused stands for no request at all: the check below then expects the flag to be absent.
        ActivityFlag request;
        Point after;
        int layerAfter;
    } cases[] = {
        {{4760, 4580}, 3, ActivityFlag::Paused, {4091, 7748}, 0},
        {{6134, 5900}, 3, ActivityFlag::StartEncounter, {6134, 5900}, 3},
        {kHomeStar, 0, ActivityFlag::EnterSolarSystem, kHomeStar, 0},
    };
    for (const auto& c : cases) {
        ActivityWord = Activity{ActivityCode::Hyperspace};
        SetState(State::SpaceLayer, c.layer);
        // Any value but 0 would do here; it shows whether the call cleared the state or left it
        // alone.
        SetState(State::BattlePlanet, 7);
        GameState.global.location = {.autopilotTarget = {1, 1}, .savedFacing = 3};
        const DisplayPoint display = UniverseToDisplay(c.star);
        GameState.flagship.x = display.x;
        GameState.flagship.y = display.y;
        Element flagship;
        flagship.next.position = kFlightCentre;
        // Cleared so that a star found here afterwards can only have been set by the call.
        CurrentStar = nullptr;
        EnterStarSystem(flagship);

        EXPECT_EQ(ActivityWord.has(c.request), c.request != ActivityFlag::Paused) << c.star.x;
        EXPECT_EQ(Position(), c.after) << c.star.x;
        EXPECT_EQ(GetState(State::SpaceLayer), c.layerAfter) << c.star.x;
        EXPECT_EQ(GameState.global.location.savedFacing, 0);
        if (c.layer == 3) { // hyperspace keeps the star that the flagship touched
            ASSERT_NE(CurrentStar, nullptr);
            EXPECT_EQ((Point{CurrentStar->x, CurrentStar->y}), c.star);
        }
        // The planet of the last battle is forgotten only on the way into a system of hyperspace.
        EXPECT_EQ(GetState(State::BattlePlanet), c.layer == 0 ? 0 : 7) << c.star.x;
    }
}

TEST_F(Flight, TheNaturalPortalLeadsIntoQuasispaceAndOutAgain) {
    SetState(State::PortalOpen, 1);
    SetState(State::PortalSize, 9);
    CurrentStar = nullptr;
    const DisplayPoint start = UniverseToDisplay({kHyperspacePortal.x + 40, kHyperspacePortal.y + 20});
    GameState.flagship.x = start.x;
    GameState.flagship.y = start.y;

    flyTo(kHyperspacePortal);
    EXPECT_EQ(Position(), kQuasispacePortal);
    EXPECT_EQ(GetState(State::SpaceLayer), 3);
    EXPECT_EQ(GameState.global.location.autopilotTarget, kNoLocation);
    // Taken after the way through hyperspace, so that the comparison at the end covers the
    // quasispace flight alone, which costs nothing.
    const std::uint32_t fuel = GameState.flagship.fuel;

    // It warps in standing in the portal, which takes it nowhere until it has left it.
    ActivityWord = Activity{ActivityCode::Hyperspace};
    GameState.global.location.autopilotTarget = {4760, 4580};
    flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
    // Layer 2 is standing in the portal on the quasispace side, and 3 is quasispace clear of it.
    // Waiting for 2 first proves that the flagship really began inside the portal, which flyTo
    // could not show.
    EXPECT_TRUE(flight->runUntil([] { return GetState(State::SpaceLayer) == 2; }, 100));
    EXPECT_TRUE(flight->runUntil([] { return GetState(State::SpaceLayer) == 3; }, 2000));
    EXPECT_FALSE(flight->runUntil([] { return false; }, 5000));
    flight->end();
    EXPECT_EQ(Position(), (Point{4091, 7748}));
    EXPECT_EQ(GetState(State::SpaceLayer), 0);
    EXPECT_EQ(GameState.flagship.fuel, fuel);
}

TEST_F(Flight, WithThePortalClosedThereIsNone) {
    SetState(State::PortalSize, 0);
    GameState.flagship.x = UniverseToDisplayX(kHyperspacePortal.x);
    GameState.flagship.y = UniverseToDisplayY(kHyperspacePortal.y);
    // The flagship already stands on its target, so using up all 200 frames shows that nothing
    // there ended the flight.
    EXPECT_EQ(flyTo(kHyperspacePortal, 200), 200);
    EXPECT_EQ(GetState(State::SpaceLayer), 0);
    EXPECT_EQ(Position(), kHyperspacePortal);
}

TEST_F(Flight, AnExitTurnsTheFlagshipUpAndBringsItToTheObjectsCentre) {
    ActivityWord = Activity{ActivityCode::Hyperspace};
    CurrentStar = nullptr;
    // The saved facing is stored one higher than the facing itself, so 5 brings the ship in at
    // facing 4.
    GameState.global.location = {.autopilotTarget = kNoLocation, .savedFacing = 4 + 1};
    flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
    flight->warpIn();
    Element& flagship = HeadlessBattle::element(0);
    ASSERT_EQ(HeadlessBattle::ship(0).facing, 4);

    Element object;
    object.next.position = flagship.current.position + Vec2{320, -160};
    // Worked out before the exit starts, because the exit moves the flagship. The object's offset
    // can be added directly, as battle positions and the view share display units.
    const Point universe = DisplayToUniverse({GameState.flagship.x + 320, GameState.flagship.y - 160});
    StartFlagshipExit(object, flagship, FlightExit::ShipGroup);
    // (16 - 4) turns, then the four frames of the warp.
    std::vector<int> shown;
    // Records the image shown in each frame. From facing 4 the turns run up through 15 and wrap to
    // 0, which is 12 frames, and images 16 to 19 are the warp.
    flight->observer = [&] { shown.push_back(flagship.current.frameIndex()); };
    EXPECT_TRUE(flight->step(16));
    EXPECT_EQ(shown, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 16, 17, 18, 19}));
    EXPECT_EQ(FlagshipUniversePoint(flagship), universe);
    EXPECT_FALSE(flight->step());
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter));
    // The facing from before the exit is kept, not the 0 it turned to.
    EXPECT_EQ(GameState.global.location.savedFacing, 4 + 1);
}

TEST_F(Flight, TheUniversesEdgeIsAWall) {
    ActivityWord = Activity{ActivityCode::Hyperspace};
    CurrentStar = nullptr;
    constexpr int kWest = 12;
    GameState.global.location = {.autopilotTarget = kNoLocation, .savedFacing = kWest + 1};
    // Three units from the western edge, with y far from both other edges, so only x can be
    // stopped.
    GameState.flagship.x = UniverseToDisplayX(3);
    GameState.flagship.y = UniverseToDisplayY(5000);
    const std::uint32_t fuel = GameState.flagship.fuel;
    flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
    flight->warpIn();
    Element& flagship = HeadlessBattle::element(0);
    ASSERT_EQ(HeadlessBattle::ship(0).facing, kWest);
    HeadlessBattle::hold(0, BattleKey::Thrust);
    const bool flying = flight->step(200);
    // The key is released before the assertion, which leaves the test on failure and would
    // otherwise leave thrust held.
    HeadlessBattle::hold(0, {});
    ASSERT_TRUE(flying);
    EXPECT_EQ(DisplayToUniverseX(GameState.flagship.x), 0) << "the view stops at the edge";
    EXPECT_EQ(flagship.current.position.x, 4096) << "and the flagship with it, in the middle of the view";
    EXPECT_EQ(FlagshipUniversePoint(flagship), (Point{0, 5000}));
    // Written as a sum because the fuel is unsigned. The way to the edge is three units, so 200
    // frames of thrust may cost 4 at most.
    EXPECT_GE(GameState.flagship.fuel + 4, fuel) << "only the way to the edge is paid for";
}

TEST_F(Flight, AFlightOfALoadedGameStartsWithTheFlagshipInPlace) {
    const struct {
        Activity previous;
        bool inPlace;
    } cases[] = {{Activity{ActivityFlag::LoadPending}, true}, {Activity{ActivityCode::SolarSystem}, false}};
    for (const auto& c : cases) {
        PreviousActivity = c.previous;
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.global.location.autopilotTarget = kNoLocation;
        flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
        // One frame is enough to tell the cases apart: after a load the flagship is solid at once,
        // otherwise it is still warping in. The same frame uses up LoadPending, so a later flight
        // warps in as usual.
        flight->step();
        EXPECT_EQ(HeadlessBattle::element(0).isSolid(), c.inPlace);
        EXPECT_FALSE(PreviousActivity.has(ActivityFlag::LoadPending));
        flight->end();
    }
}

} // namespace
