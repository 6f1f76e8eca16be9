/*
 * Checks what the events do to the race fleets and the state fields. Some tests call
 * DailyFleetUpdate, AdvanceNexariHunt or RunGameEvent directly, which acts at once and leaves the
 * date alone; others queue events and let days pass, which also tests when an event comes back.
 * Expected figures follow from whole-number arithmetic, so the order of dividing and rounding
 * matters.
 */
#include "vtl/travel/clock/game_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/vtl/travel/clock/calendar_world.h"
#include "vtl/travel/clock/fleet_campaigns.h"

namespace {

using GameEvents = CalendarWorld;

// Every call updates all fleets, not just the one whose strengths are returned, so one call can
// serve a test with several fleets.
std::vector<int> DailyStrengths(RaceListEntry& fleet, int days) {
    std::vector<int> strengths;
    for (int day = 0; day < days; ++day) {
        DailyFleetUpdate();
        strengths.push_back(fleet.strength);
    }
    return strengths;
}

TEST_F(GameEvents, AFleetShrinksByTheWholeAmountSpreadOverTheDays) {
    RaceListEntry& fleet = GiveFleet(Race::Reshpa, 100, {});
    // 50 over 14 days is 3 a day with 8 left over. The rest is held in 256ths of a ship a day: 8 x
    // 256 / 14 = 146. It adds up to one ship more on eight of the days, and 14 x 3 + 8 = 50.
    ShrinkFleetOver(fleet, 50, 14);
    EXPECT_EQ(fleet.dailyChange, -3);
    EXPECT_EQ(fleet.growthStep, 146);
    EXPECT_EQ(fleet.growthTimer, 127);

    const std::vector<int> expected{96, 93, 89, 86, 82, 79, 75, 71, 68, 64, 61, 57, 54, 50};
    EXPECT_EQ(DailyStrengths(fleet, 14), expected);
}

TEST_F(GameEvents, StrengthStopsAtItsLimitsAndAnEndlessRaceIsLeftAlone) {
    RaceListEntry& growing = GiveFleet(Race::Yib, 2790, {});
    growing.dailyChange = 10;
    RaceListEntry& dying = GiveFleet(Race::Jeel, 3, {500, 500});
    // 3 less 5 would be below zero, so the fleet is gone on the first day, before its first step
    // towards the target.
    dying.dailyChange = -5;
    SetRaceFleetCourse(dying, {1000, 500}, 5);
    RaceListEntry& endless = GiveFleet(Race::Tabrisk, kUnboundedStrength, {});
    endless.dailyChange = 5;
    RaceListEntry& still = GiveFleet(Race::Pembrik, 40, {});
    still.growthStep = 128; // no whole change, but a step: it shrinks every other day

    // This also updates the other three. The half ship a day of the last one falls due on the
    // first and third days, which makes 40 into 38.
    DailyStrengths(growing, 3);
    EXPECT_EQ(growing.strength, kMaxFleetStrength);
    EXPECT_EQ(dying.strength, 0);
    EXPECT_EQ(dying.alliance, Alliance::Gone);
    EXPECT_EQ(dying.position, Point(500, 500)) << "a fleet that is gone never moves";
    EXPECT_EQ(endless.strength, kUnboundedStrength);
    EXPECT_EQ(still.strength, 38);
}

TEST_F(GameEvents, AFleetStepsTheRestOfTheWayEachDayAndLandsOnItsTarget) {
    RaceListEntry& fleet = GiveFleet(Race::Reshpa, 100, {0, 20});
    SetRaceFleetCourse(fleet, {10, 0}, 3, static_cast<std::uint8_t>(EventKind::PembrikNews));
    std::vector<Point> steps;
    // Each step is the distance left divided by the days left, rounded towards zero, so what is
    // lost in rounding is made up later. From (0, 20) the steps are 10/3 and -20/3, then 7/2 and
    // -14/2, then the last 4 and -7. On the fourth day the fleet stays put.
    for (int day = 0; day < 4; ++day) {
        DailyFleetUpdate();
        steps.push_back(fleet.position);
    }
    const std::vector<Point> expected{{3, 14}, {6, 7}, {10, 0}, {10, 0}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(GetState(State::PembrikNews), 2) << "the arrival event ran";
}

TEST_F(GameEvents, AnEventThatTheFlagshipsSystemHoldsUpComesBackEveryWeekUntilItLeaves) {
    const StarRecord himbaloStar{.x = 1, .y = 1, .special = 6};
    CurrentStar = &himbaloStar;
    ActivityWord = Activity{ActivityCode::SolarSystem};
    // Runs at once on 17 February, is held up, and queues itself again a week later.
    ScheduleEvent(EventTime::Relative, {}, EventKind::HimbaloUnrest);
    for (const CalendarDate retry : {Date(24, 2, 2155), Date(3, 3, 2155), Date(10, 3, 2155)}) {
        EXPECT_EQ(GetState(State::HimbaloUnrest), 0);
        // Exactly one: an event that is put off must not multiply.
        ASSERT_EQ(QueuedOf(EventKind::HimbaloUnrest), 1);
        EXPECT_EQ(DateOf(*FirstOf(EventKind::HimbaloUnrest)), retry);
        PassDays(kDeferDays);
    }
    ActivityWord = Activity{ActivityCode::Hyperspace};
    // The event still waits for its next weekly date, 17 March, and does not run at the moment the
    // flagship leaves.
    PassDays(kDeferDays);
    EXPECT_EQ(GetState(State::HimbaloUnrest), 1);
    EXPECT_EQ(QueuedOf(EventKind::HimbaloUnrest), 0);
    EXPECT_EQ(QueuedOf(EventKind::HimbaloDeparture), 1);
}

TEST_F(GameEvents, TheNexariHuntStartsAtOnceUnlessTheBrannocCampaignHasBegun) {
    for (const int campaign : {0, 2}) {
        // Both rounds use the same world, so what the first one queued and set has to go.
        ResetLinkPool(GameState.global.eventQueue);
        SetState(State::NexariHuntUnderWay, 0);
        SetState(State::BrannocDabroneCampaign, campaign);
        GiveFleet(Race::Nexari, 500, {1000, 1450});
        GiveFleet(Race::Yib, 10, {2580, 1450});
        RunGameEvent(EventKind::NexariHuntDue);
        const RaceListEntry& nexari = Fleet(Race::Nexari);
        if (campaign == 0) {
            EXPECT_EQ(GetState(State::NexariHuntUnderWay), 1);
            EXPECT_EQ(nexari.destination, Point(2580, 1450));
            EXPECT_EQ(nexari.travelSteps, 10) << "1580 units at 158 a day";
        } else {
            EXPECT_EQ(GetState(State::NexariHuntUnderWay), 0);
            ASSERT_NE(FirstOf(EventKind::AdvanceNexariHunt), nullptr);
            EXPECT_EQ(DateOf(*FirstOf(EventKind::AdvanceNexariHunt)), Date(17, 2, 2156));
        }
    }
}

TEST_F(GameEvents, TheNexariGoForTheKaprethFirstAndWipeOutWhomeverTheyReach) {
    // The Yib are where the Nexari are and so are wiped out at once. The Jeel are only 100 units
    // off, yet the Kapreth at the far end are chosen.
    GiveFleet(Race::Nexari, 500, {1000, 1000});
    GiveFleet(Race::Yib, 10, {1000, 1000});
    GiveFleet(Race::Jeel, 10, {1100, 1000});
    GiveFleet(Race::Kapreth, 10, {9000, 9000});
    AdvanceNexariHunt();
    EXPECT_EQ(Fleet(Race::Yib).alliance, Alliance::Gone);
    EXPECT_EQ(Fleet(Race::Yib).strength, 0);
    EXPECT_EQ(Fleet(Race::Nexari).destination, Point(9000, 9000));
    // 8000 each way is 11313 in a straight line, and 11313 / 158 rounds down to 71.
    EXPECT_EQ(Fleet(Race::Nexari).travelSteps, 71) << "11313 units";
}

TEST_F(GameEvents, WithNothingLeftToHuntAndTheNexariHomeThePlayerHasLost) {
    GiveFleet(Race::Nexari, 500, {1752, 1450});
    GiveFleet(Race::Tabrisk, kUnboundedStrength, {});
    GiveFleet(Race::Velgor, 10, {3000, 3000}); // their allies are never hunted
    ActivityWord = Activity{ActivityCode::Hyperspace}.with(ActivityFlag::BattleRunning);
    // Set to another value first, so that the check below can see the loss.
    GameState.flagship.crew = 50;
    AdvanceNexariHunt();
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::BattleRunning));
    EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
    EXPECT_EQ(GetState(State::NexariTriumphant), 1);
}

TEST_F(GameEvents, VaspeenProbesComeInUpToFourWavesAndGoOneAtATime) {
    ScheduleInitialEvents();
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1);
    // Waves come every 182 days, so the fourth is there after 546. The last 182 days show that no
    // fifth one follows.
    PassDays(4 * 182);
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 4);
    EXPECT_EQ(QueuedOf(EventKind::VaspeenProbesMultiply), 0);

    ScheduleEvent(EventTime::Relative, {}, EventKind::VaspeenProbesRecalled);
    // The first recall ran when it was scheduled and left 3; two more, 23 days apart, leave 1.
    PassDays(2 * 23);
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1);
    PassDays(2 * 23);
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 0) << "never below none";
    EXPECT_EQ(QueuedOf(EventKind::VaspeenProbesRecalled), 0);

    SetState(State::VaspeenProbesStopped, 1);
    RunGameEvent(EventKind::VaspeenProbesMultiply);
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 0);
}

TEST_F(GameEvents, AKindBeyondTheLastDoesNothing) {
    // A copy of the whole state, of which only the state fields are compared.
    const GameStateBlock before = GameState;
    RunGameEvent(static_cast<EventKind>(kEventKindCount));
    RunGameEvent(static_cast<EventKind>(255));
    EXPECT_EQ(GameState.bits, before.bits);
    EXPECT_TRUE(GameState.global.eventQueue.empty());
}

TEST_F(GameEvents, TheGarnukAllianceNeverMakesCrewDearer) {
    for (const int price : {3, 1}) {
        // The cut is 2, but a price of 1 ends at 0. Without that stop the byte would wrap around
        // to 255.
        GameState.global.crewPrice = static_cast<std::uint8_t>(price);
        RunGameEvent(EventKind::GarnukAlliance);
        EXPECT_EQ(GameState.global.crewPrice, price == 3 ? 1 : 0);
    }
}

} // namespace
