/*
 * Plays talks with the Kapreth and checks their lines, menus and trades against the flagship's
 * crew and fuel, the escort fleet and the story state. The fixture's reset starts a new game with
 * a known flagship and one ship to meet; a talk first asks the init whether it expects a battle,
 * queues a key for that case and runs the conversation. Table loops call reset before they set a
 * row's state, since a new game would wipe it. The trade tests take the starting 250 crew and 2000
 * fuel as the base of their sums.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/vtl/conversations/battle_probe.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_case.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/conversation.h"
#include "vtl/link_queue.h"
#include "vtl/state/activity.h"
#include "vtl/state/flagship_record.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

int KaprethEscorts() {
    int count = 0;
    for (const FleetShipEntry& escort : GameState.global.escortQueue)
        count += escort.race == Race::Kapreth ? 1 : 0;
    return count;
}

/// Fills the escort fleet with Kapreth ships until only that many berths are free.
void LeaveBerths(int free) {
    const int berths = RaceFleetOp(Race::Kapreth, FleetOp::FreeEscortPlaces);
    // A failed assertion leaves just this helper and not the test that called it.
    ASSERT_GE(berths, free);
    // With ten berths and free at 3, seven ships are added; RaceFleetOp gives back how many it
    // placed, which must be the full number.
    if (berths > free) {
        ASSERT_EQ(RaceFleetOp(Race::Kapreth, berths - free), berths - free);
    }
}

/// An armed flagship with one small tank: 1000 + 5000 in fuel.
void FitTheFlagship() {
    FlagshipRecord& flagship = GameState.flagship;
    flagship.moduleSlots.fill(FlagshipModule::EmptyModuleSlot);
    flagship.moduleSlots[0] = FlagshipModule::GunModule1;
    flagship.moduleSlots[1] = FlagshipModule::FuelTank;
    for (std::size_t slot = 2; slot < 8; ++slot)
        flagship.moduleSlots[slot] = FlagshipModule::CrewPodModule;
    // The trade tests count from these two amounts: one ship at 100 crew leaves 150, and a filled
    // tank goes from 2000 to 6000.
    flagship.crew = 250;
    flagship.fuel = 2000;
}

class Kapreth : public ScreenTest {
protected:
    Kapreth() { reset(); }
    ~Kapreth() override { ActivityWord = Activity{}; }

    void reset() {
        ActivityWord.clear(ActivityFlag::Abort);
        InitNewGameState();
        FitTheFlagship();
        CloneRaceShip(Race::Kapreth, GameState.global.encounterQueue);
    }

    /// Holds the talk; a red alert, if the init calls one, is answered by talking.
    void talk(int site, const std::vector<std::uint16_t>& replies) {
        SetState(State::TalkSite, site);
        recorder.begin(replies);
        // Runs the init once ahead of the talk, so that BattleFollows shows whether a red alert
        // will come and a Return must be queued for it.
        GetRaceCommDescriptor(CONV_KAPRETH);
        initBattle = GetState(State::BattleFollows);
        if (initBattle != 0)
            player.wait(1000).tap(SDLK_RETURN);
        const int before = BattlesFought;
        PlayOnGameThread([] { OpenConversation(CONV_KAPRETH); });
        fought = BattlesFought - before;
    }

    /// A talk at the post once the prices have been explained.
    void shop(const std::vector<std::uint16_t>& replies) {
        // At 3 the reply 75 leads straight to the price list, past the steps that replies 20 to 26
        // walk through.
        SetState(State::KaprethSalesTalk, 3);
        talk(kWorldSite, replies);
    }

    TalkRecorder recorder;
    int initBattle = 0;
    int fought = 0;
};

const TalkCase kTalks[] = {
    {"the first visit to the post remarks on the Maidens and notes the grudge",
     kWorldSite,
     {{State::MaidensAboard, 1}, {State::KaprethHostile, 1}},
     {73},
     {50, 60, 67},
     {{55, 74, 75, 73}},
     0,
     0,
     {{State::BombMoonGuardTalk, 1}, {State::MaidensRemarked, 1}, {State::KaprethHostilityNoted, 1}}},
    {"each treasure is remarked on once, and a third egg case is not wanted",
     kWorldSite,
     {{State::BombMoonGuardTalk, 4},
      {State::MaidensAboard, 1},
      {State::MaidensRemarked, 1},
      {State::SecondEggCaseAboard, 1},
      {State::EggCasesTraded, 2},
      {State::NaddrinCasterAboard, 1},
      {State::NaddrinCasterRemarked, 1},
      {State::WayspinnerAboard, 1}},
     {73},
     {54, 64, 63, 68},
     {{55, 74, 75, 73}},
     0,
     0,
     {{State::BombMoonGuardTalk, 4}, {State::EggCaseRemarked, 1}, {State::WayspinnerRemarked, 1}}},
    {"the third news tells of the egg-case worlds",
     kWorldSite,
     {{State::KaprethPostQuestions, 2}, {State::EggCaseWorldsKnown, 1}, {State::BombMoonGuardTalk, 1}},
     {55, 73},
     {51, 58, 68},
     {{55, 74, 75, 73}, {74, 75, 73}},
     0,
     0,
     {{State::KaprethPostQuestions, 3}, {State::EggCaseWorldsKnown, 2}}},
    {"news past its end repeats the last",
     kWorldSite,
     {{State::KaprethPostQuestions, 3}},
     {55, 73},
     {50, 59, 67},
     {{55, 74, 75, 73}, {74, 75, 73}},
     0,
     0,
     {{State::KaprethPostQuestions, 3}, {State::EggCaseWorldsKnown, 0}}},
    {"the sales talk goes one step a question",
     kWorldSite,
     {},
     {75, 22, 24, 20, 73},
     {50, 19, 23, 25, 21, 67},
     {{55, 74, 75, 73}, {22, 20, 26}, {24, 20, 26}, {20, 26}, {55, 74, 75, 73}},
     0,
     0,
     {{State::KaprethSalesTalk, 2}}},
    {"the prices name only the favours still for sale",
     kWorldSite,
     {{State::KaprethSalesTalk, 2}, {State::QuietBellAboard, 1}},
     {75, 26, 81, 73},
     {50, 19, 66, 28, 30, 31, 71, 67},
     {{55, 74, 75, 73}, {20, 26}, {76, 80, 78, 77, 81}, {55, 74, 75, 73}},
     0,
     0,
     {{State::KaprethSalesTalk, 3}}},
};

TEST_F(Kapreth, EachPlaceGreetsAsksAndEndsAsItsScriptSays) {
    for (const TalkCase& c : kTalks) {
        SCOPED_TRACE(c.name);
        reset();
        SetFields(c.before);
        talk(c.site, c.replies);
        ExpectTalk(c, recorder, initBattle, fought);
    }
}

TEST_F(Kapreth, InTheEndingTheyOnlyRingForTheCaptain) {
    ActivityWord = Activity{ActivityCode::GameWon};
    talk(0, {});
    EXPECT_EQ(initBattle, 0);
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(105));
    EXPECT_EQ(fought, 0);
}

TEST_F(Kapreth, CrewBuysFavoursTrustAndFuelButNeverMoreThanTheShipCanSpare) {
    shop({75, 80, 78, 76, 77, 79, 81, 73});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(50, 66, 28, 30, 29, 31, 36, 35, 69, 33, 69, 71, 67));
    EXPECT_EQ(AllMenus(recorder), (Menus{{55, 74, 75, 73},
                                         {76, 80, 78, 79, 77, 81},
                                         {76, 78, 79, 77, 81},
                                         {76, 79, 77, 81},
                                         {76, 79, 77, 81},
                                         {76, 79, 77, 81},
                                         {76, 79, 77, 81},
                                         {55, 74, 75, 73}}));
    EXPECT_EQ(GameState.flagship.crew, 40);
    EXPECT_EQ(GameState.flagship.fuel, 3000U);
    EXPECT_EQ(GetState(State::BellOfTermsAboard), 1);
    EXPECT_EQ(GetState(State::BellOfTermsLeftSphere), 1);
    EXPECT_EQ(GetState(State::BellmastersWritAboard), 1);
    EXPECT_EQ(GetState(State::QuietBellAboard), 0);
    EXPECT_EQ(KaprethEscorts(), 0);
}

TEST_F(Kapreth, AShipIsSoldOnlyWhenTheFleetHasABerth) {
    const struct {
        int freeBerths;
        int says;
        int crewAfter;
        int shipsAdded;
    } cases[] = {{3, 32, 150, 1}, {0, 11, 250, 0}};
    for (const auto& c : cases) {
        reset();
        LeaveBerths(c.freeBerths);
        const int before = KaprethEscorts();
        shop({75, 76, 81, 73});
        // The greeting and the five lines of the price list fill places 0 to 5, so place 6 answers
        // the purchase; at() throws if the talk stopped short.
        EXPECT_EQ(recorder.lines().at(6), c.says) << c.freeBerths;
        EXPECT_EQ(GameState.flagship.crew, c.crewAfter) << c.freeBerths;
        EXPECT_EQ(KaprethEscorts() - before, c.shipsAdded) << c.freeBerths;
    }
}

TEST_F(Kapreth, CrewSoldRaisesTheStarbasePriceAsTheTotalPassesItsMarks) {
    // A mark is passed by going above it: 150 to 250 adds nothing, and the next 10 crew, 250 to
    // 260, add 15. From 251 the mark is already behind, so nothing is added. From 90, two sales of
    // 100 pass two marks for 7 and 15, 22 together. The total is kept in 16 bits, so 65530 + 10
    // wraps to 4 and raises no price.
    const struct {
        int old;
        std::vector<std::uint16_t> sales;
        int rise;
        int total;
    } cases[] = {{90, {79}, 7, 190},  {90, {79, 78}, 22, 290}, {150, {79, 77}, 15, 260}, {250, {77}, 15, 260},
                 {251, {77}, 0, 261}, {0, {77}, 0, 10},        {65530, {77}, 0, 4}};
    for (const auto& c : cases) {
        reset();
        GameState.global.crewPrice = 20;
        // The total is spread over two byte-wide fields: 65530 is stored as 250 low and 255 high.
        SetState(State::KaprethCrewSoldLow, c.old & 0xFF);
        SetState(State::KaprethCrewSoldHigh, c.old >> 8);
        std::vector<std::uint16_t> replies{75};
        replies.insert(replies.end(), c.sales.begin(), c.sales.end());
        replies.insert(replies.end(), {81, 73});
        shop(replies);
        EXPECT_EQ(GameState.global.crewPrice, 20 + c.rise) << c.old;
        EXPECT_EQ((GetState(State::KaprethCrewSoldHigh) << 8) | GetState(State::KaprethCrewSoldLow), c.total) << c.old;
    }
}

TEST_F(Kapreth, TreasuresBuyShipsAndFuelAsFarAsTheFleetAndTanksHoldThem) {
    const struct {
        const char* name;
        StateField item;
        std::uint16_t reply;
        int freeBerths;
        std::vector<int> lines;
        int shipsAdded;
        std::uint32_t fuelAfter;
    } cases[] = {
        {"the Maidens buy six ships", State::MaidensAboard, 83, 8, {50, 65, 87, 90, 95, 72, 67}, 6, 2000},
        {"an egg case buys one ship", State::FirstEggCaseAboard, 85, 1, {50, 65, 88, 90, 95, 72, 67}, 1, 2000},
        {"the caster fills the tank", State::NaddrinCasterAboard, 84, 8, {50, 65, 89, 90, 98, 103, 72, 67}, 0, 6000},
        {"the wayspinner's ships fit only in part",
         State::WayspinnerAboard,
         86,
         2,
         {50, 65, 92, 90, 96, 91, 98, 103, 72, 67},
         2,
         6000},
        {"with no berth the ships are lost",
         State::WayspinnerAboard,
         86,
         0,
         {50, 65, 92, 90, 97, 91, 98, 103, 72, 67},
         0,
         6000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        LeaveBerths(c.freeBerths);
        const int before = KaprethEscorts();
        SetState(c.item, 1);
        SetState(State::BellOfTermsLeftSphere, 1);
        // Each treasure is remarked on only the first time it is seen.
        for (const StateField remarked :
             {State::MaidensRemarked, State::EggCaseRemarked, State::NaddrinCasterRemarked, State::WayspinnerRemarked})
            SetState(remarked, 1);
        talk(kWorldSite, {74, c.reply, 82, 73});
        EXPECT_THAT(recorder.lines(), testing::ElementsAreArray(c.lines));
        EXPECT_EQ(GetState(c.item), 0) << "the treasure changed hands";
        EXPECT_EQ(KaprethEscorts() - before, c.shipsAdded);
        EXPECT_EQ(GameState.flagship.fuel, c.fuelAfter);
    }
}

TEST_F(Kapreth, TheFuelPouredIsCountedAndTheTankNeverOverflows) {
    const struct {
        std::uint32_t fuel;
        const char* says;
        int measure;
    } cases[] = {{2000, "We poured 40 units of fuel into your tanks.", 103},
                 {5900, "We poured 1 unit of fuel into your tanks.", 104},
                 {5990, "We poured 0 units of fuel into your tanks.", 104},
                 {9000, "We poured 0 units of fuel into your tanks.", 104}};
    for (const auto& c : cases) {
        reset();
        GameState.flagship.fuel = c.fuel;
        SetState(State::NaddrinCasterAboard, 1);
        SetState(State::NaddrinCasterRemarked, 1);
        SetState(State::BellOfTermsLeftSphere, 1);
        talk(kWorldSite, {74, 84, 82, 73});
        EXPECT_THAT(recorder.texts(), testing::Contains(c.says)) << c.fuel;
        EXPECT_THAT(recorder.lines(), testing::Contains(c.measure)) << c.fuel;
        EXPECT_EQ(GameState.flagship.fuel, std::max<std::uint32_t>(c.fuel, 6000)) << c.fuel;
    }
}

TEST_F(Kapreth, BeforeTheirTrustATradeIsOnTheirTermsOrJustOnce) {
    // Accepting their terms: the first goods buy the trust and the Bell of Terms, and nothing else.
    SetState(State::NaddrinCasterAboard, 1);
    // 17 is answered and drops off the menu; 15 accepts the terms, after which no treasure is left
    // to offer and 82 alone remains.
    talk(kWorldSite, {74, 84, 17, 15, 82, 73});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(50, 62, 65, 12, 18, 16, 72, 67));
    EXPECT_EQ(AllMenus(recorder), (Menus{{55, 74, 75, 73}, {84, 82}, {13, 15, 17}, {13, 15}, {82}, {55, 74, 75, 73}}));
    EXPECT_EQ(GetState(State::NaddrinCasterAboard), 0);
    EXPECT_EQ(GetState(State::BellOfTermsAboard), 1);
    EXPECT_EQ(GetState(State::BellOfTermsLeftSphere), 1);
    EXPECT_EQ(GameState.flagship.fuel, 2000U);

    // Trading just once pays in full, and the next goods meet the warning again.
    reset();
    SetState(State::FirstEggCaseAboard, 1);
    SetState(State::SecondEggCaseAboard, 1);
    talk(kWorldSite, {74, 85, 13, 82, 73});
    EXPECT_THAT(recorder.lines(), testing::ElementsAre(50, 61, 65, 12, 14, 88, 90, 95, 72, 67));
    EXPECT_EQ(AllMenus(recorder), (Menus{{55, 74, 75, 73}, {85, 82}, {13, 15, 17}, {85, 82}, {55, 74, 75, 73}}));
    EXPECT_EQ(GetState(State::FirstEggCaseAboard), 0);
    EXPECT_EQ(GetState(State::SecondEggCaseAboard), 1);
    EXPECT_EQ(GetState(State::EggCasesTraded), 1);
    // Still 0, which is what makes the next trade meet the warning; the reset above also took away
    // the trust won in the first half.
    EXPECT_EQ(GetState(State::BellOfTermsLeftSphere), 0);
    EXPECT_EQ(KaprethEscorts(), 1);
}

} // namespace
