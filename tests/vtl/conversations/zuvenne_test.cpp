#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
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

using Menus = std::vector<std::vector<std::uint16_t>>;
using Fields = std::vector<std::pair<StateField, int>>;

std::vector<std::uint16_t> Phrases(const std::vector<TalkRecorder::Reply>& menu) {
    std::vector<std::uint16_t> phrases;
    for (const auto& reply : menu)
        phrases.push_back(reply.phrase);
    return phrases;
}

Menus AllMenus(const TalkRecorder& talk) {
    Menus menus;
    for (const auto& menu : talk.menus)
        menus.push_back(Phrases(menu));
    return menus;
}

/// Whether the Kapreth fleet is on its way to the war against the Emrokai.
bool KaprethCampaignUnderWay() {
    const RaceListEntry* kapreth = RaceFleet(Race::Kapreth);
    return kapreth != nullptr && kapreth->travelSteps > 0 &&
           kapreth->arrivalEvent == static_cast<std::uint8_t>(EventKind::StartKaprethEmrokaiWar);
}

class Zuvenne : public ScreenTest {
protected:
    Zuvenne() {
        InitNewGameState();
        CloneRaceShip(Race::Zuvenne, GameState.global.encounterQueue);
    }
    ~Zuvenne() override { ActivityWord = Activity{}; }

    /// Holds the talk; a red alert, if the init calls one, is answered by talking.
    void talk(int site, const std::vector<std::uint16_t>& replies) {
        SetState(State::TalkSite, site);
        recorder.spoken.clear();
        recorder.menus.clear();
        recorder.turnStart = recorder.played = 0;
        recorder.choices.assign(replies.begin(), replies.end());
        GetRaceCommDescriptor(CONV_ZUVENNE);
        initBattle = GetState(State::BattleFollows);
        if (initBattle != 0)
            player.wait(1000).tap(SDLK_RETURN);
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_ZUVENNE); });
        fought = BattlesFought - before;
    }

    TalkRecorder recorder;
    int initBattle = 0;
    int fought = 0;
};

struct TalkCase {
    const char* name;
    int site;
    Fields before;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    Menus menus;
    int redAlert; ///< Whether the init expects a battle, so that the red alert comes first.
    int fought;
    Fields after;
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
    {"the first threat in space escalates the next",
     0,
     {},
     {87},
     {37, 42},
     {{87, 92, 93, 94, 95}},
     1,
     1,
     {{State::ZuvenneSpaceVisits, 1}, {State::ZuvenneThreats, 1}}},
    {"the threats stop at their last step and leave the shrine's counter alone",
     0,
     {{State::ZuvenneSpaceVisits, 4}, {State::ZuvenneThreats, 3}, {State::ZuvenneShrineVisits, 2}},
     {90},
     {41, 45},
     {{90, 92, 93, 94, 95}},
     1,
     1,
     {{State::ZuvenneSpaceVisits, 4}, {State::ZuvenneThreats, 3}, {State::ZuvenneShrineVisits, 2}}},
    {"a parting word in space is still a fight",
     0,
     {{State::ZuvenneSpaceVisits, 2}},
     {95},
     {39, 50},
     {{87, 92, 93, 94, 95}},
     1,
     1,
     {{State::ZuvenneSpaceVisits, 3}, {State::ZuvenneThreats, 0}}},
    {"once the Voice has spoken they let the ship pass in space",
     0,
     {{State::ZuvenneWatchLifted, 1}},
     {},
     {66},
     {},
     1,
     0,
     {{State::ZuvenneSpaceVisits, 0}}},
    {"and once their masters are at war they say so",
     0,
     {{State::ZuvenneWatchLifted, 1}, {State::KaprethWarDeclared, 1}},
     {},
     {67},
     {},
     1,
     0,
     {}},
    {"at home the first questions unfold one by one",
     kWorldSite,
     {},
     {97, 100, 77, 84},
     {51, 53, 56, 22, 32},
     {{97, 102, 84, 85, 96}, {98, 99, 100, 77}, {98, 99, 101, 77}, {97, 102, 84, 85, 96}},
     1,
     1,
     {{State::ZuvenneHomeVisits, 1}}},
    {"a question menu asked out closes itself",
     kWorldSite,
     {{State::ZuvenneHomeVisits, 1}},
     {97, 98, 99, 100, 101, 77, 96},
     {28, 53, 54, 55, 56, 57, 22, 52},
     {{97, 102, 84, 85, 96}, {98, 99, 100, 77}, {99, 100, 77}, {100, 77}, {101, 77}, {77}, {102, 84, 85, 96}},
     1,
     1,
     {{State::ZuvenneHomeVisits, 1}}},
    {"the questions of the Voice end in their last word",
     kWorldSite,
     {{State::ZuvenneHomeVisits, 1}},
     {102, 107, 76, 102, 108},
     {28, 58, 64, 21, 58, 65},
     {{97, 102, 84, 85, 96},
      {103, 104, 105, 106, 107, 76},
      {103, 104, 105, 106, 108, 76},
      {97, 102, 84, 85, 96},
      {103, 104, 105, 106, 108, 76}},
     1,
     1,
     {}},
    {"over the sleepers' world they watch and fight",
     kGuardSite,
     {},
     {82, 83},
     {20, 29, 30},
     {{82, 83}, {83}},
     1,
     1,
     {{State::ZuvenneWatchTalk, 1}}},
    {"and the second time they say so again",
     kGuardSite,
     {{State::ZuvenneWatchTalk, 1}},
     {83},
     {19, 30},
     {{82, 83}},
     1,
     1,
     {{State::ZuvenneWatchTalk, 1}}},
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
        for (const auto& [field, value] : c.before)
            SetState(field, value);
        talk(c.site, c.replies);
        EXPECT_EQ(initBattle, c.redAlert);
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(c.lines));
        EXPECT_EQ(AllMenus(recorder), c.menus);
        EXPECT_TRUE(recorder.choices.empty()) << "every reply was offered and taken";
        EXPECT_EQ(fought, c.fought);
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << "field " << field.first;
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

    // From then on the Zuvenne met in space only speak.
    CloneRaceShip(Race::Zuvenne, GameState.global.encounterQueue);
    talk(0, {});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(66));
    EXPECT_EQ(fought, 0);
}

} // namespace
