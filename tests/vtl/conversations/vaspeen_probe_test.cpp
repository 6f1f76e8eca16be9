/*
 * Checks the talk with a Vaspeen probe in space: one question is answered, and then it samples the
 * ship, which means a battle. The fixture's meet clears the state, queues one probe, answers the
 * red alert and runs the talk. On the way it puts KeepNumbers in front of the current queue
 * function, so that spoken numbers are kept in a global list while all pieces still go on to the
 * recorder. A recorder must therefore be in place before meet is called.
 */
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/state_bits.h"

namespace {

/// Each number said, as "digits shown: clips spoken".
std::vector<std::string> numbers;
// The altered copy of the IO and the queue function it stands in front of. Both are globals, as
// the hook is a plain function without an object of its own.
CommIo numberIo;
void (*recordPiece)(const SpokenPiece&) = nullptr;

// Notes each number as shown and as spoken. A clip is cut down to its file name, giving for
// example "018: eighteen.ogg". For a clip without a slash rfind gives npos, and adding 1 wraps to
// 0, so the whole name is kept.
void KeepNumbers(const SpokenPiece& piece) {
    if (piece.kind == SpokenPiece::Kind::Number) {
        std::string& number = numbers.emplace_back(std::string{piece.text} + ":");
        for (const std::string_view clip : piece.clips)
            number.append(" ").append(clip.substr(clip.rfind('/') + 1));
    }
    // Outside the test for numbers, so that pieces of the other kinds reach the recorder as well.
    recordPiece(piece);
}

class VaspeenProbe : public EncounterTest {
protected:
    ~VaspeenProbe() override {
        SetCommIo(nullptr);
        // A global that the talk after the recall sets; left standing, it would carry over into
        // later tests.
        SkipBattleFlag = false;
    }

    /// A fresh meeting with one probe in hyperspace, answered at the red alert by talking; true when a battle
    /// followed the talk.
    bool meet(const Fields& state) {
        GameState.bits.fill(0);
        SetFields(state);
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Vaspeen);
        // The list is global, so it is emptied for each meeting to hold that meeting's numbers
        // only.
        numbers.clear();
        // Hooks in only when the hook is not there already. Done twice, recordPiece would be
        // KeepNumbers itself, and the first piece would call it without end. A test that meets
        // twice with one recorder depends on this.
        if (CurrentCommIo().queue != KeepNumbers) {
            numberIo = CurrentCommIo();
            recordPiece = numberIo.queue;
            numberIo.queue = KeepNumbers;
            SetCommIo(&numberIo);
        }
        // Scripted without asking the init, unlike in talks that may open in peace: each meeting
        // here starts with the red alert, and finished below would fail if it did not come.
        player.wait(1000).tap(SDLK_RETURN);
        const int before = BattlesFought;
        OpenConversation(CONV_VASPEEN_PROBE);
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }
};

// Five lines of questions, each with a counter that picks its wording. At 0 they offer 9, 17, 25,
// 35, 43; with ProbePurposeTalk at 1 the second becomes 18. At 3, the last step, ProbeNumbersTalk
// offers 46 and stays there. The greeting is one more than ProbeMeetings, 0 giving 1 and 7 giving
// 8, and that count stops at 7. Only the line asked about moves on.
TEST_F(VaspeenProbe, OneAnswerAMeetingAndThenItSamplesTheShip) {
    const struct {
        const char* meeting;
        Fields state;
        std::uint16_t reply;
        std::vector<int> lines;
        Menus menus;
        Fields after;
    } cases[] = {
        {"the first meeting",
         {},
         9,
         {1, 13, 51},
         {{9, 17, 25, 35, 43}},
         {{State::ProbeMeetings, 1}, {State::ProbeIdentityTalk, 1}, {State::VaspeenProbeAnswered, 1}}},
        {"a later question of another line",
         {{State::ProbeMeetings, 2}, {State::ProbePurposeTalk, 1}},
         18,
         {3, 22, 51},
         {{9, 18, 25, 35, 43}},
         {{State::ProbeMeetings, 3}, {State::ProbePurposeTalk, 2}, {State::ProbeIdentityTalk, 0}}},
        {"every counter at its last step stays there",
         {{State::ProbeMeetings, 7},
          {State::ProbeIdentityTalk, 3},
          {State::ProbePurposeTalk, 3},
          {State::ProbeCourseTalk, 3},
          {State::ProbeSamplingTalk, 3},
          {State::ProbeNumbersTalk, 3}},
         46,
         {8, 50, 51},
         {{12, 20, 28, 38, 46}},
         {{State::ProbeMeetings, 7}, {State::ProbeNumbersTalk, 3}, {State::ProbeSamplingTalk, 3}}},
        {"the sampling line",
         {{State::ProbeSamplingTalk, 1}},
         36,
         {1, 40, 51},
         {{9, 17, 25, 36, 43}},
         {{State::ProbeSamplingTalk, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meeting);
        TalkRecorder recorder{c.reply};
        EXPECT_TRUE(meet(c.state));
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(c.lines));
        EXPECT_EQ(AllMenus(recorder), c.menus);
        // The battle has to be a real one here; only the talk after the recall may have it
        // skipped.
        EXPECT_FALSE(SkipBattleFlag);
        ExpectFields(c.after);
    }
}

// The map position is turned into star units with one decimal, y before x. On the x axis 159744
// makes 1000.0 units, from minus 033.3 to plus 966.7. On the y axis 576 makes 3.0, from minus
// 018.7 to minus 015.7. No difference at all counts as plus.
TEST_F(VaspeenProbe, ItTellsTheFlagshipsPositionFromTheVaspeenStarWithOneDecimal) {
    const struct {
        const char* where;
        std::int32_t x;
        std::int32_t y;
        std::string page;
        // Four numbers a page: whole part and decimal of y, then of x. Leading zeros are shown but
        // not spoken, so 018 is "eighteen" and 033 "thirty three", while 000 is a single "zero".
        std::vector<std::string> numbers;
    } cases[] = {
        {"at the corner of the map, left of and below their star",
         0,
         0,
         "Vessel position, from the makers' star: y minus 018.7, x minus 033.3",
         {"018: eighteen.ogg", "7: seven.ogg", "033: thirty.ogg three.ogg", "3: three.ogg"}},
        // Near the far edge x times 6250 nears 10^9: the sum is taken wide.
        {"at the far corner",
         159744,
         191981,
         "Vessel position, from the makers' star: y plus 981.2, x plus 966.7",
         {"981: nine.ogg hundred.ogg eighty.ogg one.ogg", "2: two.ogg", "966: nine.ogg hundred.ogg sixty.ogg six.ogg",
          "7: seven.ogg"}},
        {"on their star's meridian",
         5319,
         576,
         "Vessel position, from the makers' star: y minus 015.7, x plus 000.0",
         {"015: fifteen.ogg", "7: seven.ogg", "000: zero.ogg", "0: zero.ogg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TalkRecorder recorder{28};
        // Set before meet, which leaves the flagship's place alone; the talk reads it when the
        // page is made up.
        GameState.flagship.x = c.x;
        GameState.flagship.y = c.y;
        EXPECT_TRUE(meet({{State::ProbeCourseTalk, 3}}));
        EXPECT_THAT(recorder.lines(), testing::ElementsAre(1, 32, 34, 51));
        // texts()[1] is the second line spoken, phrase 32, which holds the position; the assertion
        // ends the test if it was never said.
        ASSERT_GE(recorder.texts().size(), 2U);
        EXPECT_EQ(recorder.texts()[1], c.page);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(GetState(State::ProbeCourseTalk), 3);
    }
}

TEST_F(VaspeenProbe, OnceTheProbesAreRecalledItLetsTheShipPassAsIfBeaten) {
    TalkRecorder recorder{53};
    EXPECT_TRUE(meet({{State::VaspeenProbesStopped, 1}}));
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(1, 52));
    EXPECT_EQ(AllMenus(recorder), (Menus{{53, 9, 17, 25, 35, 43}}));
    EXPECT_TRUE(SkipBattleFlag) << "the battle that follows is won without being fought";
    EXPECT_EQ(GetState(State::VaspeenProbeAnswered), 0);

    // Without the recall it is not offered.
    SkipBattleFlag = false;
    recorder.choose({43});
    meet({});
    // The same recorder serves both meetings and its menus add up, so the last one is the one to
    // look at.
    EXPECT_EQ(AllMenus(recorder).back(), (std::vector<std::uint16_t>{9, 17, 25, 35, 43}));
}

// Sets up the meeting by hand, since meet would script only the red alert's key before opening the
// talk.
TEST_F(VaspeenProbe, TheScreenShowsItsPositionOverThePictureThenTheSampling) {
    GameState.bits.fill(0);
    // At the last step the third reply is 28, the one that tells the position; it is reached by
    // two steps down from the first.
    SetState(State::ProbeCourseTalk, 3);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Vaspeen);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    bool subtitled = false;
    // The red alert, the greeting, then the third reply: where the flagship is.
    player.wait(1000).tap(SDLK_RETURN).wait(12000).tap(SDLK_DOWN).tap(SDLK_DOWN).tap(SDLK_RETURN).wait(1500).then([&] {
        subtitled = ScreenShows(kSubtitles, kWhite);
        KeepScreenPicture("probe_position");
    });
    const int before = BattlesFought;
    OpenConversation(CONV_VASPEEN_PROBE);
    EXPECT_TRUE(subtitled);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(BattlesFought - before, 1);
    EXPECT_EQ(GetState(State::VaspeenProbeAnswered), 1);
}

} // namespace
