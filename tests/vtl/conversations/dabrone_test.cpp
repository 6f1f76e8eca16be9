/*
 * Plays whole conversations with the Dabrone and checks the lines they say, the replies offered
 * and the story state left behind. Most cases are rows of one table, which a single loop feeds
 * through the fixture's meet(); the tests after it take one rule each, such as joined reply texts,
 * room for escorts or the real screen. A TalkRecorder has to be built before meet() runs, because
 * it supplies the answers during the talk and holds what was said for the checks afterwards. All
 * talks share the global GameState, so what meet() doesn't reset the test must reset itself.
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

constexpr int kAway = 0;
constexpr int kHome = kWorldSite;

// Counts by race, so ships of another race that a test puts in the escort queue to use up room
// don't enter the result.
int DabroneEscorts() {
    int count = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == Race::Dabrone ? 1 : 0;
    return count;
}

class Dabrone : public EncounterTest {
protected:
    // These two names are spelled out in the reply texts that the tests expect, so changing them
    // here means changing those texts too.
    Dabrone() {
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
    }
    // ActivityWord is global, and the ending test sets it to GameWon. Clearing it here keeps later
    // tests from being played as the ending.
    ~Dabrone() override {
        SetCommIo(nullptr);
        ActivityWord = Activity{};
    }

    /// A fresh meeting with a Dabrone ship at the site, in the state given; true when a battle followed. A red alert,
    /// when the init calls for one, is answered by talking.
    bool meet(int site, const Fields& state, bool allied = false) {
        // The bits are cleared before the given fields are set, so a field that the caller doesn't
        // list starts at 0.
        GameState.bits.fill(0);
        SetFields(state);
        // The alliance is set through the fleet operation rather than by a field, so it is written
        // both ways: a plain meeting after an allied one would otherwise depend on what the
        // earlier call left.
        RaceFleetOp(Race::Dabrone, allied ? FleetOp::Ally : FleetOp::EndAlliance);
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Dabrone);
        SetState(State::TalkSite, site);
        // The result is ignored. The call is made for the init's effect on BattleFollows, which
        // must be known before the conversation opens, because the key press that answers the red
        // alert is scripted only when there will be one.
        GetRaceCommDescriptor(CONV_DABRONE);
        redAlert = GetState(State::BattleFollows) != 0;
        if (redAlert)
            player.wait(1000).tap(SDLK_RETURN);
        // BattlesFought is a running total over the whole test, so only its change across this
        // talk tells whether a battle followed.
        const int before = BattlesFought;
        OpenConversation(CONV_DABRONE);
        // Input left over means the talk ended, or never showed its alert, before the scripted
        // keys were used.
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }

    // Kept as a member because meet() already returns whether a battle followed; it describes the
    // latest meeting and is valid only after the call.
    bool redAlert = false;
};

// One row of the table. Replies, lines and menus are all phrase numbers: a menu is the set of
// replies offered at one choice, in order. The fields in `after` are the ones that get checked, so
// a field that isn't listed there may have any value.
struct DabroneTalk {
    const char* name;
    int site;
    Fields before;
    bool allied;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    Menus menus;
    bool redAlert;
    Fields after;
};

const DabroneTalk kTalks[] = {
    {"a first meeting carries the names, then the tale of the Peltrane, and only then the way to the Brannoc",
     kAway,
     {},
     false,
     {11, 14, 17, 20, 22, 24, 26, 48},
     {1, 13, 16, 19, 21, 23, 25, 27, 49},
     {{11, 48}, {14, 48}, {17, 48}, {20, 48}, {22, 48}, {24, 28, 48}, {26, 28, 48}, {28, 48}},
     false,
     {{State::DabroneNameTalk, 5}, {State::DabroneVoicesTalk, 2}, {State::DabroneSpaceVisits, 1}}},
    {"the way to the frame ends with the frame in the captain's keeping",
     kAway,
     {{State::DabroneSpaceVisits, 1}, {State::DabroneNameTalk, 5}},
     false,
     {28, 32, 34, 36},
     {2, 29, 33, 35, 37},
     {{24, 28, 48}, {32, 24, 48}, {34, 24, 48}, {36, 38}},
     false,
     {{State::PeltraneStage, 1}, {State::DabroneFrameTalk, 0}, {State::DabroneParted, 0}}},
    {"once the Brannoc have spoken to the captain the way begins with them",
     kAway,
     {{State::BrannocMoonVisits, 1}, {State::DabroneNameTalk, 5}},
     false,
     {30, 48},
     {1, 31, 49},
     {{24, 30, 48}, {32, 24, 48}},
     false,
     {{State::DabroneFrameTalk, 1}}},
    {"a careless word over the frame ends all talk with them",
     kHome,
     {{State::DabroneFrameTalk, 2}, {State::DabroneSpaceVisits, 1}, {State::DabroneNameTalk, 5}},
     false,
     {34, 38},
     {3, 35, 39},
     {{24, 34, 48}, {36, 38}},
     false,
     {{State::DabroneParted, 1},
      {State::PeltraneStage, 1},
      {State::DabroneHomeVisits, 0},
      {State::DabroneSpaceVisits, 0}}},
    {"after that they meet the flagship ready to fight, but a word ends in peace",
     kHome,
     {{State::DabroneParted, 1}},
     false,
     {},
     {5},
     {},
     true,
     {{State::DabroneSpaceVisits, 1}}},
    {"and the next time they say less",
     kAway,
     {{State::DabroneParted, 1}, {State::DabroneSpaceVisits, 1}},
     false,
     {},
     {6},
     {},
     true,
     {{State::DabroneSpaceVisits, 1}}},
    {"a home visit counted by allied talks says nothing and counts on",
     kHome,
     {{State::DabroneHomeVisits, 3}, {State::PeltraneStage, 2}, {State::PeltraneQuestionAsked, 1}},
     false,
     {48},
     {49},
     {{11, 48}},
     false,
     {{State::DabroneHomeVisits, 4}}},
    {"the count stops at its last value",
     kHome,
     {{State::DabroneHomeVisits, 7}},
     false,
     {48},
     {49},
     {{11, 48}},
     false,
     {{State::DabroneHomeVisits, 7}}},
    {"allied at home before the March they answer and give four ships",
     kHome,
     {},
     true,
     {76, 79, 88, 82},
     {7, 77, 81, 89, 83, 85},
     {{76, 79, 88, 82, 90}, {79, 88, 82, 90}, {88, 82, 90}, {82, 90}},
     false,
     {{State::DabroneHomeVisits, 1}}},
    {"allied at home as the March sets out",
     kHome,
     {{State::BrannocDabroneCampaign, 1}, {State::DabroneHomeVisits, 3}},
     true,
     {72, 90},
     {10, 75, 91},
     {{72, 76, 79, 88, 90}, {76, 79, 88, 90}},
     false,
     {{State::DabroneMood, 1}, {State::DabroneHomeVisits, 3}}},
    {"at the siege the March is told in two steps, the first",
     kHome,
     {{State::BrannocDabroneCampaign, 3}},
     true,
     {72, 90},
     {7, 73, 91},
     {{72, 76, 79, 88, 90}, {76, 79, 88, 90}},
     false,
     {{State::DabroneMood, 1}}},
    {"the second",
     kHome,
     {{State::BrannocDabroneCampaign, 3}, {State::DabroneMood, 1}},
     true,
     {72, 90},
     {7, 74, 91},
     {{72, 76, 79, 88, 90}, {76, 79, 88, 90}},
     false,
     {{State::DabroneMood, 2}}},
    {"and then no more",
     kHome,
     {{State::BrannocDabroneCampaign, 3}, {State::DabroneMood, 2}},
     true,
     {90},
     {7, 91},
     {{76, 79, 88, 90}},
     false,
     {{State::DabroneMood, 2}}},
    {"after the March they count the cost at home",
     kHome,
     {{State::BrannocDabroneCampaign, 5}},
     true,
     {71, 76, 79, 90},
     {7, 50, 78, 80, 91},
     {{71, 76, 79, 88, 90}, {76, 79, 88, 90}, {79, 88, 90}, {88, 90}},
     false,
     {{State::DabroneMood, 3}}},
    {"allied away on the March",
     kAway,
     {{State::BrannocDabroneCampaign, 1}},
     true,
     {64, 67, 69},
     {51, 65, 68, 70},
     {{64, 67, 69}, {67, 69}, {69}},
     false,
     {{State::DabroneHuntAsked, 1}, {State::DabroneSpaceVisits, 1}}},
    {"a question of the March asked before is answered again",
     kAway,
     {{State::BrannocDabroneCampaign, 1}, {State::DabroneHuntAsked, 1}, {State::DabroneSpaceVisits, 1}},
     true,
     {64, 69},
     {52, 66, 70},
     {{64, 67, 69}, {67, 69}},
     false,
     {{State::DabroneHuntAsked, 1}}},
    {"allied away at the siege they pass with a word",
     kAway,
     {{State::BrannocDabroneCampaign, 3}},
     true,
     {},
     {53},
     {},
     false,
     {{State::DabroneSpaceVisits, 1}}},
    {"and before the March too", kAway, {{State::DabroneSpaceVisits, 1}}, true, {}, {54}, {}, false, {}},
    {"allied away after the March",
     kAway,
     {{State::BrannocDabroneCampaign, 6}, {State::DabroneHuntAsked, 1}},
     true,
     {57, 60, 62},
     {55, 59, 61, 63},
     {{57, 60, 62}, {60, 62}, {62}},
     false,
     {{State::DabroneSpaceVisits, 1}}},
};

// Every row expects no battle, even those with a red alert, because meet() answers the alert by
// talking and these talks end in peace.
TEST_F(Dabrone, EachMeetingGreetsAsksAndEndsAsItsScriptSays) {
    for (const DabroneTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        // meet() leaves the escort queue alone. The row that takes reply 82 is given ships, which
        // would otherwise still fill places in the rows after it.
        ResetLinkPool(GameState.global.escortQueue);
        TalkRecorder talk{};
        // The replies come from the row at run time, so they are added one at a time to an empty
        // recorder, one choice for each menu.
        for (const std::uint16_t reply : c.replies)
            talk.choose({reply});
        EXPECT_FALSE(meet(c.site, c.before, c.allied));
        EXPECT_EQ(redAlert, c.redAlert);
        ExpectSaid(talk, c.lines, c.menus);
        ExpectFields(c.after);
    }
}

// AllianceName 3 is the choice that builds the alliance's name from the captain's own, as the
// third text shows.
TEST_F(Dabrone, TheNameLineCarriesTheCaptainTheShipAndTheAlliance) {
    TalkRecorder talk{11, 14, 17, 48};
    meet(kAway, {{State::AllianceName, 3}});
    // The checks below index the menus, so a shorter talk must stop the test here. Three names and
    // the farewell make four choices.
    ASSERT_EQ(talk.menus.size(), 4U);
    EXPECT_EQ(talk.menus[0].front().text, "I am Captain Imre Solvay, of Earth.");
    EXPECT_EQ(talk.menus[1].front().text, "My ship is the Far Lantern. Small, but free.");
    EXPECT_EQ(talk.menus[2].front().text, "We speak for the Imre Solvay Alliance, against the Velgor and their Term.");
}

// The stage picks the reply: 48 less twice the stage, so stage 1 offers 46 and stage 4 offers 40,
// and the answer is the next phrase number.
TEST_F(Dabrone, TheQuestionOfThePeltraneFollowsItsVoicesAndIsAskedOnce) {
    const struct {
        int stage;
        std::uint16_t reply;
    } cases[] = {{1, 46}, {2, 44}, {3, 42}, {4, 40}};
    for (const auto& c : cases) {
        TalkRecorder talk{c.reply, 48};
        // With the name talk at 5 and the voices talk at 2 those replies are used up, which leaves
        // just the question and the farewell in the first menu.
        meet(kAway, {{State::PeltraneStage, c.stage}, {State::DabroneNameTalk, 5}, {State::DabroneVoicesTalk, 2}});
        EXPECT_EQ(talk.lines(), (std::vector<int>{1, c.reply + 1, 49})) << c.stage;
        EXPECT_EQ(AllMenus(talk), (Menus{{c.reply, 48}, {48}})) << c.stage;
        EXPECT_EQ(GetState(State::PeltraneQuestionAsked), 1) << c.stage;
    }
    TalkRecorder talk{48};
    // The name talk starts at 0 here, so 11 is offered again; what matters is that 44, the reply
    // for stage 2, is absent.
    meet(kAway, {{State::PeltraneStage, 2}, {State::PeltraneQuestionAsked, 1}});
    EXPECT_EQ(AllMenus(talk), (Menus{{11, 48}})) << "the question waits for the next voice";
}

TEST_F(Dabrone, AskingWhereTheBrannocAreMarksTheirFleet) {
    // Without this the final check would prove nothing, as the fleet might have been tracked from
    // the start.
    ASSERT_EQ(RaceFleetOp(Race::Brannoc, FleetOp::IsTracked), 0);
    TalkRecorder talk{28, 48};
    meet(kAway, {{State::DabroneNameTalk, 5}});
    EXPECT_NE(RaceFleetOp(Race::Brannoc, FleetOp::IsTracked), 0);
}

// They offer four ships but send no more than fit. With two places free two join and the answer is
// still 85; with none free it is 84.
TEST_F(Dabrone, TheShipsComeOnlyWhereTheFleetHasRoom) {
    const struct {
        int freePlaces;
        std::vector<int> lines;
        int added;
    } cases[] = {{4, {7, 83, 85}, 4}, {2, {7, 83, 85}, 2}, {0, {7, 83, 84}, 0}};
    for (const auto& c : cases) {
        ResetLinkPool(GameState.global.escortQueue);
        // Given a number, the operation adds that many Kapreth escorts, so exactly freePlaces
        // places stay open for the Dabrone.
        RaceFleetOp(Race::Kapreth, kMaxEscorts - c.freePlaces);
        TalkRecorder talk{82};
        meet(kHome, {}, true);
        EXPECT_EQ(talk.lines(), c.lines) << c.freePlaces;
        EXPECT_EQ(DabroneEscorts(), c.added) << c.freePlaces;
    }
}

// DabroneParted at 1 brings a red alert in an ordinary meeting, so its absence here shows that the
// ending takes precedence.
TEST_F(Dabrone, InTheEndingTheyJoinTheParade) {
    ActivityWord = Activity{ActivityCode::GameWon};
    TalkRecorder talk{};
    EXPECT_FALSE(meet(kAway, {{State::DabroneParted, 1}}));
    EXPECT_FALSE(redAlert);
    EXPECT_EQ(talk.lines(), std::vector<int>{97});
    EXPECT_TRUE(talk.menus.empty());
}

TEST_F(Dabrone, LongNamesAndRepliesAreCutAtACharacterWithinTheirBuffers) {
    // A table of the script's size whose reply 17 and first alliance name are 300 bytes of two-byte letters: the name
    // is cut to 254 bytes, short of the 256-byte buffer and at a letter, and the joined reply keeps all of it.
    std::string table;
    std::string longReply;
    std::string longName;
    for (int i = 0; i < 150; ++i) {
        longReply += "\xC3\x84";
        longName += "\xC3\xA9";
    }
    // Phrase 17 opens the reply, 92 is the alliance's name while AllianceName is 0, and the short
    // texts of the rest show which phrase closes it.
    for (int phrase = 1; phrase <= 97; ++phrase) {
        const std::string text = phrase == 17 ? longReply : phrase == 92 ? longName : "Line " + std::to_string(phrase);
        table += "#(p" + std::to_string(phrase) + ") p" + std::to_string(phrase) + ".ogg\n" + text + "\n";
    }
    game.config.write("long_dabrone.txt", table);
    // The key has to point at the new table before meet() opens the conversation.
    Res_define("comm.dabrone.dialogue", "CONVERSATION:long_dabrone.txt:comm/dabrone/");
    TalkRecorder talk{17, 48};
    // A name talk of 2 stands after replies 11 and 14, so 17 heads the first menu.
    meet(kAway, {{State::DabroneNameTalk, 2}});
    ASSERT_FALSE(talk.menus.empty());
    const std::string& offered = talk.menus.front().front().text;
    // A 256-byte buffer leaves 255 bytes for text, which would split the 128th letter; 127 letters
    // make 254. The whole reply is then 300 + 254 + 7 = 561 bytes.
    EXPECT_EQ(offered, longReply + longName.substr(0, 254) + "Line 18");
    EXPECT_EQ(talk.lines(), (std::vector<int>{1, 19, 49}));
}

TEST_F(Dabrone, TheScreenShowsTheirFirstWordsInTheirBox) {
    // Each sleep plays the sound for the same length of time, so the voice moves on with the
    // scripted clock.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 1}, {ScreenWidth - 78, 40}};
    bool subtitled = false;
    // The steps are queued first because OpenConversation returns only when the talk is over. Down
    // and Return take the second reply of the first menu, which is the farewell.
    player.wait(3000)
        .then([&] {
            subtitled = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("dabrone_greeting");
        })
        .wait(20000)
        .then([] { KeepScreenPicture("dabrone_replies"); })
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN);
    GameState.bits.fill(0);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Dabrone);
    OpenConversation(CONV_DABRONE);
    EXPECT_TRUE(subtitled);
    EXPECT_TRUE(player.finished());
}

} // namespace
