// The story played from a new game through the real game loop with the game's own means only: the flagship flown by
// its keys in a system and by the autopilot between the stars, the course set on the star map, the talks answered on
// the comm screen, the red alerts by their menu, and the encounter battles fought by the computer for the player.
// After each link the story's fields must be as the link leaves them, and the game is kept as a checkpoint. Over the
// whole road the date stays before the Pruning, the flagship's figures never wrap, and nothing is logged as an error.
// At the end the road prints what each link took.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "sound/effects.h"
#include "support/log.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/road/flown_driver.h"
#include "tests/vtl/road/flown_travel.h"
#include "tests/vtl/road/flown_world.h"
#include "tests/vtl/road/home_places.h"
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

/// What the road digs on Mercury to light the station.
constexpr int kRadioactivesWanted = 10;
/// Whole units of fuel bought for the first trip out, and hundredths in a unit.
constexpr int kFuelBought = 40;
constexpr std::uint32_t kFuelUnit = 100;
constexpr std::uint16_t kCommanderHail = 58;
constexpr std::uint16_t kCommanderAnythingToUse = 69;
constexpr std::uint16_t kCommanderLeaveFirst = 70;

/// Units of minerals brought aboard by the lander on the whole road.
int Mined = 0;

/// The last day before the Nexari come.
constexpr CalendarDate kPruningDay{.day = 17, .month = 2, .year = 2159};

/// The nearest star to Earth's.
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

/// A piece of the world's or the station's, with what it says of itself when it gives up.
Play Piece(PlayPiece piece, const std::shared_ptr<PieceRecord>& record) {
    return [piece = std::move(piece), record] {
        if (!piece())
            return false;
        EXPECT_EQ(record->gaveUp, "");
        Mined += record->mined;
        return true;
    };
}

/// The opening: the station's first errand, the radioactives dug on Mercury, the station lit with them, the lunar
/// strongbox, and the briefing with the ambush that follows it.
std::vector<FlownLink> Opening(ScriptedPlayer& player) {
    return {
        {.name = "the new game flown to Halyard Station",
         .steps = [&player](int) -> std::vector<FlownStep> {
             return {{"into the station's orbit", FlyIntoOrbit(player, kHomeWorld, kStarbase)},
                     {"back in flight", BackInFlight()}};
         },
         .speakers = {CONV_COMMANDER},
         .replies = {kCommanderHail, kCommanderAnythingToUse, kCommanderLeaveFirst},
         .fields = {{State::StarbaseGreeted, 1}, {State::StarbasePowered, 0}}},
        {.name = "radioactives dug on Mercury",
         .steps = [&player](int) -> std::vector<FlownStep> {
             auto record = std::make_shared<PieceRecord>();
             return {{"into Mercury's orbit", FlyIntoOrbit(player, kMercury, kTheWorldItself)},
                     {"the radioactives mined",
                      Piece(MineElementClass(player, kReactorFuel, kRadioactivesWanted, record.get()), record)},
                     {"back to the system", LeaveOrbit(player)}};
         },
         .expect = [] { EXPECT_GE(GameState.flagship.minerals[kReactorFuel], kRadioactivesWanted); }},
        {.name = "the station lit by the radioactives brought to it",
         .steps = [&player](int) -> std::vector<FlownStep> {
             return {{"into the station's orbit", FlyIntoOrbit(player, kHomeWorld, kStarbase)},
                     {"back in flight", BackInFlight()}};
         },
         .speakers = {CONV_COMMANDER},
         .replies = {55, 67, 64, 74, 75, 77},
         .fields = {{State::StarbasePowered, 1}, {State::ZuvenneAmbush, 0}}},
        {.name = "the lunar strongbox taken",
         .steps = [&player](int) -> std::vector<FlownStep> {
             auto record = std::make_shared<PieceRecord>();
             return {
                 {"into the Moon's orbit", FlyIntoOrbit(player, kHomeWorld, kEarthsMoon)},
                 {"the strongbox fetched", Piece(TakeEnergyNode(player, State::MoonbaseTaken, record.get()), record)},
                 {"back to the system", LeaveOrbit(player)}};
         },
         .fields = {{State::MoonbaseTaken, 1}, {State::MoonbaseReported, 1}}},
        {.name = "the briefing, the ambush, the alliance and the fourteen days",
         .steps = [&player](int) -> std::vector<FlownStep> {
             return {{"into the station's orbit", FlyIntoOrbit(player, kHomeWorld, kStarbase)},
                     {"out of the station", LeaveStarbase(player)}};
         },
         .speakers = {CONV_COMMANDER, CONV_ZUVENNE},
         .replies = {79, 81, 52, 87, 235},
         .fields = {{State::ZuvenneAmbush, 0}, {State::AllianceFounded, 1}, {State::FlagshipRefit, 0}},
         .expect = [] { EXPECT_EQ(GameState.flagship.resourceUnits, kStationGift); }},
    };
}

/// The station's gift spent on what a trip out needs: fuel for the way there and back.
FlownLink TheFitting(ScriptedPlayer& player) {
    return {.name = "fuel bought with the station's gift",
            .steps = [&player](int) -> std::vector<FlownStep> {
                auto fuel = std::make_shared<PieceRecord>();
                return {{"into the station's orbit", FlyIntoOrbit(player, kHomeWorld, kStarbase)},
                        {"fuel bought", Piece(BuyFuel(player, kFuelBought, fuel.get()), fuel)},
                        {"out of the station", LeaveStarbase(player)}};
            },
            .expect =
                [] {
                    EXPECT_GE(GameState.flagship.fuel, kFuelBought * kFuelUnit);
                    EXPECT_LT(GameState.flagship.resourceUnits, kStationGift);
                }};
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
        std::printf("mined %d units\n", Mined);
        for (const std::string& checkpoint : driver.checkpoints())
            std::printf("checkpoint %s\n", checkpoint.c_str());
    }
};

TEST_F(FlownRoad, EachLinkIsFlownWithTheGamesOwnMeans) {
    std::vector<FlownLink> road = Opening(player);
    road.push_back(TheFitting(player));
    const std::size_t links = road.size();
    FlownDriver driver{player, game.sound, std::move(road)};
    Play(driver);
    EXPECT_EQ(driver.link(), links);
    EXPECT_FALSE(driver.gaveUp());
    EXPECT_EQ(driver.checkpoints().size(), links);
}

TEST_F(FlownRoad, AFlagshipLostOnTheWayIsTakenUpAgainFromTheLastCheckpoint) {
    // Out of the home system before the station has armed it: whatever is met between the stars is attacked, and
    // wins. Each try takes the game up again from the checkpoint of the link before, on its date.
    CalendarDate checkpointDate;
    std::vector<CalendarDate> triesBegan;
    std::vector<FlownLink> road{
        {.name = "out of the home system",
         .steps = [this](int) -> std::vector<FlownStep> {
             return {{"out past the edge", LeaveTheSystem(player)}};
         },
         .expect = [&checkpointDate] { checkpointDate = Today(); }},
        {.name = "to the nearest star and back, twice, attacking all that comes",
         .steps = [this, &triesBegan](int) -> std::vector<FlownStep> {
             triesBegan.push_back(Today());
             const StarRecord& near = NearestStarToHome();
             const StarRecord& home = *FindStarNear(nullptr, kHomeStarPoint, 0, 0);
             std::vector<FlownStep> steps;
             for (int trip = 0; trip < 2; ++trip)
                 for (const StarRecord* star : {&near, &home}) {
                     steps.push_back({"the course set", SetCourseFor(player, *star)});
                     steps.push_back({"the flight there", ArriveAt(*star)});
                 }
             return steps;
         },
         .attack = true},
    };
    FlownDriver driver{player, game.sound, std::move(road)};
    Play(driver);
    EXPECT_TRUE(driver.gaveUp());
    EXPECT_EQ(driver.link(), 1U);
    ASSERT_EQ(driver.figures().size(), 2U);
    EXPECT_EQ(driver.figures().back().retries, 3);
    EXPECT_EQ(triesBegan, std::vector<CalendarDate>(4, checkpointDate));
}

} // namespace
