/*
 * Runs the talking creature's conversation against scripted replies and checks the lines it
 * speaks, the menus it offers, the state fields it leaves and whether a battle follows. Most tests
 * go through talk(), which arms the recorder, fills or empties the encounter queue and opens the
 * conversation on the game thread, after which the recorder can be read. The final-battle test
 * calls the greeting directly, and the two screen tests at the end swap the recorded comm screen
 * for the real one and drive it with timed key presses. Game state is global, so reset() has to
 * run before each new scenario.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/utf8.h"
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

namespace {

using testing::ElementsAreArray;

// Names for the first argument of talk(), so that a call or table row tells which setting it plays
// in.
constexpr bool kAmongShips = true;
constexpr bool kAlone = false;

/// What the freeing writes, before it: all of it is undone or set.
const Fields kBeforeTheFreeing = {
    {State::TalkingPetAskedFor, 1}, {State::TizzekVisits, 3}, {State::TizzekHomeVisits, 2}, {State::PembrikPetTalk, 1}};
// The four fields that kBeforeTheFreeing sets to non-zero values are expected back at 0 here, so a
// freeing that left one alone would fail: TizzekVisits, for example, has to go from 3 to 0.
const Fields kFreed = {{State::TalkingPetFreed, 1},     {State::TalkingPetAboard, 1}, {State::TalkingPetAskedFor, 0},
                       {State::TizzekVisits, 0},        {State::TizzekHomeVisits, 0}, {State::PembrikPetTalk, 0},
                       {State::TalkingPetAmongShips, 0}};

// Takes the first list by value, so the shared constant passed in stays as it was. Entries are
// appended without merging: a field present in both lists would appear twice.
Fields Join(Fields a, const Fields& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TalkingPet : public ScreenTest {
protected:
    TalkingPet() { reset(); }
    // The final-battle and ending tests change this global, and reset() does not assign it itself.
    // Clearing it here keeps the next test from starting in their activity.
    ~TalkingPet() override { ActivityWord = Activity{}; }

    // Static and separate from the constructor because the looping tests call it again for each
    // row. The names and options are written after InitNewGameState(), so that setting up the new
    // state cannot replace them; the ship name must be a known one because a menu text quotes it.
    static void reset() {
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
    }

    /// Talks with the creature, among Tizzek ships or alone at a world; true when a battle followed.
    bool talk(bool amongShips, const std::vector<std::uint16_t>& replies) {
        // Must come before the conversation opens, since the recorder supplies the replies as well
        // as noting what is said.
        recorder.begin(replies);
        // The queue is emptied on both paths, so a ship from an earlier talk cannot turn a meeting
        // alone into one among ships.
        ResetLinkPool(GameState.global.encounterQueue);
        if (amongShips)
            CloneRaceShip(Race::Tizzek, GameState.global.encounterQueue);
        // The counter is compared with its value before the talk and not with zero, because one
        // test may hold several talks.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_TALKINGPET); });
        // A non-fatal check is needed here: the ASSERT macros return without a value and cannot be
        // used in a function that returns bool.
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }

    TalkRecorder recorder;
};

TEST_F(TalkingPet, EachMeetingGreetsAndEndsAsItsStateWants) {
    const struct Case {
        const char* what;
        Fields before;
        bool amongShips;
        // Reply numbers in the order they are given. An empty list means the creature speaks and
        // the talk ends without offering a menu.
        std::vector<std::uint16_t> replies;
        // The greeting comes first, then one line per reply, so three replies normally give four
        // lines. A battle adds a closing line: replies 6 and 8 give 1, 7, 9 and then 22. The
        // stronghold rows before the refit have no replies but two lines, 66 followed by 68 with
        // the bomb or 67 without it.
        std::vector<int> lines;
        // One menu per reply, and the reply must be among its entries. A used question gives way
        // to its successor or drops out: in the row that starts alone after the fight, answering
        // 28 puts 30 in its place, then 32 becomes 34 and 38 becomes 40. With TalkingPetBondKnown
        // set, 32 is followed by 36 instead.
        Menus menus;
        bool battle;
        // Only the fields listed are checked, so an empty list says nothing about the state.
        // Several rows pin where a counter stops: TalkingPetShipTalks goes from 2 to 3 but stays
        // at 4, and TalkingPetVelgorAsked goes from 6 to 7 while TalkingPetTizzekAsked stays at 7.
        Fields after;
    } cases[] = {
        {"the first meeting among the ships: a readable mind is given away",
         {{State::TizzekVisits, 2}},
         kAmongShips,
         {2, 10, 4},
         {1, 3, 12, 5},
         {{2, 10, 15}, {4, 10, 15}, {13, 4, 15}},
         false,
         {{State::TalkingPetShipTalks, 1},
          {State::TalkingPetMet, 1},
          {State::AbductionPending, 1},
          {State::TizzekVisits, 0}}},
        {"met before, a shielded mind: it sets the Tizzek on the ship",
         {{State::TalkingPetMet, 1}, {State::UmbrithDeviceAboard, 1}},
         kAmongShips,
         {6, 8},
         {1, 7, 9, 22},
         {{2, 6, 10, 15}, {8, 2, 10, 15}},
         true,
         {{State::AbductionPending, 0}, {State::TalkingPetShipTalks, 1}}},
        {"a later meeting among the ships gives a readable mind away at once",
         {{State::TalkingPetShipTalks, 2}},
         kAmongShips,
         {},
         {18},
         {},
         false,
         {{State::AbductionPending, 1}, {State::TalkingPetShipTalks, 3}}},
        {"from the fourth on the greeting stays, and a shielded mind is fought",
         {{State::TalkingPetShipTalks, 4}, {State::UmbrithDeviceAboard, 1}},
         kAmongShips,
         {},
         {20, 22},
         {},
         true,
         {{State::TalkingPetShipTalks, 4}}},
        {"alone after the fight, its questions, then the kind word frees it",
         Join(kBeforeTheFreeing, {{State::TalkingPetShipTalks, 1}, {State::UmbrithDeviceAboard, 1}}),
         kAlone,
         {24, 28, 32, 38, 26},
         {23, 25, 29, 33, 39, 27},
         {{24, 32, 38}, {28, 26, 32, 38}, {30, 26, 32, 38}, {30, 26, 34, 38}, {30, 26, 34, 40}},
         false,
         kFreed},
        {"told of its bond, it shows what it is and is freed by being seen",
         Join(kBeforeTheFreeing, {{State::TalkingPetBondKnown, 1}}),
         kAlone,
         {24, 32, 36, 38, 40, 43},
         {23, 25, 33, 37, 39, 41, 45},
         {{24, 32, 38}, {28, 26, 32, 38}, {28, 26, 36, 38}, {28, 26, 38}, {28, 26, 40}, {42, 43, 44}},
         false,
         kFreed},
        {"asked why it stays, it tells of what holds it",
         {},
         kAlone,
         {24, 32, 34, 26},
         {23, 25, 33, 35, 27},
         {{24, 32, 38}, {28, 26, 32, 38}, {28, 26, 34, 38}, {28, 26, 38}},
         false,
         {{State::TalkingPetBondSpoken, 1}, {State::TalkingPetFreed, 1}}},
        {"freed, without the device, its greetings start at the second",
         {{State::TalkingPetAboard, 1}},
         kAlone,
         {46, 80, 93},
         {56, 47, 81, 94},
         {{46, 80, 89, 93}, {80, 89, 93}, {89, 93}},
         false,
         {{State::TalkingPetFreedTalk, 2}, {State::TalkingPetTizzekAsked, 1}, {State::TalkingPetVelgorAsked, 1}}},
        {"freed, with the device, the first; its stories told to their last",
         {{State::TalkingPetAboard, 1},
          {State::UmbrithDeviceAboard, 1},
          {State::TalkingPetTizzekAsked, 7},
          {State::TalkingPetVelgorAsked, 6}},
         kAlone,
         {46, 80, 93},
         {55, 54, 87, 94},
         {{46, 80, 89, 93}, {80, 89, 93}, {89, 93}},
         false,
         {{State::TalkingPetFreedTalk, 1}, {State::TalkingPetTizzekAsked, 7}, {State::TalkingPetVelgorAsked, 7}}},
        {"with ships about, it talks them away; the last greeting stays",
         {{State::TalkingPetAboard, 1}, {State::TalkingPetFreedTalk, 7}, {State::TalkingPetAmongShips, 1}},
         kAmongShips,
         {78},
         {62, 79},
         {{78, 46, 80, 89, 93}},
         false,
         {{State::TalkingPetFreedTalk, 7}, {State::TalkingPetAmongShips, 0}}},
        {"freed, it says its bond is gone",
         {{State::TalkingPetAboard, 1}, {State::TalkingPetBondKnown, 1}, {State::TalkingPetBondSpoken, 1}},
         kAlone,
         {91, 93},
         {56, 92, 94},
         {{46, 80, 89, 91, 93}, {46, 80, 89, 93}},
         false,
         {{State::TalkingPetBondSpoken, 0}}},
        {"about itself, and what it is shown twice",
         {{State::TalkingPetAboard, 1}},
         kAlone,
         {89, 95, 103, 97, 99, 101},
         {56, 90, 96, 104, 98, 100, 102},
         {{46, 80, 89, 93}, {95, 103, 109}, {97, 103, 109}, {97, 105, 109}, {99}, {101}},
         false,
         {}},
        {"at the stronghold before the refit, fretting about the bomb",
         {{State::TalkingPetAboard, 1},
          {State::TalkingPetVisitPending, 1},
          {State::TalkingPetAmongShips, 1},
          {State::BombAboard, 1}},
         kAlone,
         {},
         {66, 68},
         {},
         false,
         {{State::TalkingPetVisitPending, 0}, {State::StrongholdFound, 1}, {State::TalkingPetAmongShips, 0}}},
        {"at the stronghold before the refit, without the bomb",
         {{State::TalkingPetAboard, 1}, {State::TalkingPetVisitPending, 1}, {State::FlagshipRefit, kRefitUnderWay}},
         kAlone,
         {},
         {66, 67},
         {},
         false,
         {{State::NexariBattleDecided, 0}}},
        {"after the refit it sends the guard ring away",
         {{State::TalkingPetAboard, 1}, {State::TalkingPetVisitPending, 1}, {State::FlagshipRefit, kRefitDone}},
         kAlone,
         {72, 76, 74},
         {65, 73, 77, 75},
         {{72, 76, 74}, {76, 74}, {74}},
         false,
         {{State::NexariBattleDecided, 1}, {State::TalkingPetVisitPending, 0}}},
        {"and says so if called there again",
         {{State::TalkingPetAboard, 1},
          {State::TalkingPetVisitPending, 1},
          {State::FlagshipRefit, kRefitDone},
          {State::NexariBattleDecided, 1}},
         kAlone,
         {},
         {112},
         {},
         false,
         {}},
    };
    for (const Case& c : cases) {
        // Without this, fields written by the previous row's talk would carry over and change the
        // greeting.
        reset();
        SetFields(c.before);
        // The talk happens inside this check, so the recorder checks below have to stay after it.
        EXPECT_EQ(talk(c.amongShips, c.replies), c.battle) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray(c.lines)) << c.what;
        const Menus menus = AllMenus(recorder);
        // Fatal because the loop below indexes menus up to this count. A failure here ends the
        // whole test, so the rows after it do not run.
        ASSERT_GE(menus.size(), c.menus.size()) << c.what;
        for (std::size_t i = 0; i < c.menus.size(); ++i)
            EXPECT_THAT(menus[i], ElementsAreArray(c.menus[i])) << c.what << ", menu " << i;
        // Catches a menu offered beyond the scripted replies, which the loop above would not look
        // at.
        EXPECT_EQ(menus.size(), c.replies.size()) << c.what;
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << c.what << ", bits " << field.first;
    }
}

TEST_F(TalkingPet, TheInvitationNamesTheFlagship) {
    talk(kAmongShips, {15});
    ASSERT_FALSE(recorder.menus.empty());
    // Index 1 is the second entry of the first menu, reply 10 in the table above, which carries
    // the ship's name.
    EXPECT_EQ(recorder.menus[0][1].text, "You could come with us aboard the Far Lantern. Would you like that?");

    // The longest name, in two-byte characters but one, stays whole.
    reset();
    // Seven characters of two bytes and one of a single byte make 15 bytes of UTF-8. A limit
    // counted too short, or a cut in the middle of a character, would show in the menu text.
    Utf8_Copy(GameState.flagship.shipName, "ØØØØØØØy");
    talk(kAmongShips, {15});
    ASSERT_FALSE(recorder.menus.empty());
    EXPECT_EQ(recorder.menus[0][1].text, "You could come with us aboard the ØØØØØØØy. Would you like that?");
}

// Entry 28 leads the second menu only when the creature has met the ship among the Tizzek and the
// device is aboard; otherwise 30 stands there. This holds for a race that is gone: in the table
// above, the row with no fields set is offered 28 although it has neither.
TEST_F(TalkingPet, AloneWithTheTizzekGoneItNeverAsksWhyItSetThemOnTheShip) {
    const struct {
        const char* what;
        int shipTalks;
        int device;
        bool offersWhy;
    } cases[] = {
        {"never met among the ships", 0, 1, false},
        {"met, but its mind was read", 1, 0, false},
        {"met, and fought for its shielded mind", 1, 1, true},
    };
    for (const auto& c : cases) {
        reset();
        // The race list is indexed by the Race value. The entry is looked up anew for each row,
        // after reset() has set up the state, and is changed in place.
        RaceListEntry* tizzek = GetLinkAt(GameState.global.raceList, static_cast<int>(Race::Tizzek));
        ASSERT_NE(tizzek, nullptr);
        tizzek->strength = 0;
        tizzek->alliance = Alliance::Gone;
        SetState(State::TalkingPetShipTalks, c.shipTalks);
        SetState(State::UmbrithDeviceAboard, c.device);
        talk(kAlone, {24, 26});
        // With the race gone the greeting is 111, where the table's meetings alone before the
        // freeing open with 23.
        EXPECT_EQ(recorder.lines().front(), 111) << c.what;
        const Menus menus = AllMenus(recorder);
        ASSERT_GE(menus.size(), 2U) << c.what;
        // The second menu is the one shown after reply 24, and only its first entry differs
        // between the rows.
        EXPECT_EQ(menus[1].front(), c.offersWhy ? 28 : 30) << c.what;
    }
}

/// At each time the screen plays the speech: the lines queued so far, and whether the creature's colour animation is
/// still held back.
std::vector<std::pair<std::size_t, bool>> plays;
// These live at file scope because the play hook is a plain function pointer, so the lambda put
// there cannot capture anything. This one points into the running test's fixture and is valid only
// while that test runs.
const TalkRecorder* listening = nullptr;
CommIo watching;
// The play function that was in place before, which the hook calls so that recording goes on as
// usual.
bool (*recordedPlay)(std::uint16_t) = nullptr;

TEST_F(TalkingPet, ItShowsItsColoursOnlyOnceItsLineHasBeenSaid) {
    // The list is global and would otherwise keep entries from an earlier run of the test.
    plays.clear();
    listening = &recorder;
    // A copy is changed, not the table in use, so every function except play stays as the
    // recorder's setup has it.
    watching = CurrentCommIo();
    recordedPlay = watching.play;
    watching.play = [](std::uint16_t page) {
        // Noted before the call is passed on, so the pair describes the moment the speech starts
        // and not what playing it changed.
        plays.emplace_back(listening->spoken.size(), ActiveConversation.ambient[16].has(CommAnimFlag::Disabled));
        return recordedPlay(page);
    };
    SetCommIo(&watching);
    SetState(State::TalkingPetAboard, 1);
    talk(kAlone, {89, 95, 97, 99, 101});
    SetCommIo(nullptr);
    EXPECT_THAT(recorder.lines(), ElementsAreArray({56, 90, 96, 98, 100, 102}));
    // The line that shows it (the fourth) is played out with the animation still held back; only then does it run.
    const auto firstShown = std::ranges::find(plays, false, &std::pair<std::size_t, bool>::second);
    // The two checks guard the step back below: there has to be at least one play with the
    // animation held back, and a later one with it released.
    ASSERT_NE(firstShown, plays.begin());
    ASSERT_NE(firstShown, plays.end());
    // Four lines queued are 56, 90, 96 and 98, so the line that answers reply 97 is the one being
    // played.
    EXPECT_EQ((firstShown - 1)->first, 4U) << "the play just before it had the line queued";
    EXPECT_TRUE(std::all_of(plays.begin(), firstShown, [](const auto& play) { return play.second; }));
}

// Skips talk() and calls the greeting itself. The line depends only on whether the computer
// fights, 63 if it does and 64 if not, and both rows must end with a battle and no menu.
TEST_F(TalkingPet, TheFinalBattleHasOneLineAndAlwaysTheBattle) {
    const struct {
        bool computerFlies;
        int line;
    } cases[] = {{true, 63}, {false, 64}};
    for (const auto& c : cases) {
        reset();
        ActivityWord = Activity{ActivityCode::FinalBattle};
        if (c.computerFlies)
            GameState.global.options.set(GameOption::ComputerFights);
        // Set to 1 so that the check for 0 at the end shows the greeting clearing it.
        SetState(State::TalkingPetAmongShips, 1);
        // The final battle opens on the red-alert screen; the greeting is what the talk from it says.
        ActiveConversation = *GetRaceCommDescriptor(CONV_TALKINGPET);
        // Fetching the descriptor already raises BattleFollows. It is put back to 0 next, so that
        // the later check for 1 can only be met by the greeting.
        EXPECT_EQ(GetState(State::BattleFollows), 1);
        SetState(State::BattleFollows, 0);
        // recorder.begin() is not called in this test, so the lines of the previous row have to be
        // dropped by hand.
        recorder.spoken.clear();
        ActiveConversation.greeting();
        EXPECT_THAT(recorder.lines(), ElementsAreArray({c.line})) << c.computerFlies;
        EXPECT_TRUE(recorder.menus.empty());
        EXPECT_EQ(GetState(State::BattleFollows), 1) << c.computerFlies;
        EXPECT_EQ(GetState(State::TalkingPetAmongShips), 0);
    }
}

TEST_F(TalkingPet, TheEndingHasOneLineAndNoBattle) {
    ActivityWord = Activity{ActivityCode::GameWon};
    // A ship is placed in the queue on purpose: even among the Tizzek, the ending must not lead to
    // a battle.
    EXPECT_FALSE(talk(kAmongShips, {}));
    EXPECT_THAT(recorder.lines(), ElementsAreArray({113}));
    EXPECT_TRUE(recorder.menus.empty());
}

} // namespace

namespace {

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
TEST_F(TalkingPet, TheScreenShowsItsFirstGreetingOverThePicture) {
    SetCommIo(nullptr); // the real screen, its keys and its sounds
    // Each sleep plays as many milliseconds of sound as the game sleeps, so speech and the timed
    // script advance together.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 2}, {ScreenWidth - 78, 30}};
    bool subtitleShown = false;
    // The whole script is queued before the conversation opens, because OpenConversation() returns
    // only when the talk is over. The picture and subtitle are sampled 1.5 seconds in, the replies
    // 15 seconds later.
    player.wait(1500)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("talkingpet_greeting");
        })
        .wait(15000)
        .then([] { KeepScreenPicture("talkingpet_replies"); })
        .tap(SDLK_UP)
        .tap(SDLK_RETURN);
    ResetLinkPool(GameState.global.encounterQueue);
    CloneRaceShip(Race::Tizzek, GameState.global.encounterQueue);
    OpenConversation(CONV_TALKINGPET);
    EXPECT_TRUE(subtitleShown);
    EXPECT_EQ(GetState(State::TalkingPetMet), 1);
}

} // namespace

namespace {

/// How many pixels of the area are of its pink fur, as it lets itself be seen.
int PinkPixels(const Rect& area) {
    int count = 0;
    for (const Color& pixel : ScreenPixels(area))
        count += pixel.r > 180 && pixel.r > pixel.g + 30 && pixel.b > pixel.g ? 1 : 0;
    return count;
}

TEST_F(TalkingPet, TheScreenRunsItsTrueColoursOnceAndGivesItsOwnBack) {
    SetCommIo(nullptr); // the real screen, its keys and its sounds
    SetState(State::TalkingPetAboard, 1);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // The area is 60 by 40, or 2400 pixels, so the 300 asked for below is an eighth of it.
    constexpr Rect kItsFur{{100, 60}, {60, 40}};
    int pinkBefore = 0;
    // Starts above any possible count for the area, so the first sample replaces it. If no sample
    // were taken, the check against pinkBefore would fail.
    int leastPink = 1 << 20;
    int pinkAfter = 0;
    const auto sample = [&] { leastPink = std::min(leastPink, PinkPixels(kItsFur)); };
    // The keys follow the menus of the freed creature: two steps down in 46, 80, 89, 93 reach 89,
    // then RETURN takes the first entry twice, 95 and 97. Reply 97 brings the line after which the
    // colours run.
    player.wait(6000)
        .then([&] { pinkBefore = PinkPixels(kItsFur); })
        .tap(SDLK_DOWN, 2)
        .tap(SDLK_RETURN)
        .wait(15000)
        .tap(SDLK_RETURN)
        .wait(12000)
        .tap(SDLK_RETURN)
        .wait(1800);
    // Twelve samples 200 ms apart cover a little over two seconds, and only the lowest count is
    // kept, so the test need not hit the exact moment of the change.
    for (int i = 0; i < 12; ++i)
        player.then(sample).wait(200);
    player.then([] { KeepScreenPicture("talkingpet_true_colours"); })
        .wait(6000)
        .then([&] { pinkAfter = PinkPixels(kItsFur); })
        .tap(SDLK_RETURN)
        .wait(12000)
        .tap(SDLK_RETURN)
        .wait(12000);
    OpenConversation(CONV_TALKINGPET);
    // The first check makes the other two meaningful, since they are relative to it. With 1000
    // pink pixels before, the lowest sample must be under 250 and the count afterwards above 750.
    EXPECT_GT(pinkBefore, 300);
    EXPECT_LT(leastPink, pinkBefore / 4);
    EXPECT_GT(pinkAfter, pinkBefore * 3 / 4);
}

} // namespace
