/*
 * Plays scripted conversations with the Olvasti and checks the lines spoken, the replies offered
 * and the state bits left behind. Most tests set the story bits, call talk() with the phrase
 * numbers to choose, and read the result back from the recorder. Two tests at the end remove the
 * recorder's screen with SetCommIo(nullptr) and drive the real one with timed keys. The game
 * state, activity, speech volume and comm interface are all global, so they must be set before a
 * talk opens, and a later talk in the same test sees what an earlier one changed.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/color_map.h"
#include "support/options.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

using testing::ElementsAreArray;

// Members are initialised before the constructor body runs, so the recorder exists and the old
// speech volume is saved by the time reset() changes the globals.
class Olvasti : public ScreenTest {
protected:
    Olvasti() { reset(); }
    ~Olvasti() override {
        // The ending test sets this to GameWon; left so, it would decide how the next test in the
        // same process greets.
        ActivityWord = Activity{};
        speechVolumeScale = speechVolume;
    }

    /// A new game, talked with the speech on.
    static void reset() {
        speechVolumeScale = 1.0F;
        // The names and options go in after the new game is set up, so nothing it initialises can
        // replace them. Speech is governed apart from these two options, by speechVolumeScale.
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
    }

    /// Talks with the Olvasti from orbit of their world; true when the talk ended in a battle.
    bool talk(const std::vector<std::uint16_t>& replies) {
        // Starts a fresh record as well as giving the replies: after a second talk in one test,
        // lines() and the menus hold that talk alone.
        recorder.begin(replies);
        // Emptied first, so that a second talk in the same test meets one Olvasti ship and not
        // two.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Olvasti, GameState.global.encounterQueue);
        SetState(State::TalkSite, kWorldSite);
        // The battle counter is global and keeps its value between talks, so a battle shows as a
        // change across this one.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_OLVASTI); });
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }

    TalkRecorder recorder;
    // Read before reset() sets the scale to 1, so the destructor puts back the value found at the
    // start and not the one the test used.
    const float speechVolume = speechVolumeScale.load();
};

TEST_F(Olvasti, EachStageGreetsAsItShouldAndEveryTalkEndsInPeace) {
    // Each case starts from a new game with its "before" bits laid over it. Only the bits named in
    // "after" are checked, so an empty list there says nothing about the bits; the lines, the
    // menus and the peaceful end are still compared.
    const struct Case {
        const char* what;
        Fields before;
        std::vector<std::uint16_t> replies;
        // Phrases spoken, in order, and one reply may bring several. In the first case 1 is the
        // greeting, reply 9 brings 12 and 17, reply 18 brings 19, and the goodbye 54 brings 55.
        std::vector<int> lines;
        // One list of offered phrases for each reply chosen, in the order shown on screen. The
        // first case chooses 9, 18 and 54, so it has three lists, and each reply must appear in
        // the list of its own turn.
        Menus menus;
        Fields after;
    } cases[] = {
        {"the first meeting: the captain's names, then a question and goodbye",
         {},
         {9, 18, 54},
         {1, 12, 17, 19, 55},
         {{5, 7, 9, 15}, {18, 20, 22, 24}, {36, 42, 48, 54}},
         {{State::OlvastiStageGreetings, 1}}},
        {"asking after their happiness takes away the offer of help",
         {},
         {5, 22, 20, 54},
         {1, 6, 17, 23, 21, 55},
         {{5, 7, 9, 15}, {18, 20, 22, 24}, {18, 20}, {36, 42, 48, 54}},
         {}},
        {"a line of questions answered to its end, its next step always first",
         {{State::OlvastiStageGreetings, 1}},
         {36, 38, 40, 54},
         {2, 37, 39, 41, 55},
         {{36, 42, 48, 54}, {38, 42, 48, 54}, {40, 42, 48, 54}, {42, 48, 54}},
         {{State::OlvastiMemoryTalk, 3}, {State::OlvastiStageGreetings, 2}}},
        {"the last Reshpa question tells of their eggs",
         {{State::OlvastiStageGreetings, 3}, {State::OlvastiReshpaTalk, 2}},
         {46, 54},
         {4, 47, 55},
         {{36, 46, 48, 54}, {36, 48, 54}},
         {{State::ReshpaEggsTold, 1}, {State::OlvastiReshpaTalk, 3}, {State::OlvastiStageGreetings, 3}}},
        {"the Reshpa's own word, carried back, makes them ask for proof",
         {{State::OlvastiStageGreetings, 2}, {State::EggCaseWorldsKnown, 2}, {State::ReshpaEggsTold, 1}},
         {26, 28, 30, 54},
         {3, 27, 29, 31, 55},
         {{26, 36, 42, 48, 54}, {28, 36, 42, 48, 54}, {30, 36, 42, 48, 54}, {36, 42, 48, 54}},
         {{State::EggCaseWorldsKnown, 3}, {State::OlvastiProofAsked, 1}}},
        {"a case aboard is shown, and the key given in the same talk",
         {{State::OlvastiStageGreetings, 2}, {State::EggCaseWorldsKnown, 3}, {State::ThirdEggCaseAboard, 1}},
         {32, 34, 57, 59, 97, 64},
         {3, 33, 35, 58, 60, 63, 98, 67},
         {{32, 36, 42, 48, 54},
          {34, 36, 42, 48, 54},
          {57, 97, 99},
          {59, 97, 99},
          {64, 65, 66, 97, 99},
          {64, 65, 66, 99}},
         {{State::EggCaseShown, 1},
          {State::OlvastiStageGreetings, 0},
          {State::VaultKeyGiven, 1},
          {State::VaultKeyAboard, 1}}},
        {"the captain who has seen the sealed door asks for its key",
         {{State::OlvastiStageGreetings, 3},
          {State::EggCaseWorldsKnown, 3},
          {State::FirstEggCaseAboard, 1},
          {State::SealedVaultSeen, 1}},
         {32, 34, 57, 61, 66},
         {4, 33, 35, 58, 62, 63, 67},
         {{32, 36, 42, 48, 54}, {34, 36, 42, 48, 54}, {57, 97, 99}, {61, 97, 99}, {64, 65, 66, 97, 99}},
         {{State::VaultKeyGiven, 1}, {State::VaultKeyAboard, 1}}},
        {"without a case they say where one lies, once",
         {{State::OlvastiStageGreetings, 1}, {State::EggCaseWorldsKnown, 3}, {State::OlvastiProofAsked, 1}},
         {54},
         {2, 55},
         {{36, 42, 48, 54}},
         {}},
        {"the key given, they wait for the vault to be opened",
         {{State::EggCaseShown, 1}},
         {92, 95},
         {90, 93, 96},
         {{92, 95}, {95}},
         {{State::OlvastiStageGreetings, 1}}},
        {"and go on waiting",
         {{State::EggCaseShown, 1}, {State::OlvastiStageGreetings, 1}},
         {95},
         {91, 96},
         {{92, 95}},
         {{State::OlvastiStageGreetings, 1}}},
        {"the archive read, they tell the way to the Cradle",
         {{State::EggCaseShown, 1}, {State::VaultArchiveRead, 1}, {State::OlvastiStageGreetings, 1}},
         {73},
         {68, 74},
         {{71, 73}},
         {{State::CradleWayKnown, 1}, {State::OlvastiStageGreetings, 0}}},
        {"until the Reshpa go, they ask whether they have been told",
         {{State::EggCaseShown, 1}, {State::VaultArchiveRead, 1}, {State::CradleWayKnown, 1}},
         {102, 104},
         {101, 103, 105},
         {{102, 104}, {104}},
         {{State::OlvastiStageGreetings, 0}}},
        {"the Reshpa gone, they join the alliance",
         {{State::CradleWayKnown, 1}, {State::ReshpaWithdrawn, 1}},
         {79, 83, 88},
         {75, 80, 84, 89},
         {{81, 79, 83, 88}, {81, 83, 88}, {81, 88}},
         {{State::OlvastiStageGreetings, 1}, {State::OlvastiAlliedQuestion, 1}}},
        {"allies who have shown their sky tell the last of what they see",
         {{State::ReshpaWithdrawn, 1},
          {State::OlvastiStageGreetings, 3},
          {State::OlvastiAlliedQuestion, 3},
          {State::OlvastiSkyShown, 1}},
         {81, 83, 88},
         {77, 82, 87, 89},
         {{81, 79, 83, 88}, {79, 83, 88}, {79, 88}},
         {{State::OlvastiStageGreetings, 3}, {State::OlvastiAlliedQuestion, 3}}},
    };
    for (const Case& c : cases) {
        // The fixture is built once for the whole table, so without this the stage counters and
        // bits of one case would run on into the next.
        reset();
        SetFields(c.before);
        EXPECT_FALSE(talk(c.replies)) << c.what;
        EXPECT_THAT(recorder.lines(), ElementsAreArray(c.lines)) << c.what;
        const Menus menus = AllMenus(recorder);
        // The last turn offers nothing: it is the one that ends the talk.
        ASSERT_GE(menus.size(), c.menus.size()) << c.what;
        // The loop follows the expected menus, and the assertion above it keeps menus[i] inside
        // the recorded ones.
        for (std::size_t i = 0; i < c.menus.size(); ++i)
            EXPECT_THAT(menus[i], ElementsAreArray(c.menus[i])) << c.what << ", menu " << i;
        // Closes what the loop leaves open: a talk that offered one turn more than the case has
        // replies would pass the loop but fail here.
        EXPECT_EQ(menus.size(), c.replies.size()) << c.what;
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << c.what << ", bits " << field.first;
        EXPECT_EQ(GetState(State::BattleFollows), 0) << c.what;
    }
    // Reads what the last case left. That case opens with greeting 77, not 75, so it makes no
    // alliance. The case before it did open with 75, so this also shows that reset() ends an
    // alliance already made.
    EXPECT_EQ(RaceFleetOp(Race::Olvasti, FleetOp::GetAlliance), static_cast<int>(Alliance::NotAllied));
}

// The alliance comes with greeting 75, spoken at stage 0, and not with the withdrawal of the
// Reshpa alone: at stage 1 the same short talk leaves them unallied.
TEST_F(Olvasti, OnlyTheFirstAlliedGreetingMakesThemAllies) {
    SetState(State::ReshpaWithdrawn, 1);
    SetState(State::OlvastiStageGreetings, 1);
    talk({88});
    EXPECT_EQ(RaceFleetOp(Race::Olvasti, FleetOp::GetAlliance), static_cast<int>(Alliance::NotAllied));
    // Only the stage is put back. ReshpaWithdrawn stays set from above, so the stage is what the
    // test varies between its two talks.
    SetState(State::OlvastiStageGreetings, 0);
    talk({88});
    EXPECT_THAT(recorder.lines(), ElementsAreArray({75, 89}));
    EXPECT_EQ(RaceFleetOp(Race::Olvasti, FleetOp::GetAlliance), static_cast<int>(Alliance::Allied));
}

TEST_F(Olvasti, WithoutSpeechTheNamesAreWrittenIntoTheirAnswer) {
    // Must follow the fixture's constructor, whose reset() turned the speech on.
    speechVolumeScale = 0.0F;
    talk({9, 18, 54});
    // The middle is appended to the names' page, and the speech track goes on with that page for the end.
    EXPECT_THAT(recorder.lines(), ElementsAreArray({1, 12, 14, 17, 19, 55}));
    // The texts run parallel to the lines: texts[1] belongs to phrase 12 and texts[2] to 14. Read
    // together they give "Imre Solvay, of the Far Lantern. Both are kept now", so the full stop
    // comes from 14.
    const std::vector<std::string> texts = recorder.texts();
    EXPECT_THAT(texts[1], testing::EndsWith("everything. Imre Solvay, of the Far Lantern"));
    EXPECT_THAT(texts[2], testing::StartsWith(". Both are kept now"));
    ASSERT_FALSE(recorder.menus.empty());
    // The third reply of the first menu, phrase 9, with both names filled in.
    EXPECT_EQ(recorder.menus[0][2].text, "I am Captain Imre Solvay of the Far Lantern, from Earth.");
}

/// Whether a colour transform runs each time the screen is asked to play the speech, and up to which page.
std::vector<std::pair<std::uint16_t, bool>> plays;
// At namespace scope because the replacement for play captures nothing and must reach its data
// through globals, and because the interface is installed by address and has to outlive the call
// that installs it.
CommIo watching;
bool (*recordedPlay)(std::uint16_t) = nullptr;

void WatchTheColours() {
    plays.clear();
    watching = CurrentCommIo();
    // Saved before play is replaced. Read afterwards, it would hold the replacement, which would
    // then call itself without end.
    recordedPlay = watching.play;
    watching.play = [](std::uint16_t page) {
        // Whether a transform began since the last play; each play starts from settled colours.
        plays.emplace_back(page, XFormColorMap_step());
        // Comes after the step has been noted. Finishing the transforms first would leave nothing
        // to step, and no play would be marked as having one.
        CMap_FinishAll();
        return recordedPlay(page);
    };
    SetCommIo(&watching);
}

TEST_F(Olvasti, TheirSkyFadesInUnderTheSecondLineAndBackUnderTheLast) {
    SetState(State::EggCaseShown, 1);
    SetState(State::VaultArchiveRead, 1);
    WatchTheColours();
    talk({71, 115, 117, 119, 121, 123, 125, 127});
    EXPECT_THAT(recorder.lines(), ElementsAreArray({68, 72, 108, 116, 118, 120, 122, 124, 126, 128, 129, 130}));
    EXPECT_THAT(AllMenus(recorder), ElementsAreArray<std::vector<std::uint16_t>>({{71, 73},
                                                                                  {115, 109, 111, 113},
                                                                                  {117, 109, 111, 113},
                                                                                  {119, 109, 111, 113},
                                                                                  {121, 123, 125},
                                                                                  {123, 125},
                                                                                  {125},
                                                                                  {127}}));
    EXPECT_EQ(GetState(State::OlvastiShowingTheirSky), 0);
    EXPECT_EQ(GetState(State::OlvastiSkyShown), 1);
    // The first answer plays with the colours still; the fade starts after it. The fade back waits for two lines.
    const auto firstLineOut = std::ranges::find(plays, std::pair<std::uint16_t, bool>{1, false});
    ASSERT_NE(firstLineOut, plays.end());
    // The next entry is read below, so it has to exist as well as the one found.
    ASSERT_NE(firstLineOut + 1, plays.end());
    EXPECT_TRUE((firstLineOut + 1)->second) << "the fade runs under the second line";
    // The search needs both values to match, so a play up to page 2 with colours moving is passed
    // over.
    const auto twoLinesOut = std::ranges::find(plays, std::pair<std::uint16_t, bool>{2, false});
    ASSERT_NE(twoLinesOut, plays.end());
    ASSERT_NE(twoLinesOut + 1, plays.end());
    EXPECT_TRUE((twoLinesOut + 1)->second) << "the fade back runs under the last line";
    SetCommIo(nullptr);
}

TEST_F(Olvasti, AlliesShowTheirSkyAgainUntilTheyHaveTakenItBack) {
    SetState(State::ReshpaWithdrawn, 1);
    SetState(State::OlvastiStageGreetings, 1);
    talk({81, 106, 113});
    EXPECT_THAT(recorder.lines(), ElementsAreArray({76, 82, 107, 108, 114, 129, 130}));
    // The second menu of the first talk has 106, the offer to see their sky. Taking it and then
    // 113 ends in 129 and 130, the same closing lines as in the test above.
    const Menus menus = AllMenus(recorder);
    ASSERT_GE(menus.size(), 2U);
    EXPECT_THAT(menus[1], ElementsAreArray({106, 79, 83, 88}));
    EXPECT_EQ(GetState(State::OlvastiSkyShown), 1);

    // No reset() comes between, so OlvastiSkyShown is still 1 from the first talk, and 106 is gone
    // from the same place in the menu.
    talk({81, 88});
    ASSERT_EQ(AllMenus(recorder).size(), 2U);
    EXPECT_THAT(AllMenus(recorder)[1], ElementsAreArray({79, 83, 88}));
}

TEST_F(Olvasti, TheEndingHasOneLine) {
    // The activity alone selects this line. No reply is offered, and the greeting stage does not
    // move on as it does after a first meeting.
    ActivityWord = Activity{ActivityCode::GameWon};
    talk({});
    EXPECT_THAT(recorder.lines(), ElementsAreArray({131}));
    EXPECT_TRUE(recorder.menus.empty());
    EXPECT_EQ(GetState(State::OlvastiStageGreetings), 0);
}

TEST_F(Olvasti, TheLongestNamesStayWholeInTheIntroduction) {
    // Fifteen bytes each, the most a name holds, in two-byte characters but one.
    Utf8_Copy(GameState.flagship.commanderName, "ÆÆÆÆÆÆÆx");
    // Seven two-byte letters and one single byte make 15. A buffer one byte too small would lose
    // the closing x or y, and the comparison below would show it.
    Utf8_Copy(GameState.flagship.shipName, "ØØØØØØØy");
    talk({9, 18, 54});
    ASSERT_FALSE(recorder.menus.empty());
    EXPECT_EQ(recorder.menus[0][2].text, "I am Captain ÆÆÆÆÆÆÆx of the ØØØØØØØy, from Earth.");
}

} // namespace

namespace {

// With VANTREL_PICTURES naming a folder, the comm screen is also written there as PNG files.
TEST_F(Olvasti, TheScreenShowsTheirFirstGreetingOverThePicture) {
    SetCommIo(nullptr); // the real screen, its keys and its sounds
    // Hands the length of each sleep to the sound, so that speech and screen time move on
    // together.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 2}, {ScreenWidth - 78, 30}};
    bool subtitleShown = false;
    // The whole script is queued before the conversation opens and runs while it is open. The
    // subtitle is therefore looked for inside a step and kept in a local, since the greeting is
    // gone once OpenConversation returns.
    player.wait(1500)
        .then([&] {
            subtitleShown = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("olvasti_greeting");
        })
        .wait(12000)
        .then([] { KeepScreenPicture("olvasti_replies"); })
        .tap(SDLK_DOWN, 3)
        .tap(SDLK_RETURN)
        .wait(20000)
        .then([] { KeepScreenPicture("olvasti_answer"); })
        .tap(SDLK_RETURN)
        .wait(20000)
        .tap(SDLK_UP)
        .tap(SDLK_RETURN)
        .wait(10000);
    // talk() is not used here, so the site has to be set by hand.
    SetState(State::TalkSite, kWorldSite);
    OpenConversation(CONV_OLVASTI);
    EXPECT_TRUE(subtitleShown);
    EXPECT_EQ(GetState(State::OlvastiStageGreetings), 1);
}

} // namespace

namespace {

/// How many pixels of the area are clearly blue: the Olvasti sea, in their colours as a stranger sees them.
int BluePixels(const Rect& area) {
    int count = 0;
    // Blue must lead red by more than 40 and green by more than 10. A pixel of 60, 100, 120
    // counts, since 120 is above both 100 and 110; a greyish 90, 95, 110 does not, since 110 is
    // below 130.
    for (const Color& pixel : ScreenPixels(area))
        count += pixel.b > pixel.r + 40 && pixel.b > pixel.g + 10 ? 1 : 0;
    return count;
}

TEST_F(Olvasti, TheScreenTurnsToTheGreyOfTheirSkyAndBack) {
    SetCommIo(nullptr); // the real screen, its keys and its sounds
    SetState(State::EggCaseShown, 1);
    SetState(State::VaultArchiveRead, 1);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kTheirWorld{{40, 60}, {50, 50}};
    int blueBefore = 0;
    int blueUnderTheirSky = 0;
    int blueAfter = 0;
    // Return takes the first reply, 71, which brings their sky. Three Downs in the next menu, 115,
    // 109, 111, 113, reach 113, which gives it back. Each count waits nine seconds after its key,
    // so that the fade is over.
    player.wait(1500)
        .then([&] { blueBefore = BluePixels(kTheirWorld); })
        .wait(25000)
        .tap(SDLK_RETURN)
        .wait(9000)
        .then([&] {
            blueUnderTheirSky = BluePixels(kTheirWorld);
            KeepScreenPicture("olvasti_their_sky");
        })
        .wait(12000)
        .tap(SDLK_DOWN, 3)
        .tap(SDLK_RETURN)
        .wait(9000)
        .then([&] {
            blueAfter = BluePixels(kTheirWorld);
            KeepScreenPicture("olvasti_sky_given_back");
        })
        .wait(20000);
    OpenConversation(CONV_OLVASTI);
    // The area holds 2,500 pixels, so more than a fifth must be blue at first; otherwise the two
    // ratios below would compare next to nothing. With 1,000 blue pixels at first, fewer than 100
    // may remain under their sky and more than 500 must return.
    EXPECT_GT(blueBefore, 500);
    EXPECT_LT(blueUnderTheirSky, blueBefore / 10);
    EXPECT_GT(blueAfter, blueBefore / 2);
    EXPECT_EQ(GetState(State::OlvastiSkyShown), 1);
}

} // namespace
