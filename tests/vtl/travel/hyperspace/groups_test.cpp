#include "vtl/travel/hyperspace/hyperspace_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "graphics/graphics_lock.h"
#include "support/random.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/hyperspace/hyperspace_frame.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

constexpr Point kHomeStar{1752, 1450};

class HyperspaceGroups : public testing::Test {
protected:
    HyperspaceGroups() {
        InitNewGameState();
        for (RaceListEntry& race : GameState.global.raceList)
            race.strength = 0;
        ActivityWord = Activity{ActivityCode::Hyperspace}.with(ActivityFlag::BattleRunning);
    }
    ~HyperspaceGroups() override {
        flight.reset();
        FreeGameQueues();
        CurrentStar = nullptr;
    }
    HyperspaceGroups(const HyperspaceGroups&) = delete;
    HyperspaceGroups& operator=(const HyperspaceGroups&) = delete;

    static RaceListEntry& Fleet(Race race) { return *GetLinkAt(GameState.global.raceList, static_cast<int>(race)); }
    static LinkQueue<NpcGroup>& Groups() { return GameState.global.hyperspaceGroupQueue; }

    /// Days of spawning, each starting with no groups; answers on how many a group came.
    static int DaysWithAGroup(int days) {
        int seen = 0;
        for (int day = 0; day < days; ++day) {
            ResetLinkPool(Groups());
            SpawnHyperspaceGroups();
            seen += QueueLength(Groups());
        }
        ResetLinkPool(Groups());
        return seen;
    }

    static void PlaceFlagship(Point universe) {
        const DisplayPoint display = UniverseToDisplay(universe);
        GameState.flagship.x = display.x;
        GameState.flagship.y = display.y;
    }

    void startFlight() {
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.global.location.autopilotTarget = kNoLocation;
        flight.emplace(BattleSetup{.activity = ActivityCode::Hyperspace, .hook = HyperspaceFrameHook});
        flight->warpIn();
    }

    LogCapture log;
    BattleWorld world;
    std::optional<HeadlessBattle> flight;
};

TEST_F(HyperspaceGroups, AFleetsSphereReachesFiveAndAHalfTimesItsStrength) {
    Random_seed(7);
    RaceListEntry& krellim = Fleet(Race::Krellim);
    krellim.strength = 200;
    krellim.position = {3000, 5000};
    PlaceFlagship({4000, 5000});
    EXPECT_GT(DaysWithAGroup(50), 0);
    PlaceFlagship({4100, 5000});
    EXPECT_EQ(DaysWithAGroup(50), 0);
    PlaceFlagship({3000 + 800, 5000 + 800}); // inside the square, outside the circle
    EXPECT_EQ(DaysWithAGroup(50), 0);

    // Nothing comes once flight has ended.
    PlaceFlagship({4000, 5000});
    ActivityWord.clear(ActivityFlag::BattleRunning);
    EXPECT_EQ(DaysWithAGroup(50), 0);
}

TEST_F(HyperspaceGroups, TheRacesThatAreEverywhereHaveOddsOfTheirOwn) {
    const struct {
        const char* what;
        Race race;
        int allianceFounded;
        int probeWaves;
        std::uint32_t fuel;
        int traderCalled;
        int tradersMet;
        bool groupAlready;
        int chance;
        int answered;
    } cases[] = {
        {"probes before the alliance", Race::Vaspeen, 0, 0, 100, 0, 0, false, 100, 0},
        {"three waves of probes", Race::Vaspeen, 1, 3, 100, 0, 0, false, 6, 0},
        {"probes already out", Race::Vaspeen, 0, 0, 100, 0, 0, true, 0, 0},
        {"traders with fuel aboard", Race::Tabrisk, 0, 0, 100, 0, 0, false, 0, 0},
        {"traders when the fuel is gone", Race::Tabrisk, 0, 0, 0, 0, 0, false, 30, 0},
        {"traders called", Race::Tabrisk, 0, 0, 100, 1, 0, false, 100, 1},
        {"traders met thrice", Race::Tabrisk, 0, 0, 0, 1, 3, false, 0, 0},
    };
    for (const auto& c : cases) {
        SetState(State::AllianceFounded, c.allianceFounded);
        SetState(State::VaspeenProbeWaves, c.probeWaves);
        SetState(State::TraderCalled, c.traderCalled);
        SetState(State::TraderAnswered, 0);
        SetState(State::TraderAttitude, c.tradersMet);
        GameState.flagship.fuel = c.fuel;
        ResetLinkPool(Groups());
        if (c.groupAlready) {
            NpcGroup& group = *AllocLink(Groups());
            group = NpcGroup{};
            group.race = static_cast<std::uint8_t>(c.race);
            AppendLink(Groups(), group);
        }
        RaceListEntry& fleet = Fleet(c.race);
        fleet.strength = -1;
        const SpawnOdds odds = HyperspaceSpawnOdds(fleet, static_cast<int>(c.race));
        EXPECT_EQ(odds.chance, c.chance) << c.what;
        EXPECT_EQ(odds.radius, kEverywhereRadius) << c.what;
        EXPECT_EQ(GetState(State::TraderAnswered), c.answered) << c.what;
        if (c.chance != 0) {
            EXPECT_EQ(odds.leaveFlag, static_cast<int>(NpcGroupFlag::LeavesAfterEncounter)) << c.what;
        }
    }
}

TEST_F(HyperspaceGroups, TheDaysEventsSendGroupsOnlyIntoHyperspace) {
    RaceListEntry& probes = Fleet(Race::Vaspeen);
    probes.strength = -1; // everywhere, and certain to come before the alliance
    const struct {
        int layer;
        int groups;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};
    const MutexGuard graphics{GraphicsMutex};
    for (const auto& c : cases) {
        ResetLinkPool(Groups());
        SetState(State::SpaceLayer, c.layer);
        SetState(State::TraderCalled, 1);
        SkipCalendarDays(1);
        EXPECT_EQ(QueueLength(Groups()), c.groups) << c.layer;
        EXPECT_EQ(GetState(State::TraderCalled), c.groups == 0 ? 1 : 0) << c.layer;
    }
}

/// A group of Krellim near the flagship, in the sphere of their fleet around the home star.
NpcGroup& AddGroup(Point at, int ships, std::uint8_t flags = 0) {
    NpcGroup& group = *AllocLink(GameState.global.hyperspaceGroupQueue);
    group = NpcGroup{};
    group.race = static_cast<std::uint8_t>(Race::Krellim);
    group.sphereX = kHomeStar.x;
    group.sphereY = kHomeStar.y;
    group.sphereRadius = 1100;
    group.flags = static_cast<std::uint8_t>(flags | ships);
    for (int i = 0; i < ships; ++i)
        group.ships[static_cast<std::size_t>(i)] = {.race = group.race, .crew = 7, .maxCrew = 12, .energy = 9};
    group.x = at.x;
    group.y = at.y;
    group.displayX = UniverseToDisplayX(at.x);
    group.displayY = UniverseToDisplayY(at.y);
    AppendLink(GameState.global.hyperspaceGroupQueue, group);
    return group;
}

TEST_F(HyperspaceGroups, ANewGroupBringsOneToFiveShipsAndComesNearTheFlagship) {
    startFlight();
    std::array<int, 8> sizes{};
    for (int i = 0; i < 200; ++i) {
        NpcGroup group{.sphereX = kHomeStar.x,
                       .sphereY = kHomeStar.y,
                       .sphereRadius = 1100,
                       .race = static_cast<std::uint8_t>(Race::Krellim)};
        Element* element = SpawnEncounterGroup(group, kHomeStar);
        ASSERT_NE(element, nullptr);
        ++sizes[static_cast<std::size_t>(group.flags & 0x0F)];
        EXPECT_LE(std::abs(group.x - kHomeStar.x), 504);
        EXPECT_LE(std::abs(group.y - kHomeStar.y), 400);
        EXPECT_EQ(group.ships[0].crew, Fleet(Race::Krellim).crew);
        EXPECT_EQ(group.displayX, UniverseToDisplayX(group.x));
        // It warps in from nine frames before the end of the pictures.
        EXPECT_NE(element->elem_death, nullptr);
        element->elem_death = nullptr;
        element->life = 0;
        flight->step();
    }
    EXPECT_EQ(sizes[0], 0);
    EXPECT_GT(sizes[1], 0);
    EXPECT_GT(sizes[5], 0);
    EXPECT_EQ(sizes[6] + sizes[7], 0);
    // Each ship beyond the first comes with even odds, so three of them, as often as not.
    EXPECT_GT(sizes[2] + sizes[3], sizes[1] + sizes[5]);
}

TEST_F(HyperspaceGroups, AGroupFarOffItsHeadingTurnsTwiceAsFarAtHalfSpeed) {
    startFlight();
    const MutexGuard graphics{GraphicsMutex};
    const struct {
        int heading;
        int turnedTo;
        int speed;
    } cases[] = {{5, 3, 384}, {11, 13, 384}, {1, 0, 768}, {15, 0, 768}, {0, 0, -1}};
    for (const auto& c : cases) {
        // Due north of the flagship, so its way lies along facing 0 of the universe's upward coordinates.
        NpcGroup& group = AddGroup({kHomeStar.x, kHomeStar.y + 30}, 3);
        Element& element = *SpawnEncounterGroup(group, kHomeStar);
        SetVelocityXY(element.velocity, AlongAngle(c.heading * 4, 768));
        const Velocity before = element.velocity;
        element.thrustCounter = 0;
        ASSERT_TRUE(MoveEncounterGroup(group, kHomeStar, RadarOrigin(kHomeStar), nullptr));
        if (c.speed < 0) {
            EXPECT_EQ(element.velocity, before) << c.heading; // on course, it keeps going
        } else {
            EXPECT_EQ(GetVelocityXY(element.velocity), AlongAngle(c.turnedTo * 4, c.speed)) << c.heading;
            EXPECT_EQ(element.thrustCounter, 3);
        }
        element.life = 0;
        DetachLink(Groups(), group);
        ReturnLink(Groups(), group);
    }
}

TEST_F(HyperspaceGroups, AGroupThatLeavesItsSphereWarpsOutAndIsDropped) {
    startFlight();
    NpcGroup& group = AddGroup({kHomeStar.x + 20, kHomeStar.y}, 3);
    group.sphereX = static_cast<std::int16_t>(kHomeStar.x - 1180);
    flight->step();
    ASSERT_NE(group.element, nullptr);
    std::vector<int> frames;
    flight->observer = [&] {
        if (QueueLength(Groups()) != 0 && group.element)
            frames.push_back(group.element->current.frameIndex());
    };
    EXPECT_TRUE(flight->runUntil([&] { return QueueLength(Groups()) == 0; }, 40));
    // From the icon back through the warp, each picture for two frames, until the countdown reaches -9.
    EXPECT_EQ(frames, (std::vector<int>{31, 30, 30, 29, 29, 28, 28, 27, 27, 26, 26, 25, 25, 24, 24}));
    EXPECT_EQ(HeadlessBattle::count([](const Element& e) { return e.elem_collision == GroupCollision; }), 0);
}

TEST_F(HyperspaceGroups, AGroupMetBeforeWaitsAndComesBackUnlessItLeaves) {
    startFlight();
    NpcGroup& leaving = AddGroup({kHomeStar.x + 30, kHomeStar.y}, 2,
                                 static_cast<std::uint8_t>(NpcGroupFlag::MetFlagship) |
                                     static_cast<std::uint8_t>(NpcGroupFlag::LeavesAfterEncounter));
    NpcGroup& returning =
        AddGroup({kHomeStar.x - 30, kHomeStar.y}, 2, static_cast<std::uint8_t>(NpcGroupFlag::MetFlagship));
    flight->step();
    EXPECT_EQ(QueueLength(Groups()), 1);
    EXPECT_EQ(Groups().head, &returning);
    static_cast<void>(leaving);
    ASSERT_NE(returning.element, nullptr);
    EXPECT_EQ(returning.flags & static_cast<int>(NpcGroupFlag::MetFlagship), 0);
    Element& element = *returning.element;
    const int shownAfter = [&] {
        for (int frame = 1; frame < 200; ++frame) {
            flight->step();
            if (element.prim().kind != PrimKind::None)
                return frame;
        }
        return 0;
    }();
    EXPECT_EQ(shownAfter, kReturnCountdown - kGroupWarpFrames + 1);
}

TEST_F(HyperspaceGroups, TouchingAGroupEndsTheFlightInAnEncounterWithItsShips) {
    startFlight();
    AddGroup({kHomeStar.x + 300, kHomeStar.y}, 1);
    NpcGroup& touched = AddGroup({kHomeStar.x + 12, kHomeStar.y}, 3);
    const int facing = HeadlessBattle::ship(0).facing;
    EXPECT_FALSE(flight->runUntil([] { return false; }, 200));
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::StartEncounter));
    EXPECT_EQ(Groups().head, &touched);
    EXPECT_EQ(touched.element, nullptr);
    EXPECT_EQ(GameState.global.location.savedFacing, facing + 1);
    const LinkQueue<FleetShipEntry>& met = GameState.global.encounterQueue;
    ASSERT_EQ(QueueLength(met), 3);
    for (const FleetShipEntry& ship : met) {
        EXPECT_EQ(ship.race, Race::Krellim);
        EXPECT_EQ(ship.crew, 7);
    }
}

} // namespace
