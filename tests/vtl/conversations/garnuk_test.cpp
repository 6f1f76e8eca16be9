/*
 * Plays conversations with the Garnuk, from the hostile first questions through the chain of
 * respectful replies to the sworn alliance and its effect two months later. The fixture's meet()
 * rebuilds the whole starting state, including the date and an empty event queue, so that the day
 * of the alliance event can be compared exactly. A TalkRecorder built beforehand gives the answers
 * and keeps lines and menus; where there is none, scripted keys drive the real screen. The last
 * test swaps in an init that lengthens some phrases, to see where the reply texts are cut.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/scripted_player.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/speakers.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/game_event.h"

namespace {

using Dates = std::vector<std::pair<int, int>>; ///< Day and month.

/// The text with which a reply was first offered.
std::string ReplyText(const TalkRecorder& talk, std::uint16_t phrase) {
    // Menus are searched in the order they were shown, so a reply offered several times gives its
    // earliest text. It need not have been chosen.
    for (const auto& menu : talk.menus)
        for (const auto& reply : menu)
            if (reply.phrase == phrase)
                return reply.text;
    // Records a failure without stopping the test; the empty text returned after it then fails the
    // caller's comparison too.
    ADD_FAILURE() << "reply " << phrase << " was never offered";
    return {};
}

// Collects the pending alliance events in queue order. An empty result means that none was
// scheduled, which is what most cases expect.
Dates AllianceEvents() {
    Dates dates;
    for (const GameEvent& event : GameState.global.eventQueue)
        if (event.kind == static_cast<std::uint8_t>(EventKind::GarnukAlliance))
            dates.emplace_back(event.day, event.month);
    return dates;
}

// Each meeting starts from a complete state of its own, so several can follow one another within a
// test.
class GarnukTalk : public EncounterTest {
protected:
    ~GarnukTalk() override { SetCommIo(nullptr); }

    /// A meeting with the Seethe's ship in the state given; true when a battle followed the talk.
    bool meet(const Fields& state) {
        GameState.bits.fill(0);
        // An alliance event left by an earlier meeting would be counted as this one's.
        ResetLinkPool(GameState.global.eventQueue);
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // The date fixes the expected events: an alliance sworn on 17 February comes due on 17
        // April, the {17, 4} in the table.
        GameState.global.clock.day = 17;
        GameState.global.clock.month = 2;
        GameState.global.clock.year = 2155;
        // Has to come after the bits are cleared, or the caller's fields would be lost.
        SetFields(state);
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Garnuk);
        // The count is compared across the talk, since earlier meetings in the same test may have
        // added to it.
        const int before = BattlesFought;
        OpenConversation(CONV_GARNUK);
        return BattlesFought != before;
    }
};

// GarnukRespectTalk picks the respectful reply: 38 at 0, 40 at 1 and 42 at 2. The first two still
// end in a battle, while 42 raises the field to 3 and opens the chain. Other phrases run with
// their counters too. The Seethe greets with 12 plus GarnukScoutTalk, so 0 gives 12 and 7 gives
// 19, and the hostile farewell is answered by 34 plus GarnukFarewells, so 1 gives 35 and 3 gives
// 37. With the Maidens aboard the chain also offers 58, which leads to the oath.
TEST_F(GarnukTalk, EveryQuestionFightsUntilRespectOpensTheChainToTheAlliance) {
    const struct {
        const char* meeting;
        Fields state;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        Menus menus;
        bool battle;
        Fields after;
        Dates alliance;
    } cases[] = {
        {"the first meeting: a question about their ships",
         {},
         {20},
         {12, 21},
         {{20, 38, 26, 33}},
         true,
         {{State::GarnukScoutTalk, 1}, {State::GarnukPeopleTalk, 1}}},
        {"each line stops at its last step; the Seethe's greetings stop at the eighth",
         {{State::GarnukScoutTalk, 7}, {State::GarnukPeopleTalk, 3}, {State::GarnukSeetheTalk, 1}},
         {28},
         {19, 30},
         {{38, 28, 33}},
         true,
         {{State::GarnukScoutTalk, 7}, {State::GarnukSeetheTalk, 2}}},
        {"the last question of the ruler's line",
         {{State::GarnukSeetheTalk, 2}, {State::GarnukRespectTalk, 1}},
         {31},
         {12, 32},
         {{20, 40, 31, 33}},
         true,
         {{State::GarnukSeetheTalk, 3}, {State::GarnukRespectTalk, 1}}},
        {"the regent greets with his own lines, the last of them again",
         {{State::GarnukScoutLost, 1}, {State::GarnukScoutTalk, 3}, {State::GarnukRespectTalk, 1}},
         {40},
         {11, 41},
         {{20, 40, 26, 33}},
         true,
         {{State::GarnukScoutTalk, 3}, {State::GarnukRespectTalk, 2}}},
        {"a count the Seethe's greetings took past the regent's says nothing and runs on to seven",
         {{State::GarnukScoutLost, 1}, {State::GarnukScoutTalk, 5}},
         {38},
         {39},
         {{20, 38, 26, 33}},
         true,
         {{State::GarnukScoutTalk, 6}, {State::GarnukRespectTalk, 1}}},
        {"the counter stays at seven under the regent too",
         {{State::GarnukScoutLost, 1}, {State::GarnukScoutTalk, 7}, {State::GarnukFarewells, 1}},
         {33},
         {35},
         {{20, 38, 26, 33}},
         true,
         {{State::GarnukScoutTalk, 7}, {State::GarnukFarewells, 2}}},
        {"even the farewell fights, and its last answer stays",
         {{State::GarnukFarewells, 3}},
         {33},
         {12, 37},
         {{20, 38, 26, 33}},
         true,
         {{State::GarnukFarewells, 3}}},
        {"respect starts the lines over; the captain leaves to search, in peace",
         {{State::GarnukPeopleTalk, 2}, {State::GarnukSeetheTalk, 2}, {State::GarnukRespectTalk, 2}},
         {42, 48, 54, 60},
         {12, 43, 51, 53, 57, 61},
         {{24, 42, 31, 33}, {44, 48, 49}, {54, 56, 55}, {62, 60, 64}},
         false,
         {{State::GarnukRespectTalk, 3}, {State::GarnukPeopleTalk, 0}, {State::GarnukSeetheTalk, 0}}},
        {"the Maidens are asked about once, then the captain takes leave",
         {{State::GarnukRespectTalk, 2}},
         {42, 49, 56, 62, 64},
         {12, 43, 52, 53, 57, 63, 65},
         {{20, 42, 26, 33}, {44, 48, 49}, {54, 56, 55}, {62, 60, 64}, {60, 64}},
         false,
         {{State::GarnukRespectTalk, 3}, {State::GarnukRecruited, 0}}},
        {"with the Maidens aboard the alliance is sworn and holds two months later",
         {{State::GarnukRespectTalk, 2}, {State::MaidensAboard, 1}},
         {42, 44, 55, 58, 67, 71},
         {12, 43, 50, 53, 57, 59, 69, 73},
         {{20, 42, 26, 33}, {44, 48, 49}, {54, 56, 55}, {58, 62, 60, 64}, {66, 67, 68}, {70, 71, 72}},
         false,
         {{State::GarnukRecruited, 1}, {State::MaidensAboard, 0}, {State::GarnukRespectTalk, 3}},
         {{17, 4}}},
        {"after the chain the current topic is offered first, and leave is taken in peace",
         {{State::GarnukRespectTalk, 3}},
         {78, 85, 81, 74},
         {91, 80, 86, 82, 90},
         {{92, 78, 81, 96, 74}, {85, 92, 81, 96, 74}, {87, 92, 81, 96, 74}, {83, 92, 87, 96, 74}},
         false,
         {{State::GarnukPeopleTalk, 2}, {State::GarnukSeetheTalk, 1}, {State::GarnukScoutTalk, 0}}},
        {"a friend still searching asks again where to look, and hears of the Jeel once in the talk",
         {{State::GarnukRespectTalk, 3}, {State::GarnukPeopleTalk, 3}, {State::GarnukSeetheTalk, 2}},
         {96, 74},
         {91, 57, 90},
         {{92, 96, 74}, {92, 74}},
         false,
         {{State::GarnukRecruited, 0}}},
        {"once the alliance is sworn nobody asks where the Maidens are",
         {{State::GarnukRespectTalk, 3},
          {State::GarnukPeopleTalk, 3},
          {State::GarnukSeetheTalk, 2},
          {State::GarnukRecruited, 1}},
         {74},
         {91, 90},
         {{92, 74}},
         false,
         {{State::GarnukRecruited, 1}}},
        {"the later questions run out, and the Maidens can still be given",
         {{State::GarnukRespectTalk, 3},
          {State::GarnukPeopleTalk, 2},
          {State::GarnukSeetheTalk, 1},
          {State::MaidensAboard, 1}},
         {92, 87, 83, 58, 66, 70},
         {91, 94, 88, 84, 59, 69, 73},
         {{92, 87, 83, 58, 74}, {87, 83, 58, 74}, {83, 58, 74}, {58, 74}, {66, 67, 68}, {70, 71, 72}},
         false,
         {{State::GarnukPeopleTalk, 3},
          {State::GarnukSeetheTalk, 2},
          {State::GarnukRecruited, 1},
          {State::MaidensAboard, 0}},
         {{17, 4}}},
    };
    for (const auto& c : cases) {
        // A fresh recorder for every case, so no line or leftover choice passes to the next.
        TalkRecorder talk{};
        for (const std::uint16_t reply : c.replies)
            talk.choose({reply});
        EXPECT_EQ(meet(c.state), c.battle) << c.meeting;
        EXPECT_EQ(talk.lines(), c.lines) << c.meeting;
        // Menus are compared whole and in order, so a reply that should not be on offer fails the
        // case just as a missing one does.
        EXPECT_EQ(AllMenus(talk), c.menus) << c.meeting;
        // A talk that ended early would leave replies unused here, even if the lines so far had
        // matched.
        EXPECT_TRUE(talk.choices.empty()) << c.meeting << ": every reply was offered and taken";
        for (const auto& [field, value] : c.after)
            EXPECT_EQ(GetState(field), value) << c.meeting << ", field " << field.first;
        // Compared in every case, so an event scheduled without the oath fails too.
        EXPECT_EQ(AllianceEvents(), c.alliance) << c.meeting;
        // The numbers alone would match even if a phrase had no text behind it.
        for (const auto& line : talk.spoken)
            EXPECT_FALSE(line.text.empty()) << c.meeting << ", line " << line.phrase;
    }
}

TEST_F(GarnukTalk, TwoMonthsAfterTheAllianceIsSwornTheyAreAlliesAndCrewCostsLess) {
    // A friend with the Maidens aboard can offer them at once with 58, so the long chain isn't
    // needed; 66 and 70 complete the oath.
    TalkRecorder talk{58, 66, 70};
    meet({{State::GarnukRespectTalk, 3}, {State::MaidensAboard, 1}});
    // Read after the talk, so any later change in price is due to the days that pass and not to
    // the oath itself.
    const int price = GameState.global.crewPrice;
    const auto allied = [] {
        return RaceFleetOp(Race::Garnuk, FleetOp::GetAlliance) == static_cast<int>(Alliance::Allied);
    };
    // The graphics mutex is held while the calendar runs and is released when the guard leaves
    // scope, before the checks.
    const auto passDays = [](int days) {
        const MutexGuard graphics{GraphicsMutex};
        SkipCalendarDays(static_cast<std::uint16_t>(days));
    };
    // From 17 February to 17 April 2155.
    passDays(58);
    // From 17 February 2155, not a leap year, 11 days reach the 28th, 31 more the end of March and
    // 16 more 16 April: 58 in all, one day short of the event.
    EXPECT_FALSE(allied());
    EXPECT_EQ(GameState.global.crewPrice, price);
    // The 59th day is 17 April, when the event comes due.
    passDays(1);
    EXPECT_TRUE(allied());
    // The alliance takes 2 off the price in force before it.
    EXPECT_EQ(GameState.global.crewPrice, price - 2);
}

// GarnukScoutLost decides the title: 0 for the Great Seethe, 1 for the regent. Both are tried in
// the hostile menu and in the later friendly one.
TEST_F(GarnukTalk, RepliesNameTheRulerByTheTitleOfTheDay) {
    const struct {
        int regent;
        const char* title;
    } cases[] = {{0, "Great Seethe"}, {1, "Regent Seethe"}};
    for (const auto& c : cases) {
        {
            // The inner block ends this recorder's life before the next one is built for the
            // second talk.
            TalkRecorder chain{42, 44, 54, 64};
            // GarnukSeetheTalk at 1 puts 28 in the first menu and GarnukRespectTalk at 2 puts 42
            // beside it, so one talk yields both texts. Reply 28 is read from the menu without
            // being taken.
            meet({{State::GarnukScoutLost, c.regent}, {State::GarnukSeetheTalk, 1}, {State::GarnukRespectTalk, 2}});
            EXPECT_EQ(ReplyText(chain, 28), std::string{"Tell me, "} + c.title + ", what does a Seethe do?");
            EXPECT_EQ(ReplyText(chain, 44),
                      "I am Captain Imre Solvay, of the Second Concord. My ship is the Far Lantern.");
        }
        TalkRecorder later{74};
        meet({{State::GarnukScoutLost, c.regent}, {State::GarnukRespectTalk, 3}});
        // The title is searched for with a comma on each side, so it must stand as an address
        // within the sentence, whatever the rest of the text says.
        for (const std::uint16_t reply : {78, 92, 74})
            EXPECT_NE(ReplyText(later, reply).find(std::string{", "} + c.title + ", "), std::string::npos)
                << "reply " << reply << " under the " << c.title;
    }
}

TEST_F(GarnukTalk, InTheEndingTheyCheerFromTheParadeWithoutAFight) {
    // meet() doesn't touch ActivityWord, so setting it beforehand is enough to make this a talk of
    // the ending.
    ActivityWord = Activity{ActivityCode::GameWon};
    TalkRecorder talk{};
    EXPECT_FALSE(meet({{State::GarnukRespectTalk, 3}}));
    EXPECT_EQ(talk.lines(), std::vector<int>{95});
    EXPECT_TRUE(talk.menus.empty());
    // Shows that no battle was even asked for, besides none having been fought.
    EXPECT_EQ(GetState(State::BattleFollows), 0);
}

/// Keeps a picture of the screen every few seconds of the player's clock, as the pages of a line go by.
void KeepPictures(ScriptedPlayer& player, const std::string& name, int count, std::uint32_t every) {
    // The steps are only queued here and run later, during the talk, so each closure has to copy
    // the name and the index. Five pictures 2500 apart take 12.5 seconds of the player's clock.
    for (int i = 0; i < count; ++i)
        player.wait(every).then([=] { KeepScreenPicture(name + "_" + std::to_string(i)); });
}

// The keys follow one path through the chain: Down and Return take 42, the second of 20, 42, 26,
// 33; Return takes 44; Return takes 54; and Down and Return take 60, the second of 62, 60, 64,
// which ends the talk in peace.
TEST_F(GarnukTalk, TheScreenShowsTheSeethesWordsAndTheChainOfRepliesInTheirBoxes) {
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    constexpr Rect kSubtitles{{7, 10}, {ScreenWidth - 78, 30}};
    bool subtitled = false;
    player.wait(2000).then([&] { subtitled = ScreenShows(kSubtitles, kWhite); });
    KeepPictures(player, "garnuk_greeting", 5, 2500);
    // The respectful reply is the second; the Seethe's answer runs to four pages before the introduction is offered.
    player.tap(SDLK_DOWN).tap(SDLK_RETURN);
    KeepPictures(player, "garnuk_respect", 8, 3000);
    // The wait must outlast the answer to the introduction, so that the second Return picks a
    // reply from the next menu.
    player.tap(SDLK_RETURN).wait(30000).tap(SDLK_RETURN);
    KeepPictures(player, "garnuk_maidens", 8, 3000);
    player.tap(SDLK_DOWN).tap(SDLK_RETURN).wait(10000);
    // The conversation runs inside this call, so the keys and pictures had to be queued before it.
    EXPECT_FALSE(meet({{State::GarnukRespectTalk, 2}, {State::AllianceName, 1}}));
    EXPECT_TRUE(subtitled);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(GetState(State::GarnukRespectTalk), 3) << "the chain began";
}

// Long texts in the dialogue or the alliance's name are cut to the reply buffers, at a character.
ConversationHandler realGreeting = nullptr;

// Phrases are numbered from 1 and table entries from 0, hence the subtraction; the length counts
// the closing NUL. It writes to the strings of the conversation in progress, so it can be used
// only once they are loaded.
void LengthenPhrase(int phrase, const std::string& text) {
    StringEntry_Set(StringEntry_Table(ActiveConversation.phrases), static_cast<std::uint32_t>(phrase - 1),
                    text.size() + 1, text.c_str());
}

// Ends at 300 bytes, longer than either buffer that the last test fills.
const std::string kLongText = [] {
    std::string text;
    while (text.size() < 300)
        text += "é";
    return text;
}();

// The ordinary init sets up the descriptor, then its greeting is replaced by one that lengthens
// the phrases and goes on to the original. Doing it at the greeting means the phrases are loaded
// by then, while the first menu is still to be built.
ConversationDescriptor* PrepareLongGarnuk(ConversationDescriptor& descriptor) {
    PrepareGarnukConversation(descriptor);
    realGreeting = descriptor.greeting;
    descriptor.greeting = [] {
        // Phrase 1 is the alliance's name while AllianceName is 0; 78 and 92 are replies offered
        // to a friend.
        for (const int phrase : {1, 78, 92})
            LengthenPhrase(phrase, kLongText);
        realGreeting();
    };
    return &descriptor;
}

std::string Repeated(const char* text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

TEST_F(GarnukTalk, LongRepliesAndAllianceNamesAreCutAtACharacterToTheirBuffers) {
    // The earlier init is kept because the substitution outlasts the test unless it is undone at
    // the end.
    const ConversationInit real = SubstituteConversationInit(Speaker::Garnuk, PrepareLongGarnuk);
    {
        TalkRecorder later{74};
        meet({{State::GarnukRespectTalk, 3}});
        // 79 bytes and the NUL: 39 characters of two bytes each.
        EXPECT_EQ(ReplyText(later, 78), Repeated("é", 39));
        // 79 is odd and the letters take two bytes each, so the cut falls back to 78 bytes and no
        // half letter is left.
        EXPECT_EQ(ReplyText(later, 92), Repeated("é", 39));
    }
    TalkRecorder chain{42, 44, 54, 64};
    // AllianceName isn't listed, so it is 0 and the lengthened phrase 1 supplies the name in reply
    // 44. Only the name is cut: the words after it must still be there.
    meet({{State::GarnukRespectTalk, 2}});
    // The alliance's name has 255 bytes and its NUL: 127 characters.
    EXPECT_EQ(ReplyText(chain, 44),
              "I am Captain Imre Solvay, of " + Repeated("é", 127) + ". My ship is the Far Lantern.");
    SubstituteConversationInit(Speaker::Garnuk, real);
}

} // namespace
