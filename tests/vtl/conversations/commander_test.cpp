/*
 * Plays scripted conversations with the starbase commander and checks her lines, the replies
 * offered and the changes to the game state. Each test sets state bits and flagship supplies
 * first, as these decide which greeting and replies come up, then opens the talk through
 * talkAgain. A TalkRecorder supplies the replies by phrase number and records lines, texts and
 * menus. The last test uses no recorder: it drives the real screen with timed key presses and
 * looks at pixels.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "support/utf8.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/speakers.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

using testing::ElementsAre;

constexpr std::size_t kReactorFuelClass = 6;

class Commander : public ScreenTest {
protected:
    Commander() {
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // One lander and plenty of fuel keep the replies that ask for either out of the menus,
        // unless a test lowers these numbers.
        GameState.flagship.landers = 1;
        GameState.flagship.fuel = 10000;
        SetState(State::TalkSite, kStarbaseSite);
    }
    ~Commander() override { ActivityWord = Activity{}; }

    // The site is set before each opening because a talk that ends normally clears it.
    void talkAgain() { SetState(State::TalkSite, kStarbaseSite), OpenConversation(CONV_COMMANDER); }
};

TEST_F(Commander, TheFirstMeetingInTheDarkSendsTheCrewForRadioactives) {
    TalkRecorder talk{60, 62, 69, 70};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(4, 8, 21, 24, 25));
    ASSERT_EQ(talk.menus.size(), 4U);
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(58, 60, 61));
    EXPECT_EQ(talk.menus[0][0].text, "This is the Far Lantern, home from survey.");
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(62, 63));
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(70, 69));
    // Phrase 69 was asked in the menu before and is not offered twice, so 70 is the one way left
    // to go.
    EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(70));
    EXPECT_EQ(GetState(State::StarbaseGreeted), 1);
    EXPECT_EQ(GetState(State::StarbasePowered), 0);
    EXPECT_EQ(GetState(State::BattleFollows), 0);
}

// Whichever way the captain leaves her first talk, she says what to bring, where it lies and what the ground does.
TEST_F(Commander, EveryWayOutOfTheFirstTalkGivesTheFirstErrand) {
    const struct {
        const char* name;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        int landers;
    } cases[] = {
        {"the ship named", {58, 70}, {4, 7, 25}, 1},
        {"home asked for", {61, 70}, {4, 21, 25}, 1},
        {"the war, then the way home", {60, 62, 70}, {4, 8, 21, 25}, 1},
        {"the war, then the families", {60, 63, 70}, {4, 8, 20, 25}, 1},
        {"the old base asked about", {58, 69, 70}, {4, 7, 24, 25}, 1},
        {"a lander given", {58, 89, 70}, {4, 7, 11, 25}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetState(State::StarbaseGreeted, 0);
        // Reply 89 comes up only with no lander aboard, so the last case starts at 0. It also uses
        // up the free lander: a later case without landers would be offered 90 instead.
        GameState.flagship.landers = c.landers;
        TalkRecorder talk{};
        talk.begin(c.replies);
        talkAgain();
        EXPECT_EQ(talk.lines(), c.lines);
        ASSERT_FALSE(talk.texts().empty());
        for (const char* told : {"radioactives", "Mercury", "Io", "Europa", "quakes", "fire"})
            EXPECT_THAT(talk.texts().back(), testing::HasSubstr(told));
        EXPECT_EQ(GetState(State::StarbasePowered), 0);
    }
}

// Once the strongbox is aboard, she no longer sends the crew to the Moon, and says what becomes of it.
TEST_F(Commander, TheStrongboxAboardIsSpokenOfInsteadOfTheMoon) {
    SetState(State::StarbaseGreeted, 1);
    SetState(State::MoonbaseTaken, 1);
    TalkRecorder talk{53, 54};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(5, 101, 1));

    GameState.flagship.minerals[kReactorFuelClass] = 10;
    // Unlike choose(), begin() drops the lines recorded so far, so the next check sees this talk
    // alone.
    talk.begin({55, 64, 74, 75, 79});
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(5, 18, 19, 22, 30, 100, 36));
    EXPECT_EQ(GetState(State::StarbasePowered), 1);
}

TEST_F(Commander, ALanderAndFuelAreGivenOnceFreeAndOnlyWhenMissing) {
    SetState(State::StarbaseGreeted, 1);
    GameState.flagship.landers = 0;
    GameState.flagship.fuel = 100;
    GameState.flagship.crew = 10;
    TalkRecorder talk{89, 91, 54};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(5, 11, 2, 1));
    ASSERT_EQ(talk.menus.size(), 3U);
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(89, 91, 54, 53));
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(54, 53));
    EXPECT_EQ(GameState.flagship.landers, 1);
    // The lander brings four crew with it, 10 + 4, and the fuel gift is 500 units, 100 + 500.
    EXPECT_EQ(GameState.flagship.crew, 14);
    EXPECT_EQ(GameState.flagship.fuel, 600U);
    EXPECT_EQ(GetState(State::FreeLanderGiven), 1);
    EXPECT_EQ(GetState(State::FreeFuelGiven), 1);

    // The second time the same needs get the other replies.
    GameState.flagship.landers = 0;
    GameState.flagship.fuel = 0;
    talk.choose({90, 54});
    talkAgain();
    // The first talk left menus 0 to 2 in the recorder, so the second talk's first menu is number
    // 3.
    EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(90, 93, 54, 53));
}

TEST_F(Commander, TheLitStationOffersFuelOnceFreeThenAgainWhenTheTanksRunLow) {
    SetState(State::StarbaseGreeted, 1);
    SetState(State::StarbasePowered, 1);
    // One unit below the limit of 200 at which fuel stops being offered. The gift of 500 then
    // makes 699, and the reply is gone from the next menu.
    GameState.flagship.fuel = 199;
    TalkRecorder talk{92, 77};
    talkAgain();
    ASSERT_EQ(talk.menus.size(), 2U);
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(92, 77, 76));
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(77, 76)) << "the tanks hold 699 now";
    EXPECT_EQ(std::ranges::count(talk.lines(), 2), 1);
    EXPECT_EQ(GameState.flagship.fuel, 699U);
    EXPECT_EQ(GetState(State::FreeFuelGiven), 1);

    GameState.flagship.fuel = 0;
    // The lines are cleared by hand because choose() keeps the record; the menus are kept, which
    // is why their numbers run on to 2 and 4.
    talk.spoken.clear();
    talk.choose({93, 98});
    talkAgain();
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(93, 98, 76));
    EXPECT_EQ(std::ranges::count(talk.lines(), 3), 1);
    EXPECT_EQ(GameState.flagship.fuel, 500U);

    // Exactly at the limit: 200 no longer counts as low.
    GameState.flagship.fuel = 200;
    talk.choose({98});
    talkAgain();
    EXPECT_THAT(Phrases(talk.menus[4]), ElementsAre(98, 76)) << "200 units are enough";
}

TEST_F(Commander, RadioactivesLightTheStationInTheMiddleOfHerSpeech) {
    SetState(State::StarbaseGreeted, 1);
    GameState.flagship.minerals[kReactorFuelClass] = 10;
    TalkRecorder talk{55, 67, 64, 74, 75, 77};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(5, 18, 19, 23, 22, 30, 29, 32));
    ASSERT_EQ(talk.menus.size(), 6U);
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(55, 56, 57));
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(64, 67));
    EXPECT_EQ(talk.menus[1][0].text, "I'm Captain Imre Solvay of the Far Lantern. And you?");
    // The group of the question just answered comes first.
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(71, 64));
    EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(74, 71));
    EXPECT_THAT(Phrases(talk.menus[5]), ElementsAre(77, 76));
    EXPECT_EQ(GetState(State::StarbasePowered), 1);
    EXPECT_EQ(GetState(State::CommanderSentAway), 1);
    // The running conversation itself is changed, not just the next one: the flicker is switched
    // off while she is still speaking.
    EXPECT_TRUE(ActiveConversation.ambient[2].has(CommAnimFlag::Disabled));

    // From now on the station is lit: no flicker, and the normal music.
    const ConversationDescriptor& next = *GetRaceCommDescriptor(CONV_COMMANDER);
    EXPECT_TRUE(next.ambient[2].has(CommAnimFlag::Disabled));
    EXPECT_EQ(next.musicFlags & kPlayAltMusic, 0U);
}

TEST_F(Commander, TheBriefingThenTheReturnNameTheAlliance) {
    SetState(State::StarbaseGreeted, 1);
    SetState(State::StarbasePowered, 1);
    SetState(State::MoonbaseTaken, 1);
    TalkRecorder talk{80, 82};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(33, 37, 34));
    // This bit carries over to the second talk, which opens with the return from battle because of
    // it and clears it again.
    EXPECT_EQ(GetState(State::ZuvenneAmbush), 1);

    talk.spoken.clear();
    talk.choose({50, 87});
    talkAgain();
    EXPECT_THAT(talk.texts(),
                ElementsAre("You came back. And in one piece.\nThe Zuvenne have watched us for years.\n"
                            "Now they have seen you win. So have I.\nAre you ready to lead this?",
                            "Tired is honest. I'll take tired.",
                            "Then it needs a name.\nPeople follow names, Captain. Choose one.",
                            "The Imre Solvay Alliance.", " Vain, Captain.\nStill, they will know whom to blame.",
                            "Now go and earn it."));
    // After the appended end of the name, the speech track goes on with that page for her remark.
    EXPECT_THAT(talk.lines(), ElementsAre(35, 46, 12, 16, 99, 49));
    EXPECT_THAT(Phrases(talk.menus.back()), ElementsAre(84, 85, 86, 87));
    EXPECT_EQ(talk.menus.back()[3].text, "the Imre Solvay Alliance");
    EXPECT_EQ(GetState(State::ZuvenneAmbush), 0);
    EXPECT_EQ(GetState(State::AllianceFounded), 1);
    // The names count from 0: the replies 84 to 87 stand for 0 to 3, so choosing 87 stores 3.
    EXPECT_EQ(GetState(State::AllianceName), 3);
}

} // namespace

namespace {

// Looks for an exact match of the colour in at least one pixel; a blended or slightly different
// shade does not count.
bool Shows(const Rect& area, Color color) {
    const std::vector<Color> pixels = ScreenPixels(area);
    return std::ranges::find(pixels, color) != pixels.end();
}

TEST_F(Commander, TheScreenShowsHerRepliesAndASummaryOfWhatSheSaid) {
    SetState(State::StarbaseGreeted, 1);
    SetState(State::StarbasePowered, 1);
    // The sound only moves on when it is played, so each sleep of the game plays the same length
    // of sound. Without this the speech would not reach its end.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    constexpr Rect kPictureCorner{{8, 11}, {4, 4}};
    bool repliesShown = false;
    bool summaryShown = false;
    // The whole script is queued before the talk opens, because OpenConversation returns only when
    // the talk is over. The pixels must be sampled in the callbacks, while the screen is still up.
    player.wait(10000)
        .then([&] {
            repliesShown = Shows(kReplies, Color{214, 214, 214}) && Shows(kReplies, Color{0, 165, 165});
        })
        .tap(SDLK_ESCAPE)
        .wait(500)
        .then([&] {
            summaryShown = Shows(kPictureCorner, Color{0, 41, 0});
        })
        .tap(SDLK_ESCAPE)
        .wait(1000)
        .tap(SDLK_RETURN);
    OpenConversation(CONV_COMMANDER);
    EXPECT_TRUE(repliesShown);
    EXPECT_TRUE(summaryShown);
    EXPECT_TRUE(player.finished());
    // Shows that the last Return reached the menu and chose a reply, and that the talk did not
    // just break off.
    EXPECT_EQ(GetState(State::CommanderSentAway), 1);
}

} // namespace
