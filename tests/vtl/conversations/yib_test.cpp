/*
 * Holds scripted talks with a Yib ship and compares the phrases, menus, battles and standing that
 * result. A test sets the standing in GameState and creates a TalkRecorder with its replies;
 * talk() then meets one ship at a site, answers the red alert if the init calls for one, and
 * reports whether a battle followed. The recorder belongs to the test and not to the fixture, so a
 * test that holds several talks clears its lists or makes a new one. Standing is kept in two
 * places, the attitude and the race list, and the tests check that they work together. The last
 * test runs without a recorder and looks at the screen itself.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/comm_animation.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

using testing::ElementsAreArray;

constexpr int kSpace = 0;
constexpr int kHome = kWorldSite;

// The replies must already be in a recorder made by the test when talk() is called; the fixture
// passes on nothing but the site.
class Yib : public ScreenTest {
protected:
    Yib() {
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // Skips the recorded challenge, phrase 1, which would otherwise come before the first
        // greeting. The tests that start a new game in a loop have to set it again.
        SetState(State::YibFirstChallengeHeard, 1);
    }
    // ActivityWord is global, so the GameWon code of the ending test must not outlast it.
    ~Yib() override { ActivityWord = Activity{}; }

    /// Talks with a Yib ship met at the site; true when the talk ended in a battle with it.
    bool talk(int site) {
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Yib, GameState.global.encounterQueue);
        SetState(State::TalkSite, site);
        // BattlesFought is a running total; comparing it before and after shows whether this talk
        // led to a battle.
        const int before = BattlesFought;
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        // Set on every talk and not in the constructor, so it also holds after a test has started
        // a new game between talks.
        GameState.global.options.set(GameOption::SoundOff);
        // Unless the init expects peace, the red-alert screen asks first: talk.
        GetRaceCommDescriptor(CONV_YIB);
        // Read before the conversation opens, since the key that answers the alert has to be
        // queued by then. Allies bring no alert, and a key queued for them would go to the talk
        // itself.
        const bool alert = GetState(State::BattleFollows) != 0;
        if (alert)
            player.wait(1000).tap(SDLK_RETURN);
        PlayOnGameThread([] { OpenConversation(CONV_YIB); });
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }

    // Both records are needed. With the attitude alone the Yib still greet as they would a
    // stranger, with 40 and the menu 2, 48, 44, 64, which one case of the first test checks.
    static void MakeAllies() {
        SetState(State::YibAttitude, kYibAllies);
        RaceFleetOp(Race::Yib, FleetOp::Ally);
    }
};

TEST_F(Yib, EveryMeetingSpeaksAndEndsAsItsStandingAllows) {
    // setup runs on a new game before the talk; attitude is the value expected after it. In the
    // guarded space case the greeting is 40, reply 44 is answered by 45 and 46 by 47, a battle
    // follows and the stranger's attitude turns to kYibWary. An empty firstMenu means that no menu
    // may appear at all.
    const struct Case {
        const char* what;
        std::function<void()> setup;
        int site;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        std::vector<std::uint16_t> firstMenu;
        bool battle;
        int attitude;
    } cases[] = {
        {"a stranger in space names the clans, then leaves",
         [] {},
         kSpace,
         {2, 64},
         {40, 3, 65},
         {2, 48, 44, 64},
         false,
         0},
        {"the stranger at their home, the second time",
         [] { SetState(State::YibHomeVisits, 1); },
         kHome,
         {64},
         {37, 65},
         {2, 48, 44, 64},
         false,
         0},
        {"the guarded space, asked for, is fought for",
         [] {},
         kSpace,
         {44, 46},
         {40, 45, 47},
         {2, 48, 44, 64},
         true,
         kYibWary},
        {"allies at home ask their questions and part",
         [] { MakeAllies(); },
         kHome,
         {14, 19, 110},
         {6, 15, 20, 111},
         {30, 14, 19, 110},
         false,
         kYibAllies},
        {"allies in space, the third step of the oath",
         [] {
             MakeAllies();
             // Moves the oath on, so the first menu opens with 32 where allies at the start of it
             // are offered 30.
             SetState(State::YibIntroduction, 1);
         },
         kSpace,
         {32, 110},
         {10, 33, 111},
         {32, 14, 19, 110},
         false,
         kYibAllies},
        {"allied in name but not in the race list",
         [] { SetState(State::YibAttitude, kYibAllies); },
         kSpace,
         {64},
         {40, 65},
         {2, 48, 44, 64},
         false,
         kYibAllies},
        {"the wary ask why, and end the feud",
         [] { SetState(State::YibAttitude, kYibWary); },
         kHome,
         {70, 73},
         {68, 71, 74},
         {70, 73, 75, 87},
         false,
         kYibAllies},
        {"the wary leave",
         [] { SetState(State::YibAttitude, kYibWary); },
         kSpace,
         {87},
         {66, 88},
         {70, 73, 75, 87},
         false,
         kYibWary},
        {"a holding counter taken further by the allies says the last wary answer",
         [] {
             SetState(State::YibAttitude, kYibWary);
             // With the counter at 3 the answer to 70 is 72; with the counter at 0, as in the case
             // of the wary who end the feud, it is 71.
             SetState(State::YibHoldingTalk, 3);
         },
         kSpace,
         {70, 87},
         {66, 72, 88},
         {70, 73, 75, 87},
         false,
         kYibWary},
        {"enemies for good only fight",
         [] { SetState(State::YibAttitude, kYibEnemies); },
         kSpace,
         {},
         {114},
         {},
         true,
         kYibEnemies},
        {"the guard site with a stranger",
         [] {},
         kGuardSite,
         {96, 99, 102, 105, 107, 109},
         {91, 98, 100, 104, 106, 108, 112},
         {102, 93, 96, 99, 109},
         false,
         0},
        {"the wary at the guard site who ask to land are fought",
         [] { SetState(State::YibAttitude, kYibWary); },
         kGuardSite,
         {96, 93},
         {89, 97, 94},
         {102, 93, 96, 99, 109},
         true,
         kYibWary},
        {"the wary leave the guard site",
         [] { SetState(State::YibAttitude, kYibWary); },
         kGuardSite,
         {109},
         {89, 113},
         {102, 93, 96, 99, 109},
         false,
         kYibWary},
    };
    for (const Case& c : cases) {
        // Each case starts from a new game, because the talk before it may have changed the
        // attitude and the visit counters that pick the greeting.
        InitNewGameState();
        SetState(State::YibFirstChallengeHeard, 1);
        c.setup();
        TalkRecorder recorder;
        recorder.choices.assign(c.replies.begin(), c.replies.end());
        // The talk has to run first: the checks below read what it put in the recorder and in the
        // game state.
        EXPECT_EQ(talk(c.site), c.battle) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray(c.lines)) << c.what;
        if (!c.firstMenu.empty()) {
            // Leaves the test before the first menu is read from an empty list.
            ASSERT_FALSE(recorder.menus.empty()) << c.what;
            EXPECT_THAT(Phrases(recorder.menus[0]), ElementsAreArray(c.firstMenu)) << c.what;
        } else {
            EXPECT_TRUE(recorder.menus.empty()) << c.what;
        }
        EXPECT_EQ(GetState(State::YibAttitude), c.attitude) << c.what;
    }
}

TEST_F(Yib, TheFirstChallengeIsARecordingThatNeverMovesTheMouth) {
    SetState(State::YibFirstChallengeHeard, 0);
    TalkRecorder recorder{64};
    // Static, because the replacement for play is a plain function pointer and its lambda can
    // capture nothing.
    static std::vector<bool> mouthMoves;
    // A static list keeps its contents if the test is run again in the same process.
    mouthMoves.clear();
    static CommIo watching;
    // Copied after the recorder was created, so that forwarded calls still reach it and
    // recorder.lines() stays filled.
    watching = CurrentCommIo();
    // The old function has to be saved before watching.play is replaced; read afterwards, it would
    // be the lambda itself, which would then call itself without end.
    static bool (*play)(std::uint16_t) = watching.play;
    watching.play = [](std::uint16_t page) {
        // Notes, before the phrase is played, whether the talking animation is wanted for it.
        mouthMoves.push_back(TalkAnimationWanted());
        return play(page);
    };
    SetCommIo(&watching);
    EXPECT_FALSE(talk(kSpace));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({1, 40, 65}));
    // At least two entries are needed for the first and the last to be different phrases: the
    // challenge and the farewell.
    ASSERT_GE(mouthMoves.size(), 2U);
    EXPECT_FALSE(mouthMoves.front()) << "the challenge";
    EXPECT_TRUE(mouthMoves.back()) << "the living Yib";
    EXPECT_EQ(GetState(State::YibFirstChallengeHeard), 1);

    // The next meeting has no recording.
    recorder.spoken.clear();
    // The same recorder serves a second talk, so it gets new replies and its spoken phrases are
    // cleared by hand.
    recorder.choose({64});
    talk(kSpace);
    // Phrase 1 is gone, and the greeting has moved from 40 to 41 because this is the second
    // meeting in space.
    EXPECT_THAT(recorder.lines(), ElementsAreArray({41, 65}));
}

TEST_F(Yib, TheLedgerLeadsToTheAllianceAndTheirShips) {
    TalkRecorder recorder{48, 52, 62, 60, 64};
    EXPECT_FALSE(talk(kSpace));
    // After the greeting 40, reply 48 is answered by 51, 52 by 53, 62 by 63, 60 by 61 and 64 by
    // 65. Opening the ledger puts 52 in the place of 48, and from menu 3 on the replies are those
    // about joining, until 60 leads back to the general ones.
    EXPECT_THAT(recorder.lines(), ElementsAreArray({40, 51, 53, 63, 61, 65}));
    ASSERT_EQ(recorder.menus.size(), 5U);
    EXPECT_EQ(recorder.menus[0][1].text, "I am Captain Imre Solvay of the Far Lantern. Enter us in your ledger.");
    // The slot of the reply just handled comes first.
    EXPECT_THAT(Phrases(recorder.menus[1]), ElementsAreArray({52, 2, 44, 64}));
    EXPECT_THAT(Phrases(recorder.menus[3]), ElementsAreArray({58, 60, 56}));
    // Their law told, the entry is read again only in a later talk.
    EXPECT_THAT(Phrases(recorder.menus[4]), ElementsAreArray({2, 44, 64}));
    EXPECT_EQ(GetState(State::YibLedgerOpened), 1);
    EXPECT_EQ(GetState(State::YibBoardingAsked), 1);

    recorder.spoken.clear();
    recorder.choose({54, 56});
    EXPECT_FALSE(talk(kSpace));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({41, 55, 57}));
    // The menus of the first talk were not cleared, so the latest one is found at the back and not
    // at index 1.
    EXPECT_THAT(Phrases(recorder.menus.back()), ElementsAreArray({58, 60, 56}));
    EXPECT_EQ(GetState(State::YibAttitude), kYibAllies);
    // The alliance must also reach the race list, as the attitude alone does not make the Yib
    // treat anyone as an ally.
    EXPECT_EQ(RaceFleetOp(Race::Yib, FleetOp::GetAlliance), static_cast<int>(Alliance::Allied));

    // An ally at the guard site may simply ask for the device.
    recorder.spoken.clear();
    // The same reply gets 104 and a longer talk as a stranger; for an ally 103 ends it at once.
    recorder.choose({102});
    EXPECT_FALSE(talk(kGuardSite));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({91, 103}));
    EXPECT_EQ(GetState(State::UmbrithGuardsGone), 1);
}

TEST_F(Yib, OneCarelessReplyMakesThemEnemiesForGood) {
    const struct {
        const char* what;
        bool allied;
        std::vector<std::uint16_t> replies;
        int endsWith;
    } cases[] = {
        {"pressing the spy's question", false, {2, 4, 24, 26}, 27},
        {"releasing allies from their oath", true, {30, 32, 34}, 35},
    };
    for (const auto& c : cases) {
        InitNewGameState();
        SetState(State::YibFirstChallengeHeard, 1);
        if (c.allied) {
            MakeAllies();
            // Gives the player one Yib escort, so that the check for none afterwards shows that
            // the break takes ships away.
            RaceFleetOp(Race::Yib, 1);
        }
        TalkRecorder recorder;
        recorder.choices.assign(c.replies.begin(), c.replies.end());
        EXPECT_TRUE(talk(kSpace)) << c.what;
        // The greeting differs between the two cases, so only the last phrase is compared.
        EXPECT_EQ(recorder.lines().back(), c.endsWith) << c.what;
        EXPECT_EQ(GetState(State::YibAttitude), kYibEnemies) << c.what;
        EXPECT_EQ(RaceFleetOp(Race::Yib, FleetOp::HasEscort), 0) << c.what;
        EXPECT_EQ(RaceFleetOp(Race::Yib, FleetOp::GetAlliance), static_cast<int>(Alliance::NotAllied)) << c.what;

        // From then on they greet with boarders and offer nothing.
        recorder.spoken.clear();
        // Needed for the check below that this second talk offers no menu. No new game is started
        // here, as the hostility has to carry over from the first talk.
        recorder.menus.clear();
        EXPECT_TRUE(talk(kHome)) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray({114})) << c.what;
        EXPECT_TRUE(recorder.menus.empty()) << c.what;
    }
}

TEST_F(Yib, TwoOffencesAreForgivenAndTheThirdIsFought) {
    SetState(State::YibAttitude, kYibWary);
    // The offered reply moves with the counter: 75 + offences, so 0 gives 75, 2 gives 77 and 7
    // gives 82. The first two offences are answered by 83 and 84 without a fight, the third by 85
    // and a battle. The counter stops at 7, where 86 is said again and the value does not grow.
    const struct {
        int offences;
        std::uint16_t reply;
        int answer;
        bool battle;
        int offencesAfter;
    } cases[] = {
        {0, 75, 83, false, 1}, {1, 76, 84, false, 2}, {2, 77, 85, true, 3}, {6, 81, 86, true, 7}, {7, 82, 86, true, 7}};
    for (const auto& c : cases) {
        // The counter is set for each case in the same game. The attitude needs no repeat, since a
        // battle with the wary leaves them wary.
        SetState(State::YibOffences, c.offences);
        TalkRecorder recorder{c.reply};
        EXPECT_EQ(talk(kSpace), c.battle) << c.offences;
        EXPECT_EQ(recorder.lines().back(), c.answer) << c.offences;
        EXPECT_EQ(GetState(State::YibOffences), c.offencesAfter) << c.offences;
    }
}

TEST_F(Yib, ABattleLeavesThemWaryAndStartsTheirGreetingsOver) {
    // Values above zero, so that the reset after the battle can be seen.
    SetState(State::YibSpaceVisits, 3);
    SetState(State::YibHomeVisits, 2);
    TalkRecorder recorder{44, 46};
    EXPECT_TRUE(talk(kSpace));
    EXPECT_EQ(GetState(State::YibAttitude), kYibWary);
    EXPECT_EQ(GetState(State::YibSpaceVisits), 0);
    EXPECT_EQ(GetState(State::YibHomeVisits), 0);

    // A second battle while wary keeps the counters where the wary talks left them.
    recorder.choose({77});
    // Two offences make 77 the reply on offer and its answer the one that leads to battle.
    SetState(State::YibOffences, 2);
    EXPECT_TRUE(talk(kSpace));
    // The battle before had set the counter to 0; this talk counted one visit, and its battle did
    // not clear it again.
    EXPECT_EQ(GetState(State::YibSpaceVisits), 1);
}

TEST_F(Yib, TheEndingOnlyWavesTheAllianceOn) {
    ActivityWord = Activity{ActivityCode::GameWon};
    TalkRecorder recorder;
    EXPECT_FALSE(talk(kSpace));
    // The ending has one phrase and no menu, so the recorder is given no replies.
    EXPECT_THAT(recorder.lines(), ElementsAreArray({116}));
}

} // namespace

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
namespace {

TEST_F(Yib, TheScreenShowsTheirGreetingOverThePictureAndThenTheReplies) {
    // Allies are met without a red alert, so the script below needs no key before the greeting.
    MakeAllies();
    // Set here because this test does not go through talk().
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    SetState(State::TalkSite, kSpace);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    bool subtitleShown = false;
    bool repliesShown = false;
    // The script is queued before the conversation opens. The greeting is looked for after 1.2 s
    // and the replies 10 s later. An ally's menu has four entries with the farewell 110 last, so
    // three steps down and Return leave in peace.
    player.wait(1200)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("yib_greeting");
        })
        .wait(10000)
        .then([&] {
            // Both colours have to be present in the reply area at the same moment.
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("yib_replies");
        })
        .tap(SDLK_DOWN, 3)
        .tap(SDLK_RETURN);
    OpenConversation(CONV_YIB);
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::YibAttitude), kYibAllies) << "parted as allies";
}

} // namespace
