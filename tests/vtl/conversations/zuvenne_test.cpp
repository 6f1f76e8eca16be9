/*
 * Plays the Zuvenne's conversations from scripted replies and checks the lines spoken, the menus
 * offered, the battles fought and the state left behind. A test first sets the state fields, then
 * calls talk, which sets the site, runs the conversation and leaves its results in recorder,
 * initBattle and fought. The scenes in kTalks share one loop and one check. The scene that starts
 * the war has its own test, which also looks at the Kapreth fleet.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/fleet_movement.h"
#include "vtl/travel/clock/game_event.h"

namespace {

/// Whether the Kapreth fleet is on its way to the war against the Emrokai.
bool KaprethCampaignUnderWay() {
    // A missing fleet counts as not under way. Steps left to travel would fit a journey to
    // anywhere, so the event due on arrival is compared as well.
    const RaceListEntry* kapreth = RaceFleet(Race::Kapreth);
    return kapreth != nullptr && kapreth->travelSteps > 0 &&
           kapreth->arrivalEvent == static_cast<std::uint8_t>(EventKind::StartKaprethEmrokaiWar);
}

class Zuvenne : public ScreenTest {
protected:
    // The encounter queue is part of the game state, so the new game comes first and the Zuvenne
    // ship joins the queue afterwards.
    Zuvenne() {
        InitNewGameState();
        CloneRaceShip(Race::Zuvenne, GameState.global.encounterQueue);
    }
    ~Zuvenne() override { ActivityWord = Activity{}; }

    /// Holds the talk; a red alert, if the init calls one, is answered by talking.
    void talk(int site, const std::vector<std::uint16_t>& replies) {
        // The site has to be in the state before the descriptor is fetched and the conversation
        // opens, because the scene depends on it.
        SetState(State::TalkSite, site);
        recorder.begin(replies);
        GetRaceCommDescriptor(CONV_ZUVENNE);
        initBattle = GetState(State::BattleFollows);
        // The key press is queued before the conversation opens, since the code after
        // PlayOnGameThread already reads the finished result.
        if (initBattle != 0)
            player.wait(1000).tap(SDLK_RETURN);
        // BattlesFought runs on from talk to talk, so only the difference belongs to this one.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_ZUVENNE); });
        fought = BattlesFought - before;
    }

    TalkRecorder recorder;
    int initBattle = 0;
    int fought = 0;
};

const TalkCase kTalks[] = {
    {"the ambush at the starbase fights whatever the captain says",
     kStarbaseSite,
     {{State::ZuvenneAmbush, 1}},
     {79},
     {23, 25},
     {{78, 79, 81, 80}},
     0,
     1,
     {}},
    {"the ambush's last reply fights too",
     kStarbaseSite,
     {{State::ZuvenneAmbush, 1}},
     {80},
     {23, 27},
     {{78, 79, 81, 80}},
     0,
     1,
     {}},
    {"a caster far away is answered without a fight", kCasterSite, {}, {}, {13}, {}, 0, 0, {}},
    {"a caster after the word says the Voice was obeyed",
     kCasterSite,
     {{State::ZuvenneWatchLifted, 1}},
     {},
     {7},
     {},
     0,
     0,
     {}},
    {"a caster after the war says their masters march",
     kCasterSite,
     {{State::ZuvenneWatchLifted, 1}, {State::KaprethWarDeclared, 1}},
     {},
     {6},
     {},
     0,
     0,
     {}},
    {"at the shrine the questions and the Voice's name are asked in peace",
     kShrineSite,
     {},
     {74, 73, 68, 72, 75},
     {34, 16, 15, 2, 1, 36},
     {{86, 74, 73, 75}, {86, 73, 75}, {68, 69, 70, 71, 72}, {69, 70, 71, 72}, {86, 73, 75}},
     0,
     0,
     {{State::ZuvenneShrineVisits, 1}, {State::ZuvenneVoiceAsked, 1}, {State::ZuvenneWatchLifted, 0}}},
    {"the shrine's greetings and the name's answers count on to their last",
     kShrineSite,
     {{State::ZuvenneShrineVisits, 3}, {State::ZuvenneVoiceAsked, 2}},
     {74, 75},
     {12, 18, 36},
     {{86, 74, 73, 75}, {86, 73, 75}},
     0,
     0,
     {{State::ZuvenneShrineVisits, 3}, {State::ZuvenneVoiceAsked, 2}}},
    {"after the word the shrine greets the Voice as obeyed",
     kShrineSite,
     {{State::ZuvenneWatchLifted, 1}},
     {75},
     {9, 36},
     {{74, 73, 75}},
     0,
     0,
     {{State::ZuvenneShrineVisits, 0}}},
    {"after the war the shrine tells of it",
     kShrineSite,
     {{State::ZuvenneWatchLifted, 1}, {State::KaprethWarDeclared, 1}},
     {75},
     {8, 36},
     {{74, 73, 75}},
     0,
     0,
     {}},
};

TEST_F(Zuvenne, EachSceneGreetsAsksAndEndsAsItsScriptSays) {
    for (const TalkCase& c : kTalks) {
        SCOPED_TRACE(c.name);
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        CloneRaceShip(Race::Zuvenne, GameState.global.encounterQueue);
        // The row's fields are laid over a fresh game; set any earlier, they would be subject to
        // the reset.
        SetFields(c.before);
        talk(c.site, c.replies);
        ExpectTalk(c, recorder, initBattle, fought);
    }
}

TEST_F(Zuvenne, TheFarVoiceLiftsTheWatchAndSendsTheKaprethToWarAtOnce) {
    ASSERT_FALSE(KaprethCampaignUnderWay());
    talk(kShrineSite, {86, 75});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(34, 35, 36));
    EXPECT_EQ(AllMenus(recorder), (Menus{{86, 74, 73, 75}, {74, 73, 75}}));
    EXPECT_EQ(GetState(State::ZuvenneWatchLifted), 1);
    EXPECT_TRUE(KaprethCampaignUnderWay()) << "the Kapreth fleet set out today";
    EXPECT_EQ(fought, 0);
}

} // namespace
