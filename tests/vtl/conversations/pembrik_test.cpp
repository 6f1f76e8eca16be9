/*
 * Plays whole conversations with the Pembrik and checks what they say, what they offer, and what
 * the talk leaves behind in state bits, battles and queued events. A TalkRecorder answers for the
 * player and notes the talk from the moment it is built, so it must exist before OpenConversation
 * is called. Most of the work is a table of cases run through play(), which sets the date, the
 * place, the story bits and the red-alert answer before it opens the talk. The other tests cover
 * the ending, the promised news across the calendar, and the real screen.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/red_alert_answered.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/event_queue.h"

namespace {

// The value of SpaceLayer for a meeting at their home; play() writes 0 for one in hyperspace.
constexpr int kQuasispace = 2;
// The highest of the four PembrikAttitude values used here: 0 at the start, 1 angry after an
// attack, 2 offended for good, 3 friendly.
constexpr int kFriendly = 3;

/// What the player answers on the red-alert screen, when it shows.
enum class RedAlert { None, Talk, Attack };

// One state field with the value to set before a talk or to expect after it, depending on the list
// it stands in.
struct Field {
    StateField field;
    int value;
};

// One row of the table: the story before the talk, the player's answers, and all that is expected
// of it. The last two members have defaults, so a row leaves them out when no battle is fought and
// no news is promised.
struct TalkCase {
    const char* name;
    // Also decides whether a Pembrik ship is put into the encounter queue: one in hyperspace, none
    // at home.
    bool home; ///< Met in quasispace.
    // Laid over a new game. A field not named here keeps its new-game value, so PembrikAttitude is
    // 0 wherever a row leaves it out.
    std::vector<Field> before;
    // None is an expectation too: the talk must open without the alert, as in the rows set at
    // home. Talk and Attack belong to the rows in hyperspace.
    RedAlert alert;
    // Phrases to choose, one for each menu in turn. An attack leaves this empty, because no talk
    // follows it.
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    // Compared whole, so the order within a menu counts as well as its content. A phrase that
    // moves to the front of the list after an answer fails a row that expects it in its old place.
    std::vector<std::vector<std::uint16_t>> menus;
    // Only the fields named here are checked. A row that wants a counter left alone has to name
    // it, as the row with no secret left does with PembrikSecretsSold at 3.
    std::vector<Field> after;
    int battles = 0;
    // An empty list is checked as well: it means that the talk queued no such event.
    std::vector<std::pair<int, int>> news{}; ///< Day and month of each event queued for the Pembrik's news.
};

// Reduces the recorded menus to their phrase numbers, leaving the reply texts behind, so that they
// can be compared directly with a row of the table. A talk without menus gives an empty list.
std::vector<std::vector<std::uint16_t>> Offered(const TalkRecorder& talk) {
    std::vector<std::vector<std::uint16_t>> menus;
    for (const auto& menu : talk.menus) {
        // A reference to the list just added. It is filled before the next one is added, since
        // growing the outer vector may move its elements and leave the reference dangling.
        std::vector<std::uint16_t>& phrases = menus.emplace_back();
        for (const auto& reply : menu)
            phrases.push_back(reply.phrase);
    }
    return menus;
}

// Unlike its game state, the recorder is not part of the fixture: each test builds its own and
// hands it to play(), and the test of the real screen builds none.
class PembrikTalk : public ScreenTest {
protected:
    PembrikTalk() {
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
    }
    // The tests set the activity to Hyperspace or GameWon; neither may reach the next test in the
    // process.
    ~PembrikTalk() override { ActivityWord = Activity{}; }

    /// Meets a Pembrik ship where the case says, and plays the talk.
    void play(const TalkCase& c, TalkRecorder& talk) {
        // The same for both places. Home and hyperspace are told apart by SpaceLayer below.
        ActivityWord = Activity{ActivityCode::Hyperspace};
        // The red-alert screen waits for its alarm to end, which it never does here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
        // A fixed date makes the day of a queued event known: news promised on 17 February for ten
        // days later is due on the 27th, the {27, 2} in the table, with no change of month to
        // reckon with.
        GameState.global.clock.day = 17;
        GameState.global.clock.month = 2;
        GameState.global.clock.year = 2155;
        SetState(State::SpaceLayer, c.home ? kQuasispace : 0);
        // The table runs through one fixture, so a ship queued by an earlier case would otherwise
        // still be waiting here, even in a case at home, which should have none.
        ResetLinkPool(GameState.global.encounterQueue);
        if (!c.home)
            CloneRaceShip(Race::Pembrik, GameState.global.encounterQueue);
        // Comes after the date, the place and the queue, so that a case has the last word over
        // what is set above.
        for (const Field& f : c.before)
            SetState(f.field, f.value);
        // The replies are added to the recorder's own queue. Those left over when the talk ends
        // are how the test learns that a wanted reply was not offered.
        for (const std::uint16_t reply : c.replies)
            talk.choices.push_back(reply);
        // Covers None as well as Talk. In both cases the player does not attack, and what differs
        // is whether the alert is expected to come at all.
        if (c.alert != RedAlert::Attack) {
            // Talking is answered before the red-alert screen shows, whose first showing in a process may come too
            // late for a scripted key.
            const RedAlertAnswered answered{Speaker::Pembrik};
            // Runs while the prepared answer is alive. Its scope ends with this branch, so it does
            // not answer the alert of a later attack case.
            OpenConversation(CONV_PEMBRIK);
            EXPECT_EQ(answered.alerted(), c.alert == RedAlert::Talk)
                << "the red alert comes exactly when a battle is preset";
            return;
        }
        // Queued before the conversation opens, for the alert to read: Down leaves the first
        // choice, and Return takes the one below it, the attack. The battle count of the row
        // confirms that it was taken.
        player.wait(1500).tap(SDLK_DOWN).tap(SDLK_RETURN);
        // The red-alert screen runs a task, which the game thread serves.
        PlayOnGameThread([] { OpenConversation(CONV_PEMBRIK); });
        // An attack ends the screen as the key goes down; it comes up while the player looks on.
        if (c.alert == RedAlert::Attack)
            Thread_Sleep(kTicksPerSecond);
    }
};

// Each row stands alone, so rows may be added or moved freely. The row on hyperspace topics shows
// how to read one: reply 26 brings 27 and moves the shield talk from 2 to 3; reply 17 brings 21
// and leaves the door talk at 3, its end; reply 30 brings 31 and moves the secrets sold from 1 to
// 2, and with them EggCaseWorldsKnown from 1 to 2. Each answered topic is missing from the next
// menu, until 34 alone remains and ends the talk with 35.
const std::vector<TalkCase> kCases = {
    {.name = "the first meeting in hyperspace: weapons ready, but they part in peace",
     .home = false,
     .before = {},
     .alert = RedAlert::Talk,
     .replies = {2, 34},
     .lines = {1, 3, 35},
     .menus = {{2, 4, 6}, {22, 16, 28, 34}},
     .after = {{State::PembrikMet, 1}, {State::PembrikAttitude, 0}, {State::PembrikHyperspaceVisits, 0}}},
    {.name = "the first meeting at home tells of the TalkingPet and makes friends",
     .home = true,
     .before = {{State::TizzekVisits, 2}, {State::TizzekHomeVisits, 3}},
     .alert = RedAlert::None,
     .replies = {4, 83},
     .lines = {12, 5, 84},
     .menus = {{2, 4, 6}, {51, 57, 74, 55, 83}},
     .after = {{State::PembrikMet, 1},
               {State::PembrikQuasispaceVisits, 1},
               {State::PembrikAttitude, kFriendly},
               {State::TalkingPetAskedFor, 1},
               {State::TizzekVisits, 0},
               {State::TizzekHomeVisits, 0}}},
    {.name = "hyperspace topics move on and stop at their last answer; the second secret is the eggs",
     .home = false,
     .before = {{State::PembrikMet, 1},
                {State::PembrikHyperspaceVisits, 3},
                {State::PembrikShieldTalk, 2},
                {State::PembrikDoorTalk, 3},
                {State::PembrikSecretsSold, 1},
                {State::EggCaseWorldsKnown, 1}},
     .alert = RedAlert::Talk,
     .replies = {26, 17, 30, 34},
     .lines = {11, 27, 21, 31, 35},
     .menus = {{26, 17, 30, 34}, {17, 30, 34}, {30, 34}, {34}},
     .after = {{State::PembrikHyperspaceVisits, 3},
               {State::PembrikShieldTalk, 3},
               {State::PembrikDoorTalk, 3},
               {State::PembrikSecretsSold, 2},
               {State::EggCaseWorldsKnown, 2}}},
    {.name = "the third secret opens questions elsewhere, but never undoes one already asked",
     .home = false,
     .before = {{State::PembrikMet, 1},
                {State::PembrikShieldTalk, 3},
                {State::PembrikSecretsSold, 2},
                {State::VelgorBargainQuestion, 2},
                {State::EggCaseWorldsKnown, 3}},
     .alert = RedAlert::Talk,
     .replies = {16, 30, 34},
     .lines = {8, 18, 32, 35},
     .menus = {{16, 30, 34}, {30, 34}, {34}},
     .after = {{State::PembrikHyperspaceVisits, 1},
               {State::PembrikDoorTalk, 1},
               {State::PembrikSecretsSold, 3},
               {State::VelgorBargainQuestion, 2},
               {State::NexariRumours, 1},
               {State::EggCaseWorldsKnown, 3}}},
    {.name = "with no secret left they say so, and the counter stays",
     .home = false,
     .before = {{State::PembrikMet, 1}, {State::PembrikHyperspaceVisits, 1}, {State::PembrikSecretsSold, 3}},
     .alert = RedAlert::Talk,
     .replies = {30, 34},
     .lines = {9, 33, 35},
     .menus = {{22, 16, 30, 34}, {22, 16, 34}},
     .after = {{State::PembrikSecretsSold, 3}, {State::PembrikHyperspaceVisits, 2}}},
    {.name = "offended for good: a short word and no battle",
     .home = false,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 2}, {State::PembrikHyperspaceVisits, 1}},
     .alert = RedAlert::Talk,
     .replies = {},
     .lines = {86},
     .menus = {},
     .after = {{State::PembrikHyperspaceVisits, 2}, {State::PembrikAttitude, 2}}},
    {.name = "an offended counter past its list says the last line and is left as it is",
     .home = true,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 2}, {State::PembrikHyperspaceVisits, 5}},
     .alert = RedAlert::None,
     .replies = {},
     .lines = {88},
     .menus = {},
     .after = {{State::PembrikHyperspaceVisits, 5}, {State::PembrikAttitude, 2}}},
    {.name = "angry in hyperspace after a battle, yet the talk ends in peace",
     .home = false,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 1}},
     .alert = RedAlert::Talk,
     .replies = {93, 95},
     .lines = {89, 94, 96},
     .menus = {{91, 93, 95}, {91, 95}},
     .after = {{State::PembrikHyperspaceVisits, 1}, {State::PembrikAttitude, 1}}},
    {.name = "still angry at the next meeting",
     .home = false,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 1}, {State::PembrikHyperspaceVisits, 1}},
     .alert = RedAlert::Talk,
     .replies = {91},
     .lines = {90, 92},
     .menus = {{91, 93, 95}},
     .after = {{State::PembrikHyperspaceVisits, 1}, {State::PembrikAttitude, 1}}},
    {.name = "an attack at the red alert makes them angry and starts their counts again",
     .home = false,
     .before = {{State::PembrikMet, 1}, {State::PembrikHyperspaceVisits, 2}, {State::PembrikQuasispaceVisits, 3}},
     .alert = RedAlert::Attack,
     .replies = {},
     .lines = {},
     .menus = {},
     .after = {{State::PembrikAttitude, 1}, {State::PembrikHyperspaceVisits, 0}, {State::PembrikQuasispaceVisits, 0}},
     .battles = 1},
    {.name = "an attack on those offended for good leaves them offended",
     .home = false,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 2}, {State::PembrikHyperspaceVisits, 2}},
     .alert = RedAlert::Attack,
     .replies = {},
     .lines = {},
     .menus = {},
     .after = {{State::PembrikAttitude, 2}, {State::PembrikHyperspaceVisits, 2}},
     .battles = 1},
    {.name = "angry at home: an apology and a question, then peace and friendship",
     .home = true,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 1}},
     .alert = RedAlert::None,
     .replies = {39, 45, 43, 83},
     .lines = {38, 40, 46, 44, 84},
     .menus = {{39, 45, 43, 49}, {41, 45, 43, 49}, {41, 47, 43, 49}, {51, 57, 74, 55, 83}},
     .after = {{State::PembrikQuasispaceVisits, 1},
               {State::PembrikAttitude, kFriendly},
               {State::TalkingPetAskedFor, 1}}},
    {.name = "an insult at home offends for good",
     .home = true,
     .before = {{State::PembrikMet, 1}, {State::PembrikAttitude, 1}},
     .alert = RedAlert::None,
     .replies = {49, 39, 41},
     .lines = {38, 50, 40, 42},
     .menus = {{39, 45, 43, 49}, {39, 45, 43}, {41, 45, 43}},
     .after = {{State::PembrikAttitude, 2}, {State::BattleFollows, 0}}},
    {.name = "a rude farewell on the first visit home offends for good",
     .home = true,
     .before = {{State::PembrikMet, 1}},
     .alert = RedAlert::None,
     .replies = {51, 55},
     .lines = {12, 52, 56},
     .menus = {{51, 57, 74, 55, 83}, {53, 57, 74, 55, 83}},
     .after = {{State::PembrikAttitude, 2}, {State::PembrikPortalTalk, 1}, {State::PembrikQuasispaceVisits, 1}}},
    {.name = "asked to learn how the TalkingPet is freed, they promise news in ten days",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 2},
                {State::PembrikPortalTalk, 2},
                {State::TalkingPetMet, 1}},
     .alert = RedAlert::None,
     .replies = {63, 57, 74, 83},
     .lines = {14, 65, 58, 75, 84},
     .menus = {{63, 57, 74, 83}, {57, 74, 83}, {59, 74, 83}, {76, 59, 78, 83}},
     .after = {{State::PembrikNews, 1},
               {State::PembrikHistoryTalk, 1},
               {State::ShieldCoilWanted, 1},
               {State::PembrikQuasispaceVisits, 3},
               {State::TalkingPetAskedFor, 0}},
     .news = {{27, 2}}},
    {.name = "before the news has come it is not ready yet",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 3},
                {State::PembrikPortalTalk, 2},
                {State::PembrikHistoryTalk, 3},
                {State::ShieldCoilWanted, 1},
                {State::ShieldCoilGiven, 1},
                {State::PembrikCoilPurposeTold, 1},
                {State::TalkingPetMet, 1},
                {State::PembrikNews, 1}},
     .alert = RedAlert::None,
     .replies = {64, 83},
     .lines = {15, 66, 84},
     .menus = {{64, 83}, {83}},
     .after = {{State::PembrikNews, 1}}},
    {.name = "once the news has come it is ready, and they tell how",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 3},
                {State::PembrikHistoryTalk, 3},
                {State::ShieldCoilWanted, 1},
                {State::ShieldCoilGiven, 1},
                {State::PembrikCoilPurposeTold, 1},
                {State::TalkingPetMet, 1},
                {State::PembrikNews, 2}},
     .alert = RedAlert::None,
     .replies = {51, 64, 68, 83},
     .lines = {15, 52, 67, 69, 84},
     .menus = {{51, 64, 83}, {53, 64, 83}, {68, 53, 83}, {53, 83}},
     .after = {{State::PembrikNews, 3}}},
    {.name = "after they have told how, the old question is offered again and says not yet",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 3},
                {State::PembrikPortalTalk, 2},
                {State::PembrikHistoryTalk, 3},
                {State::ShieldCoilWanted, 1},
                {State::ShieldCoilGiven, 1},
                {State::PembrikCoilPurposeTold, 1},
                {State::TalkingPetMet, 1},
                {State::PembrikNews, 3}},
     .alert = RedAlert::None,
     .replies = {64, 83},
     .lines = {15, 66, 84},
     .menus = {{64, 83}, {83}},
     .after = {{State::PembrikNews, 3}}},
    {.name = "two questions about the TalkingPet take turns, and leave the topic beside them alone",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 3},
                {State::PembrikPortalTalk, 2},
                {State::PembrikHistoryTalk, 1},
                {State::ShieldCoilWanted, 1},
                {State::ShieldCoilGiven, 1},
                {State::PembrikCoilPurposeTold, 1},
                {State::TalkingPetFreedTalk, 1}},
     .alert = RedAlert::None,
     .replies = {70, 72, 83},
     .lines = {15, 71, 73, 84},
     .menus = {{70, 59, 83}, {72, 59, 83}, {70, 59, 83}},
     .after = {{State::PembrikPetTalk, 0}, {State::PembrikHistoryTalk, 1}}},
    {.name = "the coil brought home on the first visit: the wayspinner, and no Tizzek once the Pet is free",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 1},
                {State::PembrikPortalTalk, 2},
                {State::PembrikHistoryTalk, 3},
                {State::ShieldCoilWanted, 1},
                {State::ShieldCoilAboard, 1},
                {State::TalkingPetFreed, 1},
                {State::TizzekVisits, 2}},
     .alert = RedAlert::None,
     .replies = {80, 83},
     .lines = {36, 81, 82, 84},
     .menus = {{76, 80, 83}, {76, 83}},
     .after = {{State::ShieldCoilAboard, 0},
               {State::ShieldCoilGiven, 1},
               {State::WayspinnerAboard, 1},
               {State::PembrikCoilGreeted, 1},
               {State::TalkingPetAskedFor, 0},
               {State::TizzekVisits, 2}}},
    {.name = "waiting for the coil they greet it, tell where the wreck lies, and take it later",
     .home = true,
     .before = {{State::PembrikMet, 1},
                {State::PembrikAttitude, kFriendly},
                {State::PembrikQuasispaceVisits, 3},
                {State::PembrikPortalTalk, 2},
                {State::PembrikHistoryTalk, 3},
                {State::ShieldCoilWanted, 1},
                {State::PembrikCoilPurposeTold, 1}},
     .alert = RedAlert::None,
     .replies = {78, 83},
     .lines = {36, 79, 84},
     .menus = {{78, 83}, {83}},
     .after = {{State::PembrikQuasispaceVisits, 3}, {State::ShieldCoilGiven, 0}}},
};

// Runs the whole table in one test. The checks do not stop at the first failure, so a change in
// the talk shows its effect on every row at once, each under the row's name.
TEST_F(PembrikTalk, EachTalkSaysWhatItShouldOffersWhatItShouldAndLeavesTheStoryWhereItShould) {
    for (const TalkCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the bits and the event queue that the case before has left. The constructor did
        // this once for the fixture, which is not enough for a loop.
        InitNewGameState();
        // New for each case and built before play(), so that lines, menus and unused replies do
        // not carry over.
        TalkRecorder talk;
        // The counter is never set back, so only its growth during this case is compared.
        const int battles = BattlesFought;
        play(c, talk);
        // Matters most for an attack, the one kind of case that queues keys. If the alert did not
        // show, they would be left unused.
        EXPECT_TRUE(player.finished()) << "the red-alert screen shows exactly when a battle is preset";
        // A reply that never came up in a menu is still waiting in the queue, which points at the
        // cause more directly than the differing lines do.
        EXPECT_TRUE(talk.choices.empty()) << "every reply wanted was offered";
        EXPECT_EQ(talk.lines(), c.lines);
        EXPECT_EQ(Offered(talk), c.menus);
        for (const Field& f : c.after)
            EXPECT_EQ(GetState(f.field), f.value) << "field " << f.field.first;
        EXPECT_EQ(BattlesFought - battles, c.battles);
        // Gathers the day and month of each news event, in queue order, and passes over events of
        // other kinds. The row where the news is already promised expects none, which shows that
        // asking again does not queue a second event.
        std::vector<std::pair<int, int>> news;
        for (const GameEvent& event : GameState.global.eventQueue) {
            // The event holds its kind as a plain number, and a scoped enumeration does not
            // convert to one by itself.
            if (event.kind == static_cast<std::uint8_t>(EventKind::PembrikNews))
                news.emplace_back(event.day, event.month);
        }
        EXPECT_EQ(news, c.news);
    }
}

TEST_F(PembrikTalk, InTheEndingTheyWaveFromTheParadeWithoutAWord) {
    TalkRecorder talk;
    ActivityWord = Activity{ActivityCode::GameWon};
    OpenConversation(CONV_PEMBRIK);
    EXPECT_EQ(talk.lines(), std::vector<int>{97});
    EXPECT_TRUE(talk.menus.empty());
    EXPECT_EQ(GetState(State::BattleFollows), 0);
}

// Follows the promise from one talk, across the calendar, into the next. PembrikNews goes from 1,
// promised, to 2, arrived, to 3, told. The table sets these values by hand; here the game itself
// has to reach them.
TEST_F(PembrikTalk, TheNewsTheyPromiseComesWithTheCalendar) {
    SetState(State::PembrikMet, 1);
    SetState(State::PembrikAttitude, kFriendly);
    SetState(State::PembrikQuasispaceVisits, 3);
    SetState(State::TalkingPetMet, 1);
    SetState(State::SpaceLayer, kQuasispace);
    ActivityWord = Activity{ActivityCode::Hyperspace};
    // Reply 63 asks for the news and 83 says goodbye.
    TalkRecorder talk{63, 83};
    OpenConversation(CONV_PEMBRIK);
    // Stops the test on failure: without the promise there is no event for the days to bring, and
    // the checks below would say nothing.
    ASSERT_EQ(GetState(State::PembrikNews), 1);
    const auto passDays = [](int days) {
        // Held for the skip alone and released when the lambda returns, so the second conversation
        // does not open with the graphics still locked by this thread.
        const MutexGuard graphics{GraphicsMutex};
        SkipCalendarDays(static_cast<std::uint16_t>(days));
    };
    // Nine days and then one more mark the exact day: news that came early would fail the first
    // check, and news that came late the second.
    passDays(9);
    EXPECT_EQ(GetState(State::PembrikNews), 1);
    passDays(1);
    EXPECT_EQ(GetState(State::PembrikNews), 2);

    // Adds replies for a second talk to the same recorder. Nothing is reset between, so the news
    // that arrived above is what makes 64 bring 67 and not 66.
    talk.choose({64, 68, 83});
    OpenConversation(CONV_PEMBRIK);
    // Both talks in one list, since the recorder keeps on noting: 15, 65, 84 for the first and 15,
    // 67, 69, 84 for the second.
    EXPECT_THAT(talk.lines(), testing::ElementsAre(15, 65, 84, 15, 67, 69, 84));
    EXPECT_EQ(GetState(State::PembrikNews), 3);
}

} // namespace

namespace {

/// How many colours an area of the screen shows.
TEST_F(PembrikTalk, TheScreenShowsTheirFaceAndTheirFirstWordsAtHome) {
    // A meeting at home raises no red alert, so the first key of the script already belongs to the
    // conversation.
    SetState(State::SpaceLayer, kQuasispace);
    ActivityWord = Activity{ActivityCode::Hyperspace};
    // Lets the sound run on by the length of each sleep, so that the speech keeps pace with the
    // waits in the script.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kPicture{{7, 10}, {ScreenWidth - 78, 107}};
    // The top 40 rows of the picture area, with the same corner and width. Looking for white here
    // alone keeps the replies further down from passing for a subtitle.
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 40}};
    std::size_t pictureColours = 0;
    bool subtitleShown = false;
    // Return takes the first of the three opening replies. Four Downs in the menu of five that
    // follows, 51, 57, 74, 55, 83, reach the goodbye 83, and the last Return ends the talk. The
    // picture is examined at 1.5 seconds, while the first words are still up.
    player.wait(1500)
        .then([&] {
            pictureColours = ScreenColours(kPicture);
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("pembrik_comm");
        })
        .wait(40000)
        .tap(SDLK_RETURN)
        .wait(20000)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN)
        .wait(20000);
    // No TalkRecorder has been built in this test, so the talk runs on the real comm screen and
    // takes its answers from the keys queued above.
    OpenConversation(CONV_PEMBRIK);
    EXPECT_GT(pictureColours, 40U) << "the picture, not an empty window";
    EXPECT_TRUE(subtitleShown);
    // All the keys were used, so the talk did not close before the goodbye was chosen.
    EXPECT_TRUE(player.finished());
    // These two bits show that the keys led through a real first meeting, as in the table's row
    // for it, and not merely that a picture was drawn.
    EXPECT_EQ(GetState(State::PembrikMet), 1);
    EXPECT_EQ(GetState(State::TalkingPetAskedFor), 1);
}

} // namespace
