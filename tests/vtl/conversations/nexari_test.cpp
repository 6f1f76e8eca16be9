/*
 * Plays meetings with Nexari ships and checks what they say, which replies they offer, whether a
 * battle follows and how their counters move on for the next meeting. The recorder or the key
 * script has to be ready before the conversation is opened, since the call runs the talk to its
 * end. The fixture's meet() clears the state bits, applies a case's fields, queues one ship and
 * reports a battle by the change in a running counter. Tests that need other keys at the red
 * alert, other state or the real screen take these steps themselves.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/phrases.h"
#include "vtl/state/state_bits.h"

namespace {

/// The phrases of each menu; a reply or a line without text fails the test, as the player would see nothing.
Menus Offered(const TalkRecorder& talk) {
    Menus menus;
    for (const auto& menu : talk.menus) {
        // Each menu gets its own list, even one without replies, so the result also compares the
        // number of menus and their order.
        std::vector<std::uint16_t>& phrases = menus.emplace_back();
        for (const auto& reply : menu) {
            phrases.push_back(reply.phrase);
            EXPECT_FALSE(reply.text.empty()) << "reply " << reply.phrase;
        }
    }
    // Spoken lines are only checked for text here; their numbers are compared by the caller
    // through lines().
    for (const auto& line : talk.spoken)
        EXPECT_FALSE(line.text.empty()) << "line " << line.phrase;
    return menus;
}

class Nexari : public EncounterTest {
protected:
    // Leaves no comm IO set for the next test, whatever this one had in place.
    ~Nexari() override { SetCommIo(nullptr); }

    /// A fresh meeting with one Nexari ship, in the state given, played to the recorder in place; true when a battle
    /// followed the talk.
    bool meet(const Fields& state, bool redAlert = true) {
        // The clearing has to come before the fields are set. Any field a case does not name is
        // therefore 0, so an empty state means a first meeting.
        GameState.bits.fill(0);
        SetFields(state);
        // Several meetings are played in one test, and the ship of the last one must not remain in
        // the queue.
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Nexari);
        // Return alone takes the first choice of the red-alert screen, which leads to the talk.
        // Where no such screen is expected no keys are queued, as they would fall into the talk
        // itself.
        if (redAlert)
            player.wait(1000).tap(SDLK_RETURN);
        const int before = BattlesFought;
        OpenConversation(CONV_NEXARI);
        // Keys left unplayed mean that the talk ended sooner than the script expected.
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }
};

TEST_F(Nexari, EveryLineOfTalkEndsInBattleAndTurnsForTheNextMeeting) {
    // A counter picks the phrase offered, and choosing it moves the counter on until its last
    // value. With NexariQuestionTalk at 0 the menu has 65, at 1 it has 67 and at 2 it has 71;
    // choosing 65 or 67 raises the counter by one, while 71 leaves it at 2. The greeting follows
    // NexariVisits in the same way, which stays at 3 once there.
    const struct {
        const char* meeting;
        Fields state;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        Menus menus;
        Fields after;
    } cases[] = {
        {"the first meeting",
         {},
         {39},
         {2, 40},
         {{39, 59, 65, 73}},
         {{State::NexariVisits, 1}, {State::NexariThreatTalk, 1}}},
        {"every counter at its last value, the TalkingPet aboard",
         {{State::TalkingPetAboard, 1},
          {State::NexariVisits, 3},
          {State::NexariThreatTalk, 3},
          {State::NexariBoastTalk, 3},
          {State::NexariQuestionTalk, 2}},
         {71},
         {1, 5, 72},
         {{45, 71, 73}},
         {{State::NexariPetRemarked, 1},
          {State::NexariVisits, 3},
          {State::NexariQuestionTalk, 2},
          {State::NexariThreatTalk, 3}}},
        {"the TalkingPet is remarked on once",
         {{State::TalkingPetAboard, 1}, {State::NexariPetRemarked, 1}, {State::NexariVisits, 1}},
         {65},
         {3, 66},
         {{39, 59, 65, 73}},
         {{State::NexariVisits, 2}, {State::NexariQuestionTalk, 1}}},
        {"the second reason",
         {{State::NexariQuestionTalk, 1}},
         {67},
         {2, 68},
         {{39, 59, 67, 73}},
         {{State::NexariQuestionTalk, 2}}},
        {"a taunt",
         {{State::NexariBoastTalk, 1}, {State::NexariThreatTalk, 2}},
         {61},
         {2, 62},
         {{43, 61, 65, 73}},
         {{State::NexariBoastTalk, 2}, {State::NexariThreatTalk, 2}}},
        {"the first defiance", {}, {73}, {2, 74}, {{39, 59, 65, 73}}, {{State::NexariDefied, 1}}},
        {"a later defiance", {{State::NexariDefied, 1}}, {73}, {2, 64}, {{39, 59, 65, 73}}, {{State::NexariDefied, 1}}},
        {"the rumours another people told of",
         {{State::NexariRumours, 1}},
         {47, 49, 53, 57},
         {2, 48, 50, 54, 58},
         {{39, 47, 59, 65, 73}, {49, 51, 53, 55, 57}, {51, 53, 55, 57}, {51, 55, 57}},
         {{State::NexariRumours, 2}, {State::NexariThreatTalk, 0}}},
        {"the rumours once asked",
         {{State::NexariRumours, 2}},
         {39},
         {2, 40},
         {{39, 59, 65, 73}},
         {{State::NexariRumours, 2}}},
        {"the Pruning, a threat",
         {{State::NexariHuntUnderWay, 1}, {State::NexariThreatTalk, 2}},
         {17},
         {11, 21},
         {{17, 23, 31}},
         {{State::NexariVisits, 1}, {State::NexariThreatTalk, 3}}},
        {"the Pruning, a question",
         {{State::NexariHuntUnderWay, 1}, {State::NexariVisits, 2}, {State::NexariQuestionTalk, 3}},
         {29},
         {13, 30},
         {{15, 29, 31}},
         {{State::NexariVisits, 3}, {State::NexariQuestionTalk, 3}}},
        {"the Pruning, a boast",
         {{State::NexariHuntUnderWay, 1}, {State::NexariVisits, 3}, {State::NexariBoastTalk, 1}},
         {32},
         {14, 36},
         {{15, 23, 32}},
         {{State::NexariVisits, 3}, {State::NexariBoastTalk, 2}}},
    };
    for (const auto& c : cases) {
        TalkRecorder talk{};
        // Each call queues the answer to one menu, so 47, 49, 53, 57 answer four menus in turn.
        for (const std::uint16_t reply : c.replies)
            talk.choose({reply});
        EXPECT_TRUE(meet(c.state)) << c.meeting;
        EXPECT_EQ(talk.lines(), c.lines) << c.meeting;
        EXPECT_EQ(Offered(talk), c.menus) << c.meeting;
        // Only the fields a case lists are compared; others may change unnoticed.
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << c.meeting << ", field " << field.first;
    }
}

TEST_F(Nexari, TheGroupAtTheStrongholdStrikesWithoutAWord) {
    constexpr std::uint32_t kStrongholdGroups = 0x10204;
    // The silent attack needs both the solar system activity and a group reference equal to the
    // recorded one. The other rows each break this: a reference one higher, an equal pair of
    // zeros, which must not count as a match, and an equal pair in hyperspace.
    const struct {
        const char* where;
        ActivityCode activity;
        std::uint32_t systemGroups;
        std::uint32_t recorded;
        std::vector<int> lines;
    } cases[] = {
        {"at the stronghold", ActivityCode::SolarSystem, kStrongholdGroups, kStrongholdGroups, {10}},
        {"in another special system", ActivityCode::SolarSystem, kStrongholdGroups + 1, kStrongholdGroups, {2}},
        {"among random groups", ActivityCode::SolarSystem, 0, 0, {2}},
        {"in hyperspace", ActivityCode::Hyperspace, kStrongholdGroups, kStrongholdGroups, {2}},
    };
    for (const auto& c : cases) {
        ActivityWord = Activity{c.activity};
        GameState.global.systemGroupsRef = c.systemGroups;
        // Reply 73 is there for the cases that do open a menu; at the stronghold it goes unused.
        TalkRecorder talk{73};
        GameState.bits.fill(0);
        // Written after the bits are cleared, so that the clearing cannot wipe it.
        WriteState32(ResidentGroupRef::Stronghold, c.recorded);
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Nexari);
        player.wait(1000).tap(SDLK_RETURN);
        const int before = BattlesFought;
        OpenConversation(CONV_NEXARI);
        EXPECT_EQ(BattlesFought - before, 1) << c.where;
        // An assertion, because front() on an empty list is undefined.
        ASSERT_FALSE(talk.lines().empty()) << c.where;
        EXPECT_EQ(talk.lines().front(), c.lines.front()) << c.where;
        const bool struck = c.lines.front() == 10;
        EXPECT_EQ(talk.menus.empty(), struck) << c.where;
        EXPECT_EQ(GetState(State::StrongholdFound), struck ? 1 : 0) << c.where;
    }
}

TEST_F(Nexari, OnceThePruningIsDoneOrTheGameIsWonTheyPartInPeace) {
    const struct {
        const char* when;
        ActivityCode activity;
        int triumphant;
        int line;
    } cases[] = {
        {"the last free fleet is gone", ActivityCode::Hyperspace, 1, 75},
        {"the game is won", ActivityCode::GameWon, 0, 76},
        {"both", ActivityCode::GameWon, 1, 76},
    };
    for (const auto& c : cases) {
        ActivityWord = Activity{c.activity};
        TalkRecorder talk{};
        // No red-alert keys are queued, since these partings come without that screen.
        EXPECT_FALSE(meet({{State::NexariTriumphant, c.triumphant}}, false)) << c.when;
        EXPECT_EQ(talk.lines(), std::vector<int>{c.line}) << c.when;
        EXPECT_TRUE(talk.menus.empty()) << c.when;
        EXPECT_EQ(GetState(State::BattleFollows), 0) << c.when;
    }
}

TEST_F(Nexari, AnAttackFromTheRedAlertSkipsTheTalk) {
    TalkRecorder talk{};
    GameState.bits.fill(0);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Nexari);
    // One press of Down moves from the talk to the attack before Return confirms it.
    player.wait(1000).tap(SDLK_DOWN).tap(SDLK_RETURN);
    const int before = BattlesFought;
    OpenConversation(CONV_NEXARI);
    EXPECT_EQ(BattlesFought - before, 1);
    EXPECT_TRUE(talk.spoken.empty());
    // The meeting is not counted, so the next one would still open with the first greeting.
    EXPECT_EQ(GetState(State::NexariVisits), 0);
}

TEST_F(Nexari, TheScreenShowsTheirGreetingThenTheFight) {
    GameState.bits.fill(0);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Nexari);
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    bool subtitled = false;
    // The first Return passes the red alert, the picture is taken while the greeting is up, and
    // after a long wait the second Return takes the first reply on offer.
    player.wait(1000)
        .tap(SDLK_RETURN)
        .wait(3000)
        .then([&] {
            subtitled = ScreenShows(kSubtitles, kWhite);
            KeepScreenPicture("nexari_greeting");
        })
        .wait(15000)
        .tap(SDLK_RETURN);
    const int before = BattlesFought;
    OpenConversation(CONV_NEXARI);
    EXPECT_TRUE(subtitled);
    EXPECT_TRUE(player.finished());
    // From cleared bits the first reply is 39, which raises this counter from 0 to 1, so the value
    // proves that the key reached the menu.
    EXPECT_EQ(GetState(State::NexariThreatTalk), 1) << "the first reply was taken";
    EXPECT_EQ(BattlesFought - before, 1);
}

} // namespace
