/*
 * Plays talks with the Tizzek through OpenConversation and checks what was said, which replies
 * were offered, whether a battle followed and which state fields changed. A TalkRecorder is given
 * its replies first; the fixture's meet then clears the state, queues one Tizzek ship, scripts the
 * answer to a red alert and runs the talk to its end. The checks come after that, reading the
 * recorder and the global GameState. The last test takes neither recorder nor meet: it drives the
 * talk by keys and waits, and looks at the screen.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/state_bits.h"

namespace {

// Counts by race, so the Kapreth ships that a test puts in the queue to take up berths are left
// out.
int TizzekEscorts() {
    int count = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == Race::Tizzek ? 1 : 0;
    return count;
}

class TizzekTalk : public EncounterTest {
protected:
    // The comm IO is global: clearing it here keeps one test's hook from being used by the next.
    ~TizzekTalk() override { SetCommIo(nullptr); }

    /// A meeting with a Tizzek ship in the state given, at home or away; a red alert, when the init calls one, is
    /// answered by talking. True when a battle followed the talk.
    bool meet(const Fields& state, int site = 0) {
        // The bits are cleared before the case's fields go in, so a field that a case does not
        // name starts at 0 whatever the talk before it left behind.
        GameState.bits.fill(0);
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        SetFields(state);
        // Written after SetFields, so the site argument wins over a TalkSite given in the state.
        SetState(State::TalkSite, site);
        // Ships of an earlier meeting would otherwise still stand in the queue beside the new one.
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Tizzek);
        // The init is run here ahead of the talk, just to learn from BattleFollows whether a red
        // alert will come. The key that answers it has to be scripted now, because
        // OpenConversation returns only when the talk is over.
        GetRaceCommDescriptor(CONV_TIZZEK);
        redAlert = GetState(State::BattleFollows) != 0;
        if (redAlert)
            player.wait(1000).tap(SDLK_RETURN);
        // BattlesFought runs on through all meetings, so the difference counts and not the number
        // itself.
        const int before = BattlesFought;
        OpenConversation(CONV_TIZZEK);
        // Input still waiting here means that the talk did not stop where the script expected it
        // to.
        EXPECT_TRUE(player.finished());
        return BattlesFought != before;
    }

    // Holds the init's verdict, taken before the talk, and not its outcome: freed Tizzek at home
    // give false here although meet returns true, as the battle comes only after the talk.
    bool redAlert = false;
};

// Runs a table of meetings. Replies 44, 52, 54 in the first case give the greeting 5 and then the
// answers 45, 53, 55. An answer is often the reply's number plus one, but not by rule: 72 is
// answered by 75 and 84 by 61.
TEST_F(TizzekTalk, EachSituationGreetsAsksAndEndsAsTheScriptSays) {
    const Fields kAskedFor{{State::TalkingPetAskedFor, 1}};
    // Differs from kAskedFor in one field, which changes the whole menu: with TizzekMetUnasked set
    // the replies open with 58, 60, 56, 66, without it with 68, 72, 78, 84, 86.
    const Fields kKnownAskedFor{{State::TalkingPetAskedFor, 1}, {State::TizzekMetUnasked, 1}};
    const struct {
        const char* meeting;
        Fields state;
        // 0 is a meeting away, kWorldSite one at home. Home greetings use their own counter, so
        // the home case expects TizzekVisits to stay at 0.
        int site;
        // Phrase numbers of the player's replies, in the order taken; empty where the Tizzek say a
        // line and leave no choice.
        std::vector<std::uint16_t> replies;
        // The greeting comes first, and the visit counter picks it. Away and before the Pet is
        // known, 0 visits give 5 and 2 give 7; the case that starts at 5 visits expects 8, the
        // last of the row, and a count of 3 afterwards.
        std::vector<int> lines;
        // One menu for each reply taken. A question asked drops out: 44 chosen from 46, 44, 52,
        // 50, 54 leaves 46, 52, 50, 54. The order matters too, as a follow-up is put in first
        // place.
        Menus menus;
        bool battle;
        // Only the fields named are checked. Some are named because they must not change, such as
        // TalkingPetMet at 0 after a plain demand for the Pet.
        Fields after;
    } cases[] = {
        {"the first meeting away: two questions once each, then a fight",
         {},
         0,
         {44, 52, 54},
         {5, 45, 53, 55},
         {{46, 44, 52, 50, 54}, {46, 52, 50, 54}, {46, 50, 54}},
         true,
         {{State::TizzekVisits, 1}, {State::TizzekMetUnasked, 1}}},
        {"at home the greetings count on their own, and asking why they obey is remembered",
         {{State::TizzekHomeVisits, 3}},
         kWorldSite,
         {46},
         {4, 47},
         {{46, 44, 52, 50, 54}},
         true,
         {{State::TizzekHomeVisits, 3}, {State::TizzekObedienceAsked, 1}, {State::TizzekVisits, 0}}},
        {"the follow-up question, and who gave them the Pet",
         {{State::TizzekObedienceAsked, 1}, {State::TizzekVisits, 2}},
         0,
         {50},
         {7, 51},
         {{48, 44, 52, 50, 54}},
         true,
         {{State::TizzekGiverAsked, 1}, {State::TizzekVisits, 3}}},
        {"once the giver was asked, the follow-up fights",
         {{State::TizzekObedienceAsked, 1}, {State::TizzekGiverAsked, 1}, {State::TizzekVisits, 5}},
         0,
         {48},
         {8, 49},
         {{48, 44, 52, 54}},
         true,
         {{State::TizzekVisits, 3}}},
        {"a captain met before who now asks for the Pet is told to come home and fights",
         kKnownAskedFor,
         0,
         {60, 62, 58, 64},
         {9, 61, 63, 59, 65},
         {{58, 60, 56, 66}, {62, 58, 56, 66}, {64, 58, 56, 66}, {64, 56, 66}},
         true,
         {{State::TalkingPetMet, 1}, {State::TizzekVisits, 0}, {State::TizzekMetUnasked, 1}}},
        {"or leaves them be in peace",
         {{State::TalkingPetAskedFor, 1}, {State::TizzekMetUnasked, 1}, {State::TizzekVisits, 1}},
         0,
         {66},
         {10, 67},
         {{58, 60, 56, 66}},
         false,
         {{State::TizzekVisits, 2}, {State::TalkingPetMet, 0}}},
        {"a demand for the Pet fights",
         kKnownAskedFor,
         0,
         {56},
         {9, 57},
         {{58, 60, 56, 66}},
         true,
         {{State::TalkingPetMet, 0}}},
        {"a first meeting after learning of the Pet offers the current topic first and parts in peace",
         kAskedFor,
         0,
         {68, 72, 76, 78, 84, 86},
         {9, 69, 75, 77, 79, 61, 87},
         {{68, 72, 78, 84, 86},
          {70, 72, 78, 84, 86},
          {76, 70, 78, 84, 86},
          {70, 78, 84, 86},
          {80, 70, 84, 86},
          {85, 70, 80, 86}},
         false,
         {{State::TizzekVisits, 1}, {State::TizzekMetUnasked, 0}}},
        {"asking to come and see the Pet fights and marks it asked",
         {{State::TalkingPetAskedFor, 1}, {State::TizzekVisits, 3}},
         0,
         {84, 85},
         {12, 61, 65},
         {{68, 72, 78, 84, 86}, {85, 68, 72, 78, 86}},
         true,
         {{State::TalkingPetMet, 1}, {State::TizzekVisits, 0}}},
        {"threatening to take the Pet fights",
         kAskedFor,
         0,
         {68, 70},
         {9, 69, 71},
         {{68, 72, 78, 84, 86}, {70, 72, 78, 84, 86}},
         true,
         {{State::TalkingPetMet, 0}}},
        {"once the Pet was asked for, every talk is a single line and a fight",
         {{State::TalkingPetAskedFor, 1}, {State::TalkingPetMet, 1}, {State::TizzekVisits, 1}},
         0,
         {},
         {18},
         {},
         true,
         {{State::TizzekVisits, 2}}},
        {"a Pet freed and asked for again leaves their heads too quiet, and they fight",
         {{State::TalkingPetAskedFor, 1}, {State::TalkingPetFreed, 1}, {State::TalkingPetFreedTalk, 2}},
         0,
         {},
         {13},
         {},
         true,
         {{State::TizzekVisits, 1}}},
        {"freed, they send the captain on in peace",
         {{State::TalkingPetFreed, 1}},
         0,
         {},
         {25},
         {},
         false,
         {{State::TizzekVisits, 1}}},
        {"and the second line stays",
         {{State::TalkingPetFreed, 1}, {State::TizzekVisits, 1}},
         0,
         {},
         {26},
         {},
         false,
         {{State::TizzekVisits, 1}}},
        {"freed at home they give data once, answer, and give ships; then the debt is paid",
         {{State::TalkingPetFreed, 1}, {State::TizzekMetUnasked, 1}},
         kWorldSite,
         {28, 32, 34, 40, 42},
         {27, 31, 33, 35, 41, 43},
         {{28, 29, 32, 40, 42}, {32, 40, 42}, {34, 40, 42}, {40, 42}, {42}},
         true,
         {{State::TizzekDebtPaid, 1}}},
        {"a captain who never met them before the Pet may ask who they are",
         {{State::TalkingPetFreed, 1}},
         kWorldSite,
         {36, 29, 38, 42},
         {27, 37, 30, 39, 43},
         {{36, 28, 29, 32, 40, 42}, {38, 28, 29, 32, 40, 42}, {38, 32, 40, 42}, {32, 40, 42}},
         true,
         {{State::TizzekDebtPaid, 1}}},
        {"with the debt paid every talk is a single line and a fight",
         {{State::TalkingPetFreed, 1}, {State::TizzekDebtPaid, 1}, {State::TizzekVisits, 3}},
         kWorldSite,
         {},
         {24},
         {},
         true,
         {{State::TizzekVisits, 3}}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, made before meet, since the talk takes its replies while
        // meet is running.
        TalkRecorder talk{};
        for (const std::uint16_t reply : c.replies)
            talk.choose({reply});
        EXPECT_EQ(meet(c.state, c.site), c.battle) << c.meeting;
        EXPECT_EQ(talk.lines(), c.lines) << c.meeting;
        EXPECT_EQ(AllMenus(talk), c.menus) << c.meeting;
        EXPECT_TRUE(talk.choices.empty()) << c.meeting << ": every reply was offered and taken";
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << c.meeting << ", field " << field.first;
        // The right phrase number alone would not show that the phrase has any text.
        for (const auto& line : talk.spoken)
            EXPECT_FALSE(line.text.empty()) << c.meeting << ", line " << line.phrase;
    }
}

// Either offer, 28 or 29, adds 500 to a 16-bit count that stops at 65535. From 65400 the sum would
// be 65900, which without the stop would wrap round to 364.
TEST_F(TizzekTalk, TheirLifeDataIsGivenOnceATalkAndStopsAtTheRecordsLargestCount) {
    const struct {
        std::uint16_t before;
        std::uint16_t reply;
        std::uint16_t after;
    } cases[] = {{0, 28, 500}, {1000, 29, 1500}, {65400, 28, 65535}, {65535, 29, 65535}};
    for (const auto& c : cases) {
        // Set before meet, which resets state bits, names and the encounter queue but leaves this
        // count alone.
        GameState.flagship.biologicalData = c.before;
        TalkRecorder talk{c.reply, 42};
        meet({{State::TalkingPetFreed, 1}, {State::TizzekMetUnasked, 1}}, kWorldSite);
        EXPECT_EQ(GameState.flagship.biologicalData, c.after) << c.before;
        // Two replies make two menus; the assertion ends the test before menus[1] could be read
        // past the end.
        ASSERT_EQ(talk.menus.size(), 2U);
        EXPECT_THAT(Phrases(talk.menus[1]), testing::Not(testing::Contains(28))) << "both offers are gone";
    }
}

// The gift is four ships, cut to the berths left of 12. With 2 free, ten Kapreth are placed first
// and two Tizzek join; with none free nobody joins, yet the debt is still marked paid.
TEST_F(TizzekTalk, TheFourShipsJoinAsFarAsBerthsAllowAndThePaidDebtHoldsEitherWay) {
    const struct {
        int free;
        int added;
    } cases[] = {{12, 4}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        // meet empties only the encounter queue, so escorts gained in the case before have to be
        // removed here.
        ResetLinkPool(GameState.global.escortQueue);
        for (int i = 0; i < 12 - c.free; ++i)
            Escort(Race::Kapreth);
        TalkRecorder talk{42};
        EXPECT_TRUE(meet({{State::TalkingPetFreed, 1}, {State::TizzekMetUnasked, 1}}, kWorldSite)) << c.free;
        EXPECT_EQ(TizzekEscorts(), c.added) << c.free;
        EXPECT_EQ(GetState(State::TizzekDebtPaid), 1) << c.free;
        EXPECT_FALSE(redAlert) << "freed, they meet the captain without a red alert";
    }
}

TEST_F(TizzekTalk, TheScreenShowsTheirShriekingInItsBoxThenTheFight) {
    // Plays as much sound as the game sleeps, so that speech moves on in step with the scripted
    // waits.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    bool subtitled = false;
    // After the red alert: the greeting, the question about the Pet, and the question that fights.
    player.wait(1000).tap(SDLK_RETURN).wait(2500).then([&] { subtitled = ScreenShows(kSubtitles, kWhite); });
    // The steps run later, inside OpenConversation, when this loop is long over: i has to be
    // captured by value, while subtitled is still alive and can be taken by reference.
    for (int i = 0; i < 4; ++i)
        player.wait(2500).then([i] { KeepScreenPicture("tizzek_greeting_" + std::to_string(i)); });
    // One step down takes the second reply, 44. The next Return takes the first of what is left,
    // 46, and that one leads to the fight.
    player.tap(SDLK_DOWN).tap(SDLK_RETURN);
    for (int i = 0; i < 4; ++i)
        player.wait(2500).then([i] { KeepScreenPicture("tizzek_pet_" + std::to_string(i)); });
    player.tap(SDLK_RETURN).wait(8000);
    GameState.bits.fill(0);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Tizzek);
    const int before = BattlesFought;
    OpenConversation(CONV_TIZZEK);
    EXPECT_TRUE(subtitled);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(BattlesFought - before, 1);
}

} // namespace
