/*
 * Plays whole conversations with the Brannoc and checks what is said, which replies are offered,
 * which state fields change and whether a battle follows. meet() builds a fresh meeting from a
 * list of state fields and opens the conversation, while a TalkRecorder made beforehand supplies
 * the chosen replies and records lines and menus. Phrases are known by their number in the script,
 * for replies and spoken lines alike. Most meetings run from the kTalks table; the separate tests
 * cover the alliance, the gift of ships, the ending, long names and the picture on the screen.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "resources/resource_index.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/state_bits.h"

namespace {

// The values that meet() writes to TalkSite. 0 is also what a cleared state gives, so a meeting is
// away from home unless told otherwise.
constexpr int kAway = 0;
constexpr int kHome = kWorldSite;
constexpr int kMoon = kGuardSite;

int Escorts(Race race) {
    int count = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == race ? 1 : 0;
    return count;
}

bool AlliedWith(Race race) {
    return RaceFleetOp(race, FleetOp::GetAlliance) == static_cast<int>(Alliance::Allied);
}

class Brannoc : public EncounterTest {
protected:
    Brannoc() {
        // This name is part of the text expected from reply 36, so the two must be changed
        // together.
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
    }
    ~Brannoc() override {
        // The recorders are locals of the tests and are gone by now, so the conversation must not
        // keep an output set during a test. The activity is reset because the ending test changes
        // it.
        SetCommIo(nullptr);
        ActivityWord = Activity{};
    }

    /// A fresh meeting with a Brannoc ship at the site, in the state given; true when a battle followed. A red alert,
    /// when the init calls for one, is answered by talking.
    bool meet(int site, const Fields& state, bool allied = false) {
        // Nothing may carry over from the meeting before, as several run in one test. The bits are
        // cleared first, then the given fields are set, and the relations of both races are set
        // either way, because a talk can ally the two together.
        GameState.bits.fill(0);
        SetFields(state);
        for (const Race race : {Race::Brannoc, Race::Dabrone})
            RaceFleetOp(race, allied ? FleetOp::Ally : FleetOp::EndAlliance);
        // The alliance is kept in two places, the fleet's relation and this field, and both must
        // agree.
        if (allied)
            SetState(State::BrannocAllied, 1);
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Brannoc);
        SetState(State::TalkSite, site);
        // Asking for the descriptor runs the init, which decides whether a battle is to follow. It
        // has to come after the state is set and before the result is read below.
        GetRaceCommDescriptor(CONV_BRANNOC);
        redAlert = GetState(State::BattleFollows) != 0;
        // The answer must be in the player's script before the conversation opens, since
        // OpenConversation() returns only when the talk is over.
        if (redAlert)
            player.wait(1000).tap(SDLK_RETURN);
        // The counter is shared by the whole program and is never set back here, so only its
        // change tells of a battle.
        const int before = BattlesFought;
        OpenConversation(CONV_BRANNOC);
        // Keys left over would mean that the red alert never asked for its answer.
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }

    bool redAlert = false;
};

// One meeting and what must come of it. The row's name is shown when a check fails.
struct BrannocTalk {
    const char* name;
    int site;
    Fields before;
    // Also decides the red alert: the test expects one at each meeting without the alliance and
    // none with it.
    bool allied;
    // The replies to choose, in order. The talk must end after the last one; an empty list means
    // that no reply is asked for.
    std::vector<std::uint16_t> replies;
    // The phrases they speak, beginning with the greeting. One reply can bring several: 58 is
    // answered by 59 and then 60 or 61.
    std::vector<int> lines;
    // The replies on offer at each choice, so there are as many menus as replies, and each reply
    // stands in the menu at its own place.
    Menus menus;
    bool fought;
    // Only the fields listed are checked, so an empty list says nothing about the state.
    Fields after;
};

// In the first row, greeting 1 is followed by reply 36 and answer 39, 40 and 41, 42 and 43, 46 and
// 47. The next step of the topic just discussed moves to the front of the menu: after 48 it reads
// 50, 36, 54, 62, and after 54 it reads 56, 36, 52, 62. Visit counters pick the greeting and stop
// at their last value, so home visits of 3 stay at 3. A break clears the counters, as in the
// second row, where 2 home visits become 0.
const BrannocTalk kTalks[] = {
    {"a first meeting hears the captain's case and parts in peace at a kind answer",
     kAway,
     {},
     false,
     {36, 40, 42, 46},
     {1, 39, 41, 43, 47},
     {{36, 48, 54, 62}, {40, 48, 54, 62}, {42, 48, 54, 62}, {44, 46, 48, 54, 62}},
     false,
     {{State::BrannocNameTalk, 4}, {State::BrannocParted, 0}, {State::BrannocSpaceVisits, 1}}},
    {"mocking their oath at home ends relations in a fight",
     kHome,
     {{State::BrannocNameTalk, 3},
      {State::BrannocSpaceVisits, 1},
      {State::BrannocHomeVisits, 2},
      {State::BrannocMoonVisits, 1},
      {State::BrannocHuntAsked, 1}},
     false,
     {44},
     {11, 45},
     {{44, 46, 48, 54, 62}},
     true,
     {{State::BrannocParted, 1},
      {State::BrannocNameTalk, 4},
      {State::BrannocSpaceVisits, 0},
      {State::BrannocHomeVisits, 0},
      {State::BrannocMoonVisits, 0},
      {State::BrannocHuntAsked, 0}}},
    {"the talk of the Dabrone and of the harvests each put their next step first",
     kAway,
     {{State::BrannocSpaceVisits, 1}},
     false,
     {48, 50, 54, 52, 56, 62},
     {2, 49, 51, 55, 53, 57, 63},
     {{36, 48, 54, 62}, {50, 36, 54, 62}, {52, 36, 54, 62}, {56, 36, 52, 62}, {36, 56, 62}, {36, 62}},
     false,
     {{State::BrannocDabroneTalk, 3}, {State::BrannocHarvestTalk, 2}}},
    {"the home greetings count to their last",
     kHome,
     {{State::BrannocHomeVisits, 3},
      {State::BrannocNameTalk, 4},
      {State::BrannocDabroneTalk, 3},
      {State::BrannocHarvestTalk, 2}},
     false,
     {62},
     {12, 63},
     {{62}},
     false,
     {{State::BrannocHomeVisits, 3}}},
    {"a Peltrane not yet whole is heard, and refused, without a fight",
     kAway,
     {{State::PeltraneStage, 2}},
     false,
     {58},
     {1, 59, 60},
     {{36, 48, 54, 58, 62}},
     false,
     {{State::BrannocHuntAsked, 1}, {State::BrannocAllied, 0}, {State::PeltraneStage, 2}}},
    {"and the second time they count its voices",
     kAway,
     {{State::PeltraneStage, 3}, {State::BrannocHuntAsked, 1}},
     false,
     {58},
     {1, 59, 61},
     {{36, 48, 54, 58, 62}},
     false,
     {{State::BrannocAllied, 0}}},
    {"at the moon the guard tells of the bomb and names its price",
     kMoon,
     {},
     false,
     {15, 17, 23, 25, 27, 30},
     {5, 16, 18, 24, 26, 28, 31},
     {{15, 62}, {17, 62}, {19, 23, 27, 62}, {25, 19, 27, 62}, {19, 27, 62}, {19, 30}},
     false,
     {{State::BrannocGuardTalk, 2},
      {State::BrannocBombTalk, 2},
      {State::BrannocPriceTold, 1},
      {State::BrannocMoonVisits, 1}}},
    {"the price told once is told shortly",
     kMoon,
     {{State::BrannocGuardTalk, 2}, {State::BrannocBombTalk, 2}, {State::BrannocPriceTold, 1}},
     false,
     {27, 30},
     {5, 29, 31},
     {{19, 27, 30}, {19, 30}},
     false,
     {}},
    {"threatening the bomb ends relations in a fight",
     kMoon,
     {{State::BrannocGuardTalk, 3}, {State::BrannocMoonVisits, 1}},
     false,
     {21},
     {6, 22},
     {{21, 23, 27, 62}},
     true,
     {{State::BrannocParted, 1}, {State::BrannocMoonVisits, 0}}},
    {"the Peltrane shown at the moon is sent elsewhere",
     kMoon,
     {{State::PeltraneStage, 4}},
     false,
     {58},
     {5, 116},
     {{15, 58, 62}},
     false,
     {{State::BrannocPeltraneAtTheMoon, 1}, {State::BrannocAllied, 0}, {State::PeltraneStage, 4}}},
    {"and is not offered there again",
     kMoon,
     {{State::PeltraneStage, 4}, {State::BrannocPeltraneAtTheMoon, 1}, {State::BrannocMoonVisits, 1}},
     false,
     {62},
     {6, 63},
     {{15, 62}},
     false,
     {}},
    {"after the break they fight after one line",
     kAway,
     {{State::BrannocParted, 1}},
     false,
     {},
     {3},
     {},
     true,
     {{State::BrannocSpaceVisits, 1}}},
    {"at home", kHome, {{State::BrannocParted, 1}, {State::BrannocHomeVisits, 1}}, false, {}, {14}, {}, true, {}},
    {"and at the moon, even with the Peltrane aboard",
     kMoon,
     {{State::BrannocParted, 1}, {State::PeltraneStage, 2}},
     false,
     {},
     {7},
     {},
     true,
     {{State::BrannocMoonVisits, 1}}},
    {"after the break a Peltrane not yet whole is answered by a fight",
     kAway,
     {{State::BrannocParted, 1}, {State::PeltraneStage, 2}, {State::BrannocSpaceVisits, 1}},
     false,
     {32},
     {4, 33, 34},
     {{32}},
     true,
     {{State::BrannocHuntAsked, 1}, {State::BrannocParted, 1}}},
    {"allied at home before the March they answer and give four ships",
     kHome,
     {},
     true,
     {92, 95, 97, 112},
     {101, 93, 111, 98, 113, 115},
     {{92, 95, 97, 112, 99}, {95, 97, 112, 99}, {97, 112, 99}, {112, 99}},
     false,
     {{State::BrannocHomeVisits, 1}}},
    {"allied at home as the March sets out",
     kHome,
     {{State::BrannocDabroneCampaign, 1}, {State::BrannocHomeVisits, 3}},
     true,
     {88, 99},
     {104, 91, 100},
     {{88, 92, 95, 97, 99}, {92, 95, 97, 99}},
     false,
     {{State::BrannocMood, 1}}},
    {"at the siege the March's second telling",
     kHome,
     {{State::BrannocDabroneCampaign, 4}, {State::BrannocMood, 1}},
     true,
     {88, 99},
     {101, 90, 100},
     {{88, 92, 95, 97, 99}, {92, 95, 97, 99}},
     false,
     {{State::BrannocMood, 2}}},
    {"after the March they count the cost at home, and the bomb still lies on its moon",
     kHome,
     {{State::BrannocDabroneCampaign, 5}},
     true,
     {86, 92, 95, 99},
     {101, 87, 94, 111, 100},
     {{86, 92, 95, 97, 99}, {92, 95, 97, 99}, {95, 97, 99}, {97, 99}},
     false,
     {{State::BrannocMood, 3}}},
    {"with the bomb aboard before the March they tell the captain to use it",
     kHome,
     {{State::BombAboard, 1}},
     true,
     {95, 99},
     {101, 96, 100},
     {{92, 95, 97, 112, 99}, {92, 97, 112, 99}},
     false,
     {{State::BrannocHomeVisits, 1}}},
    {"allied away on the March",
     kAway,
     {{State::BrannocDabroneCampaign, 1}},
     true,
     {79, 82, 84},
     {105, 80, 83, 85},
     {{79, 82, 84}, {82, 84}, {84}},
     false,
     {{State::BrannocHuntAsked, 1}, {State::BrannocSpaceVisits, 1}}},
    {"allied away at the siege they pass with a word",
     kAway,
     {{State::BrannocDabroneCampaign, 3}, {State::BrannocSpaceVisits, 1}},
     true,
     {},
     {108},
     {},
     false,
     {}},
    {"allied away after the March",
     kAway,
     {{State::BrannocDabroneCampaign, 6}, {State::BrannocHuntAsked, 1}},
     true,
     {72, 75, 77},
     {109, 74, 76, 78},
     {{72, 75, 77}, {75, 77}, {77}},
     false,
     {{State::BrannocSpaceVisits, 1}}},
};

TEST_F(Brannoc, EachMeetingGreetsAsksAndEndsAsItsScriptSays) {
    for (const BrannocTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        // One row is given ships, and whether they come depends on the room left, so each row
        // starts with an empty escort queue.
        ResetLinkPool(GameState.global.escortQueue);
        // The recorder has to exist, with its replies queued, before meet() opens the
        // conversation.
        TalkRecorder talk{};
        for (const std::uint16_t reply : c.replies)
            talk.choose({reply});
        EXPECT_EQ(meet(c.site, c.before, c.allied), c.fought);
        // A red alert does not mean a fight: most rows that start with one still end in peace.
        EXPECT_EQ(redAlert, !c.allied);
        ExpectSaid(talk, c.lines, c.menus);
        ExpectFields(c.after);
    }
}

TEST_F(Brannoc, ThePeltraneHeardWholeAlliesBothPeoplesAndSendsThemOnTheMarch) {
    // The first two cases differ in how the talk begins: greeting 1 and reply 58 in peace,
    // greeting 3 and reply 32 after the break. Both then go on to 70 and 71. In the third, 64
    // takes the place of 71 and the March stays at 0.
    const struct {
        const char* name;
        Fields before;
        std::uint16_t reply;
        std::vector<int> lines;
        int march; ///< The step of the March after the talk: the event of its start runs at once.
    } cases[] = {
        {"shown in a talk", {}, 58, {1, 59, 70, 71}, 1},
        {"shown after the break", {{State::BrannocParted, 1}}, 32, {3, 33, 70, 71}, 1},
        {"once the Pruning has begun there is no March", {{State::NexariHuntUnderWay, 1}}, 58, {1, 59, 70, 64}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields before = c.before;
        // These fields are given values other than zero so that the check for zero further down
        // proves a reset. Stage 4 is the one at which the Peltrane is accepted away from the moon;
        // stages 2 and 3 are refused in the table above.
        before.insert(before.end(), {{State::PeltraneStage, 4},
                                     {State::DabroneParted, 1},
                                     {State::DabroneSpaceVisits, 1},
                                     {State::DabroneHomeVisits, 3},
                                     {State::DabroneHuntAsked, 1},
                                     {State::DabroneMood, 2},
                                     {State::BrannocHomeVisits, 2},
                                     {State::BrannocMoonVisits, 1},
                                     {State::BrannocMood, 3}});
        TalkRecorder talk{c.reply};
        // There is no fight even after the break, where the table shows one for a Peltrane at
        // stage 2.
        EXPECT_FALSE(meet(kAway, before));
        EXPECT_EQ(talk.lines(), c.lines);
        EXPECT_TRUE(AlliedWith(Race::Brannoc));
        EXPECT_TRUE(AlliedWith(Race::Dabrone));
        EXPECT_EQ(GetState(State::BrannocDabroneCampaign), c.march);
        EXPECT_EQ(GetState(State::BrannocAllied), 1);
        EXPECT_EQ(GetState(State::PeltraneStage), 5);
        // Both peoples' old quarrels, visits and moods are wiped. BrannocSpaceVisits shows that
        // this comes after the greeting has been counted: an ordinary first meeting away from home
        // leaves it at 1, but here it must be 0.
        for (const StateField field :
             {State::DabroneParted, State::DabroneSpaceVisits, State::DabroneHomeVisits, State::DabroneHuntAsked,
              State::DabroneMood, State::BrannocParted, State::BrannocSpaceVisits, State::BrannocHomeVisits,
              State::BrannocMoonVisits, State::BrannocHuntAsked, State::BrannocMood})
            EXPECT_EQ(GetState(field), 0) << "field " << field.first;
        // From now on they meet the flagship as friends, to the Peltrane's song.
        const ConversationDescriptor* next = GetRaceCommDescriptor(CONV_BRANNOC);
        // Asking for the descriptor has run the init again, so this is the decision for the next
        // meeting and not a leftover from the last.
        EXPECT_EQ(GetState(State::BattleFollows), 0);
        EXPECT_NE(next->musicFlags & kPlayAltMusic, 0U);
        EXPECT_STREQ(next->altMusicKey, "comm.brannoc.peltrane.music");
    }
    // The music follows this field alone: the fleets are still allied, yet the flag must go. It
    // also shows that the flag is worked out anew at each call and does not stay set.
    SetState(State::BrannocAllied, 0);
    EXPECT_EQ(GetRaceCommDescriptor(CONV_BRANNOC)->musicFlags & kPlayAltMusic, 0U);
}

TEST_F(Brannoc, AskingWhereTheDabroneAreMarksTheirFleet) {
    // Without this the last check could pass on a fleet that was tracked from the start.
    ASSERT_EQ(RaceFleetOp(Race::Dabrone, FleetOp::IsTracked), 0);
    TalkRecorder talk{48, 50, 62};
    meet(kAway, {});
    EXPECT_EQ(talk.lines(), (std::vector<int>{1, 49, 51, 63}));
    EXPECT_NE(RaceFleetOp(Race::Dabrone, FleetOp::IsTracked), 0);
}

TEST_F(Brannoc, TheShipsComeOnlyWhereTheFleetHasRoom) {
    // Four ships are offered. With five places free all four come; with one free a single ship
    // comes and the lines stay the same; with none, 114 replaces 115 and nothing is added.
    const struct {
        int freePlaces;
        std::vector<int> lines;
        int added;
    } cases[] = {{5, {101, 113, 115}, 4}, {1, {101, 113, 115}, 1}, {0, {101, 113, 114}, 0}};
    for (const auto& c : cases) {
        ResetLinkPool(GameState.global.escortQueue);
        // Ships of another race fill the queue up to the wanted number of free places, so they do
        // not disturb the count of Brannoc escorts. With no ships to add the call is left out.
        if (c.freePlaces < kMaxEscorts)
            RaceFleetOp(Race::Kapreth, kMaxEscorts - c.freePlaces);
        TalkRecorder talk{112};
        meet(kHome, {}, true);
        EXPECT_EQ(talk.lines(), c.lines) << c.freePlaces;
        EXPECT_EQ(Escorts(Race::Brannoc), c.added) << c.freePlaces;
    }
}

TEST_F(Brannoc, InTheEndingTheyJoinTheParade) {
    // Set before meet(), which clears the state bits but leaves the activity alone. The same
    // BrannocParted field would otherwise bring a red alert and a fight.
    ActivityWord = Activity{ActivityCode::GameWon};
    TalkRecorder talk{};
    EXPECT_FALSE(meet(kAway, {{State::BrannocParted, 1}}));
    EXPECT_FALSE(redAlert);
    EXPECT_EQ(talk.lines(), std::vector<int>{117});
    // They speak one line and leave without asking for a reply.
    EXPECT_TRUE(talk.menus.empty());
}

TEST_F(Brannoc, TheCaptainsCaseCarriesTheNamesCutAtACharacterWithinTheirBuffers) {
    {
        // Reply 62 ends the talk at once; only the first menu matters here. The block also ends
        // this recorder before the second one is made.
        TalkRecorder talk{62};
        meet(kAway, {{State::AllianceName, 3}});
        ASSERT_FALSE(talk.menus.empty());
        // The commander's name appears twice because alliance name 3 is built from it.
        EXPECT_EQ(talk.menus.front().front().text,
                  "I am Captain Imre Solvay, of the Imre Solvay Alliance. Will you stand with us against the Velgor?");
    }
    // A table of the script's size whose reply 36 and first alliance name are 300 bytes of two-byte letters: the name
    // is cut to 254 bytes, short of the 256-byte buffer and at a letter, and the joined reply keeps all of it.
    std::string table;
    std::string longReply;
    std::string longName;
    for (int i = 0; i < 150; ++i) {
        // Two different letters are used, so the joined text shows where the reply ends and the
        // name begins.
        longReply += "\xC3\x84";
        longName += "\xC3\xA9";
    }
    for (int phrase = 1; phrase <= 117; ++phrase) {
        // Reply 36 is spoken in pieces: phrase 36, the commander's name, phrase 37, the alliance's
        // name and phrase 38. Phrase 65 is the alliance name used while AllianceName is 0.
        const std::string text = phrase == 36 ? longReply : phrase == 65 ? longName : "Line " + std::to_string(phrase);
        // Each entry is a line with the phrase's name and sound file, then its text. All 117 must
        // be there and in order, since the script finds phrases by number.
        table += "#(p" + std::to_string(phrase) + ") p" + std::to_string(phrase) + ".ogg\n" + text + "\n";
    }
    game.config.write("long_brannoc.txt", table);
    // Points the dialogue at the file just written, so it must come before the conversation is
    // opened.
    Res_define("comm.brannoc.dialogue", "CONVERSATION:long_brannoc.txt:comm/brannoc/");
    TalkRecorder talk{36, 62};
    meet(kAway, {});
    ASSERT_FALSE(talk.menus.empty());
    // A buffer of 256 bytes has room for 255 beside the terminator, which would split a two-byte
    // letter. The cut therefore falls at 254 bytes, or 127 whole letters.
    EXPECT_EQ(talk.menus.front().front().text, longReply + "Imre SolvayLine 37" + longName.substr(0, 254) + "Line 38");
    // The long texts change nothing in the course of the talk: 36 still leads to 39, and 62 to 63.
    EXPECT_EQ(talk.lines(), (std::vector<int>{1, 39, 63}));
}

TEST_F(Brannoc, TheScreenShowsTheirFirstWordsLowInThePicture) {
    // Sound moves on by as much time as the game sleeps, so speech keeps pace with the test's
    // clock.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kLowSubtitles{{7, 52}, {ScreenWidth - 78, 50}};
    constexpr Rect kTopOfThePicture{{7, 1}, {ScreenWidth - 78, 40}};
    // Both start with the value that fails, so the test cannot pass if the look at the screen
    // never happens.
    bool low = false;
    bool top = true;
    // The first Return answers the red alert by talking. Three seconds later the greeting is on
    // the screen, and after twenty more the replies are. Three steps down from 36 pass 48 and 54
    // and reach 62, the farewell, which ends the talk.
    player.wait(1000)
        .tap(SDLK_RETURN)
        .wait(3000)
        .then([&] {
            low = ScreenShows(kLowSubtitles, kWhite);
            top = ScreenShows(kTopOfThePicture, kWhite);
            KeepScreenPicture("brannoc_greeting");
        })
        .wait(20000)
        .then([] { KeepScreenPicture("brannoc_replies"); })
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN);
    // The meeting is set up by hand because meet() would add its own answer to the red alert at
    // the end of the script above. With the bits cleared, the site is away from home.
    GameState.bits.fill(0);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Brannoc);
    OpenConversation(CONV_BRANNOC);
    EXPECT_TRUE(low);
    EXPECT_FALSE(top);
    // The whole script must have been used, which includes the farewell.
    EXPECT_TRUE(player.finished());
}

} // namespace
