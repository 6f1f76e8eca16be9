/*
 * Plays whole talks with the Reshpa and checks the lines spoken, the replies offered, the state
 * left behind and whether a battle followed. A test sets state fields, puts a TalkRecorder in
 * place with the replies to choose, and calls talk(), which wraps the recorder's queue function so
 * that the random generator is reseeded at every line. The recorder has to exist before talk()
 * runs, because talk() takes whatever CommIo is current and puts it back at the end. The last test
 * does without recorder and talk() and looks at the colours on the screen instead.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "support/random.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

using testing::ElementsAreArray;

// The site goes into State::TalkSite. Home and away have their own greetings, questions and topic
// counters, while the recital counter is shared by both.
constexpr int kAway = 0;
constexpr int kHome = kWorldSite;

/// The first seed whose first draw has that low byte.
std::uint32_t SeedDrawing(std::uint32_t lowByte) {
    // The search has no upper bound, so lowByte must lie in 0 to 255: a larger value could never
    // equal the masked draw. It leaves the generator seeded and one draw on, so a caller that
    // wants that draw has to seed again with the result.
    for (std::uint32_t seed = 1;; ++seed) {
        Random_seed(seed);
        if ((Random_next() & 0xFFU) == lowByte)
            return seed;
    }
}

// Their patience is drawn right after the lines of a turn are queued, so reseeding at every line decides it.
std::uint32_t patienceSeed = 0;
// At file scope because the queue member is a plain function pointer: the lambda put there can
// capture nothing and has to find the recorder's function and the seed in globals.
CommIo seededIo;
void (*recordLine)(const SpokenPiece&) = nullptr;

// Starts each test from a new game and holds the two seeds between which talk() chooses.
class Reshpa : public ScreenTest {
protected:
    Reshpa() {
        InitNewGameState();
        patientSeed = SeedDrawing(76);
        impatientSeed = SeedDrawing(75);
    }
    // Clears the pointer to the CommIo and the activity word, both global, so that neither carries
    // over into the next test.
    ~Reshpa() override {
        SetCommIo(nullptr);
        ActivityWord = Activity{};
    }

    /// Talks with a Reshpa ship met at the site, through the recorder in place; true when the talk ended in a battle
    /// with it.
    bool talk(int site, bool patient = true) {
        // Copies the current table whole and replaces only its queue function, so choices and
        // menus still go straight to the recorder.
        const CommIo* recorded = &CurrentCommIo();
        recordLine = recorded->queue;
        seededIo = *recorded;
        // Records first and reseeds afterwards. The first draw after the last line of a turn is
        // then the first draw of patienceSeed, however many numbers were drawn before.
        seededIo.queue = [](const SpokenPiece& piece) {
            recordLine(piece);
            Random_seed(patienceSeed);
        };
        SetCommIo(&seededIo);
        patienceSeed = patient ? patientSeed : impatientSeed;
        // Emptied first, so that a second talk in the same test again meets exactly one ship. The
        // rest of the game state is kept, which lets a test follow the counters from talk to talk.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Reshpa, GameState.global.encounterQueue);
        SetState(State::TalkSite, site);
        // The count of battles runs on through the test, so only its change during this talk tells
        // whether there was a fight.
        const int before = BattlesFought;
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
        // Unless the init expects peace, the red-alert screen asks first: talk.
        GetRaceCommDescriptor(CONV_RESHPA);
        // The descriptor itself is not used. The flag is read after that call because the key for
        // the red-alert screen has to be in the player's script before the conversation starts.
        const bool alert = GetState(State::BattleFollows) != 0;
        if (alert)
            player.wait(1000).tap(SDLK_RETURN);
        PlayOnGameThread([] { OpenConversation(CONV_RESHPA); });
        EXPECT_TRUE(player.finished());
        // Puts the recorder back in place of the wrapper. Without this the next talk() would take
        // the wrapper's own function as recordLine, and the wrapper would call itself without end.
        SetCommIo(recorded);
        return BattlesFought != before;
    }

    std::uint32_t patientSeed = 0;
    std::uint32_t impatientSeed = 0;
};

TEST_F(Reshpa, EveryQuestionEarnsThePassageAfterTheLastOne) {
    const struct Case {
        const char* what;
        std::function<void()> setup;
        int site;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        std::vector<std::vector<std::uint16_t>> menus;
        int recitalAfter;
        int topicAfter; ///< Of the place met.
    } cases[] = {
        {"away, the first meeting: one question from the counter, then only the others",
         [] {},
         kAway,
         {54, 62, 51},
         {71, 3, 107, 4, 107, 52},
         {{62, 53, 54, 51}, {62, 53, 51}, {53, 51}},
         2,
         1},
        {"at home the three questions about them leave the counter alone",
         [] {},
         kHome,
         {35, 79, 98},
         {63, 3, 107, 4, 107, 2},
         {{35, 79, 80, 81, 98}, {79, 80, 81, 98}, {80, 81, 98}},
         2,
         1},
        {"the last passage starts the recital over, and the last question the questions",
         [] {
             SetState(State::ReshpaRecital, 31);
             SetState(State::ReshpaHomeTopic, 15);
             SetState(State::ReshpaHomeVisits, 7);
         },
         kHome,
         {50, 98},
         {70, 34, 107, 2},
         {{50, 79, 80, 81, 98}},
         0,
         0},
        {"away, the topic counter wraps after its eighth question",
         [] {
             SetState(State::ReshpaAwayTopic, 7);
             SetState(State::ReshpaRecital, 10);
         },
         kAway,
         {61, 51},
         {71, 13, 107, 52},
         {{62, 53, 61, 51}},
         11,
         0},
    };
    for (const Case& c : cases) {
        InitNewGameState();
        c.setup();
        TalkRecorder recorder;
        recorder.choices.assign(c.replies.begin(), c.replies.end());
        EXPECT_TRUE(talk(c.site)) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray(c.lines)) << c.what;
        // Stops here when menus are missing, since the loop below indexes them. A row may list
        // only the first few.
        ASSERT_GE(recorder.menus.size(), c.menus.size()) << c.what;
        for (std::size_t i = 0; i < c.menus.size(); ++i)
            EXPECT_THAT(Phrases(recorder.menus[i]), ElementsAreArray(c.menus[i])) << c.what << " menu " << i;
        EXPECT_EQ(GetState(State::ReshpaRecital), c.recitalAfter) << c.what;
        const StateField topic = c.site == kHome ? State::ReshpaHomeTopic : State::ReshpaAwayTopic;
        EXPECT_EQ(GetState(topic), c.topicAfter) << c.what;
    }
}

TEST_F(Reshpa, TheRecitalGoesOnFromOneMeetingToTheNext) {
    TalkRecorder recorder{54, 51};
    talk(kAway);
    // The recorder collects over several talks, so the first talk's lines are dropped. The second
    // then opens with greeting 72 instead of 71 and goes on with passage 4, and question 55 has
    // taken the place of 54.
    recorder.spoken.clear();
    recorder.choose({55, 51});
    talk(kAway);
    EXPECT_THAT(recorder.lines(), ElementsAreArray({72, 4, 107, 52}));
}

TEST_F(Reshpa, ThePassageOfTheColdEggsTellsTheirSecret) {
    const struct {
        int known;
        int knownAfter;
    } cases[] = {{0, kReshpaSecretKnown}, {1, kReshpaSecretKnown}, {kReshpaSecretKnown, kReshpaSecretKnown}};
    // No new game between the rows, so the greeting moves on from one to the next. Only the second
    // line is compared: recital 24 speaks 3 + 24 = 27.
    for (const auto& c : cases) {
        SetState(State::ReshpaRecital, 24);
        SetState(State::EggCaseWorldsKnown, c.known);
        TalkRecorder recorder{62, 51};
        talk(kAway);
        ASSERT_GE(recorder.lines().size(), 2U) << c.known;
        EXPECT_EQ(recorder.lines()[1], 27) << c.known;
        EXPECT_EQ(GetState(State::EggCaseWorldsKnown), c.knownAfter) << c.known;
    }

    // An egg case found before that is a question of its own at home.
    InitNewGameState();
    SetState(State::EggCaseWorldsKnown, 1);
    TalkRecorder recorder{90, 98};
    talk(kHome);
    EXPECT_THAT(Phrases(recorder.menus[0]), ElementsAreArray({35, 79, 80, 81, 90, 98}));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({63, 91, 2}));
    EXPECT_THAT(Phrases(recorder.menus[1]), ElementsAreArray({35, 79, 80, 81, 98}));
    EXPECT_EQ(GetState(State::EggCaseWorldsKnown), kReshpaSecretKnown);
    EXPECT_EQ(GetState(State::ReshpaRecital), 0);
}

TEST_F(Reshpa, WhenTheirPatienceEndsTheNextQuestionIsAFight) {
    // A low byte of 75 ends it; 76 does not.
    TalkRecorder recorder{54};
    EXPECT_TRUE(talk(kAway, false));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({71, 3, 52}));
    EXPECT_EQ(GetState(State::ReshpaRecital), 1);

    recorder.spoken.clear();
    recorder.choose({79});
    EXPECT_TRUE(talk(kHome, false));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({63, 4, 2}));
    EXPECT_EQ(GetState(State::ReshpaHomeTopic), 0) << "a question about them moves no counter";

    recorder.spoken.clear();
    recorder.choose({35, 98});
    EXPECT_TRUE(talk(kHome, true));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({64, 5, 107, 2}));
}

TEST_F(Reshpa, TheWayToTheCradleSendsTheirFleetAwayInPeace) {
    SetState(State::CradleWayKnown, 1);
    // A copy, not a reference: the entry is read again after the talk, and a reference would
    // compare it with itself.
    const RaceListEntry before = *GetLinkAt(GameState.global.raceList, static_cast<int>(Race::Reshpa));
    const int eventsBefore = QueueLength(GameState.global.eventQueue);
    TalkRecorder recorder{99, 88, 87, 89};
    EXPECT_FALSE(talk(kHome));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({63, 1, 106, 85, 106, 84, 106, 86, 108}));
    EXPECT_THAT(Phrases(recorder.menus[0]), ElementsAreArray({35, 79, 80, 81, 99, 98}));
    EXPECT_THAT(Phrases(recorder.menus[1]), ElementsAreArray({87, 88, 89}));
    EXPECT_THAT(Phrases(recorder.menus[3]), ElementsAreArray({89}));
    EXPECT_EQ(recorder.menus.size(), 4U) << "no words left: the talk ends";
    EXPECT_EQ(GetState(State::ReshpaGoneToCradle), 1);
    // The campaign starts at once: the fleet sets its course, or waits for its next step.
    const RaceListEntry& after = *GetLinkAt(GameState.global.raceList, static_cast<int>(Race::Reshpa));
    EXPECT_TRUE(after.destination != before.destination || after.travelSteps != before.travelSteps ||
                QueueLength(GameState.global.eventQueue) != eventsBefore);

    // With the deal done it is offered no more.
    recorder.choose({98});
    talk(kHome);
    // The menus of both talks are in the recorder, so the last one belongs to this talk. Reply 99
    // is missing from it.
    EXPECT_THAT(Phrases(recorder.menus.back()), ElementsAreArray({35, 79, 80, 81, 98}));
}

TEST_F(Reshpa, TheOutpostLetsTheShipGoOnlyBeforeTheFleetHasLeft) {
    const struct Case {
        const char* what;
        std::function<void()> setup;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        std::vector<std::uint16_t> firstMenu;
        bool battle;
    } cases[] = {
        {"a first visit, asking what they guard", [] {}, {94, 82}, {92, 95, 83}, {94, 82}, false},
        {"the way to the Cradle is for their home",
         [] { SetState(State::CradleWayKnown, 1); },
         {99, 82},
         {92, 109, 83},
         {94, 99, 82},
         false},
        {"the way already mentioned here",
         [] {
             // The deal already asked takes reply 99 from the menu although the way is known, and
             // the earlier visit turns greeting 92 into 93.
             SetState(State::CradleWayKnown, 1);
             SetState(State::ReshpaOutpostDealAsked, 1);
             SetState(State::ReshpaOutpostVisits, 1);
         },
         {82},
         {93, 83},
         {94, 82},
         false},
        {"five ships left, which fight when challenged",
         [] { SetState(State::ReshpaGoneToCradle, 1); },
         {101, 96},
         {92, 102, 97},
         {94, 101, 96, 82},
         true},
        {"five ships left still tell what they guard",
         [] { SetState(State::ReshpaGoneToCradle, 1); },
         {94, 82},
         {92, 95, 83},
         {94, 101, 96, 82},
         false},
        {"five ships left, which still let a ship leave",
         [] { SetState(State::ReshpaGoneToCradle, 1); },
         {82},
         {92, 83},
         {94, 101, 96, 82},
         false},
    };
    for (const Case& c : cases) {
        InitNewGameState();
        c.setup();
        TalkRecorder recorder;
        recorder.choices.assign(c.replies.begin(), c.replies.end());
        EXPECT_EQ(talk(kGuardSite), c.battle) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray(c.lines)) << c.what;
        ASSERT_FALSE(recorder.menus.empty()) << c.what;
        EXPECT_THAT(Phrases(recorder.menus[0]), ElementsAreArray(c.firstMenu)) << c.what;
    }
}

TEST_F(Reshpa, AfterTheSunDeviceIsTakenOrTheFleetHasGoneTheyOnlyFight) {
    const struct {
        const char* what;
        bool newGame;
        StateField flag;
        int site;
        std::vector<int> lines;
    } cases[] = {
        {"the device taken, first", true, State::SunDeviceTaken, kGuardSite, {103}},
        {"the device taken, at home", false, State::SunDeviceTaken, kHome, {104}},
        {"the fleet withdrawn", true, State::ReshpaWithdrawn, kAway, {100}},
    };
    // The second row plays on from the first without a new game, so the order of the rows matters.
    // No replies are given: the talk has to end before any menu.
    for (const auto& c : cases) {
        if (c.newGame)
            InitNewGameState();
        SetState(c.flag, 1);
        TalkRecorder recorder;
        EXPECT_TRUE(talk(c.site)) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray(c.lines)) << c.what;
        EXPECT_TRUE(recorder.menus.empty()) << c.what;
    }
}

} // namespace

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
namespace {

TEST_F(Reshpa, TheScreenShowsTheOutpostsWarningOverThePictureAndThenTheReplies) {
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    CloneRaceShip(Race::Reshpa, GameState.global.encounterQueue);
    SetState(State::TalkSite, kGuardSite);
    // Each sleep plays the sound on by the same time, so that the spoken lines come to their end
    // and the screens move on.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    bool subtitleShown = false;
    bool repliesShown = false;
    // The whole script is laid down before the conversation starts. The first Return answers the
    // red alert. Down and Return then take the second reply, 82 on a first visit, which leaves in
    // peace.
    player.wait(1000)
        .tap(SDLK_RETURN)
        .wait(1500)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("reshpa_greeting");
        })
        .wait(15000)
        .then([&] {
            // Both colours have to be in the area at the same moment; either one alone does not
            // count as the menu.
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("reshpa_replies");
        })
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN);
    // Starts at a value that the check for 0 rejects, so a conversation that never ran cannot pass
    // for peace.
    int fought = -1;
    PlayOnGameThread([&] { fought = OpenConversation(CONV_RESHPA); });
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(fought, 0) << "the outpost let the ship go";
}

} // namespace
