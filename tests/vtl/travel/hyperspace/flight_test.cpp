// Flights through the real battle engine and the real content, without a window: the flagship warps in at a star,
// follows the autopilot and warps out at another.

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "tests/vtl/travel/clock/calendar_world.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/hyperspace/hyperspace_groups.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Point kHomeStar{1752, 1450};

class Flight : public testing::Test {
protected:
    Flight() {
        InitNewGameState();
        for (RaceListEntry& race : GameState.global.raceList)
            race.strength = 0; // no groups come
    }
    ~Flight() override {
        flight.reset();
        FreeGameQueues();
        CurrentStar = nullptr;
    }
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;

    /// Flies from where the flagship is until the flight ends, and answers the frames it took.
    int flyTo(Point target, int frameLimit = 20000) {
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.global.location.autopilotTarget = target;
        {
            const MutexGuard graphics{GraphicsMutex};
            SetDayLength(kHyperspaceDayRate);
        }
        flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
        flight->runUntil([] { return false; }, frameLimit);
        const int frames = flight->frames();
        flight->end();
        return frames;
    }

    static Point Position() { return DisplayToUniverse({GameState.flagship.x, GameState.flagship.y}); }

    LogCapture log;
    BattleWorld world;
    std::optional<HeadlessBattle> flight;
};

const StarRecord& NearestOtherStar(Point from) {
    const StarRecord* nearest = nullptr;
    int best = 0;
    for (const StarRecord* star = FindStarNear(nullptr, from, 600, 600); star; star = FindStarNear(star, from, 600, 600)) {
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

    EXPECT_EQ(flyTo(kHomeStar), 299);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::EnterSolarSystem));
    EXPECT_EQ(CurrentStar, &home);
    EXPECT_EQ(Position(), kHomeStar);
    EXPECT_EQ(GameState.flagship.fuel, 1000u - 2 * 177);
    EXPECT_EQ(Today(), Date(22, 2, 2155));
}

} // namespace
