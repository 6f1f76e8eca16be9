/*
 * Plays scripted talks with Krellim ships and compares each with its expected lines, menus,
 * battles and state fields. The fixture starts from a new game; its talk() puts one ship in the
 * encounter queue, hands the replies to the recorder, runs the conversation and counts the battles
 * it led to. State set beforehand decides which talk is held, so the order is reset(), then fields
 * or fleets, then talk(), then the checks. A table covers the branches of the script, and the
 * tests after it cover the escort, the music and red alert, and the drawn screen, for which the
 * recorder is removed.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/red_alert_answered.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/speakers.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

// The captainIndex expected on the ship that joins with Pibbet; the escort test compares it only
// with an entry that was not there before the talk.
constexpr int kPibbetsCaptain = 21;

// The pointers lead into the live escort queue and are not copies, so they hold only until the
// queue changes. A test that needs values from before a talk has to copy them out first.
std::vector<const FleetShipEntry*> KrellimEscorts() {
    std::vector<const FleetShipEntry*> escorts;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        if (escort.race == Race::Krellim)
            escorts.push_back(&escort);
    return escorts;
}

class Krellim : public ScreenTest {
protected:
    Krellim() { reset(); }
    // The activity word is global and outlives the fixture; without this the GameWon activity set
    // by the music test would still stand when the next test starts.
    ~Krellim() override { ActivityWord = Activity{}; }

    // Runs once in the constructor and again for each case of a looping test. Only the Abort flag
    // of the activity word is cleared here, so another activity set by a test stays until the
    // destructor, and the alert and recorder are left as they are. The names are written after the
    // new game is set up, so that its setup cannot replace them.
    static void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
    }

    /// Holds a talk with a Krellim ship away from their world: Pibbet's, while he hails the flagship.
    void talk(const std::vector<std::uint16_t>& replies) {
        // A test may hold several talks in a row, so the queue is emptied first; otherwise the
        // ship of the last talk would still be in it beside the new one.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Krellim, GameState.global.encounterQueue);
        SetState(State::TalkSite, 0);
        recorder->begin(replies);
        // BattlesFought runs on across talks, so only the difference around the conversation
        // belongs to this one.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_KRELLIM); });
        fought = BattlesFought - before;
    }

    /// Pibbet hails the flagship, and a talk that has earned his respect asks him along.
    void askPibbetAlong() {
        SetState(State::PibbetSite, kPibbetHailing);
        talk({4, 43, 47, 56, 48, 59, 61});
    }

    // Both helpers are optionals so that the screen test can destroy them before its talk, while
    // the other tests have them in place from the start.
    std::optional<RedAlertAnswered> alert{std::in_place, Speaker::Krellim};
    std::optional<TalkRecorder> recorder{std::in_place};
    // Battles of the latest talk() alone; each call overwrites it.
    int fought = 0;
};

// One scripted talk. Replies and menus run in step: the first reply answers the first menu, so
// both lists have the same length, and both are empty where the ship speaks and fights without
// asking. Fields that a row leaves out of its starting state keep their new-game values.
struct KrellimTalk {
    const char* name;
    Fields before;
    bool allied; ///< The race list has them allied.
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    Menus menus;
    int redAlert; ///< Whether the init expected a battle, so that the red-alert screen comes first.
    int fought;
    Fields after;
};

const KrellimTalk kTalks[] = {
    {"Pibbet is fought at his first words, in peace from the init on, and never hails again",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {7},
     {1, 134},
     {{2, 4, 6, 7}},
     0,
     1,
     {{State::PibbetSite, kPibbetMet}, {State::KrellimAttitude, 0}}},
    {"his story, told to the end, and then a taunt",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 10, 13, 22, 24},
     {1, 3, 11, 14, 23, 25, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {13, 15, 8}, {20, 18, 22}, {27, 24}},
     0,
     1,
     {{State::PibbetSite, kPibbetMet}}},
    {"each step of his story has a rude answer that is fought",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 12},
     {1, 3, 134},
     {{2, 4, 6, 7}, {10, 69, 12}},
     0,
     1,
     {}},
    {"the second step",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 10, 8},
     {1, 3, 11, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {13, 15, 8}},
     0,
     1,
     {}},
    {"the third step",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 10, 13, 18},
     {1, 3, 11, 14, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {13, 15, 8}, {20, 18, 22}},
     0,
     1,
     {}},
    {"every step of his story leads into his questions, which end with the last word",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 69, 68},
     {1, 3, 70, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {29, 43, 33, 61, 68}},
     0,
     1,
     {}},
    {"the second step's question",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 10, 15, 68},
     {1, 3, 11, 16, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {13, 15, 8}, {29, 43, 33, 61, 68}},
     0,
     1,
     {}},
    {"the third step's",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 10, 13, 20, 68},
     {1, 3, 11, 14, 67, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {13, 15, 8}, {20, 18, 22}, {29, 43, 33, 61, 68}},
     0,
     1,
     {}},
    {"the fourth step's",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {2, 10, 13, 22, 27, 68},
     {1, 3, 11, 14, 23, 28, 134},
     {{2, 4, 6, 7}, {10, 69, 12}, {13, 15, 8}, {20, 18, 22}, {27, 24}, {29, 43, 33, 61, 68}},
     0,
     1,
     {}},
    {"what he wants",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {6, 68},
     {1, 9, 134},
     {{2, 4, 6, 7}, {29, 43, 33, 61, 68}},
     0,
     1,
     {}},
    {"every question asked, he turns the plea down three ways and then joins",
     {{State::PibbetSite, kPibbetHailing}},
     false,
     {4, 61, 61, 61, 29, 31, 37, 45, 52, 43, 47, 56, 48, 50, 54, 33, 35, 41, 38, 59, 61},
     {1, 5, 63, 65, 66, 30, 32, 40, 46, 53, 44, 49, 58, 57, 51, 55, 34, 36, 42, 39, 60, 62},
     {{2, 4, 6, 7},         {29, 43, 33, 61, 68}, {29, 43, 33, 61, 68},
      {29, 43, 33, 61, 68}, {29, 43, 33, 61, 68}, {31, 43, 33, 61, 68},
      {37, 43, 33, 61, 68}, {45, 43, 33, 61, 68}, {52, 43, 33, 61, 68},
      {43, 33, 61, 68},     {47, 33, 61, 68},     {56, 50, 33, 61, 68},
      {48, 50, 33, 61, 68}, {59, 50, 33, 61, 68}, {59, 54, 33, 61, 68},
      {59, 33, 61, 68},     {59, 35, 61, 68},     {59, 41, 61, 68},
      {59, 38, 61, 68},     {59, 61, 68},         {61, 68}},
     0,
     0,
     {{State::PibbetSite, kPibbetMet}}},
    {"his talk spends the Tabrisk's word of him",
     {{State::PibbetSite, kPibbetHailing},
      {State::KrellimPathOpen, 1},
      {State::KrellimSecondCounter, kPibbetsStoryTold}},
     false,
     {7},
     {1, 134},
     {{2, 4, 6, 7}},
     0,
     1,
     {{State::KrellimPathOpen, 0}, {State::KrellimSecondCounter, 0}}},
    {"a path the player walked at their world is kept",
     {{State::PibbetSite, kPibbetHailing}, {State::KrellimPathOpen, 1}, {State::KrellimSecondCounter, 1}},
     false,
     {7},
     {1, 134},
     {{2, 4, 6, 7}},
     0,
     1,
     {{State::KrellimPathOpen, 1}, {State::KrellimSecondCounter, 1}}},
    {"the hostile only fight",
     {{State::KrellimAttitude, kKrellimHostile}},
     false,
     {},
     {71},
     {},
     1,
     1,
     {{State::KrellimAttitude, kKrellimHostile}}},
    {"the wary part without a quarrel",
     {{State::KrellimAttitude, kKrellimWary}},
     false,
     {80},
     {72, 81},
     {{80, 82, 84, 86}},
     1,
     0,
     {{State::KrellimGreetings, 1}}},
    {"the wary, met again, say why they fired",
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimGreetings, 1}},
     false,
     {82},
     {73, 83},
     {{80, 82, 84, 86}},
     1,
     0,
     {{State::KrellimGreetings, 1}}},
    {"the wary may be fought again, which starts nothing over",
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimGreetings, 1}, {State::KrellimSecondCounter, 2}},
     false,
     {84},
     {73, 85},
     {{80, 82, 84, 86}},
     1,
     1,
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimGreetings, 1}, {State::KrellimSecondCounter, 2}}},
    {"or left", {{State::KrellimAttitude, kKrellimWary}}, false, {86}, {72, 87}, {{80, 82, 84, 86}}, 1, 0, {}},
    {"strangers read the flagship's omen in two steps",
     {},
     false,
     {88, 90, 112},
     {74, 89, 91, 113},
     {{88, 92, 94, 112}, {90, 92, 94, 112}, {92, 94, 112}},
     1,
     0,
     {{State::KrellimOmenTalk, 2}, {State::KrellimGreetings, 1}}},
    {"their ways, two at a time, until all are told",
     {{State::KrellimGreetings, 1}, {State::KrellimOmenTalk, 2}},
     false,
     {92, 106, 108, 102, 104, 110, 112},
     {75, 93, 107, 109, 103, 105, 111, 113},
     {{92, 94, 112}, {102, 106, 110}, {108, 102, 110}, {102, 110}, {104, 110}, {110}, {94, 112}},
     1,
     0,
     {{State::KrellimWaysTold, 1}, {State::KrellimGreetings, 1}}},
    {"asking the way to their world leads to a threat, and a fight; Pibbet's word is kept",
     {{State::KrellimSecondCounter, kPibbetsStoryTold}, {State::KrellimGreetings, 1}},
     false,
     {94, 116, 118, 120, 114, 122},
     {75, 95, 117, 119, 121, 115, 123},
     {{88, 92, 94, 112}, {116, 114, 122}, {118, 114, 122}, {120, 114, 122}, {114, 122}, {122}},
     1,
     1,
     {{State::KrellimHomeAsked, 1},
      {State::KrellimAttitude, kKrellimWary},
      {State::KrellimGreetings, 0},
      {State::KrellimSecondCounter, kPibbetsStoryTold}}},
    {"once asked, the way is only to be had by a threat",
     {{State::KrellimHomeAsked, 1}, {State::KrellimWaysTold, 1}, {State::KrellimSecondCounter, 3}},
     false,
     {122},
     {74, 123},
     {{88, 122, 112}},
     1,
     1,
     {{State::KrellimSecondCounter, 0}}},
    {"the friends of the Safe Ones are answered in peace",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesFriends, 1}},
     false,
     {98, 96, 100},
     {76, 99, 97, 101},
     {{98, 96, 100}, {96, 100}, {100}},
     0,
     0,
     {{State::KrellimGreetings, 1}}},
    {"allied, they follow the flagship for a while",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::KrellimGreetings, 1}},
     true,
     {124, 126, 128, 130, 132},
     {79, 125, 127, 129, 131, 133},
     {{124, 126, 128, 130, 132}, {126, 128, 130, 132}, {128, 130, 132}, {130, 132}, {132}},
     0,
     0,
     {{State::KrellimGreetings, 1}}},
    {"allied in the race list, but not at peace with the flagship: the old quarrel speaks first",
     {{State::KrellimAttitude, kKrellimWary}},
     true,
     {86},
     {72, 87},
     {{80, 82, 84, 86}},
     1,
     0,
     {}},
};

TEST_F(Krellim, EachTalkGreetsAsksAndEndsAsItsScriptSays) {
    for (const KrellimTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        // All rows share one game state, so without a new game a greeting counter or an ally left
        // by one row would change the next one's opening line.
        reset();
        if (c.allied)
            RaceFleetOp(Race::Krellim, FleetOp::Ally);
        SetFields(c.before);
        talk(c.replies);
        // One alert object serves all rows, and rows expecting 0 come after rows expecting 1, so
        // alerted() has to speak of the latest talk and not of any earlier one.
        EXPECT_EQ(alert->alerted(), c.redAlert != 0);
        ExpectSaid(*recorder, c.lines, c.menus);
        EXPECT_EQ(fought, c.fought);
        ExpectFields(c.after);
    }
}

TEST_F(Krellim, PibbetTakesTheNewShipWithHisOneCrewAndAnOlderShipKeepsItsOwn) {
    // The second case has an older Krellim ship in the escort, which would show if the joining
    // ship's crew or captain were written to the wrong entry.
    const struct {
        const char* what;
        int escortsBefore;
    } cases[] = {{"no Krellim ship before him", 0}, {"a Krellim ship at full crew in the first place", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        if (c.escortsBefore > 0) {
            // Given a number instead of a FleetOp, the call adds that many ships and returns how
            // many it added; the test is pointless if the older ship did not get in, hence the
            // assertion.
            ASSERT_EQ(RaceFleetOp(Race::Krellim, c.escortsBefore), c.escortsBefore);
        }
        struct Escort {
            std::uint8_t position;
            std::uint8_t captain;
            std::int16_t crew;
        };
        // Values are copied here because the talk changes the queue that the pointers refer to.
        std::vector<Escort> before;
        for (const FleetShipEntry* ship : KrellimEscorts())
            before.push_back({ship->position, ship->captainIndex, ship->crew});
        askPibbetAlong();
        EXPECT_THAT(recorder->lines(), testing::ElementsAre(1, 5, 44, 49, 58, 57, 60, 62));
        EXPECT_EQ(fought, 0);
        const std::vector<const FleetShipEntry*> after = KrellimEscorts();
        ASSERT_EQ(after.size(), before.size() + 1);
        for (const FleetShipEntry* ship : after) {
            // Ships are matched by position and not by their order in the queue. An entry whose
            // position was not seen before must be Pibbet's, with crew 1 and captain 21; one found
            // in the copies must be unchanged. With no ship before, the single entry takes the
            // first branch.
            const auto old = std::ranges::find(before, ship->position, &Escort::position);
            if (old == before.end()) {
                EXPECT_EQ(ship->crew, 1) << "Pibbet flies alone";
                EXPECT_EQ(ship->captainIndex, kPibbetsCaptain);
            } else {
                EXPECT_EQ(ship->crew, old->crew) << "the older ship keeps its crew";
                EXPECT_EQ(ship->captainIndex, old->captain) << "and its captain";
            }
        }
        EXPECT_EQ(GetState(State::PibbetSite), kPibbetMet);

        // He hails only once: the next Krellim ship is an ordinary one.
        talk({112});
        EXPECT_THAT(recorder->lines(), testing::ElementsAre(74, 113));
    }
}

TEST_F(Krellim, WithNoRoomInTheEscortPibbetStaysBehindInPeace) {
    const int room = RaceFleetOp(Race::Krellim, FleetOp::FreeEscortPlaces);
    ASSERT_EQ(RaceFleetOp(Race::Kapreth, room), room);
    askPibbetAlong();
    EXPECT_THAT(recorder->lines(), testing::ElementsAre(1, 5, 44, 49, 58, 57, 60, 26));
    EXPECT_EQ(fought, 0);
    EXPECT_TRUE(KrellimEscorts().empty());
    EXPECT_EQ(GetState(State::PibbetSite), kPibbetMet);
}

TEST_F(Krellim, PibbetsTalkPlaysItsOwnMusicAndTheEndingNeedsNoRedAlert) {
    SetState(State::PibbetSite, kPibbetHailing);
    // The descriptor is fetched anew after each change of PibbetSite, since the music flag depends
    // on the state at the moment of the call.
    EXPECT_NE(GetRaceCommDescriptor(CONV_KRELLIM)->musicFlags & kPlayAltMusic, 0U);
    SetState(State::PibbetSite, kPibbetMet);
    EXPECT_EQ(GetRaceCommDescriptor(CONV_KRELLIM)->musicFlags & kPlayAltMusic, 0U);
    // No talk has been held yet: fetching the descriptor is enough to decide on the red alert.
    EXPECT_TRUE(alert->alerted());

    ActivityWord = Activity{ActivityCode::GameWon};
    talk({112});
    // The alert was up just before, so a false here shows that the won game turned it off, while
    // the stranger's greeting stays the same.
    EXPECT_FALSE(alert->alerted());
    EXPECT_THAT(recorder->lines(), testing::ElementsAre(74, 113));
}

} // namespace

namespace {

TEST_F(Krellim, TheScreenShowsPibbetsHailOverTheBridgeAndThenTheReplies) {
    // With both helpers gone the talk is drawn on the screen and takes its replies from the
    // scripted keys.
    recorder.reset();
    alert.reset();
    SetState(State::PibbetSite, kPibbetHailing);
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    CloneRaceShip(Race::Krellim, GameState.global.encounterQueue);
    // Every sleep of the game plays the sound for the same number of milliseconds, which keeps the
    // sound's time in step with the scripted clock.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // Each rectangle is a corner and a size: subtitles are looked for in rows 10 to 39 and replies
    // in rows 132 to 171, so text in one area cannot satisfy the check of the other.
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    // Both flags are set only from inside the script, so a step that is never reached leaves its
    // flag false and fails the test.
    bool subtitleShown = false;
    bool repliesShown = false;
    // The whole script is queued before the conversation opens, because that call returns only
    // when the talk is over. At the end, three presses of Down go from reply 2 past 4 and 6 to 7,
    // the one that brings the fight at once and so ends the talk.
    player.wait(1200)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("pibbet_hail");
        })
        .wait(10000)
        .then([&] {
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("pibbet_replies");
        })
        .tap(SDLK_DOWN, 3)
        .tap(SDLK_RETURN);
    OpenConversation(CONV_KRELLIM);
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::PibbetSite), kPibbetMet);
}

} // namespace
