/*
 * Plays whole conversations with the Corrask and with the Unbroken, their rebels, and checks the
 * phrases said, the replies offered, the battles fought and the state left behind. The first
 * fixture rebuilds a new game with a fixed date and names, then its talk helper sets up one
 * encounter, feeds in the scripted replies and counts battles around the call. Tables drive most
 * of the tests, and their loops call reset before each row because the game state is global and
 * would carry over. The second fixture leaves out the recorder and steers the real comm screen
 * with timed key presses, reading colours from the picture.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/display.h"
#include "resources/resource_index.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/fleet_movement.h"

namespace {

// Both constants are values for State::TalkSite, which decides whether a talk is held in space or
// at the home world.
constexpr int kSpace = 0;
constexpr int kHome = kWorldSite;

// Walks the whole escort queue, so ships that a test put there itself are counted too. A test that
// fills places with the same race has to compare with an earlier count.
int Escorts(Race race) {
    int count = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == race ? 1 : 0;
    return count;
}

/// Fills the escort fleet with ships of the race until only that many places are free.
void LeavePlaces(Race race, int free) {
    // The free places are asked for the given race and must be at least the number wanted, since
    // this helper can add ships but not remove them.
    const int places = RaceFleetOp(race, FleetOp::FreeEscortPlaces);
    ASSERT_GE(places, free);
    if (places > free) {
        // Given a number, RaceFleetOp adds ships and returns how many it added. With 11 places and
        // 3 to be left free, 8 are requested and all 8 must arrive, otherwise the expected counts
        // in the tests would not hold.
        ASSERT_EQ(RaceFleetOp(race, places - free), places - free);
    }
}

void SetToday(int day, int month, int year) {
    GameState.global.clock.day = static_cast<std::uint8_t>(day);
    GameState.global.clock.month = static_cast<std::uint8_t>(month);
    GameState.global.clock.year = static_cast<std::uint16_t>(year);
}

// ActivityWord is global and some tests set it to the final battle or the won game, so the
// destructor puts it back to its empty value for whatever test runs next.
class Corrask : public ScreenTest {
protected:
    Corrask() { reset(); }
    ~Corrask() override { ActivityWord = Activity{}; }

    // Called by the constructor and again between table rows, because one fixture object serves a
    // whole test. The names, date and options come after InitNewGameState so that the new state
    // cannot overwrite them.
    void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // A fixed date keeps the calendar the same in each talk; the gift test replaces it after
        // its own reset.
        SetToday(17, 2, 2155);
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
    }

    /// Holds the talk with a ship of the race; a red alert, if the init calls one, is answered by talking.
    void talk(ConversationId id, int site, const std::vector<std::uint16_t>& replies) {
        // The queue is emptied before the ship is cloned into it, so a second talk in the same
        // test does not meet the ship of the first as well.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(id == CONV_CORRASK ? Race::Corrask : Race::CorraskRebels, GameState.global.encounterQueue);
        SetState(State::TalkSite, site);
        recorder.begin(replies);
        // Called for its effect on the state rather than for its result: BattleFollows is read
        // right after it, before the conversation itself can change the value.
        GetRaceCommDescriptor(id);
        initBattle = GetState(State::BattleFollows);
        if (initBattle != 0)
            player.wait(1000).tap(SDLK_RETURN);
        // BattlesFought keeps counting across talks, so the battles of this one are the difference
        // between the values before and after it.
        const int before = BattlesFought;
        PlayOnGameThread([id] { OpenConversation(id); });
        EXPECT_TRUE(player.finished());
        fought = BattlesFought - before;
    }

    TalkRecorder recorder;
    // BattleFollows as the descriptor left it, before a word was said. It can be 1 while fought
    // ends as 0, when the talk finds a peaceful way out.
    int initBattle = 0;
    int fought = 0;
};

// One row of the table: fields to set on a fresh game, the replies to choose, then the expected
// phrases, menus, battles and fields. Replies, lines and menus all hold phrase numbers of the
// script.
struct CorraskTalk {
    const char* name;
    ConversationId id;
    int site;
    Fields before;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    Menus menus;
    int fought;
    Fields after;
};

// Has to stay above kTalks, which copies it while being built: objects at namespace scope in one
// file are initialised in the order they are defined.
const Fields kWelliboMet{{State::WelliboSpaceVisits, 1}, {State::WelliboHomeVisits, 1}};

// Takes the first list by value and appends to that copy, so kWelliboMet stays unchanged for the
// next row that uses it.
Fields With(Fields fields, const Fields& more) {
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// Each row has one menu per reply and one line more than replies, the extra one being the
// greeting. In the first row 20 greets, 24 is picked from the first menu and answered by 25, 39 by
// 40, 32 by 36, and 37 by 38, which ends the talk. A picked reply must be in the menu at the same
// position. The rows also show where counters stop: space visits, rebel visits and questions that
// stand at 3 stay at 3, and home visits stay at 1.
const CorraskTalk kTalks[] = {
    {"in space the Throne's topics move on, and asking to pass is the one peaceful way out",
     CONV_CORRASK,
     kSpace,
     {},
     {24, 39, 32, 37},
     {20, 25, 40, 36, 38},
     {{24, 39, 32, 46}, {39, 32, 46}, {41, 32, 46}, {37, 41, 46}},
     0,
     {{State::CorraskSpaceVisits, 1},
      {State::CorraskQuestions, 1},
      {State::CorraskThroneTopic, 1},
      {State::CorraskNamesTopic, 2}}},
    {"the last question stays; the Garnuk are beasts to them, and defending them is a fight",
     CONV_CORRASK,
     kSpace,
     {{State::CorraskSpaceVisits, 3}, {State::CorraskQuestions, 3}, {State::GarnukScoutTalk, 1}},
     {30, 49, 53},
     {23, 31, 51, 55},
     {{30, 39, 32, 49, 46}, {39, 32, 49, 46}, {53, 54}},
     1,
     {{State::CorraskSpaceVisits, 3},
      {State::CorraskQuestions, 3},
      {State::CorraskGarnukAsked, 1},
      {State::CorraskRebelVisits, 1}}},
    {"asked again about the Garnuk, their second word, and they fight",
     CONV_CORRASK,
     kSpace,
     {{State::GarnukScoutTalk, 1},
      {State::CorraskGarnukAsked, 1},
      {State::CorraskRebelVisits, 1},
      {State::CorraskThroneTopic, 2},
      {State::CorraskNamesTopic, 2}},
     {50, 54},
     {20, 52, 56},
     {{24, 50, 46}, {53, 54}},
     1,
     {{State::CorraskRebelVisits, 1}}},
    {"the Wellibo, once met at home and in space, may be asked about",
     CONV_CORRASK,
     kSpace,
     With(kWelliboMet, {{State::WelliboFleetLost, 1}, {State::CorraskNamesTopic, 1}, {State::CorraskThroneTopic, 2}}),
     {15, 24, 37},
     {20, 16, 25, 38},
     {{24, 37, 15, 46}, {24, 37, 46}, {37, 46}},
     0,
     {{State::CorraskWelliboAsked, 1}}},
    {"at their home every question is answered and the alliance refused with fire",
     CONV_CORRASK,
     kHome,
     {},
     {3, 11, 13, 6},
     {1, 4, 12, 14, 10},
     {{3, 11, 13, 6, 18}, {11, 13, 6, 18}, {13, 6, 18}, {6, 18}},
     1,
     {{State::CorraskHomeVisits, 1},
      {State::CorraskThroneAsked, 1},
      {State::CorraskCastesAsked, 1},
      {State::CorraskDecreesAsked, 1},
      {State::CorraskAllianceAsked, 1}}},
    {"at home again, the Throne does not repeat itself, and leaving is a fight too",
     CONV_CORRASK,
     kHome,
     With(kWelliboMet, {{State::CorraskHomeVisits, 1},
                        {State::CorraskThroneAsked, 1},
                        {State::CorraskCastesAsked, 1},
                        {State::CorraskDecreesAsked, 1},
                        {State::CorraskAllianceAsked, 1}}),
     {3, 15, 18},
     {2, 5, 17, 19},
     {{3, 15, 18}, {15, 18}, {18}},
     1,
     {{State::CorraskHomeVisits, 1}, {State::CorraskWelliboAsked, 1}}},
    {"after the revolt the loyal speak of it, and still fight",
     CONV_CORRASK,
     kSpace,
     {{State::CorraskRebellion, 1}},
     {63, 66, 68},
     {59, 64, 67, 69},
     {{63, 66, 68}, {66, 68}, {68}},
     1,
     {{State::CorraskSpaceVisits, 1}, {State::CorraskThroneAsked, 1}, {State::CorraskDecreesAsked, 1}}},
    {"after the revolt at their home, the second time",
     CONV_CORRASK,
     kHome,
     With(kWelliboMet, {{State::CorraskRebellion, 1}, {State::CorraskHomeVisits, 1}, {State::CorraskThroneAsked, 1}}),
     {63, 15, 68},
     {62, 65, 17, 69},
     {{63, 15, 66, 68}, {15, 66, 68}, {66, 68}},
     1,
     {{State::CorraskHomeVisits, 1}}},
    {"the Unbroken answer every question once, and part as friends",
     CONV_CORRASK_REBEL,
     kSpace,
     {},
     {5, 15, 21, 17, 19, 23, 25, 27, 29},
     {1, 6, 16, 22, 18, 20, 24, 26, 28, 30},
     {{5, 10, 15, 29},
      {10, 15, 29},
      {21, 17, 19, 23, 25, 27},
      {17, 19, 23, 25, 27},
      {19, 23, 25, 27},
      {23, 25, 27},
      {25, 27},
      {27},
      {10, 29}},
     0,
     {{State::CorraskRebelVisits, 1}, {State::CorraskQuestions, 1}}},
    {"the Unbroken tell of the Wellibo they sheltered",
     CONV_CORRASK_REBEL,
     kSpace,
     With(kWelliboMet, {{State::WelliboFleetLost, 1}, {State::CorraskRebelVisits, 3}, {State::CorraskQuestions, 3}}),
     {32, 5, 29},
     {4, 33, 9, 30},
     {{5, 32, 10, 15, 29}, {5, 10, 15, 29}, {10, 15, 29}},
     0,
     {{State::CorraskRebelVisits, 3}, {State::CorraskQuestions, 3}, {State::CorraskGarnukAsked, 1}}},
};

TEST_F(Corrask, EachTalkGreetsAsksAndEndsAsTheThroneOrTheUnbrokenWill) {
    for (const CorraskTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        reset();
        SetFields(c.before);
        talk(c.id, c.site, c.replies);
        // The loyal Corrask start with a battle pending in all their rows, even those that end in
        // peace; the Unbroken start without one.
        EXPECT_EQ(initBattle, c.id == CONV_CORRASK ? 1 : 0);
        ExpectSaid(recorder, c.lines, c.menus);
        EXPECT_EQ(fought, c.fought);
        ExpectFields(c.after);
    }
}

TEST_F(Corrask, TheirLastWordInSpaceDecidesWhetherTheyFight) {
    // Chance decides; the words said must match what follows.
    for (int meeting = 0; meeting < 6; ++meeting) {
        reset();
        talk(CONV_CORRASK, kSpace, {46});
        // Greeting and parting word make two lines. The size is asserted first because back() on
        // an empty list is undefined.
        ASSERT_EQ(recorder.lines().size(), 2U);
        const int last = recorder.lines().back();
        ASSERT_THAT(last, testing::AnyOf(47, 48));
        // Six rounds need not show both endings. Each round is judged by its own last phrase: 48
        // must bring one battle, 47 none.
        EXPECT_EQ(fought, last == 48 ? 1 : 0) << meeting;
    }
}

TEST_F(Corrask, AGarnukInTheEscortBreaksTheFleetAndTheNextTalksAreOfTheRevolt) {
    // The Garnuk escort has to be aboard before the talk, since it changes the second menu: 57 is
    // offered where the talks without one offer 53.
    ASSERT_GT(RaceFleetOp(Race::Garnuk, 1), 0);
    // The scout talk opens question 49. The visits, questions and decrees are set to nonzero
    // values so that their return to 0 after the revolt can be seen.
    SetState(State::GarnukScoutTalk, 1);
    SetState(State::CorraskSpaceVisits, 2);
    SetState(State::CorraskQuestions, 2);
    SetState(State::CorraskDecreesAsked, 1);
    // Read before the talk because the revolt changes the fleet's strength.
    const int strength = RaceFleet(Race::Corrask)->strength;
    talk(CONV_CORRASK, kSpace, {49, 57});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(22, 51, 58));
    EXPECT_EQ(AllMenus(recorder), (Menus{{28, 39, 32, 49, 46}, {57, 54}}));
    EXPECT_EQ(fought, 0);
    EXPECT_EQ(GetState(State::CorraskRebellion), 1);
    for (const StateField cleared : {State::CorraskSpaceVisits, State::CorraskQuestions, State::CorraskGarnukAsked,
                                     State::CorraskDecreesAsked, State::CorraskRebelVisits})
        EXPECT_EQ(GetState(cleared), 0) << cleared.first;
    // The split ran the same day.
    EXPECT_EQ(RaceFleet(Race::Corrask)->strength, 2 * strength / 3);
    // Both fleets end with two thirds of the old strength, so together they are stronger than
    // before. The product is taken first and the division drops the remainder: 100 would give 200
    // / 3 = 66 for each.
    EXPECT_EQ(RaceFleet(Race::CorraskRebels)->strength, 2 * strength / 3);

    // No reset here: this talk must find the rebellion that the previous one left in the state.
    talk(CONV_CORRASK, kSpace, {68});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(59, 69));
}

TEST_F(Corrask, TheIntroductionsCarryTheNamesAndTheAllianceTheCaptainChose) {
    // Alliance name 3 is built from the commander's name, while name 1, used further down, is a
    // fixed one.
    SetState(State::AllianceName, 3);
    talk(CONV_CORRASK, kSpace, {46});
    ASSERT_FALSE(recorder.menus.empty());
    EXPECT_EQ(
        recorder.menus[0][2].text,
        "This is Captain Imre Solvay of the Far Lantern, for the Imre Solvay Alliance. We mean the Corrask no harm.");
    reset();
    SetState(State::AllianceName, 1);
    talk(CONV_CORRASK, kHome, {18});
    ASSERT_FALSE(recorder.menus.empty());
    // Index 3 is the fourth reply of the first menu at home, phrase 6. In space the introduction
    // is phrase 32, at index 2.
    EXPECT_EQ(recorder.menus[0][3].text,
              "I am Captain Imre Solvay. I speak for the Alliance of Free Stars. My ship, the "
              "Far Lantern, asks the Corrask to join us.");
}

TEST_F(Corrask, AnAllianceNameTooLongForItsBufferIsCutAtACharacterAndTheReplyKeepsTheRest) {
    // A table of the script's length whose first alliance name runs to 300 bytes of two-byte characters.
    std::string accents;
    // Each character adds two bytes, so the loop stops at exactly 300 bytes, or 150 characters.
    while (accents.size() < 300)
        accents += "é";
    std::string dialogue;
    for (int phrase = 1; phrase <= 75; ++phrase) {
        dialogue += "#(p" + std::to_string(phrase) + " p" + std::to_string(phrase) + ".ogg)\n";
        // Phrase 70 is the alliance name used when State::AllianceName is left as a new game has
        // it. The other phrases get short texts naming their number, so the assembled reply shows
        // which ones went into it.
        dialogue += (phrase == 70 ? accents : "Line " + std::to_string(phrase) + ".") + "\n";
    }
    game.config.write("corrask.txt", dialogue);
    // Points the dialogue resource at the file just written, and must come before the talk that
    // loads it.
    Res_define("comm.corrask.dialogue", "CONVERSATION:corrask.txt:voice/");
    talk(CONV_CORRASK, kHome, {18});
    ASSERT_FALSE(recorder.menus.empty());
    const std::string reply = recorder.menus[0][3].text;
    // The alliance's own buffer holds 255 bytes, which would split a character; the cut comes one byte earlier.
    EXPECT_EQ(reply, "Line 6.Imre SolvayLine 7." + accents.substr(0, 254) + "Line 8.Far LanternLine 9.");
    // The reply comes to 304 bytes: 254 of the name, 28 from four short phrases and 22 from the
    // two names. The limit on the alliance's buffer therefore does not limit the whole reply.
    EXPECT_GT(reply.size(), 300U);
}

TEST_F(Corrask, TheUnbrokenGiveShipsOnceAMonth) {
    const struct {
        CalendarDate today;
        int nextMonth;
        int nextDay;
        int nextYear;
        int freePlaces;
        int says;
        int shipsAdded;
        std::vector<int> stored;
    } cases[] = {
        {{.day = 15, .month = 12, .year = 2160}, 0, 0, 0, 11, 12, 4, {1, 15, 6}},
        {{.day = 14, .month = 1, .year = 2161}, 1, 15, 6, 11, 14, 0, {1, 15, 6}},
        {{.day = 15, .month = 1, .year = 2161}, 1, 15, 6, 11, 12, 4, {2, 15, 6}},
        {{.day = 31, .month = 3, .year = 2156}, 0, 0, 0, 2, 13, 2, {4, 28, 1}},
        {{.day = 31, .month = 3, .year = 2156}, 0, 0, 0, 0, 11, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        reset();
        SetToday(c.today.day, c.today.month, c.today.year);
        SetState(State::CorraskRebelGiftMonth, c.nextMonth);
        SetState(State::CorraskRebelGiftDay, c.nextDay);
        SetState(State::CorraskRebelGiftYear, c.nextYear);
        // The filler ships are of the same race as the gift, so the count taken next is the base
        // for the ships added.
        LeavePlaces(Race::Corrask, c.freePlaces);
        const int before = Escorts(Race::Corrask);
        talk(CONV_CORRASK_REBEL, kSpace, {10, 29});
        const std::string when = std::to_string(c.today.day) + "." + std::to_string(c.today.month) + "." +
                                 std::to_string(c.today.year) + " with " + std::to_string(c.freePlaces) + " free";
        EXPECT_THAT(recorder.lines(), testing::ElementsAre(1, c.says, 30)) << when;
        EXPECT_EQ(Escorts(Race::Corrask) - before, c.shipsAdded) << when;
        // Month, day and year are compared as one list, in the order of the stored column, so a
        // failure prints all three.
        EXPECT_EQ((std::vector<int>{GetState(State::CorraskRebelGiftMonth), GetState(State::CorraskRebelGiftDay),
                                    GetState(State::CorraskRebelGiftYear)}),
                  c.stored)
            << when;
    }
}

// The number sent is the smaller of eight and the free places. If the Wellibo fleet is lost the
// ships are shared, with an odd one going to the rebels: three places give two rebels and one
// Wellibo. Otherwise all of them are rebels.
TEST_F(Corrask, AtTheFinalBattleTheUnbrokenSendUpToEightHalfOfThemTheWelliboTheySheltered) {
    const struct {
        bool welliboFell;
        int freePlaces;
        int said;
        int rebels;
        int wellibo;
    } cases[] = {{true, 11, 31, 4, 4},
                 {true, 3, 31, 2, 1},
                 {true, 1, 31, 1, 0},
                 {true, 0, 31, 0, 0},
                 // While the Wellibo fleet still flies there are no survivors among them to bring.
                 {false, 11, 35, 8, 0},
                 {false, 3, 35, 3, 0}};
    for (const auto& c : cases) {
        reset();
        ActivityWord = Activity{ActivityCode::FinalBattle};
        SetState(State::WelliboFleetLost, c.welliboFell ? 1 : 0);
        // Yib ships fill the places because they are neither of the races counted below, so those
        // counts hold just what the talk added.
        LeavePlaces(Race::Yib, c.freePlaces);
        talk(CONV_CORRASK_REBEL, kSpace, {});
        EXPECT_THAT(recorder.lines(), testing::ElementsAre(c.said)) << c.freePlaces;
        // The talk is a single phrase with no menu, which is why no replies are scripted.
        EXPECT_TRUE(recorder.menus.empty());
        EXPECT_EQ(Escorts(Race::CorraskRebels), c.rebels) << c.freePlaces;
        EXPECT_EQ(Escorts(Race::Wellibo), c.wellibo) << c.freePlaces;
    }
}

TEST_F(Corrask, InTheEndingTheThroneOnlyAttends) {
    ActivityWord = Activity{ActivityCode::GameWon};
    talk(CONV_CORRASK, kSpace, {});
    // With the game won, the descriptor leaves no battle pending, unlike in the other talks with
    // the Throne, so talk() queues no key press for a red alert.
    EXPECT_EQ(initBattle, 0);
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(75));
    EXPECT_EQ(fought, 0);
}

} // namespace

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
namespace {

// Has no TalkRecorder, so replies are chosen with keys on the screen as a player would choose
// them.
class CorraskOnScreen : public ScreenTest {
protected:
    CorraskOnScreen() {
        InitNewGameState();
        // The screens wait for their sounds to end, which they never do here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
    }
};

TEST_F(CorraskOnScreen, TheUnbrokenSpeakBesideTheirNobleAndOfferTheirReplies) {
    CloneRaceShip(Race::CorraskRebels, GameState.global.encounterQueue);
    // Passes each slept span on to the sound in milliseconds, so that sound time moves along with
    // the game's waits. It has to be in place before the conversation starts.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // The subtitles stand beside the noble, in the right half of the picture.
    constexpr Rect kSubtitles{{100, 30}, {140, 60}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    // Both flags are set inside the player's steps while the talk runs and checked after it.
    // Starting as false, they also fail the test if a step is never reached.
    bool subtitleShown = false;
    bool repliesShown = false;
    // The waits add up: the greeting is looked at after 1.5 seconds, the second page after 4 and
    // the replies after 16.5. The keys then move down three times to the fourth reply, which on a
    // first meeting is 29, the peaceful farewell.
    player.wait(1500)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("corrask_rebel_greeting");
        })
        .wait(2500)
        .then([] { KeepScreenPicture("corrask_rebel_second_page"); })
        .wait(12500)
        .then([&] {
            // Both colours must be found in the reply area at the same moment.
            repliesShown = ScreenShows(kReplies, Color{214, 214, 214}) && ScreenShows(kReplies, Color{0, 165, 165});
            KeepScreenPicture("corrask_rebel_replies");
        })
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN);
    // Starts at -1, so the 0 expected at the end can only come from OpenConversation's own return
    // value.
    int fought = -1;
    PlayOnGameThread([&] { fought = OpenConversation(CONV_CORRASK_REBEL); });
    EXPECT_TRUE(subtitleShown);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(fought, 0);
}

} // namespace
