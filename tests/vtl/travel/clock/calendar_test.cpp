/*
 * Checks how the calendar passes days, scales the length of a day and keeps its queue of events.
 * Tests put events in with ScheduleEvent, move time on with CalendarTick or PassDays, and then
 * read the queue, the clock and the traces that events leave in the game state. The fixture starts
 * with an empty queue and no day length, so a test that counts ticks has to call SetDayLength
 * first.
 */
#include "vtl/travel/clock/calendar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/vtl/travel/clock/calendar_world.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

using Calendar = CalendarWorld;

// An event of a kind that does nothing but set a state field, so that a test can see that it ran.
constexpr EventKind kQuietKind = EventKind::PembrikNews;

// Offsets add years and months first and then carry surplus days into the next month. 31 January
// and a month is 31 February, which becomes 3 March in 2155 and 2 March in the leap year 2156. 15
// November with 3 months and 20 days is 35 February 2156, less 29 days: 6 March. Of the century
// years, 2400 divides by 400 and has a 29 February, while 2100 has none.
TEST_F(Calendar, DaysMonthsAndLeapYearsFollowTheGregorianRule) {
    const struct {
        CalendarDate start;
        EventDate offset; ///< None: the calendar passes a day.
        CalendarDate due;
    } cases[] = {
        {Date(28, 2, 2156), {}, Date(29, 2, 2156)},
        {Date(28, 2, 2100), {}, Date(1, 3, 2100)},
        {Date(28, 2, 2400), {}, Date(29, 2, 2400)},
        {Date(31, 12, 2155), {}, Date(1, 1, 2156)},
        {Date(30, 4, 2155), {}, Date(1, 5, 2155)},
        {Date(31, 13, 2155), {}, Date(1, 1, 2156)}, // a damaged save's month ends, and the year with it
        {Date(17, 2, 2155), {.months = 13}, Date(17, 3, 2156)},
        {Date(17, 2, 2155), {.days = 1}, Date(18, 2, 2155)},
        {Date(17, 2, 2155), {.days = 182}, Date(18, 8, 2155)},
        {Date(31, 1, 2155), {.months = 1}, Date(3, 3, 2155)},
        {Date(31, 1, 2156), {.months = 1}, Date(2, 3, 2156)},
        {Date(15, 11, 2155), {.months = 3, .days = 20}, Date(6, 3, 2156)},
        {Date(17, 2, 2155), {.years = 4}, Date(17, 2, 2159)},
    };
    for (const auto& c : cases) {
        SetToday(c.start);
        // Events of earlier cases would otherwise pile up and could fill the queue.
        ResetLinkPool(GameState.global.eventQueue);
        // An empty offset can't go through ScheduleEvent, which would run the event at once and
        // return null, so these cases step the calendar itself.
        if (c.offset.months == 0 && c.offset.days == 0 && c.offset.years == 0) {
            PassDays(1);
            EXPECT_EQ(Today(), c.due) << c.start;
        } else {
            // Only the date worked out for the event is looked at; the event never runs.
            const GameEvent* event = ScheduleEvent(EventTime::Relative, c.offset, kQuietKind);
            ASSERT_NE(event, nullptr) << c.start;
            EXPECT_EQ(DateOf(*event), c.due) << c.start;
        }
    }
}

// The ticks left are scaled by new length over old: 60 of 120 becomes 60 x 720 / 120 = 360. A
// result between 0 and 1 is kept as 1, as with 3 x 120 / 720, so that a change of length can't end
// a day early. Nothing or less left stays 0, but a clock with no length yet gets a full day.
TEST_F(Calendar, ADayLengthChangeKeepsThePartOfTheDayThatHasPassed) {
    const struct {
        std::int16_t ticksLeft, ticksPerDay;
        int rate;
        std::int16_t left, perDay;
    } cases[] = {
        {0, 0, kSolarSystemDayRate, 720, 720}, // the first day of a game starts whole
        {0, 0, kHyperspaceDayRate, 120, 120},
        {60, 120, kSolarSystemDayRate, 360, 720}, // 60 x 720 overflows 16 bits
        {1, 120, kSolarSystemDayRate, 6, 720},
        {3, 720, kHyperspaceDayRate, 1, 120}, // a third of a tick is not the end of the day
        {0, 120, kSolarSystemDayRate, 0, 720},
        {-2, 720, kHyperspaceDayRate, 0, 120},
    };
    for (const auto& c : cases) {
        GameState.global.clock.ticksLeft = c.ticksLeft;
        GameState.global.clock.ticksPerDay = c.ticksPerDay;
        SetDayLength(c.rate);
        EXPECT_EQ(GameState.global.clock.ticksLeft, c.left) << c.ticksLeft << " of " << c.ticksPerDay;
        EXPECT_EQ(GameState.global.clock.ticksPerDay, c.perDay) << c.ticksLeft << " of " << c.ticksPerDay;
    }
}

TEST_F(Calendar, AFlightDayIs120TicksAndACalendarWithoutDayLengthStandsStill) {
    const MutexGuard graphics{GraphicsMutex};
    // No day length has been set, so even a thousand ticks change nothing.
    for (int tick = 0; tick < 1000; ++tick)
        CalendarTick();
    EXPECT_EQ(Today(), kFirstDay);

    SetDayLength(kHyperspaceDayRate);
    for (int tick = 0; tick < 119; ++tick)
        CalendarTick();
    EXPECT_EQ(Today(), kFirstDay);
    // The 120th tick turns the day and fills the counter again for the next one.
    CalendarTick();
    EXPECT_EQ(Today(), Date(18, 2, 2155));
    EXPECT_EQ(GameState.global.clock.ticksLeft, 120);
}

TEST_F(Calendar, AnEventWithoutOffsetRunsAtOnceAndAPastOneIsRefused) {
    // Null is the answer both for an event that has already run and for one that is refused; only
    // the state field tells them apart.
    EXPECT_EQ(ScheduleEvent(EventTime::Relative, {}, kQuietKind), nullptr);
    EXPECT_EQ(GetState(State::PembrikNews), 2);
    // Cleared so that the check at the end shows that the refused events did not run either.
    SetState(State::PembrikNews, 0);

    EXPECT_EQ(ScheduleEvent(EventTime::Absolute, {.months = 2, .days = 16, .years = 2155}, kQuietKind), nullptr);
    // A later month and day than today's but an earlier year: the year has to be compared first.
    EXPECT_EQ(ScheduleEvent(EventTime::Absolute, {.months = 12, .days = 31, .years = 2154}, kQuietKind), nullptr);
    EXPECT_TRUE(GameState.global.eventQueue.empty());
    EXPECT_EQ(GetState(State::PembrikNews), 0);
}

TEST_F(Calendar, EventsWaitInDateOrderAndThoseOfOneDayRunInTheOrderQueued) {
    // Each leaves a trace: the Garnuk's alliance cuts the crew price, the news sets its field.
    GameState.global.crewPrice = 9;
    // The kinds are queued out of date order. On the 20th the news (14) was queued before the
    // alliance (8) and must stay in front of it, although its number is higher.
    ScheduleEvent(EventTime::Relative, {.days = 3}, EventKind::PembrikNews);
    ScheduleEvent(EventTime::Relative, {.days = 1}, EventKind::GarnukAlliance);
    ScheduleEvent(EventTime::Relative, {.days = 3}, EventKind::GarnukAlliance);
    ScheduleEvent(EventTime::Absolute, {.months = 2, .days = 19, .years = 2155}, EventKind::PembrikNews);

    std::vector<std::pair<int, int>> queued; // day, kind
    for (const GameEvent& event : GameState.global.eventQueue)
        queued.emplace_back(event.day, event.kind);
    const std::vector<std::pair<int, int>> expected{{18, 8}, {19, 14}, {20, 14}, {20, 8}};
    EXPECT_EQ(queued, expected);

    // Each alliance takes 2 off the price. The one on the 18th makes 9 into 7, and the one on the
    // 20th makes it 5.
    PassDays(2);
    EXPECT_EQ(GameState.global.crewPrice, 7);
    EXPECT_EQ(GetState(State::PembrikNews), 2);
    PassDays(1);
    EXPECT_EQ(GameState.global.crewPrice, 5);
    EXPECT_TRUE(GameState.global.eventQueue.empty());
}

TEST_F(Calendar, TheNineteenthWaitingEventIsRefused) {
    for (int day = 1; day <= kMaxEvents; ++day)
        EXPECT_NE(ScheduleEvent(EventTime::Relative, {.days = static_cast<std::uint16_t>(day)}, kQuietKind), nullptr);
    EXPECT_EQ(ScheduleEvent(EventTime::Relative, {.days = 1}, kQuietKind), nullptr);
    EXPECT_EQ(QueueLength(GameState.global.eventQueue), kMaxEvents);
}

TEST_F(Calendar, ADailyEventKeepsItsTurnInAFullQueue) {
    ScheduleEvent(EventTime::Relative, {.days = 1}, EventKind::DailyFleetUpdate);
    // The others are due 102 days from now or later, so none of them runs and frees a place. The
    // daily event must find room for its next turn in the place that it leaves itself.
    for (int day = 2; day <= kMaxEvents; ++day)
        ScheduleEvent(EventTime::Relative, {.days = static_cast<std::uint16_t>(day + 100)}, kQuietKind);
    ASSERT_EQ(QueueLength(GameState.global.eventQueue), kMaxEvents);

    PassDays(3);
    ASSERT_NE(FirstOf(EventKind::DailyFleetUpdate), nullptr);
    EXPECT_EQ(DateOf(*FirstOf(EventKind::DailyFleetUpdate)), Date(21, 2, 2155));
}

TEST_F(Calendar, AnEventFromThePastNoLongerHoldsUpTheQueue) {
    // As a damaged save, or an event queued for today outside a day change, leaves it: in front of all the others.
    GameEvent& stale = *AllocLink(GameState.global.eventQueue);
    // Filled in by hand, because ScheduleEvent refuses a date that has passed.
    stale.day = 10;
    stale.month = 2;
    stale.year = 2155;
    stale.kind = static_cast<std::uint8_t>(kQuietKind);
    AppendLink(GameState.global.eventQueue, stale);
    // An absolute date of today is accepted and waits for the next change of day, unlike an empty
    // relative offset, which runs at once.
    ScheduleEvent(EventTime::Absolute, {.months = 2, .days = 17, .years = 2155}, EventKind::GarnukAlliance);
    ScheduleEvent(EventTime::Relative, {.days = 1}, EventKind::DailyFleetUpdate);
    GameState.global.crewPrice = 3;

    PassDays(1);
    EXPECT_EQ(GetState(State::PembrikNews), 2);
    EXPECT_EQ(GameState.global.crewPrice, 1) << "today's event ran at the change of day";
    ASSERT_EQ(QueueLength(GameState.global.eventQueue), 1);
    EXPECT_EQ(DateOf(*FirstOf(EventKind::DailyFleetUpdate)), Date(19, 2, 2155));
}

TEST_F(Calendar, SkippedDaysRunTheirEventsAndLeaveAWholeDayToGo) {
    SetDayLength(kHyperspaceDayRate);
    // Nearly at the end of a day, so that a leftover 7 would show if skipping did not start a
    // whole new day.
    GameState.global.clock.ticksLeft = 7;
    GiveFleet(Race::Reshpa, 100, {0, 0});
    SetRaceFleetCourse(Race::Reshpa, {140, 0}, 14);
    // Fleets move only when this event runs, and this fixture does not queue it by itself.
    ScheduleEvent(EventTime::Relative, {.days = 1}, EventKind::DailyFleetUpdate);

    PassDays(14);
    EXPECT_EQ(Today(), Date(3, 3, 2155));
    EXPECT_EQ(Fleet(Race::Reshpa).position, Point(140, 0)) << "fourteen daily steps of 10";
    EXPECT_EQ(GameState.global.clock.ticksLeft, 120);
}

} // namespace
