/*
 * Plays conversations with the Emrokai and checks their lines, the menus, whether the init asked
 * for a battle, whether one was fought, and the story state afterwards. The fixture swaps the
 * race's init for a wrapper that notes the battle request and then withdraws it, so the talk
 * starts at the greeting. Each test sets the state it wants, calls talk() with the replies to
 * take, and reads the outcome from the shared recorder. Because talk() clears no story state, one
 * talk can follow on from another, and a loop over separate cases has to do the clearing itself.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "graphics/display.h"
#include "resources/resource_index.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/speakers.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

constexpr int kSpace = 0;

/// Whether the init asked for a battle, which would bring up the red-alert screen first.
int initBattle = 0;
// Filled in by the fixture's constructor. The wrapper calls through it and the destructor puts it
// back.
ConversationInit realInit = nullptr;

// The red-alert screen, when the player chooses to talk, clears the battle bit before the greeting. These talks
// begin from there, so that no screen of keys stands between the init and the greeting.
ConversationDescriptor* PrepareAsAfterTheAlert(ConversationDescriptor& descriptor) {
    // The real init runs first since it is what sets BattleFollows. The bit is copied to
    // initBattle before it is cleared, or the request would be lost; any battle after the talk is
    // then the doing of the talk itself.
    ConversationDescriptor* prepared = realInit(descriptor);
    initBattle = GetState(State::BattleFollows);
    SetState(State::BattleFollows, 0);
    return prepared;
}

// Holds the init substitution for the length of one test and offers a single way to run a recorded
// talk.
class Emrokai : public EncounterTest {
protected:
    Emrokai() {
        // The substitution hands back the init it replaces, and that must be stored before the
        // first talk, because the wrapper calls it.
        realInit = SubstituteConversationInit(Speaker::Emrokai, PrepareAsAfterTheAlert);
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
    }
    ~Emrokai() override {
        // The speaker's init outlives the fixture, so without this later tests would still run the
        // wrapper.
        SubstituteConversationInit(Speaker::Emrokai, realInit);
        ActivityWord = Activity{};
    }

    /// A talk with one Emrokai ship at the site; gives the battles that followed it.
    int talk(int site, const std::vector<std::uint16_t>& replies) {
        // Emptied so that ships from an earlier talk in the same test don't take part in this one.
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Emrokai);
        SetState(State::TalkSite, site);
        // Starts the recorder afresh with these replies; after a second talk it holds the lines of
        // that talk alone.
        recorder.begin(replies);
        // The total runs on through the test, so the result is the difference across this talk.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_EMROKAI); });
        return BattlesFought - before;
    }

    // A member rather than a local, so the tests can read lines, menus and texts after talk() has
    // returned.
    TalkRecorder recorder;
};

// The two numbers before the last list are whether the init asked for a battle and how many were
// fought. They differ where a hostile meeting ends in peace, as when the start of the Burn is
// told: 1 and 0. Many replies have a first and a later form chosen by a field: 9 becomes 10 once
// EmrokaiLoreTalk is above 0, 33 becomes 35 after the taunt, 37 becomes 39 after the trophy and 45
// becomes 47 after the challenge. Remarks on the tally come one to a talk and in order, so 20
// ships with no remark made still brings the first.
const TalkCase kTalks[] = {
    {"a first meeting in space: who they are, their trophy, then a taunt that they answer with guns",
     kSpace,
     {},
     {9, 37, 39, 33},
     {1, 11, 38, 40, 34},
     {{9, 15, 33, 37, 45}, {15, 33, 37, 45}, {15, 33, 39, 45}, {15, 33, 45}},
     1,
     1,
     {{State::EmrokaiGreetings, 1},
      {State::EmrokaiLoreTalk, 1},
      {State::EmrokaiTrophyAsked, 1},
      {State::EmrokaiSlowTaunted, 1}}},
    {"the line of questions leads to the start of the Burn, which ends the talk in peace",
     kSpace,
     {{State::EmrokaiGreetings, 3}, {State::EmrokaiLoreTalk, 1}},
     {15, 17, 19, 21, 23},
     {4, 16, 18, 20, 22, 24},
     {{10, 15, 33, 37, 45}, {10, 17, 33, 37, 45}, {10, 19, 33, 37, 45}, {10, 21, 33, 37, 45}, {10, 23, 33, 37, 45}},
     1,
     0,
     // The event comes due at once: the fleet is on its first leg as the talk ends.
     {{State::EmrokaiGreetings, 3}, {State::EmrokaiRaceTalk, 5}, {State::EmrokaiMigration, 1}}},
    {"while the Nexari hunt, the start of the Burn is passed over without a word",
     kSpace,
     {{State::EmrokaiRaceTalk, 4},
      {State::NexariHuntUnderWay, 1},
      {State::EmrokaiLoreTalk, 3},
      {State::EmrokaiGreetings, 1}},
     {10, 45},
     {2, 14, 46},
     {{10, 33, 37, 45}, {33, 37, 45}},
     1,
     1,
     {{State::EmrokaiRaceTalk, 5}, {State::EmrokaiLoreTalk, 3}, {State::EmrokaiChallenged, 1}}},
    {"at home, whatever was asked before is asked in its later form",
     kWorldSite,
     {{State::EmrokaiHomeGreetings, 2},
      {State::EmrokaiLoreTalk, 1},
      {State::EmrokaiSlowTaunted, 1},
      {State::EmrokaiTrophyAsked, 1},
      {State::EmrokaiChallenged, 1}},
     {10, 47},
     {7, 12, 48},
     {{10, 15, 35, 39, 47}, {15, 35, 39, 47}},
     1,
     1,
     {{State::EmrokaiHomeGreetings, 3}, {State::EmrokaiLoreTalk, 2}, {State::EmrokaiGreetings, 0}}},
    {"the last home greeting stays, and a taunt repeated is fought",
     kWorldSite,
     {{State::EmrokaiHomeGreetings, 3}, {State::EmrokaiSlowTaunted, 1}},
     {35},
     {8, 36},
     {{9, 15, 35, 37, 45}},
     1,
     1,
     {{State::EmrokaiHomeGreetings, 3}}},
    {"on the Burn's second leg the first greeting of the Burn is the leg's own",
     kSpace,
     {{State::EmrokaiMigration, 2}},
     {33},
     {27, 34},
     {{9, 15, 33, 37, 45}},
     1,
     1,
     {{State::EmrokaiBurnGreeted, 1}, {State::EmrokaiGreetings, 0}}},
    {"later greetings of the Burn follow its legs",
     kSpace,
     {{State::EmrokaiMigration, 3}, {State::EmrokaiBurnGreeted, 1}},
     {45},
     {30, 46},
     {{9, 15, 33, 37, 45}},
     1,
     1,
     {}},
    {"once the Burn is run they tell who won, and then it is told",
     kSpace,
     {{State::EmrokaiMigration, 4}, {State::EmrokaiLoreTalk, 1}, {State::EmrokaiGreetings, 3}},
     {41, 43, 45},
     {4, 42, 44, 46},
     {{10, 15, 33, 37, 41, 45}, {10, 15, 33, 37, 43, 45}, {10, 15, 33, 37, 45}},
     1,
     1,
     {{State::EmrokaiMigration, 5}, {State::EmrokaiBurnEndAsked, 1}}},
    {"eight burned ships are remarked on first",
     kSpace,
     {{State::EmrokaiShipsDestroyed, 20}},
     {45},
     {65, 156, 1, 46},
     {{9, 15, 33, 37, 45}},
     1,
     1,
     {{State::EmrokaiTallyRemarks, 1}}},
    {"sixteen only after eight",
     kSpace,
     {{State::EmrokaiShipsDestroyed, 16}, {State::EmrokaiTallyRemarks, 1}},
     {45},
     {64, 157, 1, 46},
     {{9, 15, 33, 37, 45}},
     1,
     1,
     {{State::EmrokaiTallyRemarks, 2}}},
    {"each remark is made once",
     kSpace,
     {{State::EmrokaiShipsDestroyed, 24}, {State::EmrokaiTallyRemarks, 2}},
     {45},
     {1, 46},
     {{9, 15, 33, 37, 45}},
     1,
     1,
     {{State::EmrokaiTallyRemarks, 2}}},
    {"at twenty-five they ally, and the player chooses greeting, hail and paint",
     kSpace,
     {{State::EmrokaiShipsDestroyed, 25}, {State::EmrokaiGreetings, 2}, {State::EmrokaiRaceTalk, 3}},
     {127, 139, 102},
     {63, 128, 131, 141, 99, 103, 106},
     {{123, 125, 127, 129}, {135, 137, 139}, {107, 100, 102, 104}},
     1,
     0,
     {{State::EmrokaiAllied, 1},
      {State::EmrokaiGreetings, 0},
      {State::EmrokaiRaceTalk, 0},
      {State::EmrokaiGreetingStyle, 1},
      {State::EmrokaiHail, 3},
      {State::EmrokaiPaint, 2}}},
    {"the other choices when allying",
     kSpace,
     {{State::EmrokaiShipsDestroyed, 25}},
     {125, 135, 107},
     {63, 126, 131, 136, 99, 108, 106},
     {{123, 125, 127, 129}, {135, 137, 139}, {107, 100, 102, 104}},
     1,
     0,
     {{State::EmrokaiGreetingStyle, 2}, {State::EmrokaiHail, 1}, {State::EmrokaiPaint, 0}}},
    {"allies in space: the chosen greeting, the chosen hail between its pair, questions and farewell",
     kSpace,
     {{State::EmrokaiAllied, 1},
      {State::EmrokaiGreetingStyle, 2},
      {State::EmrokaiHail, 1},
      {State::EmrokaiGreetings, 1},
      {State::EmrokaiPaint, 3}},
     {94, 109, 118},
     {75, 82, 143, 83, 95, 116, 119},
     {{94, 109, 118}, {109, 118}, {118}},
     0,
     0,
     {{State::EmrokaiGreetings, 2},
      {State::EmrokaiPaint, 7},
      {State::EmrokaiRaceTalk, 1},
      {State::EmrokaiLoreTalk, 1}}},
    {"allies at home with their greetings used up and no hail: the quiet pair alone",
     kWorldSite,
     {{State::EmrokaiAllied, 1},
      {State::EmrokaiGreetingStyle, 3},
      {State::EmrokaiGreetings, 3},
      {State::EmrokaiPaint, 4},
      {State::EmrokaiRaceTalk, 3},
      {State::EmrokaiLoreTalk, 3}},
     {109, 94, 118},
     {81, 160, 85, 111, 98, 122},
     {{94, 109, 118}, {94, 118}, {118}},
     0,
     0,
     {{State::EmrokaiGreetings, 3}, {State::EmrokaiRaceTalk, 3}}},
    {"allies on the course ask of it and are let down to the Vandrope",
     kGuardSite,
     {{State::EmrokaiAllied, 1}, {State::EmrokaiHail, 2}},
     {88, 90, 92},
     {66, 86, 142, 87, 89, 91, 93},
     {{88, 92, 94, 109, 118}, {90, 92, 94, 109, 118}, {92, 94, 109, 118}},
     0,
     0,
     {{State::EmrokaiCourseOpen, 1}}},
    {"strangers on the sacred course: cheers are taken, and the Vandrope is fought for",
     kGuardSite,
     {},
     {49, 53, 55, 57},
     {31, 50, 54, 56, 58},
     {{49, 53, 57, 59}, {51, 53, 57, 59}, {51, 55, 57, 59}, {51, 57, 59}},
     1,
     1,
     {{State::VandropeTalk, 1}, {State::EmrokaiHail, 1}, {State::EmrokaiGreetingStyle, 2}}},
    {"on the course a second time, leaving is a race too",
     kGuardSite,
     {{State::VandropeTalk, 1}},
     {59},
     {32, 60},
     {{49, 53, 57, 59}},
     1,
     1,
     {{State::VandropeTalk, 1}}},
    {"a challenge accepted on the course",
     kGuardSite,
     {{State::EmrokaiHail, 1}, {State::EmrokaiGreetingStyle, 2}},
     {51},
     {31, 52},
     {{51, 57, 59}},
     1,
     1,
     {}},
    {"the Vandrope taken, even allies only fight",
     kGuardSite,
     {{State::VandropeTaken, 1}, {State::EmrokaiAllied, 1}},
     {},
     {61},
     {},
     0,
     1,
     {{State::VandropeTalk, 1}}},
    {"at war with the Kapreth strangers have no time",
     kSpace,
     {{State::KaprethWarDeclared, 1}},
     {},
     {152},
     {},
     1,
     0,
     {{State::EmrokaiGreetings, 1}}},
    {"and allies say so again",
     kWorldSite,
     {{State::KaprethWarDeclared, 1}, {State::EmrokaiAllied, 1}, {State::EmrokaiGreetings, 1}},
     {},
     {151},
     {},
     0,
     0,
     {{State::EmrokaiGreetings, 1}}},
};

// Runs the table on one fixture, so each pass must undo what the previous row left.
TEST_F(Emrokai, EachTalkSaysOffersAndLeavesTheStoryAsItShould) {
    for (const TalkCase& c : kTalks) {
        SCOPED_TRACE(c.name);
        GameState.bits.fill(0);
        // The row with twenty-five ships makes the Emrokai allies in the fleet records as well as
        // in the story bits, so the alliance is ended separately from the clearing above.
        RaceFleetOp(Race::Emrokai, FleetOp::EndAlliance);
        // Comes after both resets, which would otherwise wipe or contradict the row's own fields.
        SetFields(c.before);
        const int fought = talk(c.site, c.replies);
        // initBattle was written by the wrapper during this talk, so it has to be read before the
        // next one starts.
        ExpectTalk(c, recorder, initBattle, fought);
    }
}

TEST_F(Emrokai, TheirOfferMakesThemAlliesAndTheHailByNameCarriesTheCaptainsName) {
    // Twenty-five is the tally at which they ally; at 24 the table still has an ordinary hostile
    // talk.
    SetState(State::EmrokaiShipsDestroyed, 25);
    talk(kSpace, {129, 139, 100});
    // Greeting, hail and paint are one menu each. The index below needs the second to exist, so a
    // shorter talk ends the test here.
    ASSERT_EQ(recorder.menus.size(), 3U);
    // The hail menu is 135, 137, 139, so index 2 is the hail by name that the script takes.
    EXPECT_EQ(recorder.menus[1][2].text, "Hail me by my own name: Imre Solvay.");
    // The alliance must reach the fleet records too, not just EmrokaiAllied.
    EXPECT_EQ(RaceFleetOp(Race::Emrokai, FleetOp::GetAlliance), static_cast<int>(Alliance::Allied));
    EXPECT_EQ(GetState(State::EmrokaiGreetingStyle), 3);

    // The next talk is peaceful and greets them as chosen, with the captain's own hail.
    EXPECT_EQ(talk(kSpace, {118}), 0);
    // The init itself no longer asks for a battle, which the count of battles alone would not
    // show.
    EXPECT_EQ(initBattle, 0);
    // 78 is the greeting, then 164, the hail by name, stands between its pair 159 and 83, and 119
    // answers the farewell. Nothing was cleared between the two talks, so these lines come from
    // the choices made in the first.
    EXPECT_EQ(recorder.lines(), (std::vector<int>{78, 159, 164, 83, 119}));
}

// The table above compares phrase numbers. Here the words are compared, because the number and the
// name are put into them at run time. Tallies of 20 and 17, both past the thresholds of eight and
// sixteen, show that the current count is spoken and not the threshold.
TEST_F(Emrokai, TheTallyAndTheCaptainsNameAreSpokenInTheirLines) {
    const struct {
        const char* name;
        int site;
        Fields before;
        std::vector<std::uint16_t> replies;
        std::vector<std::string> first;
    } cases[] = {
        {"the first remark comes late, at the tally of the day",
         kSpace,
         {{State::EmrokaiShipsDestroyed, 20}},
         {45},
         {"You've burned 20 of our hulls! ", "That's a tally worth talking about. Keep it up, and we'll see."}},
        {"the second remark says the tally of the day",
         kSpace,
         {{State::EmrokaiShipsDestroyed, 17}, {State::EmrokaiTallyRemarks, 1}},
         {45},
         {"Earthling guns have burned 17 of our hulls! ",
          "We're starting to like you. A few more, and we'll talk differently."}},
        {"a loud ally's hail by name",
         kWorldSite,
         {{State::EmrokaiAllied, 1}, {State::EmrokaiGreetingStyle, 2}, {State::EmrokaiHail, 3}},
         {118},
         {"The champion! Make way! The one who burned twenty-five!", "Welcome to the home of the Emrokai!",
          "Your name rings down the course, Captain Imre Solvay! ", "Ask us anything."}},
        {"a quiet ally's hail on the course",
         kGuardSite,
         {{State::EmrokaiAllied, 1}, {State::EmrokaiGreetingStyle, 3}, {State::EmrokaiHail, 2}},
         {118},
         {"Hello.", "You're on our sacred course, ally. Engines low.", "Burn hot, burner. Quietly.",
          "Allies may talk here. Others race."}},
        {"the name chosen as the hail is shouted back at once",
         kSpace,
         {{State::EmrokaiShipsDestroyed, 25}},
         {123, 139, 100},
         {"Twenty-five of our hulls burned, and counting! Ha! Nobody has ever run up a tally like that.\n"
          "You're not prey any more, Earthling. You're a racer. We ride with you now: allies!\n"
          "But first, tell us: how should we greet you from now on?",
          "Rival! Yes! That's a proper greeting.", "Now: what do we shout at you when the engines are hot?",
          "Your own name? Fine! We'll shout it from every hull: Imre Solvay! "}},
    };
    // A case lists just the opening lines in `first`; what follows in the talk is not compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState.bits.fill(0);
        RaceFleetOp(Race::Emrokai, FleetOp::EndAlliance);
        SetFields(c.before);
        talk(c.site, c.replies);
        std::vector<std::string> said = recorder.texts();
        // Cuts the spoken lines to as many as the case lists. Taking the smaller size matters for
        // a talk that said too little: a plain resize would pad it with empty strings, whereas now
        // the lengths differ and the comparison fails.
        said.resize(std::min(said.size(), c.first.size()));
        EXPECT_EQ(said, c.first);
    }
}

TEST_F(Emrokai, LongPhrasesAreJoinedWholeAroundTheCaptainsName) {
    // Every phrase 300 bytes of two-byte letters: a join that cut or overran would show here.
    std::string longText;
    // Two bytes a letter, so the loop stops at exactly 300 bytes, or 150 letters.
    while (longText.size() < 300)
        longText += "\u00e9";
    std::string table;
    for (int phrase = 1; phrase <= 165; ++phrase)
        table += "#(p" + std::to_string(phrase) + ") p" + std::to_string(phrase) + ".ogg\n" + longText + "\n";
    game.config.write("long.txt", table);
    // The long table gets a key of its own, so the real dialogue's key keeps its meaning and can
    // be put back afterwards.
    Res_define("test.emrokai.long", "CONVERSATION:long.txt:comm/emrokai/");
    ConversationDescriptor& descriptor = SpeakerTemplate(Speaker::Emrokai);
    // The template is shared by later talks, so the old key is kept to be restored.
    const char* const realPhrases = descriptor.phrasesKey;
    descriptor.phrasesKey = "test.emrokai.long";
    // Letters of two bytes in the name as well, so a join that counted letters instead of bytes
    // would go wrong.
    Utf8_Copy(GameState.flagship.commanderName, "\u00d1and\u00fa Sol\u00e9");

    SetState(State::EmrokaiShipsDestroyed, 25);
    talk(kSpace, {123, 139, 100});
    // Restored before the first ASSERT, which leaves the test at once when it fails and would
    // leave the template naming a key that no longer exists.
    descriptor.phrasesKey = realPhrases;
    Res_removeKey("test.emrokai.long");

    ASSERT_EQ(recorder.menus.size(), 3U);
    // The name is read back from the flagship, so the check follows what was stored there.
    // Thirteen bytes of name between two phrases of 300 give 613 bytes.
    EXPECT_EQ(recorder.menus[1][2].text, longText + GameState.flagship.commanderName.data() + longText);
    // The name chosen as the hail is shouted back between its two phrases.
    for (const std::string& line : recorder.texts())
        EXPECT_TRUE(line == longText || line == longText + GameState.flagship.commanderName.data() + longText) << line;
    // The texts are all alike in this table, so the field is what confirms that the hail by name
    // was the one taken.
    EXPECT_EQ(GetState(State::EmrokaiHail), 3);
}

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
TEST_F(Emrokai, TheScreenShowsAnAllysGreetingOverTheCockpitAndThenTheReplies) {
    SetState(State::EmrokaiAllied, 1);
    SetState(State::EmrokaiHail, 1);
    Meet(Race::Emrokai);
    SetState(State::TalkSite, kSpace);
    // Takes the recorder out of the way, so the talk goes to the real comm screen and is answered
    // by keys.
    SetCommIo(nullptr);
    // Sound advances by the time the player sleeps, so the waits below also carry the speech
    // forward.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    bool subtitleShown = false;
    bool repliesShown = false;
    player.wait(1200)
        .then([&] {
            // Looked at in mid-talk and kept in a flag, since the box holds something else by the
            // time the conversation returns.
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("emrokai_greeting");
        })
        .wait(12000)
        .then([&] {
            // Both colours must be in the reply box at the same moment; one alone doesn't pass.
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("emrokai_replies");
        })
        .tap(SDLK_DOWN, 2)
        .tap(SDLK_RETURN);
    // Blocks until the talk is over, running the steps queued above as it goes. An ally's first
    // menu here is 94, 109, 118, so two steps down and Return take the farewell.
    OpenConversation(CONV_EMROKAI);
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::EmrokaiRaceTalk), 1) << "parted with their farewell";
}

// The state is that of strangers, who would otherwise ask for a battle at the init, so the two
// zeros come from the ending alone.
TEST_F(Emrokai, InTheParadeTheyCallOutAndNeverFight) {
    ActivityWord = Activity{ActivityCode::GameWon};
    EXPECT_EQ(talk(kSpace, {}), 0);
    EXPECT_EQ(initBattle, 0);
    EXPECT_EQ(recorder.lines(), std::vector<int>{154});
    EXPECT_TRUE(recorder.menus.empty());
}

} // namespace
