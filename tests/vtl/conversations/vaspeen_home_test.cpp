/*
 * Checks the talk at the Vaspeen home world: which questions open which others, what the state
 * remembers between talks, and how the probes are recalled. The fixture starts a new game with one
 * Vaspeen ship in the encounter queue; a test then sets state fields and calls talk, which
 * restarts the recorder and plays the conversation on the game thread. Its results stay in the
 * fixture's fields until the next talk. Two further tests go round the plain recording: one swaps
 * a phrase while the talk is running, the other watches the screen.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "resources/string_table.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/game_event.h"

namespace {

// Clears the whole field first, so nothing of a longer earlier name is left behind the new one.
// The text has to be shorter than the field, since strncpy writes no closing zero when it fills
// it.
void Name(FlagshipName& name, const char* text) {
    name.fill('\0');
    std::strncpy(name.data(), text, name.size());
}

// Other events may stand in the same queue, so the recalls are picked out by kind; the kind is
// stored as a byte, hence the cast.
int RecallsQueued() {
    int count = 0;
    for (const GameEvent& event : GameState.global.eventQueue)
        count += event.kind == static_cast<std::uint8_t>(EventKind::VaspeenProbesRecalled) ? 1 : 0;
    return count;
}

class VaspeenHome : public ScreenTest {
protected:
    VaspeenHome() { reset(); }
    // The activity word is global and outlives the fixture, so it is put back to its empty value.
    ~VaspeenHome() override { ActivityWord = Activity{}; }

    // Static and free of fixture fields: it touches only global state, so a table test can call it
    // again before each case.
    static void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        // Names, ship and site are filled in after InitNewGameState, so that they are laid over
        // the new game and not the other way round.
        Name(GameState.flagship.commanderName, "Imre Solvay");
        Name(GameState.flagship.shipName, "Far Lantern");
        CloneRaceShip(Race::Vaspeen, GameState.global.encounterQueue);
        SetState(State::TalkSite, kWorldSite);
    }

    /// Holds the talk at their home world, which never opens with a red alert.
    void talk(const std::vector<std::uint16_t>& replies) {
        // Starts the recorder afresh, so after several talks in one test the lines and menus are
        // those of the last one only.
        recorder.begin(replies);
        GetRaceCommDescriptor(CONV_VASPEEN_HOME);
        // Read between the init and the talk, as the same field may be changed while the talk
        // runs.
        initBattle = GetState(State::BattleFollows);
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_VASPEEN_HOME); });
        fought = BattlesFought - before;
    }

    TalkRecorder recorder;
    // -1 is no possible result, so a check made without a talk before it fails instead of passing
    // on a zero.
    int initBattle = -1;
    int fought = -1;
};

// One scripted talk: the fields set on top of a new game, the replies in order, and what must have
// been said, offered and remembered by the end.
struct VaspeenHomeTalk {
    const char* name;
    Fields before;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    Menus menus;
    Fields after;
};

// Most lines of questions advance by a counter that picks the next reply. VaspeenMainLine at 0
// offers 6, at 1 offers 26, at 2 offers 28. The greeting follows VaspeenHomeVisits in the same
// way, 0 giving 1 and 3 giving 4, where the counter stays. The farewell to reply 58 is 59 on the
// first visit and 60 on later ones. Opening a topic such as 61 replaces the menu with the topic's
// own, and closing it brings the outer menu back.
const VaspeenHomeTalk kTalks[] = {
    {"the first meeting: both names, and their questions may go on at once",
     {},
     {6, 26, 58},
     {1, 9, 27, 59},
     {{6, 38, 52, 58}, {26, 38, 52, 10, 58}, {28, 38, 52, 10, 61, 58}},
     {{State::VaspeenHomeVisits, 1}, {State::VaspeenMainLine, 2}, {State::VaspeenProbeTopicOpen, 1}}},
    {"their last question ends the line; later greetings and farewells",
     {{State::VaspeenMainLine, 6}, {State::VaspeenHomeVisits, 3}},
     {36, 58},
     {4, 37, 60},
     {{36, 38, 52, 10, 58}, {38, 52, 10, 58}},
     {{State::VaspeenMainLine, 7}, {State::VaspeenHomeVisits, 3}}},
    {"asking about them puts the topic of their people first, which closes when asked out",
     {},
     {38, 40, 42, 44, 46, 48, 50, 58},
     {1, 39, 41, 43, 45, 47, 49, 51, 59},
     {{6, 38, 52, 58},
      {40, 6, 52, 58},
      {42, 44, 46, 48, 50},
      {44, 46, 48, 50},
      {46, 48, 50},
      {48, 50},
      {50},
      {6, 52, 58}},
     {{State::VaspeenPeopleAsked, 1}}},
    {"the index line puts its next step first until it ends",
     {{State::VaspeenHomeVisits, 1}},
     {52, 54, 56, 58},
     {2, 53, 55, 57, 60},
     {{6, 38, 52, 58}, {54, 6, 38, 58}, {56, 6, 38, 58}, {6, 38, 58}},
     {{State::VaspeenIndexLine, 3}}},
    {"the player's questions, the Term's date after the Term, until none is left",
     {{State::VaspeenMainLine, 1}},
     {10, 18, 20, 14, 16, 22, 24, 58},
     {1, 11, 19, 21, 15, 17, 23, 25, 59},
     {{26, 38, 52, 10, 58},
      {14, 16, 18, 22, 24},
      {20, 14, 16, 22, 24},
      {14, 16, 22, 24},
      {16, 22, 24},
      {22, 24},
      {24},
      {26, 38, 52, 58}},
     {{State::VaspeenQuestionsTopic, 2},
      {State::VaspeenTermLine, 2},
      {State::VaspeenVelgorAsked, 1},
      {State::VaspeenNexariAsked, 1},
      {State::VaspeenEarthAsked, 1}}},
    {"a later talk asks more questions",
     {{State::VaspeenMainLine, 1}, {State::VaspeenQuestionsTopic, 1}, {State::VaspeenVelgorAsked, 1}},
     {12, 24, 58},
     {1, 13, 25, 59},
     {{26, 38, 52, 12, 58}, {16, 18, 22, 24}, {26, 38, 52, 12, 58}},
     {{State::VaspeenQuestionsTopic, 1}}},
    {"the probes: how they work and who steers them, each line's next step first",
     {{State::VaspeenMainLine, 2}, {State::VaspeenProbeTopicOpen, 1}},
     {61, 65, 67, 69, 71, 73, 75, 58},
     {1, 62, 66, 68, 70, 72, 74, 76, 59},
     {{28, 38, 52, 10, 61, 58},
      {65, 71, 75},
      {67, 71, 75},
      {69, 71, 75},
      {71, 75},
      {73, 75},
      {75},
      {28, 38, 52, 10, 58}},
     {{State::VaspeenProbeTopicAsked, 1}, {State::VaspeenProbeWorkingsLine, 3}, {State::VaspeenProbeMakersLine, 2}}},
    {"what the probes do, told once a probe has spoken, and back again",
     {{State::VaspeenMainLine, 2},
      {State::VaspeenProbeTopicOpen, 1},
      {State::VaspeenProbeTopicAsked, 1},
      {State::VaspeenProbeAnswered, 1},
      {State::VaspeenProbeAttackTold, 1},
      {State::VaspeenDeathsTold, 1}},
     {63, 79, 87, 89, 91, 83, 97, 75, 58},
     {1, 64, 80, 88, 90, 92, 84, 98, 76, 59},
     {{28, 38, 52, 10, 63, 58},
      {79, 65, 71, 75},
      {83, 87, 97},
      {89, 83, 97},
      {91, 83, 97},
      {83, 97},
      {97},
      {79, 65, 71, 75},
      {28, 38, 52, 10, 63, 58}},
     {{State::VaspeenProbeHarmLine, 3}}},
    {"told that sampling kills, the player asks at once for the probes to be called back",
     {{State::VaspeenMainLine, 2},
      {State::VaspeenProbeTopicOpen, 1},
      {State::VaspeenProbeTopicAsked, 1},
      {State::VaspeenProbeAnswered, 1},
      {State::VaspeenProbeAttackTold, 1}},
     {63, 79, 81, 83, 97, 75, 58},
     {1, 64, 80, 82, 84, 98, 76, 59},
     {{28, 38, 52, 10, 63, 58},
      {79, 65, 71, 75},
      {81, 87, 97},
      {83, 87, 97},
      {87, 97},
      {79, 65, 71, 75},
      {28, 38, 52, 10, 63, 58}},
     {{State::VaspeenDeathsTold, 1}}},
};

TEST_F(VaspeenHome, EachBranchAsksAndAnswersAsItsScriptSays) {
    for (const VaspeenHomeTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        // Must come before SetFields, which sets just the fields named: what the case before had
        // asked would otherwise close questions here.
        reset();
        SetFields(c.before);
        talk(c.replies);
        EXPECT_EQ(initBattle, 0) << "no red alert at their home";
        ExpectSaid(recorder, c.lines, c.menus);
        // Peace is checked twice, by the battles counted and by the field that would call for one.
        EXPECT_EQ(fought, 0);
        EXPECT_EQ(GetState(State::BattleFollows), 0);
        ExpectFields(c.after);
    }
}

// Follows the one long path to the recall: hearing that sampling kills opens 83, and 93 with 95
// opens 85, which leads by 99 to the gathering. There 111 and 113 are left unasked, and 115 still
// closes it. Back in the outer menu 63 is gone, so the probes can't be brought up again.
TEST_F(VaspeenHome, TheGatheringRecallsTheProbesAndTheyStopMultiplying) {
    SetState(State::VaspeenMainLine, 2);
    SetState(State::VaspeenProbeTopicOpen, 1);
    SetState(State::VaspeenProbeTopicAsked, 1);
    SetState(State::VaspeenProbeAnswered, 1);
    // With the makers' questions used up, the topic starts with 77, 65, 75, where the table's
    // cases with this counter at 0 offer 71.
    SetState(State::VaspeenProbeMakersLine, 2);
    SetState(State::VaspeenProbeWaves, 3);
    talk({63, 77, 79, 81, 93, 95, 85, 99, 101, 103, 105, 107, 109, 115, 58});
    EXPECT_THAT(recorder.lines(),
                testing::ElementsAre(1, 64, 78, 80, 82, 94, 96, 86, 100, 102, 104, 106, 108, 110, 116, 59));
    EXPECT_EQ(AllMenus(recorder), (Menus{{28, 38, 52, 10, 63, 58},
                                         {77, 65, 75},
                                         {79, 65, 75},
                                         {81, 87, 93, 97},
                                         {83, 87, 93, 97},
                                         {95, 83, 87, 97},
                                         {85, 83, 87, 97},
                                         {99, 83, 87, 97},
                                         {103, 101},
                                         {103},
                                         {105},
                                         {107},
                                         {109, 111, 113, 115},
                                         {111, 113, 115},
                                         {28, 38, 52, 10, 58}}));
    for (const StateField field : {State::VaspeenProbesRecalled, State::VaspeenProbesStopped, State::VaspeenDeathsTold,
                                   State::VaspeenSignalAsked, State::VaspeenCouncilAsked})
        EXPECT_EQ(GetState(field), 1) << "field " << field.first;
    EXPECT_EQ(GetState(State::VaspeenProbeMakersLine), 3);
    // One more wave counted and the recall run at once: the count is back where it was, and the next wave is called
    // home later.
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 3);
    // One event exactly: a second would mean that the recall was set off twice in the same talk.
    EXPECT_EQ(RecallsQueued(), 1);
    EXPECT_EQ(fought, 0);

    // The first talk after it greets with the news, once; the counter of greetings is left alone for it.
    SetState(State::VaspeenHomeVisits, 2);
    talk({58});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(5, 60));
    EXPECT_EQ(AllMenus(recorder), (Menus{{28, 38, 52, 10, 58}}));
    EXPECT_EQ(GetState(State::VaspeenRecallGreeted), 1);
    EXPECT_EQ(GetState(State::VaspeenHomeVisits), 2);
    talk({58});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(3, 60));
    EXPECT_EQ(GetState(State::VaspeenHomeVisits), 3);
}

// These three live outside the test because the queue hook is a plain function pointer: a lambda
// that captures could not be stored in it.
std::string introduction;
// A copy of the IO in use with only its queue replaced. SetCommIo is handed its address, so it has
// to stay alive as long as it is set.
CommIo longTextIo;
void (*recordPiece)(const SpokenPiece&) = nullptr;

TEST_F(VaspeenHome, ALongIntroductionIsOfferedWholeWithBothNames) {
    // 300 bytes of two-byte characters, put in place of the introduction's text once the table is loaded.
    introduction.clear();
    // The character takes two bytes in UTF-8, so the text grows by 2 each time and ends at exactly
    // 300 bytes, or 150 characters.
    while (introduction.size() < 300)
        introduction += "é";
    longTextIo = CurrentCommIo();
    recordPiece = longTextIo.queue;
    longTextIo.queue = [](const SpokenPiece& piece) {
        // The index counts from 0 and phrases from 1, so entry 5 is phrase 6, the first reply
        // offered. The swap is made when a piece is queued because the table is loaded only within
        // OpenConversation, and the greeting is queued before the first menu is built.
        StringEntry* entry = StringEntry_AtIndex(ActiveConversation.phrases, 5);
        // The entry's text includes its closing zero, so both the comparison and the new text
        // carry one. Once swapped, later pieces find it equal and leave it alone.
        if (entry->data != introduction + '\0')
            entry->data = introduction + '\0';
        // Passes the piece on to the queue that was replaced; without it the recorder would hear
        // nothing.
        recordPiece(piece);
    };
    SetCommIo(&longTextIo);
    talk({58});
    SetCommIo(nullptr);
    ASSERT_FALSE(recorder.menus.empty());
    ASSERT_FALSE(recorder.menus[0].empty());
    EXPECT_EQ(recorder.menus[0][0].phrase, 6);
    // The whole 300 bytes must come first and both names, set in reset, must follow uncut.
    EXPECT_EQ(recorder.menus[0][0].text, introduction + "Imre Solvay, of the Far Lantern, from Earth.");
}

TEST_F(VaspeenHome, TheScreenShowsTheGreetingOverTheStudyAndThenTheReplies) {
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    // Takes the recorder's IO away, so the lines and replies reach the screen and are answered by
    // keys.
    SetCommIo(nullptr);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    bool subtitleShown = false;
    bool repliesShown = false;
    // The greeting is looked at after 1.5 seconds and the menu 20 seconds later. Three steps down
    // then reach the fourth reply of 6, 38, 52, 58, the farewell, which ends the talk and lets
    // OpenConversation return.
    player.wait(1500)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("vaspeen_home_greeting");
        })
        .wait(20000)
        .then([&] {
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214});
            KeepScreenPicture("vaspeen_home_replies");
        })
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN);
    PlayOnGameThread([] { OpenConversation(CONV_VASPEEN_HOME); });
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
}

} // namespace
