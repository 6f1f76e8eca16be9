/*
 * Covers a conversation from its opening to its aftermath: the talk itself, the real screen, the
 * title above it, the phrase functions, and encounters that lead to a talk or a battle. Most tests
 * replace the commander's setup with PrepareTestConversation, whose greeting and replies use a
 * small dialogue written by the fixture. Talks run either against a TalkRecorder, which stands in
 * for the screen, or against the real screen with keys queued in player beforehand. The Phrases
 * fixture needs no screen and hands the phrase functions a table of its own. Much of the state is
 * global, so the fixtures put it back when they end.
 */
#include "vtl/conversations/conversation.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "graphics/graphics_lock.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "resources/string_table_formats.h"
#include "support/options.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/phrases.h"
#include "vtl/conversations/speakers.h"
#include "vtl/link_queue.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flash_rectangle.h"
#include "vtl/status/status_titles.h"
#include "vtl/travel/groups/ship_groups.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/stars/star_catalogue.h"

namespace {

// A short talk of the commander's kind: a greeting with two replies, one of which asks a question once.
enum TestPhrase : std::uint16_t {
    // The numbers are the positions of the entries in kDialogue, counted from 1, so the two must
    // be changed together.
    Hello = 1,
    Goodbye = 2,
    Answer = 3,
    SayGoodbye = 4,
    AskQuestion = 5,
};

// Each entry is a name and a clip, followed by its text. The space after "Fair winds," matters:
// the commander's name is spoken as a separate phrase straight after it and gives "Fair winds,
// Ferris".
constexpr const char* kDialogue = "#(hello) hello.ogg\nWelcome aboard, Captain.\n"
                                  "#(goodbye) goodbye.ogg\nFair winds, \n"
                                  "#(answer) answer.ogg\nThe station runs on starlight.\n"
                                  "#(say_goodbye) say_goodbye.ogg\nFarewell.\n"
                                  "#(ask) ask.ogg\nWhat powers the station?\n";

// Kept outside the fixture so that the callback can set it without a capture; the fixture clears
// it before each test.
bool afterTalkRan = false;

// Answers the reply just chosen and offers the next menu. After the question it disables that
// phrase, so the menu that follows holds only the farewell. Anything else is taken as the
// farewell, which offers nothing and so ends the talk.
void TestReplies(std::uint16_t phrase) {
    if (phrase == AskQuestion) {
        SayPhrase(Answer);
        DisablePhrase(AskQuestion);
    } else {
        SayPhrase(Goodbye);
        SayPhrase(kCommanderNamePhrase);
        // This is only a wish for battle; whether one is fought depends on the ships in the
        // encounter queue.
        SetState(State::BattleFollows, 1);
        return;
    }
    if (PhraseEnabled(AskQuestion))
        OfferReply(AskQuestion, TestReplies);
    OfferReply(SayGoodbye, TestReplies);
}

void TestGreeting() {
    SayPhrase(Hello);
    OfferReply(AskQuestion, TestReplies);
    OfferReply(SayGoodbye, TestReplies);
}

// Takes the place of a speaker's own setup and runs each time that conversation is opened, so the
// wish for battle starts at 0 in each talk.
ConversationDescriptor* PrepareTestConversation(ConversationDescriptor& descriptor) {
    descriptor.greeting = TestGreeting;
    descriptor.afterTalk = [] { afterTalkRan = true; };
    descriptor.release = [] { return 0; };
    descriptor.graphicsKey = "graphics.activity";
    descriptor.fontKey = "font.zarnith";
    descriptor.colormapKey = nullptr;
    descriptor.musicKey = nullptr;
    // The fixture must have defined this key before a conversation is opened.
    descriptor.phrasesKey = "comm.test.dialogue";
    SetStandardTextBox(descriptor);
    SetState(State::BattleFollows, 0);
    return &descriptor;
}

std::vector<std::vector<std::uint16_t>> Offered(const TalkRecorder& talk) {
    std::vector<std::vector<std::uint16_t>> menus;
    for (const auto& menu : talk.menus) {
        // The reference is used only until the next menu is added, as growing the outer vector may
        // move its elements.
        std::vector<std::uint16_t>& phrases = menus.emplace_back();
        for (const auto& reply : menu)
            phrases.push_back(reply.phrase);
    }
    return menus;
}

class Conversation : public ScreenTest {
protected:
    Conversation() {
        // The file is written first, since the resource defined next names it.
        game.config.write("test.txt", kDialogue);
        Res_define("comm.test.dialogue", "CONVERSATION:test.txt:voice/");
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Ferris");
        // The setup that was in place is kept, and the destructor puts it back; otherwise later
        // tests would still meet the test dialogue.
        replaced = SubstituteConversationInit(Speaker::Commander, PrepareTestConversation);
        afterTalkRan = false;
    }
    ~Conversation() override {
        SubstituteConversationInit(Speaker::Commander, replaced);
        SetCommIo(nullptr);
        ActivityWord = Activity{};
        // The red-alert test changes this as well, so it is cleared along with ActivityWord.
        PreviousActivity = Activity{};
    }

    ConversationInit replaced = nullptr;
};

TEST_F(Conversation, EveryLineAndReplyOfATurnGoesThroughTheSeam) {
    // The two scripted replies are used up in order, one for each menu.
    TalkRecorder talk{AskQuestion, SayGoodbye};
    SetState(State::TalkSite, kStarbaseSite);

    EXPECT_EQ(OpenConversation(CONV_COMMANDER), 0);

    EXPECT_THAT(talk.lines(), testing::ElementsAre(Hello, Answer, Goodbye));
    EXPECT_THAT(talk.texts(), testing::ElementsAre("Welcome aboard, Captain.", "The station runs on starlight.",
                                                   "Fair winds, Ferris"));
    // The question was asked once, so the second menu no longer offers it.
    EXPECT_THAT(Offered(talk),
                testing::ElementsAre(testing::ElementsAre(AskQuestion, SayGoodbye), testing::ElementsAre(SayGoodbye)));
    EXPECT_TRUE(afterTalkRan);
    // No ships were met, so the battle that the talk asked for is not fought and the wish is forgotten.
    EXPECT_EQ(GetState(State::BattleFollows), 0);
    EXPECT_EQ(GetState(State::TalkSite), 0);
    EXPECT_TRUE(talk.choices.empty());
}

TEST_F(Conversation, AQuestionAskedInOneTalkIsOfferedAgainInTheNext) {
    TalkRecorder talk;
    for (int time = 0; time < 2; ++time) {
        talk.choose({AskQuestion, SayGoodbye});
        OpenConversation(CONV_COMMANDER);
    }
    ASSERT_EQ(talk.menus.size(), 4U);
    // Each talk brings two menus, so number 2 is the first of the second talk. The question is
    // back in it although the first talk disabled that phrase.
    EXPECT_THAT(Offered(talk)[2], testing::ElementsAre(AskQuestion, SayGoodbye));
}

TEST_F(Conversation, AnAbortDuringTheSpeechEndsTheScreenAndLeavesTheSiteAlone) {
    // The setup returned here can be dropped: it is the fixture's own, and the destructor restores
    // the one saved before that.
    SubstituteConversationInit(Speaker::Commander, [](ConversationDescriptor& descriptor) {
        PrepareTestConversation(descriptor);
        descriptor.greeting = [] {
            SayPhrase(Hello);
            OfferReply(SayGoodbye, TestReplies);
            // The abort comes while the greeting is still being put together, after a reply has
            // been offered, so neither a choice nor the after-talk step may follow.
            ActivityWord.set(ActivityFlag::Abort);
        };
        return &descriptor;
    });
    SetState(State::TalkSite, kStarbaseSite);
    OpenConversation(CONV_COMMANDER);
    EXPECT_FALSE(afterTalkRan);
    EXPECT_EQ(GetState(State::TalkSite), kStarbaseSite);
}

TEST_F(Conversation, TheRealScreenPlaysTheSpeechAndTakesTheReplyFromTheKeys) {
    SubstituteConversationInit(Speaker::Commander, [](ConversationDescriptor& descriptor) {
        PrepareTestConversation(descriptor);
        descriptor.greeting = [] {
            SayPhrase(Hello);
            OfferReply(SayGoodbye, TestReplies);
        };
        return &descriptor;
    });
    // Plays as much sound as the game sleeps, so that the speech gets on and the subtitles with
    // it.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    bool sawSubtitle = false;
    // Eight looks over two seconds; one subtitle seen in any of them is enough, so the test does
    // not depend on the exact time a line appears.
    for (int sample = 0; sample < 8; ++sample)
        player.wait(250).then([&] { sawSubtitle = sawSubtitle || CurrentSubtitleText() != nullptr; });
    player.wait(2000).tap(SDLK_RETURN);
    const Ticks shown = TicksOf([] { OpenConversation(CONV_COMMANDER); });
    EXPECT_TRUE(sawSubtitle);
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(afterTalkRan);
    // After the last line the music fades out over three seconds before the screen ends.
    EXPECT_GE(shown, 3 * kTicksPerSecond);
}

// Left hears the last words again under the reply the player chose; before any reply, under nothing at all.
TEST_F(Conversation, HearingTheGreetingAgainShowsNoEmptyReplyHeading) {
    // The reply area is given relative to the space window, while ScreenPixels works in screen
    // coordinates, so the two corners are added.
    const Rect replyArea{kSpaceWindow.corner + kReplyArea.corner, kReplyArea.extent};
    const auto plainArea = [&] {
        const std::vector<Color> pixels = ScreenPixels(replyArea);
        return std::ranges::all_of(pixels, [](Color c) { return c == kReplyAreaColor; });
    };
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // Both flags start at the value that fails the test, so a callback that does not run cannot
    // let it pass.
    bool greetingReplayPlain = false;
    bool answerReplayPlain = true;
    player.wait(4000).tap(SDLK_LEFT).wait(400).then([&] { greetingReplayPlain = plainArea(); });
    // Return takes the first reply, which is the question. After the answer, Left replays it with
    // something to show in the heading, unlike the replay of the greeting.
    player.wait(4000).tap(SDLK_RETURN).wait(4000).tap(SDLK_LEFT).wait(400).then([&] {
        answerReplayPlain = plainArea();
    });
    player.wait(4000).tap(SDLK_RETURN);
    PlayOnGameThread([] { OpenConversation(CONV_COMMANDER); });
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(greetingReplayPlain) << "nothing was said yet";
    EXPECT_FALSE(answerReplayPlain) << "the question asked shows under its heading";
}

TEST_F(Conversation, TheTitleAboveTheTalkSaysWhereTheFlagshipIs) {
    // A planet's name stays in the flagship's record after its visit; in hyperspace the title shows the coordinates.
    const Rect titleBox{{ScreenWidth - 127, 2}, {55, 7}};
    SubstituteConversationInit(Speaker::Commander, [](ConversationDescriptor& descriptor) {
        PrepareTestConversation(descriptor);
        descriptor.greeting = [] {
            SayPhrase(Hello);
            // Says goodbye without asking for a battle, and offers no further reply, so one Return
            // ends the talk.
            OfferReply(SayGoodbye, [](std::uint16_t /*phrase*/) { SayPhrase(Goodbye); });
        };
        return &descriptor;
    });
    ActivityWord = Activity{ActivityCode::Hyperspace};
    Utf8_Copy(GameState.flagship.locationName, "Saturn");
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    std::vector<Color> shown;
    // The title is copied while the talk is up, and the talk is ended only afterwards.
    player.wait(1500).then([&] { shown = ScreenPixels(titleBox); }).wait(2500).tap(SDLK_RETURN);
    PlayOnGameThread([] { OpenConversation(CONV_COMMANDER); });
    ASSERT_FALSE(shown.empty());

    const MutexGuard graphics{GraphicsMutex};
    // The expected title is drawn into the same place by the function used for coordinates, so the
    // comparison does not rest on stored pixels.
    DrawStarCoordinates(FlagshipViewPoint());
    EXPECT_EQ(shown, ScreenPixels(titleBox));
    DrawStatusTitleText("Saturn");
    // Proves that the box tells the two titles apart; without it the check above could pass on an
    // area where neither is drawn.
    EXPECT_NE(shown, ScreenPixels(titleBox));
}

TEST_F(Conversation, TheTitleAtARedAlertAfterALoadSaysWhereTheLoadedFlagshipIs) {
    // Games saved while a Kapreth ship's red alert was up, loaded from the main menu or from a game elsewhere. No star
    // lies under a flagship in hyperspace, and a planet's name is left from an earlier visit.
    const Rect titleBox{{ScreenWidth - 127, 2}, {55, 7}};
    const StarRecord* homeStar = CurrentStar;
    ASSERT_NE(homeStar, nullptr);
    const struct {
        const char* what;
        Activity left;
        ActivityCode loaded;
        const StarRecord* star;
    } cases[] = {
        {"hyperspace, from the main menu", Activity{ActivityFlag::LoadPending}, ActivityCode::Hyperspace, nullptr},
        {"hyperspace, from a system", Activity{ActivityCode::SolarSystem}.with(ActivityFlag::LoadPending),
         ActivityCode::Hyperspace, nullptr},
        {"a system, from hyperspace", Activity{ActivityCode::Hyperspace}.with(ActivityFlag::LoadPending),
         ActivityCode::SolarSystem, homeStar},
    };
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    opt_textmenu = PresentationStyle::ThreeDo; // With icons, the red alert's menu flashes.
    Utf8_Copy(GameState.flagship.locationName, "Saturn");
    // Where hyperspace was left for the system, short of its star.
    const DisplayPoint flagship = UniverseToDisplay({homeStar->x, homeStar->y + 150});
    GameState.flagship.x = flagship.x;
    GameState.flagship.y = flagship.y;
    for (const auto& c : cases) {
        PreviousActivity = c.left;
        ActivityWord = Activity{c.loaded}.with(ActivityFlag::StartEncounter);
        // Null for the hyperspace cases. The last case sets the home star again, so the tests
        // after this one find a star in place; keep a case with a star at the end.
        CurrentStar = c.star;
        // Emptied for each case, so that just one group and one ship take part and nothing is left
        // from the case before.
        ResetLinkPool(GameState.global.hyperspaceGroupQueue);
        NpcGroup* group = AllocLink(GameState.global.hyperspaceGroupQueue);
        ASSERT_NE(group, nullptr);
        *group = {};
        group->race = static_cast<std::uint8_t>(Race::Kapreth);
        group->flags = 1;
        group->ships[0] = {.race = group->race, .crew = 10};
        AppendLink(GameState.global.hyperspaceGroupQueue, *group);
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Kapreth, GameState.global.encounterQueue);
        std::vector<Color> shown;
        // The callback first makes sure that the menu is up, so the pixels come from the right
        // screen. It then sets the abort, which ends the alert without a talk or a battle.
        player.wait(1500).then([&] {
            EXPECT_NE(FlashRectangle().extent.width, 0) << c.what << ": the red alert's menu is up";
            shown = ScreenPixels(titleBox);
            ActivityWord.set(ActivityFlag::Abort);
        });
        PlayOnGameThread([] { ConverseWithEncounter(); });
        ASSERT_FALSE(shown.empty()) << c.what;

        // Held to the end of this pass, and so released before the next case opens its screen.
        const MutexGuard graphics{GraphicsMutex};
        // In a system the title gives the star's own place; in hyperspace it gives the flagship's.
        if (c.star != nullptr)
            DrawStarCoordinates({c.star->x, c.star->y});
        else
            DrawStarCoordinates(FlagshipViewPoint());
        EXPECT_EQ(shown, ScreenPixels(titleBox)) << c.what << ": the place as flight shows it";
    }
    // Set back by hand, as the fixture's destructor does not touch this option.
    opt_textmenu = PresentationStyle::Pc;
}

/// A number table like those of the races that count aloud: phrases 1..10 say 0..9, 11..20 say 10..19, 21..28 say
/// 20..90, 29 "hundred" and 30 "thousand".
constexpr std::array<std::uint16_t, 10> kUnits{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array<std::uint16_t, 10> kTeens{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
// The zeros for 0 and 1 mean that nothing is said: tens of 1 are left whole for the row of 10 to
// 19.
constexpr std::array<std::uint16_t, 10> kTens{0, 0, 21, 22, 23, 24, 25, 26, 27, 28};
// The rows are tried from the largest divisor down, and the row for 10 to 19 must come before the
// units. For 1013, the first row says "one thousand" (phrases 2 and 30), the hundreds and tens say
// nothing, and 13 - 10 = 3 picks phrase 14. The first row has no digits, so its count is spoken
// through the table itself: 120000 says 120 as phrases 2, 29 and 21, then 30.
constexpr std::array<NumberSpeechRow, 5> kRows{{
    {.divisor = 1000, .suffix = 30},
    {.divisor = 100, .digits = &kUnits, .suffix = 29},
    {.divisor = 10, .digits = &kTens},
    {.divisor = 1, .subtrahend = 10, .digits = &kTeens},
    {.divisor = 1, .digits = &kUnits},
}};
// The row count is written out and must match the length of kRows.
constexpr NumberSpeechTable kNumbers{.rowCount = 5, .rows = kRows.data()};

// Stands in for the conversation screen and keeps just the last piece queued. Its data is static
// because the callbacks are static functions and get no object to write to.
struct NumberCapture {
    static inline std::vector<std::string> clips;
    static inline std::string text;
    static void queue(const SpokenPiece& piece) {
        // Copied, so that the clips can be checked after the call has returned.
        clips.assign(piece.clips.begin(), piece.clips.end());
        text = piece.text;
    }
    static bool play(std::uint16_t /*page*/) { return true; }
    static std::uint16_t choose(std::span<const OfferedReply> /*replies*/) { return 0; }
    static constexpr CommIo kIo{.queue = queue, .play = play, .choose = choose};
};

class Phrases : public testing::Test {
protected:
    Phrases() {
        std::string dialogue;
        for (int phrase = 1; phrase <= 30; ++phrase)
            dialogue += "#(p" + std::to_string(phrase) + ") p" + std::to_string(phrase) + ".ogg\nword\n";
        // These become phrases 31, 32 and 33: one without text, then the two halves of the
        // alliance name. The space at the end of the first half separates it from the commander's
        // name.
        dialogue += "#(empty) e.ogg\n#(alliance0) a.ogg\nthe Ring of \n#(after) a.ogg\n's Friends\n";
        table.reset(ParseConversationTable(dialogue, "voice/", ""));
        ActiveConversation = ConversationDescriptor{};
        ActiveConversation.phrases = StringTable_First(table.get());
        ActiveConversation.numberSpeech = &kNumbers;
        SetCommIo(&NumberCapture::kIo);
    }
    ~Phrases() override {
        SetCommIo(nullptr);
        // Runs before the table member is destroyed, so ActiveConversation does not keep pointing
        // into a freed table.
        ActiveConversation = ConversationDescriptor{};
    }

    Owned<StringTable, StringTable_Free> table;
};

TEST_F(Phrases, NumbersAreSpokenRowByRow) {
    const struct {
        int number;
        std::vector<std::string> clips;
    } cases[] = {
        {0, {"voice/p1.ogg"}},
        {10, {"voice/p11.ogg"}},
        {21, {"voice/p21.ogg", "voice/p2.ogg"}},
        {110, {"voice/p2.ogg", "voice/p29.ogg", "voice/p11.ogg"}},
        {1000, {"voice/p2.ogg", "voice/p30.ogg"}},
        {1013, {"voice/p2.ogg", "voice/p30.ogg", "voice/p14.ogg"}},
        {120000, {"voice/p2.ogg", "voice/p29.ogg", "voice/p21.ogg", "voice/p30.ogg"}},
    };
    for (const auto& c : cases) {
        SayNumber(c.number);
        EXPECT_EQ(NumberCapture::clips, c.clips) << c.number;
        EXPECT_EQ(NumberCapture::text, std::to_string(c.number));
    }
    // A marker that any queued piece would overwrite; finding it again proves that a negative
    // number says nothing.
    NumberCapture::clips = {"untouched"};
    SayNumber(-5);
    EXPECT_THAT(NumberCapture::clips, testing::ElementsAre("untouched"));
}

TEST_F(Phrases, AnEntryWithoutTextCountsAsAskedAndIsNeverWritten) {
    EXPECT_FALSE(PhraseEnabled(31));
    EXPECT_STREQ(PhraseText(31), "");
    // Disabling the empty entry must have no effect; the line after it checks that a phrase with
    // text is still enabled.
    DisablePhrase(31);
    EXPECT_TRUE(PhraseEnabled(1));
    DisablePhrase(1);
    EXPECT_FALSE(PhraseEnabled(1));
}

TEST_F(Phrases, TheFourthAllianceNameCarriesTheCommandersNameAndIsCutAtACharacter) {
    InitNewGameState();
    Utf8_Copy(GameState.flagship.commanderName, "Ñandú");
    SetState(State::AllianceName, 3);
    std::array<char, 64> name{};
    // Phrase 29 + 3 is the first half of the fourth name, 29 + 4 its end.
    FormatAllianceName(name, 29);
    EXPECT_STREQ(name.data(), "the Ring of Ñandú's Friends");
    // Room for 14 bytes and the terminator. "the Ring of " takes 12 and "Ñ" takes 2 in UTF-8, so
    // the name stops right after that letter, and the end of the name is dropped too.
    std::array<char, 15> shortName{};
    FormatAllianceName(shortName, 29);
    EXPECT_STREQ(shortName.data(), "the Ring of Ñ");
}

TEST_F(Phrases, JoinedRepliesFitTheSharedBufferUpToItsLastByte) {
    // One byte is set aside for the terminator and four for "word", the text of phrase 1, so the
    // joined reply fills the buffer exactly.
    const std::string fits(kSharedPhraseBufSize - 1 - 4, 'x');
    JoinPhrases(shared_phrase_buf, {{1, fits.c_str()}});
    EXPECT_EQ(std::string_view{shared_phrase_buf}.size(), kSharedPhraseBufSize - 1);
    const std::string tooLong = fits + "y";
    // One byte more must stop the program. The death test runs the call in a child process, so
    // this one carries on.
    EXPECT_DEATH(JoinPhrases(shared_phrase_buf, {{1, tooLong.c_str()}}), "shared_phrase_buf size exceeded");
}

} // namespace

namespace {

TEST_F(Conversation, AGroupMetInHyperspaceKeepsItsShipsAndLeavesAfterAPeacefulTalk) {
    ActivityWord = Activity{ActivityCode::Hyperspace}.with(ActivityFlag::StartEncounter);
    NpcGroup* group = AllocLink(GameState.global.hyperspaceGroupQueue);
    ASSERT_NE(group, nullptr);
    AppendLink(GameState.global.hyperspaceGroupQueue, *group);
    group->race = static_cast<std::uint8_t>(Race::Yib);
    // Two flags are expected on top of these after the talk: 0x22 becomes 0xE2, and the bits set
    // here must survive.
    group->flags = 0x20 | 2;
    group->ships[0] = {.race = static_cast<std::uint8_t>(Race::Yib), .crew = 5};
    group->ships[1] = {.race = static_cast<std::uint8_t>(Race::Yib), .crew = 7};

    // A first meeting with the Yib, talked to from the red-alert screen, that ends in a farewell. The screens wait
    // for their sounds to end, which they never do here.
    GameState.global.options.set(GameOption::MusicOff);
    GameState.global.options.set(GameOption::SoundOff);
    TalkRecorder talk{64};
    // This key answers the red-alert menu; the reply within the talk comes from the recorder.
    player.wait(1000).tap(SDLK_RETURN);
    PlayOnGameThread([] { ConverseWithEncounter(); });
    EXPECT_TRUE(player.finished());

    EXPECT_EQ(group->flags, 0x20 | 2 | 0x40 | 0x80);
    EXPECT_EQ(group->ships[0].crew, 5);
    EXPECT_EQ(group->ships[1].crew, 7);
    // The ships met are taken out of the encounter queue again, while the group keeps its own
    // records with their crews of 5 and 7.
    EXPECT_EQ(QueueLength(GameState.global.encounterQueue), 0);
}

TEST_F(Conversation, APlanetSideTalkResumesTheSolarSystemAndKeepsTheBattlePlanet) {
    ActivityWord = Activity{ActivityCode::SolarSystem}.with(ActivityFlag::StartEncounter);
    PendingActivity = Activity{ActivityFlag::LoadPending};
    // The override below changes this to 1 during the talk, so finding 9 afterwards shows that the
    // value was saved and put back.
    SetState(State::BattlePlanet, 9);
    std::vector<ConversationId> opened;
    // Static, so that the lambda can reach it without a capture. It is pointed at the local list
    // on each run.
    static std::vector<ConversationId>* seen = nullptr;
    seen = &opened;
    SetConversationOverride([](ConversationId id) {
        seen->push_back(id);
        SetState(State::BattlePlanet, 1);
    });
    ConverseWithEncounter();
    // Removed while the list still exists, because the override writes to it through seen.
    SetConversationOverride(nullptr);

    EXPECT_THAT(opened, testing::ElementsAre(CONV_TALKINGPET));
    EXPECT_EQ(PendingActivity, Activity{ActivityCode::SolarSystem}.with(ActivityFlag::EnterSolarSystem));
    EXPECT_TRUE(ActivityWord.has(ActivityFlag::LoadPending));
    EXPECT_EQ(GetState(State::BattlePlanet), 9);
}

} // namespace

namespace {

TEST_F(Conversation, ATalkThatEndsInBattleFightsTheShipsMetAndOnlyThen) {
    const struct {
        bool shipsMet;
        std::uint16_t fought;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        // Each case starts with an empty queue, so the second one really meets no ships.
        ResetLinkPool(GameState.global.encounterQueue);
        if (c.shipsMet)
            CloneRaceShip(Race::Yib, GameState.global.encounterQueue);
        TalkRecorder talk{SayGoodbye};
        // BattlesFought runs on from test to test, so only the difference is compared.
        const int before = BattlesFought;
        EXPECT_EQ(OpenConversation(CONV_COMMANDER), c.fought) << c.shipsMet;
        EXPECT_EQ(BattlesFought - before, c.fought) << c.shipsMet;
        EXPECT_EQ(GetState(State::BattleFollows), 0) << "the aftermath settles the battle";
    }
}

TEST_F(Conversation, TheWardenDroneNeverFightsEvenWhenTheTalkEndsInBattle) {
    // The fixture restores only the commander's setup, so this one is kept and put back within the
    // test.
    const ConversationInit velgor = SubstituteConversationInit(Speaker::Velgor, PrepareTestConversation);
    ResetLinkPool(GameState.global.encounterQueue);
    // A ship is waiting in the queue, so an empty encounter is not the reason why no battle
    // follows.
    CloneRaceShip(Race::Drone, GameState.global.encounterQueue);
    const std::uint16_t crew = GameState.flagship.crew;
    TalkRecorder talk{SayGoodbye};
    const int before = BattlesFought;

    EXPECT_EQ(OpenConversation(CONV_VELGOR_DRONE), 0);
    SubstituteConversationInit(Speaker::Velgor, velgor);

    EXPECT_THAT(talk.lines(), testing::ElementsAre(Hello, Goodbye)) << "the talk itself is held";
    EXPECT_EQ(BattlesFought, before) << "no ship of the drone's was taken into the battle";
    EXPECT_EQ(GameState.flagship.crew, crew);
    EXPECT_EQ(GetState(State::BattleFollows), 0);
}

} // namespace

namespace {

// Counts the page callbacks. It outlives a single test, so the test sets it to 0 before it opens
// the talk.
int pagesStarted = 0;
int startedAfterFirstPage = 0;

TEST_F(Conversation, PageCallbacksRunAsTheirPagesArePlayed) {
    SubstituteConversationInit(Speaker::Commander, [](ConversationDescriptor& descriptor) {
        PrepareTestConversation(descriptor);
        descriptor.greeting = [] {
            SayPhrase(Hello, [] { ++pagesStarted; });
            SayPhrase(Answer, [] { ++pagesStarted; });
            // Plays up to the first page while the greeting is still running. The second page's
            // callback must therefore still be waiting when the count is taken: 1 here, 2 after
            // the talk.
            TalkUntilPhrase(1);
            startedAfterFirstPage = pagesStarted;
        };
        return &descriptor;
    });
    pagesStarted = 0;
    // No replies are scripted because the greeting offers none, and the talk ends by itself.
    TalkRecorder talk;
    OpenConversation(CONV_COMMANDER);
    EXPECT_EQ(startedAfterFirstPage, 1);
    EXPECT_EQ(pagesStarted, 2);
}

} // namespace
