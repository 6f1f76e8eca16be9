/*
 * Plays scripted talks with the Jeel and checks the lines they say, the replies offered, the
 * battles that follow and the state left behind. The fixture swaps the speaker's init for a
 * wrapper that notes in a global whether a battle was expected. A talk then sets up one ship and a
 * site, gives the replies to the recorder and runs the conversation on the game thread. A table of
 * cases takes that path; further tests look at the colour change, the drawn screen and the ending.
 * The replaced init and CommIo outlive a test, so the destructor restores them.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "graphics/color_map.h"
#include "graphics/display.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/speakers.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr int kSpace = 0;

// Holds State::BattleFollows as the latest init left it; talks at the guard site leave 0 here and
// may still end in a battle.
int initBattle = 0;
ConversationInit realInit = nullptr;

// The red-alert screen, when the player chooses to talk, clears the battle bit before the greeting. These talks
// begin from there, so that no screen of keys stands between the init and the greeting.
ConversationDescriptor* PrepareAsAfterTheAlert(ConversationDescriptor& descriptor) {
    ConversationDescriptor* prepared = realInit(descriptor);
    // Copied after the real init has set the bit and before the next line wipes it; in the other
    // order the tests would read 0 for a talk that expects a battle.
    initBattle = GetState(State::BattleFollows);
    SetState(State::BattleFollows, 0);
    return prepared;
}

class Jeel : public EncounterTest {
protected:
    Jeel() { realInit = SubstituteConversationInit(Speaker::Jeel, PrepareAsAfterTheAlert); }
    ~Jeel() override {
        // realInit still holds what the constructor was given. Without this the next fixture would
        // save the wrapper as the real init, and the wrapper would then call itself.
        SubstituteConversationInit(Speaker::Jeel, realInit);
        SetCommIo(nullptr);
        ActivityWord = Activity{};
    }

    /// A talk with one Jeel ship at the site; gives the battles that followed it.
    int talk(int site, const std::vector<std::uint16_t>& replies) {
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Jeel);
        SetState(State::TalkSite, site);
        recorder.begin(replies);
        // BattlesFought keeps counting across talks, so the difference belongs to this talk alone.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_JEEL); });
        return BattlesFought - before;
    }

    TalkRecorder recorder;
};

const TalkCase kTalks[] = {
    {"a first meeting in space: three articles answered in one talk, the fourth enforced",
     kSpace,
     {},
     {55, 57, 59, 61},
     {46, 56, 58, 60, 62},
     {{55, 50, 84, 97}, {57, 50, 84, 97}, {59, 50, 84, 97}, {61, 50, 84, 97}},
     1,
     1,
     {{State::JeelLadder, 4}, {State::JeelSpaceGreetings, 1}}},
    {"at home, one later article a meeting",
     kWorldSite,
     {{State::JeelLadder, 7}, {State::JeelHomeGreetings, 1}, {State::JeelSuperiorCalls, 2}},
     {70},
     {43, 71},
     {{70, 52, 84, 97}},
     1,
     1,
     {{State::JeelLadder, 8}, {State::JeelHomeGreetings, 2}}},
    {"a first talk at home may come late on the ladder, and opens the file as it stands",
     kWorldSite,
     {{State::JeelLadder, 4}},
     {64},
     {42, 65},
     {{64, 50, 84, 97}},
     1,
     1,
     {{State::JeelLadder, 5}, {State::JeelHomeGreetings, 1}}},
    {"the fourteenth article is the judgement",
     kSpace,
     {{State::JeelLadder, 13}, {State::JeelSpaceGreetings, 3}},
     {82},
     {49, 83},
     {{82, 50, 84, 97}},
     1,
     1,
     {{State::JeelLadder, 14}, {State::JeelSpaceGreetings, 3}}},
    {"after the judgement, the question of who they are and an appeal",
     kSpace,
     {{State::JeelLadder, 14}, {State::JeelAppealTalk, 1}},
     {84, 91},
     {46, 85, 92},
     {{50, 84, 91, 97}, {50, 91, 97}},
     1,
     1,
     {{State::JeelLadder, 14}, {State::JeelAppealTalk, 2}, {State::JeelRecordTalk, 1}}},
    {"appeals, calls for a superior and departures stop at their last form",
     kSpace,
     {{State::JeelLadder, 14},
      {State::JeelAppealTalk, 3},
      {State::JeelFarewellTalk, 3},
      {State::JeelSuperiorCalls, 3},
      {State::JeelRecordTalk, 3}},
     {84, 97},
     {46, 88, 101},
     {{53, 84, 95, 97}, {53, 95, 97}},
     1,
     1,
     {{State::JeelFarewellTalk, 3}, {State::JeelRecordTalk, 3}}},
    {"there is no superior, and asking is counted",
     kSpace,
     {},
     {50},
     {46, 54},
     {{55, 50, 84, 97}},
     1,
     1,
     {{State::JeelSuperiorCalls, 1}, {State::JeelLadder, 0}}},
    {"at the impound site the case is told up to the hound's claim, and the player leaves in peace",
     kGuardSite,
     {},
     {7, 9, 11, 13, 40},
     {1, 8, 10, 12, 14, 41},
     {{7, 26, 32, 40}, {9, 26, 32, 40}, {11, 26, 32, 40}, {13, 26, 32, 40}, {26, 32, 40}},
     0,
     0,
     {{State::JeelHoundClaimed, 1}, {State::JeelCaseLine, 3}, {State::JeelPlaceGreetings, 1}}},
    {"the goods and the claim come first after their own replies",
     kGuardSite,
     {{State::JeelPlaceGreetings, 3}},
     {26, 28, 32, 30, 40},
     {4, 27, 29, 33, 31, 41},
     {{7, 26, 32, 40}, {28, 7, 32, 40}, {30, 7, 32, 40}, {34, 7, 30, 40}, {7, 34, 40}},
     0,
     0,
     {{State::JeelGoodsLine, 3}, {State::JeelClaimLine, 1}, {State::JeelPlaceGreetings, 3}}},
    {"contesting the claim is fought, and begins the greetings anew",
     kGuardSite,
     {{State::JeelClaimLine, 1}, {State::JeelPlaceGreetings, 2}},
     {34},
     {3, 35},
     {{7, 26, 34, 40}},
     0,
     1,
     {{State::JeelClaimLine, 2}, {State::JeelPlaceGreetings, 0}}},
    {"the contest withdrawn, calling the claim theft is fought too",
     kGuardSite,
     {{State::JeelClaimLine, 2}},
     {36, 38},
     {5, 37, 39},
     {{7, 26, 36, 40}, {38, 7, 26, 40}},
     0,
     1,
     {{State::JeelClaimLine, 3}, {State::JeelPlaceGreetings, 1}}},
    {"a hound aboard counts only once they have claimed it",
     kGuardSite,
     {{State::TallyHoundAboard, 1}},
     {40},
     {1, 41},
     {{7, 26, 32, 40}},
     0,
     0,
     {{State::TallyHoundAboard, 1}, {State::JeelCaseClosed, 0}}},
    {"the hound handed over closes the case",
     kGuardSite,
     {{State::JeelHoundClaimed, 1}, {State::TallyHoundAboard, 1}, {State::JeelCaseLine, 3}},
     {15, 20, 22, 24, 17},
     {1, 16, 21, 23, 25, 18, 19},
     {{15, 26, 32, 40}, {20, 17}, {22, 17}, {24, 17}, {17}},
     0,
     0,
     {{State::TallyHoundAboard, 0}, {State::JeelCaseClosed, 1}}},
};

TEST_F(Jeel, EachTalkSaysOffersAndLeavesTheStoryAsItShould) {
    for (const TalkCase& c : kTalks) {
        SCOPED_TRACE(c.name);
        // Fields a row does not name start at 0, whatever the row before it left.
        GameState.bits.fill(0);
        SetFields(c.before);
        const int fought = talk(c.site, c.replies);
        ExpectTalk(c, recorder, initBattle, fought);
    }
}

// Whether a colour change was under way each time the screen was asked to play the speech.
std::vector<bool> fadingAtPlay;
CommIo watching;
bool (*recordedPlay)(std::uint16_t) = nullptr;

TEST_F(Jeel, TheOfficeChangesColourOnlyOnceTheCaseIsSaidToBeClosed) {
    fadingAtPlay.clear();
    watching = CurrentCommIo();
    // Saved before play is replaced: read afterwards it would be the watcher itself, and the
    // forwarding call would not end.
    recordedPlay = watching.play;
    watching.play = [](std::uint16_t page) {
        fadingAtPlay.push_back(XFormColorMap_step());
        return recordedPlay(page);
    };
    SetCommIo(&watching);
    SetState(State::JeelHoundClaimed, 1);
    SetState(State::TallyHoundAboard, 1);
    talk(kGuardSite, {15, 17});
    EXPECT_EQ(recorder.lines(), (std::vector<int>{1, 16, 18, 19}));
    // The last talk plays line 18 alone, then the rest while the colours change.
    ASSERT_GE(fadingAtPlay.size(), 2U);
    EXPECT_FALSE(fadingAtPlay[fadingAtPlay.size() - 2]);
    EXPECT_TRUE(fadingAtPlay.back());
    // The last play leaves a colour change under way; finishing it here keeps it out of the tests
    // that follow.
    CMap_FinishAll();
}

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
TEST_F(Jeel, TheScreenShowsTheirLinesInTheNarrowBoxBesideTheBailiff) {
    Meet(Race::Jeel);
    SetState(State::TalkSite, kGuardSite);
    SetCommIo(nullptr);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // The box stands over the wall of the record, right of the bailiff at its desk.
    constexpr Rect kBox{{7 + 125, 10}, {112, 40}};
    // Covers columns 7 to 124, while the box starts at 132, so white text in the box cannot count
    // against the bailiff.
    constexpr Rect kBailiff{{7, 10}, {118, 40}};
    bool subtitleShown = false;
    bool bailiffClear = false;
    bool repliesShown = false;
    // The keys and checks are queued first because OpenConversation returns once the talk is over.
    // The opening menu here is 7, 26, 32, 40, so three presses of Down reach 40, the peaceful
    // leave.
    player.wait(1200)
        .then([&] {
            subtitleShown = ScreenShows(kBox, kWhite);
            bailiffClear = !ScreenShows(kBailiff, kWhite);
            KeepScreenPicture("jeel_greeting");
        })
        .wait(12000)
        .then([&] {
            repliesShown = ScreenShows({{7, 132}, {ScreenWidth - 78, 40}}, Color{214, 214, 214});
            KeepScreenPicture("jeel_replies");
        })
        .tap(SDLK_DOWN, 3)
        .tap(SDLK_RETURN);
    OpenConversation(CONV_JEEL);
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(bailiffClear);
    EXPECT_TRUE(repliesShown);
    // Fails if the talk ended before the whole script had run, when the flags above might not have
    // been set.
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::BattleFollows), 0) << "left the impound site in peace";
}

TEST_F(Jeel, InTheParadeTheyCloseTheirRecordOfTheVelgorInPeace) {
    // The ending is recognised by this activity code; the destructor clears it again for later
    // tests.
    ActivityWord = Activity{ActivityCode::GameWon};
    EXPECT_EQ(talk(kSpace, {}), 0);
    EXPECT_EQ(initBattle, 0);
    EXPECT_EQ(recorder.lines(), std::vector<int>{102});
    EXPECT_TRUE(recorder.menus.empty());
}

} // namespace
