/*
 * Plays scripted talks with the Himbalo and checks what they say, which replies they offer and
 * what state they leave behind. A test sets a new game's state, then the fixture's talk() meets
 * one ship, feeds phrase numbers as replies and leaves the spoken lines and menus in the recorder.
 * Tables of cases cover greetings, questions, the alliance and the foretelling of the Pruning.
 * Further tests look at the turns of the two voices, text that is too long, and the picture on the
 * screen. Nearly all state is process-wide, so cases begin with reset() and set their own fields
 * after it.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "resources/string_table.h"
#include "support/utf8.h"
#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_pictures.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_cue.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/scripts/script_inits.h"
#include "vtl/conversations/speakers.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/travel/clock/calendar.h"
#include "vtl/travel/clock/game_event.h"

namespace {

/// The lines of each run first..last, in order.
std::vector<int> Lines(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> lines;
    for (const auto& [first, last] : runs)
        for (int phrase = first; phrase <= last; ++phrase)
            lines.push_back(phrase);
    return lines;
}

int HimbaloEscorts() {
    int count = 0;
    // Ships of other races in the queue are passed over, so an escort filled with another race
    // still counts as 0 here.
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == Race::Himbalo ? 1 : 0;
    return count;
}

/// The dates of the events that make their ships due.
std::vector<CalendarDate> ShipsDueEvents() {
    std::vector<CalendarDate> dates;
    // The dates keep the queue's order and are not merged, so comparing the result with a single
    // date also proves that no second event was queued.
    for (const GameEvent& event : GameState.global.eventQueue)
        if (event.kind == static_cast<std::uint8_t>(EventKind::HimbaloUnrest))
            dates.push_back({.day = event.day, .month = event.month, .year = event.year});
    return dates;
}

bool Allied() {
    return RaceFleetOp(Race::Himbalo, FleetOp::GetAlliance) == static_cast<int>(Alliance::Allied);
}

// Values for State::TalkSite. At home the first greeting runs 13 to 16 where away it runs 9 to 12,
// and reply 101 leads to the alliance question instead of ending the talk.
constexpr int kAway = 0;
constexpr int kHome = kWorldSite;

/// The script's own init, after which the talk opens as if the red alert had been answered by talking: in a fresh
/// headless process the first red-alert screen may miss its scripted key.
ConversationDescriptor* PrepareWithoutRedAlert(ConversationDescriptor& descriptor) {
    // The real init must run first, since it may set BattleFollows itself; clearing the flag
    // before it would have no lasting effect.
    ConversationDescriptor* prepared = PrepareHimbaloConversation(descriptor);
    SetState(State::BattleFollows, 0);
    return prepared;
}

// Holds one new game and the results of the latest talk. A test that loops over cases shares one
// fixture object, so it has to call reset() for each case.
class Himbalo : public ScreenTest {
protected:
    Himbalo() {
        reset();
        SubstituteConversationInit(Speaker::Himbalo, PrepareWithoutRedAlert);
    }
    // The substituted init and ActivityWord outlive the fixture, so both are put back here;
    // otherwise a later test in the same process would open the talk with the changed init or in
    // an ended game.
    ~Himbalo() override {
        SubstituteConversationInit(Speaker::Himbalo, PrepareHimbaloConversation);
        ActivityWord = Activity{};
    }

    // Starts a new game, which drops the alliance, fields and events of the case before. Anything
    // a case needs, MakeAllies() included, must therefore come after this call.
    void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        // The ship's name is part of reply 26 and is compared word for word in the test of long
        // texts.
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        // The red-alert screen waits for its alarm to end, which it never does here.
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
        // The promise of ships is dated from this day: 10 May 2156 plus three months is 10 August
        // 2156.
        GameState.global.clock.day = 10;
        GameState.global.clock.month = 5;
        GameState.global.clock.year = 2156;
    }

    static void MakeAllies() { RaceFleetOp(Race::Himbalo, FleetOp::Ally); }

    /// Meets one Himbalo ship at the site and holds the talk; `redAlert` tells whether the init expected a battle.
    void talk(int site, const std::vector<std::uint16_t>& replies) {
        // The queue is emptied first so that one ship is met, also when a test talks twice without
        // a reset.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Himbalo, GameState.global.encounterQueue);
        SetState(State::TalkSite, site);
        // The replies are phrase numbers, given in the order in which the menus will ask for them.
        recorder.begin(replies);
        // The real init is called directly, because the substituted one clears BattleFollows
        // during opening and the answer would be lost. The flag has to be read before
        // OpenConversation for the same reason.
        PrepareHimbaloConversation(SpeakerTemplate(Speaker::Himbalo));
        redAlert = GetState(State::BattleFollows) != 0;
        // BattlesFought keeps counting through the process, so the battles of this talk are the
        // difference between two readings.
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_HIMBALO); });
        fought = BattlesFought - before;
    }

    TalkRecorder recorder;
    // Written by talk(), like fought, and overwritten by the next call.
    bool redAlert = false;
    int fought = 0;
};

// One talk: the state before it, the replies given, and what must follow. The lines hold only what
// the Himbalo say; the captain's replies show up as numbers in the menus. A reply's answer often
// starts right after its own number, as 17 is answered by 18 to 25.
struct HimbaloTalk {
    const char* name;
    int site;
    // Serves twice: it makes the alliance before the talk and is the standing expected after it.
    bool allied;
    Fields before;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    // One menu for each reply, in the order offered. In the first case 17 is chosen from {17, 26,
    // 35, 96, 91}, so the second menu is the same without 17.
    Menus menus;
    int fought;
    // Only the fields named here are compared; an empty list claims nothing about the state.
    Fields after;
};

// These constants must stand above kTalks: objects at namespace scope in one file are built in the
// order of their definitions, and the table copies them while it is built.
const Menus kNoMenus{};
const std::vector<std::uint16_t> kStrangersMenu{180, 211, 256, 177};
// Differs from the strangers' menu in the third entry alone: 267 opens the allies' questions where
// 256 asks for the alliance.
const std::vector<std::uint16_t> kAlliesMenu{180, 211, 267, 177};
const Fields kMet{{State::HimbaloFirstMet, 1}};

// The list is taken by value, so kMet itself is not changed by the cases that add to it.
Fields With(Fields fields, std::initializer_list<std::pair<StateField, int>> more) {
    fields.insert(fields.end(), more);
    return fields;
}

// HimbaloGreetings is one count shared by all standings, and each reads it against its own
// greetings. Enemies have four, at counts 0 to 3, strangers two and allies four, and the last one
// repeats without raising the count. Past the last one nothing is said: a stranger with count 4
// goes straight to the menu and leaves 5, while 7 stays 7; enemies and allies keep a 5. An insult
// sets the count back to 0, so the new enemies start at their first warning.
const HimbaloTalk kTalks[] = {
    {"a first meeting away from home asks who they are and why they came, and parts in peace",
     kAway,
     false,
     {},
     {17, 35, 91},
     Lines({{1, 12}, {18, 25}, {36, 43}, {92, 95}}),
     {{17, 26, 35, 96, 91}, {26, 35, 96, 91}, {26, 96, 91}},
     0,
     {{State::HimbaloFirstMet, 1}, {State::HimbaloHostile, 0}}},
    {"away from home their story is told, but the alliance waits for a visit to their world",
     kAway,
     false,
     {},
     {26, 44, 59, 66, 101},
     Lines({{1, 12}, {29, 34}, {45, 58}, {60, 65}, {67, 78}, {111, 118}}),
     {{17, 26, 35, 96, 91}, {44, 59, 66}, {59, 66}, {66}, {79, 86, 96, 101, 91}},
     0,
     {}},
    {"an insult at the first meeting makes them enemies",
     kAway,
     false,
     {{State::HimbaloGreetings, 2}},
     {96},
     Lines({{1, 12}, {97, 100}}),
     {{17, 26, 35, 96, 91}},
     1,
     {{State::HimbaloHostile, 1}, {State::HimbaloGreetings, 0}}},
    {"at home an insult instead of the alliance makes them enemies",
     kHome,
     false,
     {{State::HimbaloGreetings, 2}},
     {26, 44, 59, 66, 101, 126},
     Lines({{1, 8}, {13, 16}, {29, 34}, {45, 58}, {60, 65}, {67, 78}, {102, 107}, {127, 128}}),
     {{17, 26, 35, 96, 91}, {44, 59, 66}, {59, 66}, {66}, {79, 86, 96, 101, 91}, {119, 126, 108}},
     1,
     {{State::HimbaloHostile, 1}, {State::HimbaloGreetings, 0}}},
    {"at home the captain may put the question off",
     kHome,
     false,
     {},
     {26, 44, 59, 66, 86, 101, 108},
     Lines({{1, 8}, {13, 16}, {29, 34}, {45, 58}, {60, 65}, {67, 78}, {87, 90}, {102, 107}, {109, 110}}),
     {{17, 26, 35, 96, 91}, {44, 59, 66}, {59, 66}, {66}, {79, 86, 96, 101, 91}, {79, 96, 101, 91}, {119, 126, 108}},
     0,
     {{State::HimbaloHostile, 0}}},
    {"enemies greet with their first warning and fight",
     kAway,
     false,
     With(kMet, {{State::HimbaloHostile, 1}}),
     {},
     {129, 130},
     kNoMenus,
     1,
     {{State::HimbaloGreetings, 1}}},
    {"their second warning is the longest",
     kAway,
     false,
     With(kMet, {{State::HimbaloHostile, 1}, {State::HimbaloGreetings, 1}}),
     {},
     Lines({{131, 136}}),
     kNoMenus,
     1,
     {{State::HimbaloGreetings, 2}}},
    {"the third",
     kAway,
     false,
     With(kMet, {{State::HimbaloHostile, 1}, {State::HimbaloGreetings, 2}}),
     {},
     {137, 138},
     kNoMenus,
     1,
     {{State::HimbaloGreetings, 3}}},
    {"the last warning stays",
     kAway,
     false,
     With(kMet, {{State::HimbaloHostile, 1}, {State::HimbaloGreetings, 3}}),
     {},
     {139, 140},
     kNoMenus,
     1,
     {{State::HimbaloGreetings, 3}}},
    {"past the last warning they fight without a word",
     kAway,
     false,
     With(kMet, {{State::HimbaloHostile, 1}, {State::HimbaloGreetings, 5}}),
     {},
     {},
     kNoMenus,
     1,
     {{State::HimbaloGreetings, 5}}},
    {"strangers met again greet and say goodbye",
     kAway,
     false,
     kMet,
     {177},
     Lines({{141, 144}, {178, 179}}),
     {kStrangersMenu},
     0,
     {{State::HimbaloGreetings, 1}}},
    {"their second greeting for strangers stays",
     kAway,
     false,
     With(kMet, {{State::HimbaloGreetings, 1}}),
     {177},
     Lines({{145, 148}, {178, 179}}),
     {kStrangersMenu},
     0,
     {{State::HimbaloGreetings, 1}}},
    {"a count left from allied talks says nothing and counts on",
     kAway,
     false,
     With(kMet, {{State::HimbaloGreetings, 4}}),
     {177},
     {178, 179},
     {kStrangersMenu},
     0,
     {{State::HimbaloGreetings, 5}}},
    {"and stops at its top",
     kAway,
     false,
     With(kMet, {{State::HimbaloGreetings, 7}}),
     {177},
     {178, 179},
     {kStrangersMenu},
     0,
     {{State::HimbaloGreetings, 7}}},
    {"allies greet first",
     kAway,
     true,
     kMet,
     {177},
     Lines({{149, 152}, {178, 179}}),
     {kAlliesMenu},
     0,
     {{State::HimbaloGreetings, 1}}},
    {"allies greet with their dreams",
     kAway,
     true,
     With(kMet, {{State::HimbaloGreetings, 1}}),
     {177},
     Lines({{153, 160}, {178, 179}}),
     {kAlliesMenu},
     0,
     {{State::HimbaloGreetings, 2}}},
    {"allies, the third time",
     kAway,
     true,
     With(kMet, {{State::HimbaloGreetings, 2}}),
     {177},
     Lines({{161, 162}, {178, 179}}),
     {kAlliesMenu},
     0,
     {{State::HimbaloGreetings, 3}}},
    {"allies' last greeting stays",
     kAway,
     true,
     With(kMet, {{State::HimbaloGreetings, 3}}),
     {177},
     Lines({{163, 164}, {178, 179}}),
     {kAlliesMenu},
     0,
     {{State::HimbaloGreetings, 3}}},
    {"allies past their last greeting say nothing",
     kAway,
     true,
     With(kMet, {{State::HimbaloGreetings, 5}}),
     {177},
     {178, 179},
     {kAlliesMenu},
     0,
     {{State::HimbaloGreetings, 5}}},
    {"the visions are told one a talk",
     kAway,
     true,
     kMet,
     {180, 177},
     Lines({{149, 152}, {181, 184}, {178, 179}}),
     {kAlliesMenu, {211, 267, 177}},
     0,
     {{State::HimbaloVisionsTold, 1}}},
    {"the second vision",
     kAway,
     true,
     With(kMet, {{State::HimbaloVisionsTold, 1}, {State::HimbaloGreetings, 3}}),
     {180, 177},
     Lines({{163, 164}, {185, 192}, {178, 179}}),
     {kAlliesMenu, {211, 267, 177}},
     0,
     {{State::HimbaloVisionsTold, 2}}},
    {"the third vision",
     kAway,
     true,
     With(kMet, {{State::HimbaloVisionsTold, 2}, {State::HimbaloGreetings, 3}}),
     {180, 177},
     Lines({{163, 164}, {193, 198}, {178, 179}}),
     {kAlliesMenu, {211, 267, 177}},
     0,
     {{State::HimbaloVisionsTold, 3}}},
    {"the last vision is told again",
     kAway,
     true,
     With(kMet, {{State::HimbaloVisionsTold, 3}, {State::HimbaloGreetings, 3}}),
     {180, 177},
     Lines({{163, 164}, {199, 210}, {178, 179}}),
     {kAlliesMenu, {211, 267, 177}},
     0,
     {{State::HimbaloVisionsTold, 3}}},
    {"an ally's question and back",
     kAway,
     true,
     With(kMet, {{State::HimbaloGreetings, 3}}),
     {267, 316, 270, 177},
     Lines({{163, 164}, {268, 269}, {317, 318}, {271, 271}, {178, 179}}),
     {kAlliesMenu, {272, 287, 309, 316, 296, 270}, {272, 287, 309, 296, 270}, kAlliesMenu},
     0,
     {}},
    {"once all five are asked the allies' questions close",
     kAway,
     true,
     With(kMet, {{State::HimbaloGreetings, 3}}),
     {267, 272, 287, 309, 316, 296, 270, 177},
     Lines(
         {{163, 164}, {268, 269}, {273, 286}, {288, 295}, {310, 315}, {317, 318}, {297, 308}, {271, 271}, {178, 179}}),
     {kAlliesMenu,
      {272, 287, 309, 316, 296, 270},
      {287, 309, 316, 296, 270},
      {309, 316, 296, 270},
      {316, 296, 270},
      {296, 270},
      {270},
      {180, 211, 177}},
     0,
     {}},
};

TEST_F(Himbalo, EachTalkGreetsAsksAndEndsAsItsStandingSays) {
    for (const HimbaloTalk& c : kTalks) {
        SCOPED_TRACE(c.name);
        reset();
        if (c.allied)
            MakeAllies();
        // Comes after reset() and MakeAllies(), so the case's own fields have the last word before
        // the talk.
        SetFields(c.before);
        talk(c.site, c.replies);
        EXPECT_EQ(redAlert, !c.allied) << "only allies are met without a red alert first";
        ExpectSaid(recorder, c.lines, c.menus);
        EXPECT_EQ(fought, c.fought);
        EXPECT_EQ(Allied(), c.allied) << "no talk of these changes the alliance";
        // No talk in this table wins the alliance, so none may queue the event that brings ships.
        EXPECT_TRUE(ShipsDueEvents().empty());
        ExpectFields(c.after);
    }
}

// The first case wins the alliance at home through reply 119 at the end of the first meeting, the
// second through reply 256 in the strangers' menu, away from home.
TEST_F(Himbalo, BothWaysToTheAllianceAllyThemAndPromiseShipsInThreeMonths) {
    const struct {
        const char* name;
        int site;
        Fields before;
        std::vector<std::uint16_t> replies;
        std::vector<int> lines;
        // The first meeting sets the count from 2 to 0, so the new allies begin with their first
        // greeting. The later meeting leaves it at 1, the strangers' last greeting, which allies
        // then read as their second.
        int greetingsAfter;
    } cases[] = {
        {"asked at home after their story",
         kHome,
         {{State::HimbaloGreetings, 2}},
         {26, 44, 59, 66, 101, 119},
         Lines({{1, 8}, {13, 16}, {29, 34}, {45, 58}, {60, 65}, {67, 78}, {102, 107}, {120, 125}}),
         0},
        {"asked at a later meeting",
         kAway,
         With(kMet, {{State::HimbaloGreetings, 1}}),
         {256, 177},
         Lines({{145, 148}, {257, 266}, {178, 179}}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        SetFields(c.before);
        talk(c.site, c.replies);
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(c.lines));
        EXPECT_TRUE(recorder.choices.empty());
        EXPECT_EQ(fought, 0);
        EXPECT_TRUE(Allied());
        // Day and year stay and the month goes from 5 to 8. The one-element list also rules out a
        // promise queued twice.
        EXPECT_EQ(ShipsDueEvents(), (std::vector<CalendarDate>{{.day = 10, .month = 8, .year = 2156}}));
        EXPECT_EQ(GetState(State::HimbaloGreetings), c.greetingsAfter);
        EXPECT_EQ(HimbaloEscorts(), 0) << "the ships come later";
    }
    // After the alliance the menu offers the allies' questions in place of the offer.
    EXPECT_EQ(AllMenus(recorder).back(), kAlliesMenu);
}

TEST_F(Himbalo, ShipsThatAreDueJoinTheEscortBeforeTheMenuAndThePromiseEndsEvenWithoutRoom) {
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "with room" : "with a full escort");
        reset();
        MakeAllies();
        SetState(State::HimbaloFirstMet, 1);
        // The field is set directly, standing in for the arrival of the promised date, so the
        // clock need not move.
        SetState(State::HimbaloShipsDue, 1);
        SetState(State::HimbaloGreetings, 2);
        // The inner call asks how many places are free, and the outer one is given that number in
        // place of a named operation, which fills the escort with another race's ships.
        if (!room)
            RaceFleetOp(Race::Wellibo, RaceFleetOp(Race::Wellibo, FleetOp::FreeEscortPlaces));
        // Read after the filling and before the talk, since the gift itself takes places. With 0
        // places the expected number is 0, with 4 or more it is 4.
        const int places = RaceFleetOp(Race::Himbalo, FleetOp::FreeEscortPlaces);
        talk(kHome, {177});
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(Lines({{165, 176}, {178, 179}})));
        EXPECT_EQ(AllMenus(recorder), (Menus{kAlliesMenu}));
        EXPECT_EQ(HimbaloEscorts(), std::min(places, 4));
        EXPECT_EQ(GetState(State::HimbaloShipsDue), 0);
        EXPECT_EQ(GetState(State::HimbaloGreetings), 2) << "the gift takes the greeting's place";
    }
    // Once given, the next talk greets as allies again.
    talk(kHome, {177});
    // This talk runs on the state left by the full escort, without a reset. The due field is 0 and
    // the count is still 2, so the allies' third greeting, 161 and 162, is heard.
    EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(Lines({{161, 162}, {178, 179}})));
}

// Each case asks reply 211 once as an ally. The answer depends on today's date, the stage of the
// March, the hunt and what was told before; 254 and 255 are the answer when there is nothing new.
TEST_F(Himbalo, ThePruningIsForetoldByTheDateTheMarchAndTheHunt) {
    const struct {
        const char* name;
        CalendarDate today;
        int march;
        bool hunting;
        int toldBefore;
        std::vector<int> answer;
        int toldAfter;
    } cases[] = {
        {"before the last year", {.day = 1, .month = 6, .year = 2157}, 0, false, 0, {254, 255}, 0},
        {"a year off in February", {.day = 20, .month = 2, .year = 2158}, 0, false, 0, Lines({{226, 235}}), 2},
        {"the year's warning is given once", {.day = 1, .month = 1, .year = 2158}, 0, false, 2, {254, 255}, 2},
        {"within the year from March", {.day = 1, .month = 3, .year = 2158}, 0, false, 0, Lines({{236, 241}}), 6},
        {"within the year also after the warning",
         {.day = 1, .month = 3, .year = 2158},
         0,
         false,
         2,
         Lines({{236, 241}}),
         6},
        {"after the day, once", {.day = 1, .month = 6, .year = 2159}, 0, false, 6, {254, 255}, 6},
        {"the March moves the day a year", {.day = 1, .month = 6, .year = 2156}, 2, false, 0, Lines({{212, 225}}), 1},
        {"with the March, a year off in the year of the old day",
         {.day = 1, .month = 2, .year = 2159},
         2,
         false,
         1,
         Lines({{226, 235}}),
         3},
        {"a March past its stages counts the later day, and the date told is that day",
         {.day = 1, .month = 2, .year = 2158},
         5,
         false,
         0,
         {254, 338},
         0},
        {"the Pruning under way is spoken of once",
         {.day = 1, .month = 6, .year = 2159},
         0,
         true,
         3,
         Lines({{242, 253}}),
         15},
        {"and then there is nothing new", {.day = 1, .month = 6, .year = 2159}, 0, true, 15, {254, 255}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        MakeAllies();
        SetState(State::HimbaloFirstMet, 1);
        // At count 3 the allies' greeting is 163 and 164 and the count stays, so every case has
        // the same opening lines.
        SetState(State::HimbaloGreetings, 3);
        // Replaces the date that reset() has set, and so must follow it.
        GameState.global.clock.day = c.today.day;
        GameState.global.clock.month = c.today.month;
        GameState.global.clock.year = c.today.year;
        SetState(State::BrannocDabroneCampaign, c.march);
        SetState(State::NexariHuntUnderWay, c.hunting ? 1 : 0);
        SetState(State::HimbaloPruningTold, c.toldBefore);
        talk(kAway, {211, 177});
        // The whole talk is compared: the greeting, then the case's answer, then the farewell to
        // reply 177.
        std::vector<int> expected{163, 164};
        expected.insert(expected.end(), c.answer.begin(), c.answer.end());
        expected.insert(expected.end(), {178, 179});
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(expected));
        EXPECT_EQ(AllMenus(recorder).back(), (std::vector<std::uint16_t>{180, 267, 177})) << "asked once a talk";
        EXPECT_EQ(GetState(State::HimbaloPruningTold), c.toldAfter);
    }
}

TEST_F(Himbalo, InTheEndingTheyOnlySayFarewell) {
    MakeAllies();
    // The alliance is made first, yet the ended game decides what is said: no allied greeting and
    // no menu. The fixture's destructor clears this word again.
    ActivityWord = Activity{ActivityCode::GameWon};
    // A local recorder is used and the talk is opened directly, without a ship in the encounter
    // queue or any replies. Its name hides the fixture's talk() within this test.
    TalkRecorder talk;
    OpenConversation(CONV_HIMBALO);
    EXPECT_THAT(talk.lines(), testing::ElementsAreArray(Lines({{324, 337}})));
    EXPECT_TRUE(talk.menus.empty());
    EXPECT_EQ(GetState(State::BattleFollows), 0);
}

/// How a voice stands on the screen.
struct Turn {
    int textX;
    bool entry;              ///< The transition runs into talking,
    bool exit;               ///< after running the other voice back to rest.
    std::uint16_t turnFrame; ///< The first frame of the voice's turn to speak.
    std::uint16_t talkFrame;
    std::uint8_t mouthFrames;
    bool blinkRests; ///< The Second Voice's blink stops while it talks.
    friend bool operator==(const Turn&, const Turn&) = default;
};

// Reads the live conversation, so the result holds only for the moment of the call.
Turn Standing() {
    const ConversationDescriptor& talk = ActiveConversation;
    return {talk.textAnchor.x,
            talk.transition.has(CommAnimFlag::OneShot),
            talk.transition.has(CommAnimFlag::Back),
            talk.transition.firstFrame,
            talk.talk.firstFrame,
            talk.talk.frameCount,
            talk.ambient[1].has(CommAnimFlag::RestsForTalk)};
}

/// Plays each line's page callback as the speech track would, and the cue it leaves as the screen would, each from a
/// transition at rest: how the screen stands after each line begins.
std::vector<Turn> TurnsOfTheLines(const TalkRecorder& talk) {
    // The replay changes ActiveConversation and starts from whichever voice spoke last, so the
    // first turn depends on how the talk before it ended.
    std::vector<Turn> turns;
    for (const TalkRecorder::Line& line : talk.spoken) {
        EXPECT_NE(line.callback, nullptr) << "line " << line.phrase << " switches its speaker";
        // The failure is already noted above; skipping the line keeps the null pointer from being
        // called and lets the other lines be checked.
        if (line.callback == nullptr)
            continue;
        // With both flags cleared, a flag found afterwards was set by this line. If the voice does
        // not change, both stay clear.
        ActiveConversation.transition.clear(CommAnimFlag::OneShot);
        ActiveConversation.transition.clear(CommAnimFlag::Back);
        line.callback();
        // The callback only posts its cue. Standing() must wait until the cue has run, or it would
        // show the voice before the switch.
        RunPostedCommCue();
        turns.push_back(Standing());
        EXPECT_EQ(ActiveConversation.textFg, kWhite);
    }
    return turns;
}

TEST_F(Himbalo, TheTwoVoicesTakeTurnsLineByLine) {
    MakeAllies();
    SetState(State::HimbaloFirstMet, 1);
    SetState(State::HimbaloGreetings, 3);
    // Every turn's speech begins with the First Voice turning to speak, whoever spoke last.
    static std::vector<Turn> atPlay;
    // The list is static because the hook below is a plain function pointer and its lambda cannot
    // capture; so it must be emptied by hand in case the test runs more than once.
    atPlay.clear();
    static CommIo watching;
    static bool (*play)(std::uint16_t) = nullptr;
    watching = CurrentCommIo();
    // The earlier play is saved before it is replaced. Fetched afterwards, it would be the hook
    // itself, which would then call itself without end.
    play = watching.play;
    watching.play = [](std::uint16_t page) {
        atPlay.push_back(Standing());
        // As a switch in the middle of the speech would leave it.
        ActiveConversation.transition.set(CommAnimFlag::Back);
        // The flag set just above makes the next turn start from a disturbed state. Since every
        // recorded turn must show exit as false, the talk has to clear it before it plays again.
        return play(page);
    };
    SetCommIo(&watching);
    talk(kAway, {267, 270, 177});
    ASSERT_THAT(recorder.lines(), testing::ElementsAre(163, 164, 268, 269, 271, 178, 179));
    constexpr Turn kFirstTurns{61, true, false, 23, 18, 5, false};
    EXPECT_THAT(atPlay, testing::Each(kFirstTurns));
    // Seven lines make four speeches: 163 and 164, then 268 and 269, then 271, then 178 and 179.
    EXPECT_EQ(atPlay.size(), 4U);

    constexpr Turn kFirst{61, true, true, 23, 18, 5, false};
    constexpr Turn kSecond{181, true, true, 26, 29, 2, true};
    constexpr Turn kSameVoice{61, false, false, 23, 18, 5, false};
    // The talk ended on the First Voice, so the replay of its first line changes nothing.
    EXPECT_THAT(TurnsOfTheLines(recorder),
                testing::ElementsAre(kSameVoice, kSecond, kFirst, kSecond, kFirst, kSameVoice, kSecond));
    EXPECT_EQ(ActiveConversation.textWidth, 119);
    EXPECT_EQ(ActiveConversation.talk.frameCount, 2) << "the Second Voice's mouth";

    // The subtitle is hidden, black on black, until a voice first speaks.
    const ConversationDescriptor* fresh = PrepareHimbaloConversation(SpeakerTemplate(Speaker::Himbalo));
    EXPECT_EQ(fresh->textFg, kBlack);
    EXPECT_EQ(fresh->textBg, kBlack);
}

TEST_F(Himbalo, ALongReplyAndALongAllianceNameAreCutToTheirBuffersAtACharacter) {
    // Each "é" is two bytes: the alliance's 300 bytes do not fit its buffer of 256, and the cut falls inside one.
    std::string longReply;
    std::string longName;
    // Two bytes are added at a time, so both strings end at exactly 300 bytes, or 150 characters.
    while (longReply.size() < 300)
        longReply += "ü";
    while (longName.size() < 300)
        longName += "é";
    static std::string reply;
    static std::string name;
    // The greeting queues more than one piece; this flag keeps the table from being written again
    // for each of them.
    static bool patched = false;
    reply = longReply;
    name = longName;
    patched = false;
    static CommIo watching;
    static void (*queue)(const SpokenPiece&) = nullptr;
    watching = CurrentCommIo();
    queue = watching.queue;
    // The table is loaded by the time the greeting speaks, before the first menu is built.
    watching.queue = [](const SpokenPiece& piece) {
        if (!patched) {
            StringTable* table = StringEntry_Table(ActiveConversation.phrases);
            // Entries count from 0 and phrases from 1, hence the minus one. The size includes the
            // closing zero byte.
            StringEntry_Set(table, 26 - 1, reply.size() + 1, reply.c_str());
            StringEntry_Set(table, 319 - 1, name.size() + 1, name.c_str());
            patched = true;
        }
        queue(piece);
    };
    SetCommIo(&watching);
    talk(kAway, {26, 44, 59, 66, 91});
    ASSERT_FALSE(recorder.menus.empty());
    const auto& offered = recorder.menus.front();
    const auto introduction = std::ranges::find_if(offered, [](const auto& r) { return r.phrase == 26; });
    // Stops the test before the iterator is read, should the first menu lack reply 26.
    ASSERT_NE(introduction, offered.end());
    // A buffer of 256 leaves 255 bytes beside the closing zero. 127 characters fill 254, and the
    // last byte could hold only half of the next one, so it is left out.
    const std::string cutName = longName.substr(0, 254);
    // Reply 26 is put together from its own phrase, the alliance's name from phrase 319, and the
    // ship's name. The first 300 bytes come through whole; only the name is cut.
    EXPECT_EQ(introduction->text, longReply + cutName + ", from the Far Lantern. We fight the Velgor's custody.");
    EXPECT_TRUE(recorder.choices.empty());
}

TEST_F(Himbalo, TheScreenShowsEachVoiceOverItsOwnSide) {
    // No recorder answers the menu here, so the talk is steered by key presses and judged by the
    // picture.
    SetCommIo(nullptr);
    MakeAllies();
    SetState(State::HimbaloFirstMet, 1);
    SetState(State::TalkSite, kAway);
    // Each sleep moves the sound on by the same number of milliseconds, so the speech advances
    // together with the waiting.
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // The comm window begins at x 7; each voice's words stand over its half of the picture.
    static constexpr Rect kFirstSide{{7 + 2, 10}, {115, 60}};
    static constexpr Rect kSecondSide{{7 + 125, 10}, {115, 60}};
    std::vector<char> seen;
    // 120 looks, 250 milliseconds apart, cover 30 seconds of the talk.
    for (int step = 0; step < 120; ++step) {
        player.wait(250).then([&seen, step] {
            const bool first = ScreenShows(kFirstSide, kWhite);
            const bool second = ScreenShows(kSecondSide, kWhite);
            // A look with white text on both sides or on neither counts for no voice and is
            // dropped.
            const char side = first && !second ? 'F' : second && !first ? 'S' : '-';
            // Only a change of side is kept: looks of F, F, -, F, S leave "FS". A pause within one
            // voice's words therefore does not count as a new turn.
            if (side != '-' && (seen.empty() || seen.back() != side)) {
                seen.push_back(side);
                KeepScreenPicture(std::string{"himbalo_"} + side + std::to_string(step));
            }
        });
    }
    // Reply 177 is the fourth entry of the allies' menu, three steps below the first, and choosing
    // it ends the talk.
    player.tap(SDLK_DOWN, 3).tap(SDLK_RETURN);
    OpenConversation(CONV_HIMBALO);
    // Has to stop the test when there are fewer than four turns, because the next line reads the
    // first four without a check of its own.
    ASSERT_GE(seen.size(), 4U) << std::string(seen.begin(), seen.end());
    EXPECT_EQ(std::string(seen.begin(), seen.begin() + 4), "FSFS");
}

} // namespace
