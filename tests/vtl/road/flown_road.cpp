// The story played from a new game through the real game loop with the game's own means only: the flagship flown by
// its keys in a system and by the autopilot between the stars, the course set on the star map, the talks answered on
// the comm screen, the red alerts by their menu, and the encounter battles fought by the computer for the player.
// After each link the story's fields must be as the link leaves them, and the game is kept as a checkpoint. Over the
// whole road the date stays before the Pruning, the flagship's figures never wrap, and nothing is logged as an error.
// At the end the road prints what each link took.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "sound/effects.h"
#include "support/log.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/road/flown_driver.h"
#include "tests/vtl/road/flown_travel.h"
#include "vtl/activity_loop.h"
#include "vtl/battle/input_context.h"
#include "vtl/battle/ship/control_mode.h"
#include "vtl/planets/lander/lander.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr int kMercury = 0;
constexpr int kHomeWorld = 2;
constexpr int kStarbase = 0;

/// The last day before the Nexari come.
constexpr CalendarDate kPruningDay{.day = 17, .month = 2, .year = 2159};

/// The nearest star to Earth's, for a first trip between the stars.
const StarRecord& NearestStarToHome() {
    const StarRecord* nearest = nullptr;
    long best = 0;
    for (const StarRecord& star : StarCatalogue()) {
        const long dx = star.x - kHomeStarPoint.x;
        const long dy = star.y - kHomeStarPoint.y;
        const long distance = dx * dx + dy * dy;
        if (distance != 0 && (!nearest || distance < best)) {
            nearest = &star;
            best = distance;
        }
    }
    return *nearest;
}

/// Done once the flagship flies in a system again, after what the last step began.
Play BackInFlight() {
    return [] { return FlyingInSystem(); };
}

/// The first links, played with travel alone: to the station and its commander, to Mercury's orbit, out of the home
/// system, and through hyperspace to the nearest star.
std::vector<FlownLink> TravelLinks(ScriptedPlayer& player) {
    return {
        {.name = "the new game flown to Halyard Station",
         .steps = [&player](int) -> std::vector<FlownStep> {
             return {{"into the station's orbit", FlyIntoOrbit(player, kHomeWorld, kStarbase)},
                     {"back in flight", BackInFlight()}};
         },
         .replies = {58, 69, 70},
         .fields = {{State::StarbaseGreeted, 1}, {State::StarbasePowered, 0}}},
        {.name = "Mercury's orbit",
         .steps = [&player](int) -> std::vector<FlownStep> {
             return {{"into Mercury's orbit", FlyIntoOrbit(player, kMercury, kTheWorldItself)},
                     {"back to the system", LeaveOrbit(player)}};
         }},
        {.name = "out of the home system",
         .steps = [&player](int) -> std::vector<FlownStep> {
             return {{"out past the edge", LeaveTheSystem(player)}};
         }},
        {.name = "through hyperspace to the nearest star and back",
         .steps = [&player](int) -> std::vector<FlownStep> {
             const StarRecord& near = NearestStarToHome();
             const StarRecord& home = *FindStarNear(nullptr, kHomeStarPoint, 0, 0);
             return {{"the course set for the nearest star", SetCourseFor(player, near)},
                     {"the flight there", ArriveAt(near)},
                     {"the course set for home", SetCourseFor(player, home)},
                     {"the flight home", ArriveAt(home)}};
         }},
    };
}

class FlownRoad : public ScreenTest {
protected:
    ~FlownRoad() override {
        ActivityWord = Activity{};
        PendingActivity = Activity{};
    }

    /// A new game, played through the game loop until the road is done or the flagship is lost for good.
    void Play(FlownDriver& driver) {
        const std::uint32_t gravesBefore = LogKeptLineCount();
        CalendarDate last;
        PlayOnGameThread([this, &driver, &last] {
            SideControlMode = {kHumanControl, kBestComputerControl};
            ASSERT_TRUE(SetPlayerInputAll());
            InitNewGameState();
            // The player's settings: no music or sound, which never end here, and the computer fighting the
            // encounter battles.
            GameState.global.options.set(GameOption::MusicOff);
            GameState.global.options.set(GameOption::SoundOff);
            GameState.global.options.set(GameOption::ComputerFights);
            do {
                RunActivityLoop();
            } while (driver.retryAfterLoss());
            last = Today();
            StopSoundEffects();
            UnloadSystemGraphics();
            UnloadLanderGraphics();
            FreeGameQueues();
            ClearPlayerInputAll();
        });
        EXPECT_LT(last, kPruningDay);
        EXPECT_EQ(LogKeptLineCount(), gravesBefore) << log.text();
        EXPECT_FALSE(log.contains("AllocLink(): No more elements")) << log.text();
        std::printf("%s", driver.table().c_str());
        for (const std::string& checkpoint : driver.checkpoints())
            std::printf("checkpoint %s\n", checkpoint.c_str());
    }
};

TEST_F(FlownRoad, EachLinkIsFlownWithTheGamesOwnMeans) {
    std::vector<FlownLink> road = TravelLinks(player);
    const std::size_t links = road.size();
    FlownDriver driver{player, game.sound, std::move(road)};
    Play(driver);
    EXPECT_EQ(driver.link(), links);
}

} // namespace
