// The starbase visit: which talks the story asks for on arrival, the refit's days, the menu and the way out.

#include "vtl/station/starbase.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "tests/vtl/station/station_fixture.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// An ordinary way out leaves this in PendingActivity for what runs next, while ActivityWord is
// left holding LoadPending alone.
constexpr Activity kBackToSystem = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem);
constexpr Activity kRestart{ActivityFlag::LoadPending};

// RecordTalk is a plain function that can capture nothing, so its record lives out here and
// outlasts each test. The fixture's constructor empties it.
std::vector<ConversationId> Talks;
// Runs inside a talk. A test uses it to change the story state as a conversation would, or to
// check the state at that very moment. When empty, the talk is only recorded.
std::function<void(ConversationId)> OnTalk;

/// How each talk's comm screen was to be revealed: the kind and its ticks.
std::vector<std::pair<int, int>> Reveals;

// Stands in for the real conversation. It reads CommScreen at the moment of the call, so Reveals
// holds what the visit had set up for that talk.
void RecordTalk(ConversationId id) {
    Talks.push_back(id);
    Reveals.emplace_back(CommScreen.transitionKind, CommScreen.transitionTicks);
    if (OnTalk)
        OnTalk(id);
}

// The base fixture has already docked a new game, with TalkSite at the starbase. A test sets its
// story state, queues the player's keys and only then calls Visit, which plays them on the game
// thread.
class Starbase : public StationTest {
protected:
    Starbase() {
        Talks.clear();
        Reveals.clear();
        OnTalk = nullptr;
        SetConversationOverride(RecordTalk);
    }
    ~Starbase() override {
        // The override and the hook are global, so they are taken away before the next test can
        // meet them.
        SetConversationOverride(nullptr);
        OnTalk = nullptr;
    }

    void Visit() {
        PlayOnGameThread([] { StarbaseVisit(); });
    }

    /// From the first item: round to the last one, and away, once the menu is up.
    void LeaveByTheMenu(std::uint32_t after = 800) {
        // One step up from item 0 wraps to item 3, the way out. The keys are only queued here, so
        // this comes before Visit, and the wait must outlast whatever precedes the menu.
        player.wait(after).tap(SDLK_UP).then([] { WritePicture("starbase-menu"); }).tap(SDLK_RETURN);
    }
};

TEST_F(Starbase, TheMenuCursorGoesRoundBothWays) {
    const struct {
        std::uint8_t from;
        bool back;
        std::uint8_t to;
    } cases[] = {{0, true, 3}, {3, false, 0}, {1, false, 2}, {2, true, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(StepStarbaseItem(c.from, c.back), c.to) << int{c.from};
}

TEST_F(Starbase, TheFirstArrivalEndsAtOnceUnlessTheCommanderWaitsForTheFlagship) {
    // No keys are queued, because this visit has to end without the menu.
    Visit();
    EXPECT_EQ(Talks, (std::vector{CONV_COMMANDER}));
    EXPECT_EQ(GetState(State::TalkSite), 0);
    EXPECT_EQ(ActivityWord.load(), kRestart);
    EXPECT_EQ(PendingActivity, kBackToSystem);
}

TEST_F(Starbase, AWaitingCommanderIsFollowedByTheAmbushAndASecondTalkAndThenTheMenu) {
    // The hook answers to both of the commander's talks, so the flag is set again in the second.
    // The exact list below shows that this brings no second ambush.
    OnTalk = [](ConversationId id) {
        if (id == CONV_COMMANDER)
            SetState(State::ZuvenneAmbush, 1);
    };
    LeaveByTheMenu();
    Visit();
    EXPECT_EQ(Talks, (std::vector{CONV_COMMANDER, CONV_ZUVENNE, CONV_COMMANDER}));
    EXPECT_EQ(Reveals.front(), (std::pair{2, 0})) << "the commander's screen cuts in on arrival";
    EXPECT_EQ(Reveals.back(), (std::pair{2, 0}));
    const FleetShipEntry* guard = GameState.global.encounterQueue.head;
    // Stops the test here if the ambush left no ship in the queue, since the next lines read
    // through the pointer.
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(static_cast<int>(guard->race), 0xFF);
    EXPECT_EQ(guard->crew, 7);
    EXPECT_EQ(ActivityWord.load(), kRestart);
    EXPECT_EQ(PendingActivity, kBackToSystem);
}

TEST_F(Starbase, ARefitPassesFourteenDaysInTheDarkAndEndsWithTheCommander) {
    SetState(State::AllianceFounded, 1);
    SetState(State::FlagshipRefit, kRefitUnderWay);
    // Clears the site that the fixture set, so that the check inside the talk proves the visit
    // sets it itself.
    SetState(State::TalkSite, 0);
    // Without a star to begin with, the check for null after the visit would prove nothing.
    ASSERT_NE(CurrentStar, nullptr);
    OnTalk = [](ConversationId) {
        // Fourteen days on from 17 February: 17 + 14 = 31, less the 28 days of February 2155, is 3
        // March. Checked in the talk, it shows that the days pass before the commander speaks.
        EXPECT_EQ(Today(), (CalendarDate{.day = 3, .month = 3, .year = 2155}));
        EXPECT_EQ(GetState(State::TalkSite), kStarbaseSite);
    };
    // The menu comes up only after the long fade, so the keys wait longer than the default 800.
    LeaveByTheMenu(3000);
    const Ticks ticks = TicksOf([this] { Visit(); });
    // Only a lower bound, as the player's wait in the menu adds to the time of the fade.
    EXPECT_GE(ticks, kRefitFadeTicks);
    EXPECT_EQ(Talks, (std::vector{CONV_COMMANDER}));
    EXPECT_EQ(Reveals, (std::vector{std::pair{3, 1680}})) << "the screen comes back slowly from the dark";
    EXPECT_EQ(CurrentStar, nullptr);
    EXPECT_EQ(ActivityWord.load(), kRestart);
}

TEST_F(Starbase, TalkingFromTheMenuComesBackToItAndLeavingEndsTheGreeting) {
    SetState(State::AllianceFounded, 1);
    // With the greeting already given, the visit opens on the menu, so the one talk recorded is
    // the one the player picks.
    SetState(State::StarbaseGreeted, 1);
    player.wait(800).tap(SDLK_RETURN).then([] { EXPECT_EQ(Talks.size(), 1U); });
    // Left steps back as Up does, from the first item round to the last. Talks still holds one
    // entry at the end, so coming back to the menu starts no new talk.
    player.wait(800).tap(SDLK_LEFT).tap(SDLK_RETURN);
    Visit();
    EXPECT_EQ(Talks, (std::vector{CONV_COMMANDER}));
    EXPECT_EQ(GetState(State::StarbaseGreeted), 0);
    EXPECT_EQ(GetState(State::TalkSite), 0);
    EXPECT_EQ(PendingActivity, kBackToSystem);
}

TEST_F(Starbase, AnAbortInTheMenuChangesNothingOnTheWayOut) {
    SetState(State::AllianceFounded, 1);
    SetState(State::StarbaseGreeted, 1);
    // The abort arrives while the menu waits for input. The greeting and the site, which an
    // ordinary way out sets to 0, must keep their values, and nothing may be pending.
    player.wait(800).then([] { ActivityWord.set(ActivityFlag::Abort); });
    Visit();
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::Abort));
    EXPECT_EQ(GetState(State::StarbaseGreeted), 1);
    EXPECT_EQ(GetState(State::TalkSite), kStarbaseSite);
    EXPECT_EQ(PendingActivity, Activity{});
}

TEST_F(Starbase, TheTimeSkipBeforeTheAllianceEndsTheRefitBackInTheSystem) {
    // AllianceFounded stays unset, which is what sends the time skip back to the system without a
    // talk.
    SetState(State::FlagshipRefit, kRefitUnderWay);
    PlayOnGameThread([] { RunStarbaseTimeSkip(); });
    EXPECT_TRUE(Talks.empty());
    EXPECT_EQ(Today(), (CalendarDate{.day = 3, .month = 3, .year = 2155}));
    EXPECT_EQ(GetState(State::FlagshipRefit), kRefitDone);
    EXPECT_EQ(CurrentStar, nullptr);
    EXPECT_EQ(ActivityWord.load(), kRestart);
    EXPECT_EQ(PendingActivity, kBackToSystem);
}

} // namespace
