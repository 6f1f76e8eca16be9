// Five years of a game, one day of flight at a time, with the story's events queued on the days that its conversations
// would queue them. Every figure below is worked out by hand from the rules of the fleets and the events.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/graphics_lock.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "tests/vtl/travel/clock/calendar_world.h"
#include "vtl/state/fleets.h"
#include "vtl/travel/clock/game_events.h"

namespace {

// Plain ints for easy writing; the constructor narrows them to the types of the fleet entry. The
// growth step counts 256ths of a ship a day, so 128 is half a ship.
struct FleetSetting {
    Race race;
    int strength;
    Point at;
    int dailyChange = 0;
    int growthStep = 0;
};

// The galaxy of this test. Every other race has no fleet.
const FleetSetting kGalaxy[] = {
    {Race::Syllox, 10, {2580, 1450}},     // the Nexari's first prey
    {Race::Yib, 10, {9500, 500}, 1, 128}, // grows three in two days
    {Race::Wellibo, 150, {502, 401}},
    {Race::Krellim, 200, {9000, 9000}},
    {Race::Dabrone, 100, {6000, 7000}},
    {Race::Emrokai, 400, {4000, 7000}},
    {Race::Brannoc, 300, {7000, 6000}},
    {Race::Jeel, 2700, {9800, 9800}, 5}, // up against the limit
    {Race::Corrask, 300, {5000, 5000}},
    {Race::Tabrisk, kUnboundedStrength, {100, 100}, 5}, // everywhere, and never changes
    {Race::Kapreth, 256, {2000, 7000}},
    {Race::Reshpa, 100, {6000, 2000}},
    {Race::Himbalo, 80, {3000, 3000}},
    {Race::Nexari, 500, {1000, 1450}},
};

class WholeGame : public testing::Test {
protected:
    WholeGame() {
        // Unlike the calendar tests' fixture, this one starts from a real new game, with the
        // events queued that every game begins with, such as the daily fleet update and the first
        // probes.
        InitNewGameState();
        // Clears the fleets of the new game first, so that only those listed in kGalaxy have any
        // ships.
        for (RaceListEntry& fleet : GameState.global.raceList) {
            fleet.strength = 0;
            fleet.position = {};
        }
        for (const FleetSetting& setting : kGalaxy) {
            RaceListEntry& fleet = Fleet(setting.race);
            fleet.strength = static_cast<std::int16_t>(setting.strength);
            fleet.position = setting.at;
            fleet.dailyChange = static_cast<std::int8_t>(setting.dailyChange);
            fleet.growthStep = static_cast<std::uint8_t>(setting.growthStep);
        }
        ActivityWord = Activity{ActivityCode::Hyperspace};
        // Without a day length the ticks in Play would not move the date.
        SetDayLength(kHyperspaceDayRate);
    }
    // The star belongs to the fixture, so the global pointer must not outlive it.
    ~WholeGame() override { CurrentStar = nullptr; }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    // The list is in the order of the race numbers, so a race's number is its place in it.
    static RaceListEntry& Fleet(Race race) { return *GetLinkAt(GameState.global.raceList, static_cast<int>(race)); }

    /// Something that happens, or is checked, at the end of a day, once its events have run.
    struct Moment {
        CalendarDate date;
        std::function<void()> what;
    };

    // Runs the moments of a day, then flies 120 ticks to the next, until the last day is done.
    // Moments see the day after its change and its events, and those of the start date run before
    // the first tick. What a moment queues without an offset therefore runs on that same day,
    // after the daily update.
    void Play(CalendarDate last, const std::vector<Moment>& moments) {
        const MutexGuard graphics{GraphicsMutex};
        auto next = moments.begin();
        for (CalendarDate today = Today();; today = Today()) {
            // The loop allows several moments on one day. A date that has been passed also gets in
            // here and then fails the check below, so a moment out of order is reported and not
            // skipped.
            for (; next != moments.end() && next->date <= today; ++next) {
                ASSERT_EQ(next->date, today) << "the moments must be in order";
                SCOPED_TRACE(testing::Message() << "on " << today);
                next->what();
            }
            // Tested after the moments, so those of the last day still run.
            if (today == last)
                break;
            for (int tick = 0; tick < 120; ++tick)
                CalendarTick();
            // Catches a day that turns early, late or twice; otherwise all later dates would be
            // off with no hint why.
            ASSERT_EQ(Today(), NextDay(today)) << "a day of flight is 120 ticks";
        }
        // Fails if moments are left over because they lie after the last day.
        EXPECT_EQ(next, moments.end());
    }

    HeadlessGame game;
    // The same special number as in the event tests, which makes it the system where the Himbalo
    // unrest is held up.
    const StarRecord himbaloStar{.x = 3000, .y = 3000, .special = 6};
};

// With an empty offset the event runs inside this call.
void Queue(EventDate offset, EventKind kind) {
    ScheduleEvent(EventTime::Relative, offset, kind);
}

TEST_F(WholeGame, TheRaceFleetsMoveGrowShrinkAndCampaignAsTheStoryGoes) {
    // Any value but 0 will do: the alliance with the Garnuk must clear it in March 2156.
    SetState(State::StarbaseCrewPoolLow, 0x55);
    // Allied from the start, so that the change at their withdrawal in 2157 can be seen.
    Fleet(Race::Krellim).alliance = Alliance::Allied;
    // The race number goes into the message, since the failing line in here is the same for every
    // race.
    const auto expectFleet = [](Race race, int strength, Point at) {
        EXPECT_EQ(Fleet(race).strength, strength) << static_cast<int>(race);
        EXPECT_EQ(Fleet(race).position, at) << static_cast<int>(race);
    };

    Play(Date(1, 3, 2160),
         {
             {Date(17, 2, 2155), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1); }},
             // The Wellibo set out, and nobody turns them back.
             {Date(1, 3, 2155),
              [] {
                  Queue({}, EventKind::MoveWelliboFleet);
                  // Due on 1 September, two days after the first voyage ends. By then no fleet is
                  // left to sail.
                  Queue({.months = 6}, EventKind::MoveWelliboFleet);
              }},
             {Date(2, 3, 2155),
              [&] {
                  // The way is 4468 units in 182 days, about 24.5 a day. Rounded down, the first
                  // step is 24, and the last one, on 30 August, is 25. The single unit in y is
                  // made up only on that last day.
                  expectFleet(Race::Wellibo, 150, {526, 401});
                  EXPECT_EQ(GetState(State::WelliboVoyageUnderWay), 1);
              }},
             {Date(7, 3, 2155), [] { EXPECT_EQ(Fleet(Race::Jeel).strength, 2790); }},
             {Date(8, 3, 2155), [] { EXPECT_EQ(Fleet(Race::Jeel).strength, kMaxFleetStrength); }},
             {Date(17, 3, 2155), [] { EXPECT_EQ(GetState(State::PortalOpen), 1); }},
             {Date(19, 3, 2155), [] { EXPECT_EQ(GetState(State::PortalOpen), 1); }},
             {Date(20, 3, 2155), [] { EXPECT_EQ(GetState(State::PortalOpen), 0); }},
             // The Reshpa go to their outpost, lose half their fleet there, and pull back.
             {Date(1, 4, 2155), [] { Queue({}, EventKind::MoveReshpaFleet); }},
             {Date(2, 4, 2155),
              [&] {
                  // 858 and -1423 units in 30 days round to a first step of 28 and -47.
                  expectFleet(Race::Reshpa, 100, {6028, 1953});
              }},
             {Date(1, 5, 2155),
              [&] {
                  expectFleet(Race::Reshpa, 100, {6858, 577});
              }},
             {Date(14, 5, 2155),
              [&] {
                  // Losing 50 in 14 days leaves 54 after thirteen of them, as in the event tests'
                  // list of daily strengths.
                  expectFleet(Race::Reshpa, 54, {6858, 577});
                  EXPECT_EQ(GetState(State::ReshpaWithdrawn), 0);
              }},
             {Date(15, 5, 2155),
              [&] {
                  // The withdrawal comes on the fourteenth day and ends the losses before the last
                  // cut, so the fleet keeps 54 ships to the end of the game, not 50.
                  EXPECT_EQ(GetState(State::ReshpaWithdrawn), 1);
                  EXPECT_EQ(Fleet(Race::Reshpa).destination, Point(6392, 2200));
              }},
             {Date(1, 6, 2155), [] { Queue({.months = 3}, EventKind::HimbaloUnrest); }},
             {Date(13, 6, 2155),
              [&] {
                  expectFleet(Race::Reshpa, 54, {6392, 2200});
              }},
             // The Emrokai migrate, and lose half their fleet on the way.
             {Date(1, 7, 2155), [] { Queue({}, EventKind::MoveEmrokaiFleet); }},
             {Date(15, 7, 2155),
              [&] {
                  // The first leg takes 14 days and costs no ships.
                  expectFleet(Race::Emrokai, 400, {4879, 7201});
              }},
             {Date(29, 7, 2155),
              [&] {
                  // The fleet waits in place for 14 days while 200 ships are lost, here with all
                  // the cuts made.
                  expectFleet(Race::Emrokai, 200, {4879, 7201});
              }},
             {Date(12, 8, 2155),
              [&] {
                  // The second leg takes another 14 days, at the reduced strength.
                  expectFleet(Race::Emrokai, 200, {2535, 8358});
                  EXPECT_EQ(GetState(State::EmrokaiMigration), 4);
              }},
             {Date(17, 8, 2155), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1); }},
             {Date(18, 8, 2155), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 2); }},
             // The flagship visits the Himbalo while their unrest is due, which holds it up until it has left.
             {Date(25, 8, 2155),
              [&] {
                  // A week before the unrest is due on 1 September, so the flagship is in the
                  // system when the event first comes up.
                  ActivityWord = Activity{ActivityCode::SolarSystem};
                  CurrentStar = &himbaloStar;
              }},
             {Date(29, 8, 2155),
              [&] {
                  // One day before arrival: 25 units short in x and still 1 off in y.
                  expectFleet(Race::Wellibo, 150, {4945, 401});
              }},
             {Date(30, 8, 2155),
              [&] {
                  // The fleet is lost on the day it arrives.
                  expectFleet(Race::Wellibo, 0, {4970, 400});
                  EXPECT_EQ(Fleet(Race::Wellibo).alliance, Alliance::Gone);
                  EXPECT_EQ(GetState(State::WelliboFleetLost), 1);
                  EXPECT_EQ(GetState(State::WelliboVoyages), 2);
                  // The loss also gives away where the Corrask are, though the player has not met
                  // them in this game.
                  EXPECT_EQ(Fleet(Race::Corrask).knownStrength, 1);
                  EXPECT_EQ(Fleet(Race::Corrask).knownPosition, Point(5000, 5000));
              }},
             {Date(1, 9, 2155),
              [] {
                  // The second voyage event came today and found the fleet gone, so the count does
                  // not go up.
                  EXPECT_EQ(GetState(State::WelliboVoyages), 2);
                  // Due today but held up: it is tried again on the 8th and, with the flagship
                  // still there, on the 15th.
                  EXPECT_EQ(GetState(State::HimbaloUnrest), 0);
              }},
             {Date(10, 9, 2155),
              [] {
                  // The flagship leaves on the 10th, yet the event keeps its weekly date and runs
                  // on the 15th.
                  ActivityWord = Activity{ActivityCode::Hyperspace};
                  CurrentStar = nullptr;
              }},
             {Date(14, 9, 2155), [] { EXPECT_EQ(GetState(State::HimbaloUnrest), 0); }},
             {Date(15, 9, 2155), [] { EXPECT_EQ(GetState(State::HimbaloUnrest), 1); }},
             // The Kapreth gather, then march on the Emrokai; both fleets die on the battlefield.
             {Date(1, 10, 2155), [] { Queue({}, EventKind::StartKaprethEmrokaiWar); }},
             {Date(17, 12, 2155), [] { EXPECT_EQ(GetState(State::PortalOpen), 1); }},
             {Date(30, 12, 2155),
              [&] {
                  // The gathering takes 90 days, from 1 October to 30 December, and costs nothing.
                  expectFleet(Race::Kapreth, 256, {2500, 8070});
                  EXPECT_EQ(GetState(State::KaprethWarDeclared), 1);
                  EXPECT_EQ(GetState(State::KaprethWarBegun), 1);
                  // The Emrokai are given a course to the battlefield as well, so both fleets meet
                  // there.
                  EXPECT_EQ(Fleet(Race::Emrokai).destination, Point(2517, 8214));
                  EXPECT_EQ(Fleet(Race::Emrokai).travelSteps, 128);
              }},
             {Date(7, 1, 2156),
              [] {
                  // Eight days of war. The Kapreth lose 256 / 128 = 2 a day, so 16 in all.
                  EXPECT_EQ(Fleet(Race::Kapreth).strength, 240);
                  // 200 / 128 is a little over one and a half a day, which makes 12 whole ships in
                  // eight days.
                  EXPECT_EQ(Fleet(Race::Emrokai).strength, 188);
              }},
             {Date(10, 1, 2156), [] { Queue({.months = 2}, EventKind::GarnukAlliance); }},
             {Date(16, 1, 2156), [] { EXPECT_EQ(GetState(State::PortalOpen), 0); }},
             {Date(17, 1, 2156), [] { EXPECT_EQ(GetState(State::PortalOpen), 1); }},
             {Date(16, 2, 2156), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 3); }},
             {Date(17, 2, 2156), [] { EXPECT_EQ(Fleet(Race::Yib).strength, 558); }},
             {Date(9, 3, 2156), [] { EXPECT_EQ(GameState.global.crewPrice, 3); }},
             {Date(10, 3, 2156),
              [] {
                  // Queued on 10 January for two months later; the price was still 3 the day
                  // before.
                  EXPECT_EQ(GameState.global.crewPrice, 1);
                  EXPECT_EQ(Fleet(Race::Garnuk).alliance, Alliance::Allied);
                  EXPECT_EQ(GetState(State::StarbaseCrewPoolLow), 0);
              }},
             {Date(14, 3, 2156), [] { EXPECT_EQ(Fleet(Race::Himbalo).strength, 80); }},
             {Date(15, 3, 2156),
              [] {
                  // Half a year after the unrest ran on 15 September, not after 1 September when
                  // it was first due: the delay moves the rest of the story too.
                  EXPECT_EQ(Fleet(Race::Himbalo).strength, 0);
                  EXPECT_EQ(Fleet(Race::Himbalo).alliance, Alliance::Gone);
                  EXPECT_EQ(GetState(State::HimbaloUnrest), 2);
              }},
             {Date(4, 5, 2156), [] { EXPECT_EQ(Fleet(Race::Kapreth).strength, 4); }},
             {Date(5, 5, 2156),
              [&] {
                  // The day before there were still 4 ships, and the daily loss is 2, so the end
                  // of the war itself takes what is left.
                  expectFleet(Race::Kapreth, 0, {2517, 8214});
                  EXPECT_EQ(Fleet(Race::Emrokai).strength, 0);
                  EXPECT_EQ(Fleet(Race::Emrokai).alliance, Alliance::Gone);
              }},
             // The Brannoc and the Dabrone march together, besiege for 160 days, and retreat.
             {Date(1, 6, 2156), [] { Queue({}, EventKind::MoveBrannocDabroneFleets); }},
             {Date(22, 6, 2156),
              [&] {
                  // Both arrive on the same day, 21 days after setting out, although their ways
                  // differ in length: the days are fixed, not the speed.
                  expectFleet(Race::Brannoc, 300, {7208, 7000});
                  expectFleet(Race::Dabrone, 100, {6479, 7541});
                  EXPECT_EQ(GetState(State::BrannocDabroneCampaign), 2);
              }},
             {Date(16, 8, 2156), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 4); }},
             {Date(10, 9, 2156), [] { EXPECT_EQ(GetState(State::BrannocDabroneCampaign), 4); }},
             {Date(1, 11, 2156), [] { Queue({}, EventKind::CorraskSplit); }},
             {Date(28, 11, 2156),
              [] {
                  // After 159 days of the siege, 150 ships spread over 160 days have cost 149, so
                  // 151 are left.
                  EXPECT_EQ(Fleet(Race::Brannoc).strength, 151);
                  // 50 over 160 days is less than one in three days; after 159 days it rounds to
                  // the full 50.
                  EXPECT_EQ(Fleet(Race::Dabrone).strength, 50);
              }},
             {Date(19, 12, 2156),
              [&] {
                  // The retreat begins before the last cut, so the Brannoc keep 151 and not 150,
                  // much as the Reshpa kept 54.
                  expectFleet(Race::Brannoc, 151, {8534, 8797});
                  expectFleet(Race::Dabrone, 50, {7468, 9246});
                  EXPECT_EQ(GetState(State::BrannocDabroneCampaign), 6);
              }},
             {Date(1, 2, 2157), [] { Queue({.months = 6}, EventKind::KrellimWithdrawal); }},
             {Date(14, 2, 2157), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 4); }},
             // The Vaspeen call their probes home.
             {Date(1, 3, 2157),
              [] {
                  // The first wave goes within this call, which is why the count is already 3 on
                  // the next line. The others follow every 23 days: 24 March, 16 April and 9 May.
                  Queue({}, EventKind::VaspeenProbesRecalled);
                  EXPECT_EQ(GetState(State::VaspeenProbeWaves), 3);
              }},
             {Date(24, 3, 2157), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 2); }},
             {Date(16, 4, 2157), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1); }},
             {Date(5, 5, 2157), [] { Queue({.days = 10}, EventKind::PembrikNews); }},
             {Date(8, 5, 2157), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1); }},
             {Date(9, 5, 2157), [] { EXPECT_EQ(GetState(State::VaspeenProbeWaves), 0); }},
             {Date(14, 5, 2157), [] { EXPECT_EQ(GetState(State::PembrikNews), 0); }},
             {Date(15, 5, 2157), [] { EXPECT_EQ(GetState(State::PembrikNews), 2); }},
             {Date(31, 7, 2157), [] { EXPECT_EQ(Fleet(Race::Krellim).strength, 200); }},
             {Date(1, 8, 2157),
              [] {
                  // All 200 ships leave in one day. The race ends as not allied and not as gone,
                  // so a strength of 0 alone does not mean that a race was wiped out.
                  EXPECT_EQ(Fleet(Race::Krellim).strength, 0);
                  EXPECT_EQ(Fleet(Race::Krellim).alliance, Alliance::NotAllied);
                  EXPECT_EQ(GetState(State::KrellimWithdrawn), 1);
              }},
             // Four years on, the Brannoc campaign has begun, so the hunt waits another year.
             {Date(17, 2, 2159),
              [&] {
                  // The campaign field has been at 6 since December 2156, and any value but 0 is
                  // seen as begun.
                  ASSERT_NE(FirstOf(EventKind::AdvanceNexariHunt), nullptr);
                  EXPECT_EQ(DateOf(*FirstOf(EventKind::AdvanceNexariHunt)), Date(17, 2, 2160));
                  EXPECT_EQ(GetState(State::NexariHuntUnderWay), 0);
              }},
             {Date(17, 2, 2160),
              [&] {
                  // The postponed event starts the hunt, although the field has not changed, so
                  // the wait happens only once.
                  EXPECT_EQ(GetState(State::NexariHuntUnderWay), 1);
                  EXPECT_EQ(Fleet(Race::Nexari).destination, Point(2580, 1450));
              }},
             {Date(26, 2, 2160),
              [&] {
                  // 1580 units at 158 a day are 10 steps. The first falls on the 17th itself, so
                  // the Nexari arrive on the 26th.
                  expectFleet(Race::Nexari, 500, {2580, 1450});
                  EXPECT_EQ(Fleet(Race::Syllox).alliance, Alliance::Gone);
                  // The next prey is the Corrask rebels, since the Kapreth, who would come first,
                  // died in 2156.
                  EXPECT_EQ(Fleet(Race::Nexari).destination, Point(5150, 0));
                  // 2570 across and 1450 up is about 2950 units, and 2950 / 158 rounds down to 18.
                  EXPECT_EQ(Fleet(Race::Nexari).travelSteps, 18);
              }},
             {Date(1, 3, 2160),
              [&] {
                  // The split of November 2156 made the 300 ships into two fleets of 200, so the
                  // total went up.
                  expectFleet(Race::Corrask, 200, {5000, 5000});
                  expectFleet(Race::CorraskRebels, 200, {5150, 0});
                  // The daily change of 5 in kGalaxy never had an effect in five years.
                  expectFleet(Race::Tabrisk, kUnboundedStrength, {100, 100});
                  expectFleet(Race::Reshpa, 54, {6392, 2200});
                  EXPECT_EQ(Fleet(Race::Jeel).strength, kMaxFleetStrength);
                  // 1839 days at one and a half ships are 2758.5, which with the first 10 rounds
                  // up to 2769. The days are five years, one leap day in 2156 and 13 days from 17
                  // February to 1 March 2160.
                  EXPECT_EQ(Fleet(Race::Yib).strength, 2769);
              }},
         });
}

} // namespace
