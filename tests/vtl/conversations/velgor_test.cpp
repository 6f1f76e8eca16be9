/*
 * Checks the talks with the Velgor, which differ by place and by what came before: out of the dark
 * after an abduction, in space, by the systems they guard, or after the game is won. The fixture's
 * meet clears state and place, applies the case's fields and then its place function, runs the
 * init to see whether a red alert comes, and plays the talk. It returns the number of battles and
 * leaves the red alert in a field. Tests set up their recorder first and compare lines, menus and
 * state afterwards.
 */
#include <gmock/gmock.h>

#include <functional>
#include <utility>
#include <vector>

#include "graphics/color_map.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/state_bits.h"

namespace {

// Only has to be the same in the system and in the state field, and not 0, the value meet gives
// both when it clears them.
constexpr std::uint32_t kResidentGroups = 0x2A0;

/// Puts the flagship in the special system whose resident groups the value at `groupRef` names.
void InSystemOf(int groupRef) {
    // Takes three things together: being inside a solar system, the system's groups, and the same
    // reference under the name looked for. It belongs after meet's clearing, which is why it is
    // passed as a place function and not called by the test beforehand.
    ActivityWord = Activity{ActivityCode::SolarSystem};
    GameState.global.systemGroupsRef = kResidentGroups;
    WriteState32(groupRef, kResidentGroups);
}

class Velgor : public EncounterTest {
protected:
    // Leaves no comm IO set behind it; the recorders of these tests are local and gone by now.
    ~Velgor() override { SetCommIo(nullptr); }

    /// A meeting with one Velgor ship in the state given; the red alert, if the init calls one, is answered by
    /// talking. Returns how many battles followed.
    int meet(ConversationId id, const Fields& state, const std::function<void()>& place) {
        GameState.bits.fill(0);
        // The ordinary place is hyperspace, with no system around. It is set anew each time
        // because a place function of an earlier case may have moved the flagship.
        ActivityWord = Activity{ActivityCode::Hyperspace};
        GameState.global.systemGroupsRef = 0;
        SetFields(state);
        // An empty function means that the ordinary place stays; calling it would throw.
        if (place)
            place();
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Velgor);
        // The drone's talk is the Velgor's, whose init decides whether the red alert comes first.
        GetRaceCommDescriptor(CONV_VELGOR);
        // Kept as a number and read before the talk. It is no forecast of the end: once the
        // Pruning has begun there is a red alert and no battle, and out of the dark it can be the
        // other way round.
        redAlert = GetState(State::BattleFollows);
        if (redAlert != 0)
            player.wait(1000).tap(SDLK_RETURN);
        const int before = BattlesFought;
        OpenConversation(id);
        EXPECT_TRUE(player.finished());
        return BattlesFought - before;
    }

    // -1 until a meeting has been held, so it can't be taken for either answer of the init.
    int redAlert = -1;
};

// Runs a table of meetings in which counters pick the wording. VelgorHuntTalk gives greeting 51 at
// 0, 53 at 2 and 55 at 4, where it stays. VelgorRefusals gives reply 68 at 0, 70 at 1 and 74 at 3,
// its last. Some places and states leave no menu at all, only a line.
TEST_F(Velgor, EachMeetingGreetsAsksAndEndsAsItsScriptSays) {
    const struct {
        const char* meeting;
        Fields state;
        // Called after the state is cleared and filled; left empty for a meeting in hyperspace.
        std::function<void()> place;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        // A choice can replace the menu and not just shorten it: 10 leads from the opening
        // questions to 12, 19, 21, 28, and 58 in space leaves only 60 and 62.
        Menus menus;
        int redAlert;
        // A count, so that a battle set off twice would show as 2 and fail.
        int fought;
        Fields after;
    } cases[] = {
        {"out of the dark, questions and the way of accepting, let go in peace",
         {{State::AbductionPending, 1}},
         {},
         {4, 6, 8, 10, 12, 17, 14},
         {3, 5, 7, 9, 11, 13, 18, 16},
         {{4, 6, 8, 10, 30}, {6, 8, 10, 30}, {8, 10, 30}, {10, 30}, {12, 19, 21, 28}, {14, 15, 17}, {14, 15}},
         0,
         0,
         {{State::VelgorHeardOut, 1}, {State::VelgorCustodyTold, 1}, {State::AbductionPending, 0}}},
        {"out of the dark, the way of refusing, let go in peace",
         {{State::AbductionPending, 1}},
         {},
         {10, 21, 28, 19, 26, 24},
         {3, 11, 22, 29, 20, 27, 25},
         {{4, 6, 8, 10, 30}, {12, 19, 21, 28}, {12, 19, 28}, {12, 19}, {23, 24, 26}, {23, 24}},
         0,
         0,
         {{State::VelgorHeardOut, 1}, {State::AbductionPending, 0}}},
        {"out of the dark, a demand to be let go is a fight, and the meeting is over",
         {{State::AbductionPending, 1}},
         {},
         {30},
         {3, 31},
         {{4, 6, 8, 10, 30}},
         0,
         1,
         {{State::VelgorHeardOut, 1}, {State::AbductionPending, 0}}},
        {"given away again, after custody was explained",
         {{State::AbductionPending, 1}, {State::VelgorHeardOut, 1}, {State::VelgorCustodyTold, 1}},
         {},
         {33, 35, 37},
         {32, 34, 36, 38},
         {{33, 35, 37}, {35, 37}, {37}},
         0,
         1,
         {{State::AbductionPending, 0}}},
        {"given away again, custody not yet explained",
         {{State::AbductionPending, 1}, {State::VelgorHeardOut, 1}},
         {},
         {10, 12, 15},
         {32, 11, 13, 16},
         {{33, 35, 10, 37}, {12, 19, 21, 28}, {14, 15, 17}},
         0,
         0,
         {{State::VelgorCustodyTold, 1}}},
        {"the first meeting in space", {}, {}, {56}, {51, 57}, {{56, 68, 58, 66}}, 1, 1, {{State::VelgorHuntTalk, 1}}},
        {"the refusals answer in turn, and the last stays",
         {{State::VelgorHuntTalk, 4}, {State::VelgorRefusals, 3}},
         {},
         {74},
         {55, 75},
         {{56, 74, 58, 66}},
         1,
         1,
         {{State::VelgorHuntTalk, 4}, {State::VelgorRefusals, 3}}},
        {"a refusal moves on to the next",
         {{State::VelgorRefusals, 1}, {State::VelgorHuntTalk, 2}},
         {},
         {70},
         {53, 71},
         {{56, 70, 58, 66}},
         1,
         1,
         {{State::VelgorRefusals, 2}, {State::VelgorHuntTalk, 3}}},
        {"the bargain behind the Term, asked once",
         {{State::VelgorBargainQuestion, 1}, {State::VelgorHuntTalk, 1}},
         {},
         {64, 66},
         {52, 65, 67},
         {{56, 64, 68, 58, 66}, {56, 68, 58, 66}},
         1,
         1,
         {{State::VelgorBargainQuestion, 2}}},
        {"what custody means leaves only yes or no, and no is a fight",
         {},
         {},
         {58, 60},
         {51, 59, 61},
         {{56, 68, 58, 66}, {60, 62}},
         1,
         1,
         {}},
        {"once the Pruning has begun: last questions, then parting",
         {{State::NexariHuntUnderWay, 1}},
         {},
         {42, 44, 46, 48},
         {40, 43, 45, 47, 49},
         {{42, 44, 46, 48}, {44, 46, 48}, {46, 48}, {48}},
         1,
         0,
         {{State::VelgorHuntTalk, 1}}},
        {"and after that only a word",
         {{State::NexariHuntUnderWay, 1}, {State::VelgorHuntTalk, 1}},
         {},
         {},
         {41},
         {},
         1,
         0,
         {{State::VelgorHuntTalk, 1}}},
        {"the freed TalkingPet is spoken of once",
         {{State::TalkingPetAboard, 1}},
         {},
         {66},
         {2, 51, 67},
         {{56, 68, 58, 66}},
         1,
         1,
         {{State::VelgorPetRemarked, 1}}},
        {"the keeper of Hushwater only warns",
         {{State::TalkingPetAboard, 1}, {State::VelgorPetRemarked, 1}},
         [] { InSystemOf(ResidentGroupRef::Velgor); },
         {},
         {39},
         {},
         1,
         1,
         {{State::VelgorHuntTalk, 0}}},
        {"the guards of the stronghold warn, and the stronghold is found",
         {},
         [] { InSystemOf(ResidentGroupRef::Stronghold); },
         {},
         {1},
         {},
         1,
         1,
         {{State::StrongholdFound, 1}}},
        {"the warden drone at Earth speaks one line in peace",
         {},
         [] { InSystemOf(ResidentGroupRef::Home); },
         {},
         {50},
         {},
         0,
         0,
         {{State::HomeGuardsGone, 1}}},
        {"after the Ovenduul has fallen",
         {},
         [] { ActivityWord = Activity{ActivityCode::GameWon}; },
         {},
         {76},
         {},
         0,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meeting);
        TalkRecorder recorder;
        // The table holds its replies in a vector, so they are copied into the recorder's own
        // list, to be used up from there.
        recorder.choices.assign(c.replies.begin(), c.replies.end());
        // Called ahead of the checks, because redAlert and the recorder are filled only by it.
        const int fought = meet(CONV_VELGOR, c.state, c.place);
        EXPECT_EQ(redAlert, c.redAlert);
        ExpectSaid(recorder, c.lines, c.menus);
        EXPECT_EQ(fought, c.fought);
        ExpectFields(c.after);
    }
}

// The other way out of the menu 60, 62: where 60 is a fight, 62 hands the flagship over. No battle
// follows; the crew takes the value that marks the ship as lost, and the activity word is told to
// start anew.
TEST_F(Velgor, AcceptingCustodyGivesUpTheFlagshipAndEndsTheGame) {
    TalkRecorder recorder{58, 62};
    EXPECT_EQ(meet(CONV_VELGOR, {}, {}), 0);
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(51, 59, 63));
    EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::NewGame)) << "the game loop goes back to the main menu";
    // The fixture does not clear the activity word when it is destroyed, so the NewGame flag would
    // stay on for whatever runs next.
    ActivityWord = Activity{};
}

// Opens the talk under the drone's own id and expects the same single line, 50, that the table
// expects at Earth under the Velgor's id.
TEST_F(Velgor, TheDroneTalksAsTheVelgor) {
    TalkRecorder recorder;
    EXPECT_EQ(meet(CONV_VELGOR_DRONE, {}, [] { InSystemOf(ResidentGroupRef::Home); }), 0);
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(50));
    EXPECT_EQ(redAlert, 0);
}

// Watches the fade and the subtitles with real waits and keys, and leaves by the reply that
// fights.
TEST_F(Velgor, TheScreenFadesInOnTheKeeperOutOfTheDark) {
    GameState.bits.fill(0);
    SetState(State::AbductionPending, 1);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Velgor);
    // Sound advances by the time slept, keeping the speech level with the waits below.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    bool subtitled = false;
    // The abduction left the screen black; the keeper comes out of it over five seconds.
    CMap_FadeScreen(FadeKind::ToBlack, 0);
    int halfWay = -1;
    int atLast = -1;
    // The first look, at 2.5 seconds, falls in the middle of the five-second fade; the second, at
    // 7 seconds, is well past it. After the greeting four steps down reach the fifth reply of 4,
    // 6, 8, 10, 30, the demand to be let go.
    player.wait(2500)
        .then([&] { halfWay = CMap_GetFadeAmount(); })
        .wait(4500)
        .then([&] {
            atLast = CMap_GetFadeAmount();
            subtitled = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("velgor_out_of_the_dark");
        })
        .wait(40000)
        .then([] { KeepScreenPicture("velgor_first_replies"); })
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_DOWN)
        .tap(SDLK_RETURN)
        .wait(20000);
    const int before = BattlesFought;
    OpenConversation(CONV_VELGOR);
    EXPECT_TRUE(subtitled);
    // Strictly between black and normal: equal to black would mean that the fade had not begun,
    // equal to normal that the picture had come at once.
    EXPECT_GT(halfWay, kFadeAmountBlack);
    EXPECT_LT(halfWay, kFadeAmountNormal);
    EXPECT_EQ(atLast, kFadeAmountNormal);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(BattlesFought - before, 1) << "the last reply, to be let go or fight, was taken";
    // Cleared by the meeting, so the next one would not start out of the dark again.
    EXPECT_EQ(GetState(State::AbductionPending), 0);
}

} // namespace
