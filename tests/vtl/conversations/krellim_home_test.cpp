/*
 * Holds talks with the Krellim at their world, from first meetings to alliance, and checks what is
 * said, offered, fought and remembered. The fixture starts a new game with fixed names and a fixed
 * date, answers the red alert and records the talk, so a test sets state, calls talk() and then
 * reads the recorder, the alert and the battle count. The largest table runs through the story
 * stage by stage, and the test of the hall's mood reuses its rows by name. The last test takes the
 * recorder and the alert answerer away and looks at the real screen.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "resources/string_table.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/red_alert_answered.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/speakers.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/game_event.h"

namespace {

bool Allied() {
    return RaceFleetOp(Race::Krellim, FleetOp::GetAlliance) == static_cast<int>(Alliance::Allied);
}

class KrellimHome : public ScreenTest {
protected:
    KrellimHome() { reset(); }
    ~KrellimHome() override { ActivityWord = Activity{}; }

    static void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // A known start for the withdrawal test: six months on from 17 February 2155 is 17 August
        // of that year.
        GameState.global.clock.day = 17;
        GameState.global.clock.month = 2;
        GameState.global.clock.year = 2155;
    }

    /// Holds a talk at their world.
    void talk(const std::vector<std::uint16_t>& replies) {
        // A test may talk more than once; emptying the queue first leaves just the one ship added
        // next.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Krellim, GameState.global.encounterQueue);
        SetState(State::TalkSite, kWorldSite);
        recorder->begin(replies);
        // The count runs on from talk to talk, so the difference is what this talk added.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_KRELLIM); });
        fought = BattlesFought - before;
    }

    // Both are optional so that the last test can destroy them early and meet the real screen.
    // Declared in this order, the recorder is destroyed before the alert when a test ends.
    std::optional<RedAlertAnswered> alert{std::in_place, Speaker::KrellimHome};
    std::optional<TalkRecorder> recorder{std::in_place};
    int fought = 0;
};

/// Where the Krellim ships stand with the flagship.
enum class Ships { AtHome, OneEscorting, Allied };

// One row of the table: state and ships set up before the talk, the replies chosen, and what must
// be said, offered and left behind. Fields missing from before keep their new-game values.
struct KrellimHomeTalk {
    const char* name;
    Fields before;
    // OneEscorting puts one Krellim ship in the fleet, which stands for Pibbet riding along;
    // Allied makes the alliance before the talk; AtHome changes nothing.
    Ships ships;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    Menus menus;
    int redAlert; ///< Whether the init expected a battle, so that the red-alert screen comes first.
    // Counts battles, and can be 1 where redAlert is 0: a false claim starts a fight that the init
    // did not expect.
    int fought;
    Fields after;
};

const KrellimHomeTalk kTalks[] = {
    {"a stranger who knows no word is fired on, and they are wary after",
     {},
     Ships::AtHome,
     {24},
     {18, 29},
     {{20, 23, 24, 26, 25, 27}},
     1,
     1,
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimSecondCounter, 0}}},
    {"telling them to stand aside is answered as a name is",
     {{State::KrellimSecondCounter, 1}, {State::KrellimGreetings, 2}},
     Ships::AtHome,
     {27},
     {19, 30},
     {{20, 23, 24, 26, 25, 27}},
     1,
     1,
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimGreetings, 0}}},
    {"the Tabrisk's tip lets the stranger speak Pibbet's name, which opens the path",
     {{State::KrellimPathOpen, 1}, {State::KrellimSecondCounter, kPibbetsStoryTold}},
     Ships::AtHome,
     {31, 28, 7},
     {18, 32, 33, 8},
     {{28, 31}, {28}, {38, 69, 7}},
     1,
     0,
     {{State::KrellimPathOpen, 1}, {State::KrellimSecondCounter, 0}, {State::KrellimAttitude, 0}}},
    {"a player who met Pibbet may name him even before the path is open",
     {{State::PibbetSite, kPibbetMet}},
     Ships::AtHome,
     {28, 7},
     {18, 33, 8},
     {{28, 31}, {38, 34, 69, 7}},
     1,
     0,
     {{State::KrellimPathOpen, 1}}},
    {"without him aboard, they end his exile when asked, and a taunt is fought",
     {{State::PibbetSite, kPibbetMet}, {State::KrellimPathOpen, 1}},
     Ships::AtHome,
     {34, 3, 1, 69, 71},
     {16, 35, 4, 2, 70, 72},
     {{38, 34, 69, 7}, {38, 1, 3, 69, 7}, {38, 1, 69, 7}, {38, 69, 7}, {38, 71, 7}},
     1,
     1,
     {{State::PibbetSite, kPibbetSettled}, {State::KrellimAttitude, kKrellimWary}}},
    {"with Pibbet riding along they call him home",
     {{State::PibbetSite, kPibbetMet}, {State::KrellimPathOpen, 1}},
     Ships::OneEscorting,
     {34, 36, 7},
     {16, 35, 37, 8},
     {{38, 34, 69, 7}, {38, 36, 69, 7}, {38, 69, 7}},
     1,
     0,
     {{State::PibbetSite, kPibbetSettled}}},
    {"after a fight the path asks of the fire between them before an alliance",
     {{State::KrellimAttitude, kKrellimWary}, {State::PibbetSite, kPibbetMet}},
     Ships::AtHome,
     {28, 38, 41, 73, 75, 77, 79, 86, 99},
     {18, 33, 40, 42, 74, 76, 78, 80, 88, 100},
     {{28, 31},
      {38, 34, 69, 7},
      {41, 34, 69, 7},
      {73, 81, 43},
      {75, 81, 43},
      {77, 81, 43},
      {79, 81, 43},
      {86, 84, 11},
      {99, 91, 11}},
     1,
     0,
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesOfferHeard, 1}, {State::KrellimPathOpen, 1}}},
    {"the wary who were met on the path make peace, hear the offer and become friends",
     {{State::KrellimAttitude, kKrellimWary},
      {State::KrellimPathOpen, 1},
      {State::PibbetSite, kPibbetSettled},
      {State::KrellimGreetings, 1}},
     Ships::AtHome,
     {14, 41, 73, 75, 77, 43, 81, 79, 86, 91, 11, 92},
     {13, 15, 42, 74, 76, 78, 44, 82, 80, 88, 87, 12, 93},
     {{14, 5, 9},
      {41, 5, 9},
      {73, 81, 43},
      {75, 81, 43},
      {77, 81, 43},
      {79, 81, 43},
      {79, 81},
      {79},
      {86, 84, 11},
      {99, 91, 11},
      {99, 89, 92, 11},
      {99, 89, 92}},
     1,
     0,
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesFriends, 1},
      {State::SafeOnesOfferHeard, 1},
      {State::SafeOnesShipsAsked, 1},
      {State::KrellimGreetings, 0}}},
    {"the wary may finish the fight",
     {{State::KrellimAttitude, kKrellimWary},
      {State::KrellimPathOpen, 1},
      {State::PibbetSite, kPibbetSettled},
      {State::KrellimGreetings, 1}},
     Ships::AtHome,
     {5},
     {13, 6},
     {{14, 5, 9}},
     1,
     1,
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimGreetings, 1}}},
    {"or leave it",
     {{State::KrellimAttitude, kKrellimWary}, {State::KrellimPathOpen, 1}, {State::PibbetSite, kPibbetSettled}},
     Ships::AtHome,
     {9},
     {13, 10},
     {{14, 5, 9}},
     1,
     0,
     {{State::KrellimAttitude, kKrellimWary}}},
    {"an offer heard before is taken up where it was left",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesOfferHeard, 1}, {State::SafeOnesShipsAsked, 1}},
     Ships::AtHome,
     {89},
     {64, 90},
     {{99, 89, 92, 11}},
     0,
     0,
     {{State::SafeOnesFriends, 0}}},
    {"an offer whose ships were not yet asked for",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesOfferHeard, 1}},
     Ships::AtHome,
     {99},
     {64, 100},
     {{99, 91, 11}},
     0,
     0,
     {}},
    {"once every vesper is gone the offer becomes their joining",
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesOfferHeard, 1},
      {State::VespersAllTaken, 1},
      {State::KrellimSecondCounter, 2}},
     Ships::AtHome,
     {95},
     {64, 96},
     {{95, 11}},
     0,
     0,
     {{State::SafeOnesJoining, 1}, {State::KrellimSecondCounter, 0}, {State::KrellimAttitude, kKrellimAtPeace}}},
    {"friends are given the omen to fulfil, and asked of the vespers already taken",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesFriends, 1}, {State::VesperTaken, 1}},
     Ships::AtHome,
     {94, 106, 102},
     {101, 98, 111, 104},
     {{102, 94, 106, 63}, {102, 106, 63}, {102, 63}},
     0,
     0,
     {{State::SafeOnesOmenTask, kVespersPromised}}},
    {"with the omen pending they ask after it, and may be told it is done",
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesFriends, 1},
      {State::SafeOnesOmenTask, kVespersPromised}},
     Ships::AtHome,
     {61, 103},
     {112, 62, 105},
     {{61, 103, 94, 63}, {103, 94, 63}},
     0,
     0,
     {{State::SafeOnesOmenTask, kVespersClaimed}, {State::SafeOnesJoining, 0}}},
    {"a friend may also just leave",
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesFriends, 1},
      {State::SafeOnesOmenTask, kVespersPromised}},
     Ships::AtHome,
     {63},
     {112, 65},
     {{61, 103, 94, 63}},
     0,
     0,
     {{State::SafeOnesOmenTask, kVespersPromised}}},
    {"the claim is true once every vesper has been taken: they join",
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesFriends, 1},
      {State::SafeOnesOmenTask, kVespersPromised},
      {State::VespersAllTaken, 1}},
     Ships::AtHome,
     {103},
     {112, 105},
     {{61, 103}},
     0,
     0,
     {{State::SafeOnesJoining, 1}, {State::SafeOnesOmenTask, kVespersPromised}}},
    {"the task given after the sky is already empty is their joining at once",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesFriends, 1}, {State::VespersAllTaken, 1}},
     Ships::AtHome,
     {102},
     {101, 104},
     {{102}},
     0,
     0,
     {{State::SafeOnesJoining, 1}, {State::SafeOnesOmenTask, 0}}},
    {"a false claim makes the next talk a battle, and them hostile",
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesFriends, 1},
      {State::SafeOnesOmenTask, kVespersClaimed}},
     Ships::AtHome,
     {},
     {113},
     {},
     0,
     1,
     {{State::KrellimAttitude, kKrellimHostile}}},
    {"the hostile only fight, and stay hostile",
     {{State::KrellimAttitude, kKrellimHostile}},
     Ships::AtHome,
     {},
     {17},
     {},
     1,
     1,
     {{State::KrellimAttitude, kKrellimHostile}}},
    {"joined, they answer one question at a time and wait for the word",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesJoining, 1}},
     Ships::AtHome,
     {121, 114},
     {118, 122, 117},
     {{121, 114}, {123, 114}},
     0,
     0,
     {{State::KrellimSecondCounter, 1}, {State::SafeOnesJoining, 1}}},
    {"their third greeting is their last, and offers the second farewell",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesJoining, 1}, {State::KrellimSecondCounter, 2}},
     Ships::AtHome,
     {115},
     {120, 117},
     {{121, 115}},
     0,
     0,
     {{State::KrellimSecondCounter, 2}}},
    {"a count taken further elsewhere says the last greeting and the third farewell",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesJoining, 1}, {State::KrellimSecondCounter, 7}},
     Ships::AtHome,
     {116},
     {120, 117},
     {{121, 116}},
     0,
     0,
     {{State::KrellimSecondCounter, 7}}},
    {"allied, they tell of the Term and of themselves",
     {{State::KrellimAttitude, kKrellimAtPeace}},
     Ships::Allied,
     {138, 45, 144, 49, 50, 51, 52, 53, 54, 47},
     {135, 139, 46, 145, 56, 57, 58, 59, 60, 55, 48},
     {{138, 45, 144, 47},
      {45, 144, 47},
      {144, 47},
      {49, 50, 51, 52, 53, 54},
      {50, 51, 52, 53, 54},
      {51, 52, 53, 54},
      {52, 53, 54},
      {53, 54},
      {54},
      {47}},
     0,
     0,
     {{State::SafeOnesTermTalk, 1}, {State::KrellimSecondCounter, 1}}},
    {"the third answer of the Term names the bargain, and opens those questions elsewhere",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesTermTalk, 2}, {State::KrellimSecondCounter, 1}},
     Ships::Allied,
     {138, 47},
     {136, 141, 48},
     {{138, 45, 144, 47}, {45, 144, 47}},
     0,
     0,
     {{State::SafeOnesTermTalk, 3},
      {State::VelgorBargainQuestion, 1},
      {State::NexariRumours, 1},
      {State::KrellimSecondCounter, 2}}},
    {"a question already asked elsewhere stays asked",
     {{State::KrellimAttitude, kKrellimAtPeace},
      {State::SafeOnesTermTalk, 2},
      {State::VelgorBargainQuestion, 2},
      {State::NexariRumours, 2}},
     Ships::Allied,
     {138, 47},
     {135, 141, 48},
     {{138, 45, 144, 47}, {45, 144, 47}},
     0,
     0,
     {{State::VelgorBargainQuestion, 2}, {State::NexariRumours, 2}}},
    {"after the fourth answer one more question closes the Term",
     {{State::KrellimAttitude, kKrellimAtPeace}, {State::SafeOnesTermTalk, 4}, {State::KrellimSecondCounter, 2}},
     Ships::Allied,
     {67, 138, 47},
     {137, 68, 143, 48},
     {{67, 138, 45, 144, 47}, {138, 45, 144, 47}, {45, 144, 47}},
     0,
     0,
     {{State::SafeOnesTermTalk, 5}}},
};

TEST_F(KrellimHome, EachTalkGreetsAsksAndEndsAsItsScriptSays) {
    for (const KrellimHomeTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        // Comes first, because it starts a new game and would undo the alliance, the escort and
        // the fields set below.
        reset();
        if (c.ships == Ships::Allied)
            RaceFleetOp(Race::Krellim, FleetOp::Ally);
        // Adding must place exactly one ship, or the row about Pibbet riding along would be tested
        // without him.
        if (c.ships == Ships::OneEscorting) {
            ASSERT_EQ(RaceFleetOp(Race::Krellim, 1), 1);
        }
        SetFields(c.before);
        talk(c.replies);
        EXPECT_EQ(alert->alerted(), c.redAlert != 0);
        ExpectSaid(*recorder, c.lines, c.menus);
        EXPECT_EQ(fought, c.fought);
        ExpectFields(c.after);
    }
}

/// The entry of the colour-map table that the screen shows as the first line is played.
int MoodAtFirstLine = -1;

TEST_F(KrellimHome, TheHallStartsInTheOpenMoodForThoseItWelcomes) {
    // Mood 0 greets strangers, the hostile and the wary; 1 greets those who are welcome. A red
    // alert does not settle it: the row without Pibbet aboard has one and still begins in mood 1.
    const struct {
        const char* talk; ///< A row of the talks above, with its state and replies.
        int mood;
    } cases[] = {
        {"a stranger who knows no word is fired on, and they are wary after", 0},
        {"the hostile only fight, and stay hostile", 0},
        {"the wary may finish the fight", 0},
        {"without him aboard, they end his exile when asked, and a taunt is fought", 1},
        {"an offer heard before is taken up where it was left", 1},
        {"with the omen pending they ask after it, and may be told it is done", 1},
        {"joined, they answer one question at a time and wait for the word", 1},
        {"allied, they tell of the Term and of themselves", 1},
    };
    // Static, since the watcher becomes a plain function pointer and cannot capture locals, and
    // since SetCommIo is given the copy's address.
    static CommIo watching;
    static bool (*play)(std::uint16_t) = nullptr;
    const CommIo* recording = &CurrentCommIo();
    watching = *recording;
    // Taken before play is replaced, or the watcher would call itself without end.
    play = watching.play;
    watching.play = [](std::uint16_t page) {
        // -1 means that no line has been played yet; once the first is noted, a later change of
        // mood in the same talk does not overwrite it.
        if (MoodAtFirstLine < 0)
            MoodAtFirstLine = StringEntry_Index(ActiveConversation.colormaps);
        return play(page);
    };
    SetCommIo(&watching);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.talk);
        // The names are compared as strings because comparing two const char pointers would
        // compare addresses.
        const auto row =
            std::ranges::find_if(kTalks, [&](const KrellimHomeTalk& t) { return t.name == std::string{c.talk}; });
        // A row renamed in the table stops the test here, before the end iterator is dereferenced.
        ASSERT_NE(row, std::end(kTalks));
        reset();
        if (row->ships == Ships::Allied)
            RaceFleetOp(Race::Krellim, FleetOp::Ally);
        if (row->ships == Ships::OneEscorting)
            RaceFleetOp(Race::Krellim, 1);
        SetFields(row->before);
        // Without this the mood of the first case would be kept for the others.
        MoodAtFirstLine = -1;
        talk(row->replies);
        EXPECT_EQ(MoodAtFirstLine, c.mood);
    }
    // Gives the talk back to the recorder's own CommIo, which watching was copied from.
    SetCommIo(recording);
}

TEST_F(KrellimHome, ComingAlongAlliesThemAtOnceAndTheyWithdrawSixMonthsLater) {
    SetState(State::KrellimAttitude, kKrellimAtPeace);
    SetState(State::SafeOnesJoining, 1);
    SetState(State::KrellimGreetings, 1);
    // The replies go right through the joining talk: 121 to 127 come one at a time beside the
    // farewell 114, then 129, 131 and 133 are offered together, and taking the last of them ends
    // the talk in alliance.
    talk({121, 123, 125, 127, 129, 131, 133});
    EXPECT_THAT(recorder->lines(), testing::ElementsAre(118, 122, 124, 126, 128, 130, 132, 134));
    EXPECT_EQ(AllMenus(*recorder),
              (Menus{{121, 114}, {123, 114}, {125, 114}, {127, 114}, {129, 131, 133}, {131, 133}, {133}}));
    EXPECT_EQ(fought, 0);
    EXPECT_TRUE(Allied());
    EXPECT_EQ(GetState(State::KrellimSecondCounter), 0);
    EXPECT_EQ(GetState(State::KrellimGreetings), 0);
    std::vector<std::tuple<int, int, int>> withdrawals;
    for (const GameEvent& event : GameState.global.eventQueue)
        if (event.kind == static_cast<std::uint8_t>(EventKind::KrellimWithdrawal))
            withdrawals.emplace_back(event.day, event.month, event.year);
    // ElementsAre with one element also demands that the withdrawal was put in the queue just
    // once. Six months from the start date stays within 2155, so the year does not change.
    EXPECT_THAT(withdrawals, testing::ElementsAre(std::make_tuple(17, 8, 2155)));

    // Allied, the next talk at their world begins with the allied greetings.
    talk({47});
    EXPECT_THAT(recorder->lines(), testing::ElementsAre(135, 48));
    EXPECT_FALSE(alert->alerted());
}

TEST_F(KrellimHome, LongNamesAndALongReplyTextStayWholeCharacters) {
    // The captain's and the ship's names at their longest, of two-byte characters, and an introduction of 300 bytes.
    Utf8_Copy(GameState.flagship.commanderName, "ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ");
    Utf8_Copy(GameState.flagship.shipName, "ééééééééééééééé");
    // These are static because the nested lambdas are converted to plain function pointers: static
    // variables can be used in them without a capture.
    static ConversationHandler greeting = nullptr;
    static ConversationInit answered = nullptr;
    // Wraps the init that was installed before, which answers the red alert, so that behaviour
    // stays.
    static ConversationInit longIntroduction = [](ConversationDescriptor& descriptor) {
        ConversationDescriptor* prepared = answered(descriptor);
        // Kept so that the replacement can end by running the true greeting.
        greeting = prepared->greeting;
        prepared->greeting = [] {
            // Index 19 is phrase 20, the reply chosen below, as entries count from 0. It is
            // lengthened when the greeting begins and through ActiveConversation, so the menu is
            // built from the long text. The closing zero byte is part of the stored data.
            StringEntry_AtIndex(ActiveConversation.phrases, 19)->data = std::string(300, 'a') + '\0';
            greeting();
        };
        return prepared;
    };
    answered = SubstituteConversationInit(Speaker::KrellimHome, longIntroduction);
    talk({20});
    // Put back before the first ASSERT, which could leave the test early with the wrapper still
    // installed.
    SubstituteConversationInit(Speaker::KrellimHome, answered);
    // Keeps the [0][0] below within bounds. One menu is expected, as giving a name ends the talk
    // in battle.
    ASSERT_EQ(recorder->menus.size(), 1U);
    const std::string& text = recorder->menus[0][0].text;
    const std::string names[] = {GameState.flagship.commanderName.data(), GameState.flagship.shipName.data()};
    // The name must follow the 300 letters whole: a text cut short in the middle of a two-byte
    // character would not match.
    EXPECT_TRUE(text.starts_with(std::string(300, 'a') + names[0])) << text;
    // The ship's name comes later in the same text, so finding it also shows that nothing was cut
    // before it.
    EXPECT_NE(text.find(names[1]), std::string::npos) << text;
    EXPECT_EQ(fought, 1);
}

} // namespace

namespace {

TEST_F(KrellimHome, TheHallOpensInItsWarmColoursForAFriendAndShowsTheGreeting) {
    // Taken away so that the talk uses the real screen; the state chosen next expects no battle,
    // so no red alert needs answering.
    recorder.reset();
    alert.reset();
    SetState(State::KrellimAttitude, kKrellimAtPeace);
    SetState(State::SafeOnesOfferHeard, 1);
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    // talk() cannot be used without the recorder, so the site and the ship are set here by hand.
    SetState(State::TalkSite, kWorldSite);
    CloneRaceShip(Race::Krellim, GameState.global.encounterQueue);
    // Time slept is also played by the sound, so both move on together while the script waits.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    bool subtitleShown = false;
    bool repliesShown = false;
    // Queued before OpenConversation, which returns once the talk is over. With the offer heard
    // and the ships not asked for, the menu is 99, 91, 11, so Return takes 99, which leaves.
    player.wait(1200)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("safeones_greeting");
        })
        .wait(10000)
        .then([&] {
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("safeones_replies");
        })
        .tap(SDLK_RETURN);
    OpenConversation(CONV_KRELLIM);
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::SafeOnesFriends), 0) << "parted, thinking on the offer";
}

} // namespace
