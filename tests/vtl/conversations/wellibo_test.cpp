/*
 * Plays scripted talks with a Wellibo ship and checks the phrases spoken, the replies offered, the
 * battles fought and the game state left behind. A test prepares the global GameState, then talk()
 * puts one ship in the encounter queue, runs the init to learn whether a red alert will come,
 * queues the key that answers it and runs the conversation to its end. What was said and offered
 * is read from the recorder, the outcome from initBattle and fought. State carries over from one
 * talk to the next within a test, so the loops over cases call reset() before they set anything.
 * The last test uses no recorder and looks at the colours on the screen instead.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/display.h"
#include "resources/resource_index.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/fleet_movement.h"
#include "vtl/travel/clock/game_event.h"

namespace {

constexpr int kSpace = 0;
constexpr int kHome = kWorldSite;
// The destination the fleet must have after bad news has turned it round.
constexpr Point kWelliboHome{502, 401};

int WelliboEscorts() {
    int count = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == Race::Wellibo ? 1 : 0;
    return count;
}

// Counts the waiting events that move the fleet on its tour. Agreeing to the alliance adds one,
// whether or not ships were given with it.
int QueuedTours() {
    int count = 0;
    for (const GameEvent& event : GameState.global.eventQueue)
        count += event.kind == static_cast<std::uint8_t>(EventKind::MoveWelliboFleet) ? 1 : 0;
    return count;
}

// The casts keep 8 bits of the day and month and 16 bits of the year, so values have to fit those
// widths.
void SetToday(int day, int month, int year) {
    GameState.global.clock.day = static_cast<std::uint8_t>(day);
    GameState.global.clock.month = static_cast<std::uint8_t>(month);
    GameState.global.clock.year = static_cast<std::uint16_t>(year);
}

/// Fills the escort fleet with Wellibo ships until only that many places are free.
void LeavePlaces(int free) {
    const int places = RaceFleetOp(Race::Wellibo, FleetOp::FreeEscortPlaces);
    // Places can be taken here but not made, so asking for more than are free fails. A fatal
    // assertion ends this helper alone; the calling test runs on.
    ASSERT_GE(places, free);
    // With 12 places free and 2 to leave, 10 ships are added and the op must report 10. When the
    // number already fits, the op is not called, so it is never handed a count of zero.
    if (places > free) {
        ASSERT_EQ(RaceFleetOp(Race::Wellibo, places - free), places - free);
    }
}

/// The Wellibo fleet out on its tour, outward bound and half way there.
void SendOnTour(int voyages) {
    RaceListEntry* wellibo = RaceFleet(Race::Wellibo);
    // Returns before the pointer is used if the race has no fleet entry.
    ASSERT_NE(wellibo, nullptr);
    // The remaining way is 4970 - 2700 = 2270 units along x, to be covered in 90 steps. The
    // movement is the same for whatever voyage number is passed in.
    wellibo->position = {2700, 400};
    wellibo->travelSteps = 90;
    wellibo->destination = {4970, 400};
    wellibo->arrivalEvent = static_cast<std::uint8_t>(EventKind::MoveWelliboFleet);
    // Odd numbers are used for legs going out and even ones for legs coming home: news that turns
    // the fleet on voyage 1 leaves the counter at 2.
    SetState(State::WelliboVoyages, voyages);
    SetState(State::WelliboVoyageUnderWay, 1);
}

// Every talk() overwrites initBattle and fought and starts the recorder afresh, so a test has to
// check one talk before it holds the next.
class Wellibo : public ScreenTest {
protected:
    Wellibo() { reset(); }
    // ActivityWord is global and outlives the fixture, so the GameWon code set by one test would
    // otherwise still be there after it.
    ~Wellibo() override { ActivityWord = Activity{}; }

    // Starts a new game on a fixed date in the first year. Table tests call it for each case,
    // since attitudes, counters and gift dates changed by one talk would otherwise decide the
    // greeting and menus of the next.
    void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        // Both names are spliced into the alliance offer, and the tests compare that text in full.
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // Gift years in these tests count from 2155 as year 1, so a gift dated 17.2 of year 1 was
        // made today.
        SetToday(17, 2, 2155);
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
    }

    /// Holds the talk with a Wellibo ship met at the site; a red alert, if the init calls one, is answered by talking.
    void talk(int site, const std::vector<std::uint16_t>& replies) {
        // Emptied first, so that the cloned ship is the only one in the encounter.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Wellibo, GameState.global.encounterQueue);
        SetState(State::TalkSite, site);
        // Drops what an earlier talk recorded, so the expectations after a second talk list that
        // talk alone.
        recorder.begin(replies);
        // The init leaves its verdict in BattleFollows. It is run here, ahead of the conversation,
        // because the key for the red-alert screen has to be queued before OpenConversation()
        // takes over; without a key press waiting, the alert would go unanswered.
        GetRaceCommDescriptor(CONV_WELLIBO);
        initBattle = GetState(State::BattleFollows);
        if (initBattle != 0)
            player.wait(1000).tap(SDLK_RETURN);
        // BattlesFought is a running total, so the battles of this talk are the difference between
        // two readings.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_WELLIBO); });
        // Fails if scripted input is left over, for instance when the alert screen expected above
        // did not take its key.
        EXPECT_TRUE(player.finished());
        fought = BattlesFought - before;
    }

    TalkRecorder recorder;
    int initBattle = 0;
    int fought = 0;
};

// A row holds the name, the site, the state before, the replies to choose, the phrases spoken, the
// menus offered, the init's battle flag, the battles fought and the state afterwards. In the first
// row the greeting is 7, then reply 140 is answered by 141, 31 by 165 and 148 by 149. There is one
// menu per choice: 140 gives way to 142 once used, and 31 is gone after it was asked.
const TalkCase kTalks[] = {
    {"a stranger in space asks, is refused ships for now, and parts",
     kSpace,
     {},
     {140, 31, 148},
     {7, 141, 165, 149},
     {{140, 144, 31, 148}, {142, 144, 31, 148}, {142, 144, 148}},
     1,
     0,
     {{State::WelliboSpaceVisits, 1}, {State::WelliboShipsAsked, 1}, {State::WelliboAttitude, 0}}},
    {"the fourth meeting: once the last question is asked only a fight is left, and they are wary after it",
     kSpace,
     {{State::WelliboSpaceVisits, 3}, {State::WelliboShipsAsked, 3}},
     {144, 31, 146},
     {10, 145, 171, 147},
     {{140, 144, 31, 148}, {140, 146, 31, 148}, {140, 146, 148}},
     1,
     1,
     {{State::WelliboSpaceVisits, 0}, {State::WelliboShipsAsked, 3}, {State::WelliboAttitude, kWelliboWary}}},
    {"the wary hear an apology and become allies away from home",
     kSpace,
     {{State::WelliboAttitude, kWelliboWary}},
     {68, 70},
     {45, 69, 71, 72},
     {{68, 61, 63, 67, 74}, {70, 61, 63, 67, 74}},
     1,
     0,
     {{State::WelliboAttitude, kWelliboAllied}, {State::WelliboSpaceVisits, 0}, {State::WelliboHomeVisits, 0}}},
    {"the wary at home ally by the same reply, and give the Spindle they never gave",
     kHome,
     {{State::WelliboAttitude, kWelliboWary}, {State::WelliboHomeVisits, 2}},
     {68, 70, 154},
     {45, 69, 71, 1, 73, 155},
     {{68, 61, 63, 67, 74}, {70, 61, 63, 67, 74}, {86, 67, 161, 154}},
     1,
     0,
     {{State::WelliboAttitude, kWelliboAllied},
      {State::WelliboHomeVisits, 0},
      {State::SpindleFound, 1},
      {State::SpindleAboard, 1}}},
    {"the wary answer twice and then fight, and their greetings stay where they were",
     kSpace,
     {{State::WelliboAttitude, kWelliboWary}, {State::WelliboSpaceVisits, 3}},
     {63, 67, 61},
     {48, 64, 125, 62},
     {{68, 61, 63, 67, 74}, {68, 61, 67, 74}, {68, 61, 74}},
     1,
     1,
     {{State::WelliboAttitude, kWelliboWary}, {State::WelliboSpaceVisits, 3}}},
    {"the wary may simply leave",
     kSpace,
     {{State::WelliboAttitude, kWelliboWary}, {State::WelliboSpaceVisits, 1}},
     {74},
     {46, 75},
     {{68, 61, 63, 67, 74}},
     1,
     0,
     {{State::WelliboAttitude, kWelliboWary}, {State::WelliboSpaceVisits, 2}}},
    {"the hostile only fight",
     kSpace,
     {{State::WelliboAttitude, kWelliboHostile}, {State::WelliboSpaceVisits, 1}},
     {},
     {50},
     {},
     1,
     1,
     {{State::WelliboAttitude, kWelliboHostile}, {State::WelliboSpaceVisits, 2}}},
    {"allies in space hear that ships are due, of the Nexari and the gossip",
     kSpace,
     {{State::WelliboAttitude, kWelliboAllied}, {State::WelliboSpaceVisits, 7}, {State::NexariRumours, 2}},
     {163, 104, 173, 152},
     {18, 164, 105, 174, 153},
     {{163, 104, 173, 152}, {104, 173, 152}, {173, 152}, {152}},
     0,
     0,
     {{State::WelliboSpaceVisits, 7},
      {State::WelliboTermTalk, 1},
      {State::VelgorBargainQuestion, 1},
      {State::NexariRumours, 2},
      {State::WelliboGossip, 1}}},
    {"allies whose ships are not due yet, at the ends of their lists",
     kSpace,
     {{State::WelliboAttitude, kWelliboAllied},
      {State::WelliboGiftMonth, 2},
      {State::WelliboGiftDay, 1},
      {State::WelliboGiftYear, 1},
      {State::WelliboShipsAsked, 7},
      {State::WelliboTermTalk, 3},
      {State::WelliboGossip, 7}},
     {163, 104, 173, 152},
     {11, 172, 108, 181, 153},
     {{163, 104, 173, 152}, {104, 173, 152}, {173, 152}, {152}},
     0,
     0,
     {{State::WelliboShipsAsked, 7}, {State::WelliboTermTalkDone, 1}, {State::WelliboGossip, 7}}},
    {"once the Nexari are told in full the question is gone for good",
     kSpace,
     {{State::WelliboAttitude, kWelliboAllied}, {State::WelliboTermTalkDone, 1}},
     {152},
     {11, 153},
     {{163, 173, 152}},
     0,
     0,
     {}},
    {"the first visit home gives the Spindle and shows their world",
     kHome,
     {},
     {76, 78, 80, 84, 154},
     {1, 19, 77, 79, 81, 85, 155},
     {{76, 86, 67, 161, 154}, {78, 80, 82, 84}, {80, 82, 84}, {82, 84}, {86, 67, 161, 154}},
     1,
     0,
     {{State::SpindleFound, 1}, {State::SpindleAboard, 1}, {State::WelliboHomeVisits, 1}}},
    {"a heckle at their home makes them hostile for good",
     kHome,
     {{State::SpindleFound, 1}, {State::WelliboHomeVisits, 3}},
     {76, 82},
     {22, 77, 83},
     {{76, 86, 67, 161, 154}, {78, 80, 82, 84}},
     1,
     1,
     {{State::WelliboAttitude, kWelliboHostile}, {State::WelliboHomeVisits, 3}}},
    {"they talk about themselves until nothing is left to ask",
     kHome,
     {{State::SpindleFound, 1},
      {State::WelliboAttitude, kWelliboAllied},
      {State::WelliboGiftMonth, 2},
      {State::WelliboGiftDay, 17},
      {State::WelliboGiftYear, 1}},
     {67, 113, 115, 117, 119, 121, 123, 154},
     {23, 125, 114, 116, 118, 120, 122, 124, 155},
     {{67, 161, 154},
      {113, 117, 121, 123},
      {115, 117, 121, 123},
      {117, 121, 123},
      {119, 121, 123},
      {121, 123},
      {123},
      {161, 154}},
     0,
     0,
     {}},
    {"the Zuvenne questions, and their quiet end once the watch is lifted",
     kHome,
     {{State::SpindleFound, 1},
      {State::WelliboAttitude, kWelliboAllied},
      {State::WelliboGiftMonth, 2},
      {State::WelliboGiftDay, 17},
      {State::WelliboGiftYear, 1}},
     {161, 98, 102, 111, 154},
     {23, 162, 99, 103, 112, 155},
     {{67, 161, 154}, {98, 100, 102, 109, 111}, {100, 102, 109, 111}, {100, 109, 111}, {67, 161, 154}},
     0,
     0,
     {}},
    {"with the watch lifted the Zuvenne get one remark",
     kHome,
     {{State::SpindleFound, 1},
      {State::WelliboAttitude, kWelliboAllied},
      {State::WelliboGiftMonth, 2},
      {State::WelliboGiftDay, 17},
      {State::WelliboGiftYear, 1},
      {State::ZuvenneWatchLifted, 1}},
     {161, 154},
     {23, 162, 155},
     {{67, 161, 154}, {67, 154}},
     0,
     0,
     {}},
};

// The battle flag and the battles fought are checked apart, because a red alert need not end in a
// fight. The stranger who parts expects 1 and 0, the hostile expect 1 and 1, and allies expect 0
// and 0. The hostile row also has no menus at all: their greeting 50 leads straight to battle.
TEST_F(Wellibo, EachMeetingGreetsAsksAndEndsAsItsStandingAllows) {
    for (const TalkCase& c : kTalks) {
        SCOPED_TRACE(c.name);
        reset();
        // Has to come after reset(), which would wipe these values, and before the talk, whose
        // greeting and first menu depend on them.
        SetFields(c.before);
        talk(c.site, c.replies);
        ExpectTalk(c, recorder, initBattle, fought);
    }
}

TEST_F(Wellibo, InTheEndingTheyTakeTheirBow) {
    // Set after the constructor has started the new game; talk() itself leaves the activity alone.
    ActivityWord = Activity{ActivityCode::GameWon};
    talk(kSpace, {});
    EXPECT_EQ(initBattle, 0);
    // One phrase and no menu: no replies are scripted, and the talk has to end by itself.
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(182));
    EXPECT_EQ(fought, 0);
}

TEST_F(Wellibo, ASecondYearBringsTheirWordOfTheTimesAndAnAllianceWithShipsPlansTheTour) {
    // The 31st is chosen for the clamping of the gift day checked below, and 2156 because the
    // second year adds a greeting of its own, 44, ahead of the home greeting 19.
    SetToday(31, 3, 2156);
    SetState(State::SpindleFound, 1);
    // The questions 94 and 96 come before 90 because accepting ends the talk. Four replies
    // therefore give exactly four menus, and phrases 156 and 158 follow 91 without another choice.
    talk(kHome, {86, 94, 96, 90});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(44, 19, 89, 95, 97, 91, 156, 158));
    EXPECT_EQ(AllMenus(recorder), (Menus{{76, 86, 67, 161, 154}, {90, 92, 94, 96}, {90, 92, 96}, {90, 92}}));
    // Reply 86 is put together from phrase 86, the commander's name, phrase 87, the ship's name
    // and phrase 88. That is why the answer to it is 89 and not 87.
    EXPECT_EQ(recorder.menus[0][1].text,
              "This is Captain Imre Solvay of the Far Lantern. Will your company stand with our alliance?");
    EXPECT_EQ(fought, 0);
    EXPECT_EQ(GetState(State::WelliboAttitude), kWelliboAllied);
    EXPECT_EQ(GetState(State::WelliboSecondHomeGreeting), 1);
    // Four ships is the full gift; with fewer places free, fewer come.
    EXPECT_EQ(WelliboEscorts(), 4);
    EXPECT_EQ(QueuedTours(), 1);
    // A gift on the 31st is remembered as the 28th, so that the day comes round in every month.
    EXPECT_EQ(GetState(State::WelliboGiftMonth), 3);
    EXPECT_EQ(GetState(State::WelliboGiftDay), 28);
    // The year is stored as a count from the first one: 2156 - 2154 = 2.
    EXPECT_EQ(GetState(State::WelliboGiftYear), 2);
}

TEST_F(Wellibo, WithAFullFleetTheAllianceSendsNoShipsAndLeavesTheOfferOpen) {
    // Filled before the talk, since the number of free places decides whether the alliance can
    // bring ships. With none free the closing phrase is 157 in place of 158.
    LeavePlaces(0);
    SetState(State::SpindleFound, 1);
    talk(kHome, {86, 92});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(19, 89, 93, 156, 157));
    EXPECT_EQ(GetState(State::WelliboAttitude), kWelliboAllied);
    // Months start at 1, so 0 here shows that no gift has been recorded.
    EXPECT_EQ(GetState(State::WelliboGiftMonth), 0);
    EXPECT_EQ(QueuedTours(), 1);
    // Without a gift the offer stays, and each acceptance queues another tour.
    talk(kHome, {86, 90});
    // Reply 86 must be back in the first menu although the two sides are already allied.
    EXPECT_THAT(AllMenus(recorder)[0], testing::Contains(86));
    EXPECT_EQ(QueuedTours(), 2);
}

TEST_F(Wellibo, ShipsComeOnceAYearFromTheDayOfTheLastGift) {
    // Columns: today, free places, greeting, ships added and the gift year afterwards. The last
    // gift was on 28.3 of year 2, that is 2156. On 27.3.2157 nothing is due; on 28.3 the day
    // itself counts and 4 ships come. On 1.1.2158 the month is earlier than March, yet more than a
    // year has passed, so ships come, but only the 2 that fit. With no place free, 151 is said and
    // the year stays 2, so the ships remain due.
    const struct {
        CalendarDate today;
        int freePlaces;
        int says;
        int shipsAdded;
        int giftYear;
    } cases[] = {
        {{.day = 27, .month = 3, .year = 2157}, 11, 24, 0, 2},
        {{.day = 28, .month = 3, .year = 2157}, 11, 150, 4, 3},
        {{.day = 1, .month = 1, .year = 2158}, 2, 150, 2, 4},
        {{.day = 28, .month = 3, .year = 2157}, 0, 151, 0, 2},
    };
    for (const auto& c : cases) {
        reset();
        SetToday(c.today.day, c.today.month, c.today.year);
        LeavePlaces(c.freePlaces);
        // LeavePlaces() has just filled the queue with ships of the same race, so they must be
        // counted first for the difference to show the gift alone.
        const int before = WelliboEscorts();
        // Without it the talk at home would open with phrase 1, which goes with handing over the
        // Spindle.
        SetState(State::SpindleFound, 1);
        // Marks the second-year greeting as heard; otherwise 44 would come first and hide the
        // greeting checked below.
        SetState(State::WelliboSecondHomeGreeting, 1);
        SetState(State::WelliboAttitude, kWelliboAllied);
        // Starts at 1 so that a greeting that moves on shows as 2 and one that stays shows as 1.
        SetState(State::WelliboHomeVisits, 1);
        SetState(State::WelliboGiftMonth, 3);
        SetState(State::WelliboGiftDay, 28);
        SetState(State::WelliboGiftYear, 2);
        talk(kHome, {154});
        const std::string when = std::to_string(c.today.day) + "." + std::to_string(c.today.month) + "." +
                                 std::to_string(c.today.year) + " with " + std::to_string(c.freePlaces) + " free";
        EXPECT_EQ(recorder.lines().front(), c.says) << when;
        EXPECT_EQ(WelliboEscorts() - before, c.shipsAdded) << when;
        EXPECT_EQ(GetState(State::WelliboGiftYear), c.giftYear) << when;
        // While ships are due the greeting does not move on, given or not.
        EXPECT_EQ(GetState(State::WelliboHomeVisits), c.says == 24 ? 2 : 1) << when;
    }
}

TEST_F(Wellibo, NewsToldToTheTouringFleetTurnsItHomeTwiceAndNoMore) {
    SetState(State::WelliboAttitude, kWelliboAllied);
    SendOnTour(1);
    talk(kSpace, {36});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(53, 37));
    // A single menu, since telling one piece of news ends the talk.
    EXPECT_EQ(AllMenus(recorder), (Menus{{36, 40, 38, 42, 159}}));
    EXPECT_EQ(fought, 0);
    EXPECT_EQ(GetState(State::WelliboVoyages), 2) << "the next step of the tour ran at once";
    EXPECT_EQ(RaceFleet(Race::Wellibo)->destination, kWelliboHome);

    // Sends the fleet outward again as voyage 3, because the news above had turned it home. News
    // already told stays told, so 36 is missing from the next menu.
    SendOnTour(3);
    talk(kSpace, {40});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(54, 41));
    EXPECT_EQ(AllMenus(recorder), (Menus{{40, 38, 42, 159}}));
    EXPECT_EQ(GetState(State::WelliboVoyages), 3) << "only news of danger turns them";

    // No new SendOnTour() is needed: reply 40 did not turn the fleet, so it is still outward bound
    // on voyage 3.
    talk(kSpace, {38});
    EXPECT_EQ(AllMenus(recorder), (Menus{{38, 42, 159}}));
    EXPECT_EQ(GetState(State::WelliboVoyages), 4);

    SendOnTour(5);
    talk(kSpace, {42});
    // The talk before this one used up 42, the last piece of news, which leaves the farewell 159
    // alone in the menu.
    talk(kSpace, {159});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(57, 160));
    EXPECT_EQ(AllMenus(recorder), (Menus{{159}}));
    // 15 has the four lowest bits set, which matches the four pieces of news told during this
    // test: 36, 40, 38 and 42.
    EXPECT_EQ(GetState(State::WelliboTourNews), 15);
}

TEST_F(Wellibo, AtHomeTheTourIsAskedAboutOncePerLegInThreeWaysAndNeverAFourth) {
    // The number of legs asked about picks the wording, and a flag blocks a second question on the
    // same leg. With 0 asked the reply is 126, answered by 129, and 134 takes its place in the
    // menu. With 2 asked it is 128, answered by 132. With the flag set, or with 3 asked, the menu
    // starts at 67 and has no tour question.
    const struct {
        const char* name;
        int asked;
        int toldThisLeg;
        int voyages;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        Menus menus;
    } cases[] = {
        {"the first leg out: then the question whether they can be called back",
         0,
         0,
         1,
         {126, 134, 154},
         {23, 129, 137, 155},
         {{126, 67, 161, 154}, {134, 67, 161, 154}, {67, 161, 154}}},
        {"the third leg, coming home", 2, 0, 2, {128, 154}, {23, 132, 155}, {{128, 67, 161, 154}, {67, 161, 154}}},
        {"asked already on this leg", 1, 1, 3, {154}, {23, 155}, {{67, 161, 154}}},
        {"three legs asked", 3, 0, 3, {154}, {23, 155}, {{67, 161, 154}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        SetState(State::SpindleFound, 1);
        SetState(State::WelliboAttitude, kWelliboAllied);
        // A gift dated today keeps the yearly ships from being due, so greeting 23 is heard, and
        // takes the alliance offer 86 off the menu.
        SetState(State::WelliboGiftMonth, 2);
        SetState(State::WelliboGiftDay, 17);
        SetState(State::WelliboGiftYear, 1);
        SendOnTour(c.voyages);
        SetState(State::WelliboTourAsked, c.asked);
        SetState(State::WelliboVoyageTold, c.toldThisLeg);
        talk(kHome, c.replies);
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(c.lines));
        EXPECT_EQ(AllMenus(recorder), c.menus);
        // Every scripted reply must have been used, so a talk that ends early does not pass
        // unnoticed.
        EXPECT_TRUE(recorder.choices.empty());
    }
    // Reads what the last case left: it began with 3 and must not count further.
    EXPECT_EQ(GetState(State::WelliboTourAsked), 3);
}

TEST_F(Wellibo, ALongReplyTextIsOfferedWhole) {
    // A table of the script's length whose invitation runs to 300 bytes of two-byte characters.
    std::string accents;
    // size() counts bytes, and the letter takes two in UTF-8, so the loop stops at exactly 300
    // bytes, which is 150 letters.
    while (accents.size() < 300)
        accents += "é";
    std::string dialogue;
    for (int phrase = 1; phrase <= 182; ++phrase) {
        dialogue += "#(p" + std::to_string(phrase) + " p" + std::to_string(phrase) + ".ogg)\n";
        dialogue += (phrase == 86 ? accents : "Line " + std::to_string(phrase) + ".") + "\n";
    }
    game.config.write("wellibo.txt", dialogue);
    // Points the dialogue resource at the file just written, so it must be done before the talk
    // loads its phrases.
    Res_define("comm.wellibo.dialogue", "CONVERSATION:wellibo.txt:voice/");
    SetState(State::SpindleFound, 1);
    talk(kHome, {154});
    // Stops the test before a menu that does not exist is indexed.
    ASSERT_FALSE(recorder.menus.empty());
    // Entry 1 of the first menu at home is reply 86. The long phrase has to appear in full,
    // followed by the names and phrases 87 and 88 in their order.
    EXPECT_EQ(recorder.menus[0][1].text, accents + "Imre SolvayLine 87.Far LanternLine 88.");
}

} // namespace

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
namespace {

// Has no recorder, unlike the fixture above, because this test judges what is drawn and not the
// phrase numbers.
class WelliboOnScreen : public ScreenTest {
protected:
    WelliboOnScreen() {
        InitNewGameState();
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
    }
    ~WelliboOnScreen() override { ActivityWord = Activity{}; }
};

TEST_F(WelliboOnScreen, TheirFirstWordsShowOverTheStageAndThenTheReplies) {
    ResetLinkPool(GameState.global.encounterQueue);
    CloneRaceShip(Race::Wellibo, GameState.global.encounterQueue);
    SetState(State::TalkSite, kSpace);
    // Lets the sound advance by the same time as each sleep: a sleep of 20 ms plays 20 ms.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // Rectangles are given as corner and size: the subtitles cover rows 10 to 39 and the replies
    // rows 132 to 171.
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    bool subtitleShown = false;
    bool repliesShown = false;
    // The whole script is queued in advance, because OpenConversation() does not return until the
    // talk is over. Return answers the red alert, the greeting is looked for 1.5 s later and the
    // replies 15 s after that. A stranger's menu is 140, 144, 31, 148, so three steps down reach
    // the farewell 148.
    player.wait(1000)
        .tap(SDLK_RETURN)
        .wait(1500)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("wellibo_greeting");
        })
        .wait(15000)
        .then([&] {
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("wellibo_replies");
        })
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN);
    // Starts at a value that the check for 0 below rejects, in case the talk never runs.
    int fought = -1;
    PlayOnGameThread([&] { fought = OpenConversation(CONV_WELLIBO); });
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(fought, 0) << "the stranger left before the interval";
}

} // namespace
