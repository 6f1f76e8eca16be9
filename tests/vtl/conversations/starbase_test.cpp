/*
 * Plays visits to the starbase commander and checks what is said, which replies are offered and
 * what the visit does to the flagship, the escorts and the saved state. Each test prepares the
 * global game state, puts a TalkRecorder in place with the replies to choose, and calls visit(),
 * which runs the conversation to its end. StarbaseGreeted decides how a visit opens: at 0 it
 * starts with a full greeting, at 1 with a single line, so tests set it by hand to reach the part
 * they want. The recorder collects over several visits until its spoken lines are cleared.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "support/options.h"
#include "support/utf8.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/phrases.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// Lines from..from + count of the talk, or all from there on; fewer where the talk was shorter.
std::vector<int> Lines(const TalkRecorder& talk, std::size_t from, std::size_t count = SIZE_MAX) {
    const std::vector<int> lines = talk.lines();
    // A start at or past the end gives an empty list, so a talk that broke off early fails the
    // comparison instead of reading beyond the vector.
    if (from >= lines.size())
        return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(from),
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), from + count))};
}

// Phrase numbers of the main menu's replies. Questions and goodbye stand in each main menu checked
// here; sell, advice and news appear only while there is something to sell, repeat or tell.
constexpr std::uint16_t kSell = 234;
constexpr std::uint16_t kGoodbye = 235;
constexpr std::uint16_t kAdviceAgain = 236;
constexpr std::uint16_t kQuestions = 237;
constexpr std::uint16_t kNews = 293;

// Gives each test a new game with the alliance founded, speech on and fixed names and date. The
// names turn up in the expected texts, and the date of 1 March 2155 in the report's month and day.
class Starbase : public ScreenTest {
protected:
    Starbase() {
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        SetState(State::AllianceFounded, 1);
        speechVolumeScale = 1.0F;
        // A quiet galaxy: nothing to advise on unless a test makes it so.
        SetState(State::StarbaseCrewPoolLow, 0);
        SetState(State::StarbaseCrewPoolHigh, 0);
        GameState.global.clock.day = 1;
        GameState.global.clock.month = 3;
        GameState.global.clock.year = 2155;
    }
    // The speech volume is a global that some tests set to 0. Putting it back keeps the next test
    // from getting the extra name lines of a talk without speech.
    ~Starbase() override {
        ActivityWord = Activity{};
        speechVolumeScale = 1.0F;
    }

    // The site has to be set before the conversation opens, and the recorder has to be in place
    // before this is called, as it supplies the replies.
    static void visit() {
        SetState(State::TalkSite, kStarbaseSite);
        OpenConversation(CONV_COMMANDER);
    }
};

TEST_F(Starbase, TheGreetingIsAPairOnceAVisitAndThenOnlyTheNewsThatIsDue) {
    TalkRecorder talk{kGoodbye};
    visit();
    ASSERT_EQ(talk.lines().size(), 4U) << testing::PrintToString(talk.lines());
    const int first = talk.lines()[0];
    // A greeting is two lines, an even one and the one after it. Eight pairs from 8 to 22 are
    // possible and any of them will do; the farewell has eight of its own from 26 to 40.
    EXPECT_TRUE(first >= 8 && first <= 22 && first % 2 == 0) << first;
    EXPECT_EQ(talk.lines()[1], first + 1);
    const int farewell = talk.lines()[2];
    EXPECT_TRUE(farewell >= 26 && farewell <= 40 && farewell % 2 == 0) << farewell;
    EXPECT_EQ(talk.lines()[3], farewell + 1);
    // An empty hold, no news and no advice: only the questions and the farewell.
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(kQuestions, kGoodbye));
    EXPECT_EQ(GetState(State::StarbaseGreeted), 1);

    talk.spoken.clear();
    talk.choose({kGoodbye});
    visit();
    EXPECT_EQ(talk.lines().front(), 24);
}

TEST_F(Starbase, WithoutSpeechTheCommandersNameStandsBetweenTheHalvesOfEachPair) {
    speechVolumeScale = 0.0F;
    TalkRecorder talk{kGoodbye};
    visit();
    const std::vector<int> lines = talk.lines();
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_THAT(std::vector(lines.begin() + 1, lines.begin() + 3), ElementsAre(300, lines[0] + 1));
    EXPECT_THAT(std::vector(lines.begin() + 4, lines.end()), ElementsAre(300, lines[3] + 1));
    // The name ends its sentence, and the speech track goes on with its page for the second half.
    EXPECT_EQ(talk.texts()[1], "Captain Imre Solvay. ");
    EXPECT_EQ(talk.texts()[4], "Captain Imre Solvay. ");
}

TEST_F(Starbase, TheStrongboxIsPaidForAndItsDayStartsTheAdvicesClock) {
    SetState(State::MoonbaseReported, 1);
    GameState.flagship.resourceUnits = 100;
    TalkRecorder talk{kGoodbye};
    visit();
    // The voice's "your ship" and the rest of the sentence are one page.
    EXPECT_THAT(Lines(talk, 0, 3), ElementsAre(84, 298, 86));
    EXPECT_EQ(talk.texts()[1], "Your ship brought back the Concord's last funds.");
    // The strongbox adds 2500 to the 100 already there. The month and day noted for later advice
    // are those of the fixture's clock.
    EXPECT_EQ(GameState.flagship.resourceUnits, 2600U);
    EXPECT_EQ(GetState(State::ReportMonth), 3);
    EXPECT_EQ(GetState(State::ReportDay), 1);
    EXPECT_EQ(GetState(State::MoonbaseReported), 0);

    // Without speech the flagship's name is shown where the voice says "your ship".
    speechVolumeScale = 0.0F;
    SetState(State::MoonbaseReported, 1);
    talk.spoken.clear();
    talk.choose({kGoodbye});
    visit();
    EXPECT_THAT(Lines(talk, 0, 3), ElementsAre(84, 296, 86));
    EXPECT_EQ(talk.texts()[1], "The Far Lantern brought back the Concord's last funds.");
}

// One sale of a single mineral: units times worth gives the sum, counter is the state field for
// sales of that size, and firstLine opens the pair of thanks expected.
struct SaleCase {
    const char* name;
    std::size_t mineralClass;
    std::uint16_t units;
    std::uint8_t worth;
    int countBefore;
    StateField counter;
    int firstLine;
};

TEST_F(Starbase, TheHoldIsBoughtForItsWorthAndThankedByTheSizeOfTheSale) {
    // The sums lie on both sides of each limit: 9 x 111 = 999, 8 x 125 = 1000, 49 x 51 = 2499 and
    // 10 x 250 = 2500. In the fifth row counter 6 picks the pair at 42 + 2 x 6 = 54. The last sum,
    // 2700 x 25 = 67500, would not fit in 16 bits.
    const std::array<SaleCase, 6> cases{{
        {"just under a thousand", 0, 9, 111, 0, State::SmallSales, 42},
        {"a thousand", 1, 8, 125, 0, State::MediumSales, 56},
        {"just under 2,500", 2, 49, 51, 0, State::MediumSales, 56},
        {"2,500", 3, 10, 250, 0, State::LargeSales, 70},
        {"a counter at the end repeats its last pair", 0, 1, 1, 6, State::SmallSales, 54},
        {"a sum past 16 bits", 7, 2700, 25, 0, State::LargeSales, 70},
    }};
    for (const SaleCase& sale : cases) {
        SCOPED_TRACE(sale.name);
        // All rows share one game, so hold, funds and the three counters are put back by hand. The
        // row's own counter is set last, after the zeroes that would wipe it out.
        GameState.flagship.minerals = {};
        GameState.flagship.minerals[sale.mineralClass] = sale.units;
        GameState.flagship.cargoTotal = sale.units;
        GameState.global.mineralWorth[sale.mineralClass] = sale.worth;
        GameState.flagship.resourceUnits = 0;
        SetState(State::SmallSales, 0);
        SetState(State::MediumSales, 0);
        SetState(State::LargeSales, 0);
        SetState(sale.counter, sale.countBefore);
        SetState(State::StarbaseGreeted, 1); // Straight to the menu, with "nothing new".
        TalkRecorder talk{kSell, kGoodbye};
        visit();
        ASSERT_GE(talk.lines().size(), 3U);
        EXPECT_THAT(Lines(talk, 1, 2), ElementsAre(sale.firstLine, sale.firstLine + 1));
        // Widened before multiplying, so that the expected sum is worked out in 32 bits, like the
        // funds it is compared with.
        EXPECT_EQ(GameState.flagship.resourceUnits, static_cast<std::uint32_t>(sale.units) * sale.worth);
        EXPECT_EQ(GameState.flagship.minerals[sale.mineralClass], 0);
        EXPECT_EQ(GameState.flagship.cargoTotal, 0);
        // The counter stops at 6: a sale made at 6 leaves it there instead of moving to 7.
        EXPECT_EQ(GetState(sale.counter), std::min(sale.countBefore + 1, 6));
        // The hold is empty now, so there is nothing more to sell.
        EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(kSell, kQuestions, kGoodbye));
        EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(kQuestions, kGoodbye));
    }
}

TEST_F(Starbase, AKeyDuringTheSaleCreditsTheRestAtOnceAndSkipsTheOtherRowsTurns) {
    // Sells the same hold with and without a key held and returns the ticks the visit took. Rows 0
    // and 5 are filled and must bring 30 x 4 + 20 x 10 = 320 either way.
    const auto sell = [this](bool keyHeld) {
        GameState.flagship.minerals = {};
        GameState.flagship.minerals[0] = 30;
        GameState.flagship.minerals[5] = 20;
        GameState.flagship.cargoTotal = 50;
        GameState.global.mineralWorth[0] = 4;
        GameState.global.mineralWorth[5] = 10;
        GameState.flagship.resourceUnits = 0;
        SetState(State::StarbaseGreeted, 1);
        if (keyHeld)
            player.press(SDLK_SPACE);
        // Made inside the lambda, so each run has a fresh recorder that is gone before the next
        // run puts its own in place.
        TalkRecorder talk{kSell, kGoodbye};
        const Ticks ticks = TicksOf([] { visit(); });
        if (keyHeld)
            player.release(SDLK_SPACE);
        EXPECT_EQ(GameState.flagship.resourceUnits, 30U * 4 + 20U * 10) << "key held " << keyHeld;
        EXPECT_EQ(GameState.flagship.cargoTotal, 0) << "key held " << keyHeld;
        // Row 5 lies behind rows whose turns are skipped, so this shows that cutting the display
        // short still sells what comes later.
        EXPECT_EQ(GameState.flagship.minerals[5], 0) << "key held " << keyHeld;
        return ticks;
    };
    const Ticks shown = sell(false);
    const Ticks cut = sell(true);
    // Shown, every unit and each of the other seven rows takes its turn on the display; cut short, none does.
    EXPECT_GE(shown - cut, 7 * 210) << shown << " against " << cut;
}

TEST_F(Starbase, PembrikShipsComeOnceWithTheirAdviceAndNeverToAFullEscort) {
    // The free places are read before the visit, and the checks below count from there, so the
    // test does not depend on how many escorts a new game has.
    const int places = RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces);
    SetState(State::ShieldCoilGiven, 1);
    TalkRecorder talk{kAdviceAgain, kGoodbye};
    visit();
    const std::vector<int> lines = talk.lines();
    ASSERT_GE(lines.size(), 4U);
    EXPECT_TRUE(lines[2] >= 1 && lines[2] <= 7) << lines[2];
    EXPECT_EQ(lines[3], 150);
    // The ships join as the advice is spoken: three places fewer are free.
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces), places - 3);
    // Asked again, the advice is repeated without its lead-in and without more ships.
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(kAdviceAgain, kQuestions, kGoodbye));
    EXPECT_EQ(lines[4], 150);
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces), places - 3);
    EXPECT_EQ(ReadState32(kAdviceGivenState) & 1U << 5, 1U << 5);

    // Once given at the farewell, it is not given again.
    SetState(State::StarbaseGreeted, 0);
    talk.spoken.clear();
    talk.choose({kGoodbye});
    visit();
    EXPECT_EQ(std::ranges::count(talk.lines(), 150), 0);
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces), places - 3);
}

TEST_F(Starbase, AFullEscortHearsNothingOfThePembrikAndAnOffendedPeopleIsMoot) {
    const int places = RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces);
    // Fills every escort place with Yib ships. The check after it makes sure that no place is
    // left, since the silence below proves nothing otherwise.
    RaceFleetOp(Race::Yib, kMaxEscorts);
    ASSERT_EQ(RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces), 0);
    SetState(State::ShieldCoilGiven, 1);
    TalkRecorder talk{kGoodbye};
    visit();
    EXPECT_EQ(std::ranges::count(talk.lines(), 150), 0);
    // The bit stays clear: a full escort only puts the item off, and it can still come on a later
    // visit.
    EXPECT_EQ(ReadState32(kAdviceGivenState) & 1U << 5, 0U);

    // Moot wins over due: nothing is said, no ship comes, and the item is put away for good.
    RaceFleetOp(Race::Yib, FleetOp::RemoveEscorts);
    SetState(State::PembrikAttitude, 2);
    SetState(State::StarbaseGreeted, 0);
    talk.choose({kGoodbye});
    visit();
    // The first visit's lines were not cleared, so a count of 0 covers both visits. The places are
    // back at their first number, which shows that no ship joined.
    EXPECT_EQ(std::ranges::count(talk.lines(), 150), 0);
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, FleetOp::FreeEscortPlaces), places);
    EXPECT_EQ(ReadState32(kAdviceGivenState) & 1U << 5, 1U << 5);
}

TEST_F(Starbase, EachAdviceItemIsSaidWhenItsConditionHoldsAndTheSmallerCrewSalesThenAreMoot) {
    // The number sold is saved as two bytes, low and high, and so is the starbase's pool below:
    // 1000 volunteers are stored as 232 and 3, since 3 x 256 + 232 = 1000.
    const auto sold = [](int crew) {
        SetState(State::KaprethCrewSoldLow, crew & 0xFF);
        SetState(State::KaprethCrewSoldHigh, crew >> 8);
    };
    // Each item said, or found moot, is put away: the saved word holds its bit.
    const struct {
        const char* name;
        std::optional<Race> ally;
        int crewSold;
        int starbasePool;
        std::vector<int> advice;
        std::uint32_t putAway;
    } cases[] = {
        {"the Krellim allied", Race::Krellim, 0, 0, {145}, 1U << 0},
        {"the Himbalo allied", Race::Himbalo, 0, 0, {146}, 1U << 1},
        {"the Dabrone allied", Race::Dabrone, 0, 0, {147}, 1U << 2},
        {"the Brannoc allied", Race::Brannoc, 0, 0, {148}, 1U << 3},
        {"the Yib allied", Race::Yib, 0, 0, {149}, 1U << 4},
        {"the Syllox allied", Race::Syllox, 0, 0, {157}, 1U << 12},
        {"the Garnuk allied", Race::Garnuk, 0, 0, {158}, 1U << 13},
        {"one crew sold", {}, 1, 0, {164}, 1U << 26},
        {"a hundred sold", {}, 100, 0, {164}, 1U << 26},
        {"a hundred and one sold", {}, 101, 0, {165}, 1U << 26 | 1U << 27},
        {"250 sold", {}, 250, 0, {165}, 1U << 26 | 1U << 27},
        {"251 sold: only the burned crew", {}, 251, 0, {167}, 1U << 26 | 1U << 27 | 1U << 29},
        {"a thousand volunteers waiting", {}, 0, 1000, {166}, 1U << 28},
        {"999 waiting", {}, 0, 999, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens every item again. The rows share one game, and what an earlier row put away would
        // otherwise stay silent and spoil the comparison of the whole word.
        WriteState32(kAdviceGivenState, 0);
        SetState(State::StarbaseGreeted, 0);
        if (c.ally)
            RaceFleetOp(*c.ally, FleetOp::Ally);
        sold(c.crewSold);
        SetState(State::StarbaseCrewPoolLow, c.starbasePool & 0xFF);
        SetState(State::StarbaseCrewPoolHigh, c.starbasePool >> 8);
        TalkRecorder talk{kGoodbye};
        visit();
        // Keeps only the lines from 145 to 167, which leaves out the greeting, the lead-in and the
        // farewell, as these vary from visit to visit.
        std::vector<int> advice;
        std::ranges::copy_if(talk.lines(), std::back_inserter(advice),
                             [](int line) { return line >= 145 && line <= 167; });
        EXPECT_EQ(advice, c.advice) << testing::PrintToString(talk.lines());
        EXPECT_EQ(ReadState32(kAdviceGivenState), c.putAway);
        if (c.ally)
            RaceFleetOp(*c.ally, FleetOp::EndAlliance);
    }
}

// A report's month and day, with today's date and whether the advice's time has passed by then.
// The report is saved without a year, so the rows across the year's end check that January counts
// as later than December.
struct DateCase {
    const char* name;
    int reportMonth;
    int reportDay;
    GameClock today;
    bool passed;
};

TEST_F(Starbase, AdviceComesDueOnTheDayAfterItsTimeHasPassed) {
    // Pibbet's advice is due a week after the report; February always has 28 days.
    const std::array<DateCase, 5> cases{{
        {"the day itself", 2, 22, {.day = 1, .month = 3, .year = 2155}, false},
        {"the day after", 2, 22, {.day = 2, .month = 3, .year = 2155}, true},
        {"across the year's end", 12, 28, {.day = 4, .month = 1, .year = 2156}, false},
        {"the day after, across the year's end", 12, 28, {.day = 5, .month = 1, .year = 2156}, true},
        {"no report yet", 0, 0, {.day = 1, .month = 1, .year = 2160}, false},
    }};
    for (const DateCase& date : cases) {
        SCOPED_TRACE(date.name);
        WriteState32(kAdviceGivenState, 0);
        SetState(State::StarbaseGreeted, 0);
        SetState(State::ReportMonth, date.reportMonth);
        SetState(State::ReportDay, date.reportDay);
        // Every other dated item is moot.
        SetState(State::TraderMet, 1);
        SetState(State::HimbaloGreetings, 1);
        SetState(State::VaspeenProbesStopped, 1);
        GameState.global.clock.day = date.today.day;
        GameState.global.clock.month = date.today.month;
        GameState.global.clock.year = date.today.year;
        TalkRecorder talk{kGoodbye};
        visit();
        EXPECT_EQ(std::ranges::count(talk.lines(), 154), date.passed ? 1 : 0);
    }
}

TEST_F(Starbase, NewsIsToldOnceWithTheHoundsHowlAndTheEggCasesAsOne) {
    SetState(State::WayspinnerAboard, 1);
    SetState(State::TallyHoundAboard, 1);
    SetState(State::SecondEggCaseAboard, 1);
    SetState(State::StarbaseGreeted, 1);
    TalkRecorder talk{kNews, kGoodbye};
    visit();
    EXPECT_THAT(Phrases(talk.menus[0]), ElementsAre(kNews, kQuestions, kGoodbye));
    EXPECT_THAT(Lines(talk, 1, 8), ElementsAre(168, 171, 169, 186, 169, 188, 189, 170));
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(kQuestions, kGoodbye));
    EXPECT_EQ(GetState(State::WayspinnerNewsTold), 1);
    EXPECT_EQ(GetState(State::TallyHoundNewsTold), 1);
    // All three low bits are set although only the second case was aboard, and that is why the
    // third case found later brings no news reply.
    EXPECT_EQ(GetState(State::EggCaseNewsTold), 7);
    // The empty entries' bits belong to others.
    EXPECT_EQ(ReadStateBits(510, 512), 0);

    // A second case found later is no news.
    SetState(State::ThirdEggCaseAboard, 1);
    talk.choose({kGoodbye});
    visit();
    EXPECT_THAT(Phrases(talk.menus.back()), ElementsAre(kQuestions, kGoodbye));
}

// One state of the flagship and the lines expected from 194 on. The preparation is a plain
// function pointer, so the lambdas in the table capture nothing and work on the global game state.
struct VerdictCase {
    const char* name;
    void (*fit)();
    std::vector<int> verdict;
};

// Empties every slot before fitting seven drives, five jets and three modules, since the row
// before may have left a fuller ship. The funds are not touched, so the amount set earlier stays
// in force.
void FitBasicShip() {
    FlagshipRecord& ship = GameState.flagship;
    ship.driveSlots.fill(FlagshipModule::EmptyDriveSlot);
    ship.jetSlots.fill(FlagshipModule::EmptyJetSlot);
    ship.moduleSlots.fill(FlagshipModule::EmptyModuleSlot);
    std::fill_n(ship.driveSlots.begin(), 7, FlagshipModule::DriveUnit);
    std::fill_n(ship.jetSlots.begin(), 5, FlagshipModule::JetUnit);
    ship.moduleSlots[0] = FlagshipModule::StorageBay;
    ship.moduleSlots[1] = FlagshipModule::RechargerModule;
    ship.moduleSlots[2] = FlagshipModule::GunModule2;
    ship.crew = 50;
    ship.fuel = 5000;
    ship.landers = 1;
}

// Fills all drive and jet slots and puts eight modules into the first slots, leaving the others
// empty. Like the basic fit it does not touch the funds.
void FitFullShip() {
    FlagshipRecord& ship = GameState.flagship;
    ship.driveSlots.fill(FlagshipModule::DriveUnit);
    ship.jetSlots.fill(FlagshipModule::JetUnit);
    ship.moduleSlots.fill(FlagshipModule::EmptyModuleSlot);
    const FlagshipModule modules[] = {
        FlagshipModule::GeneratorModule, FlagshipModule::GeneratorModule, FlagshipModule::GunModule3,
        FlagshipModule::GunModule3,      FlagshipModule::TrackingModule,  FlagshipModule::DefenceModule,
        FlagshipModule::DefenceModule,   FlagshipModule::StorageBay,
    };
    std::ranges::copy(modules, ship.moduleSlots.begin());
    ship.crew = 150;
    ship.fuel = 15000;
    ship.landers = 3;
}

/// The Yib and the Syllox allied, and the escorts that many Yib ships, 2300 worth each.
void AllyTwiceAndEscort(int yibShips) {
    RaceFleetOp(Race::Yib, FleetOp::Ally);
    RaceFleetOp(Race::Syllox, FleetOp::Ally);
    // Emptied after the alliances are made, so that the escort holds exactly the ships asked for,
    // whatever was in the queue before.
    ResetLinkPool(GameState.global.escortQueue);
    for (int ship = 0; ship < yibShips; ++ship)
        CloneRaceShip(Race::Yib, GameState.global.escortQueue);
}

TEST_F(Starbase, TheVerdictNamesEveryShortfallOfTheFlagship) {
    const std::vector<VerdictCase> cases{
        {"an empty flagship",
         [] {
             FlagshipRecord& ship = GameState.flagship;
             ship.driveSlots.fill(FlagshipModule::EmptyDriveSlot);
             ship.jetSlots.fill(FlagshipModule::EmptyJetSlot);
             ship.moduleSlots.fill(FlagshipModule::EmptyModuleSlot);
             ship.crew = 0;
             ship.fuel = 0;
             ship.landers = 0;
             ship.resourceUnits = 2999;
         },
         {194, 216, 218, 220, 222, 224, 226, 228, 230, 231, 195}},
        {"a basic ship without allies", FitBasicShip, {194, 197, 198}},
        {"a basic ship with allies and a thin escort, and money",
         [] {
             FitBasicShip();
             RaceFleetOp(Race::Yib, FleetOp::Ally);
             RaceFleetOp(Race::Syllox, FleetOp::Ally);
             GameState.flagship.resourceUnits = 3000;
         },
         {194, 197, 199, 202}},
        {"the refit under way with a thin escort",
         [] {
             FitBasicShip();
             SetState(State::FlagshipRefit, kRefitUnderWay);
         },
         {194, 206, 212, 210}},
        {"a basic ship with allies and an escort that holds",
         [] {
             FitBasicShip();
             AllyTwiceAndEscort(3); // 6900 worth of escorts.
         },
         {194, 197, 199, 201, 217, 219, 221, 223, 225, 227, 229, 232, 233}},
        {"a full ship with allies and escort, the bomb found and aboard",
         [] {
             FitFullShip();
             AllyTwiceAndEscort(3);
             SetState(State::StrongholdFound, 1);
             SetState(State::BombIntact, 1);
             SetState(State::BombAboard, 1);
         },
         {194, 206, 199, 201, 205, 209}},
        {"the refit under way with the strongest escort and the Pet aboard",
         [] {
             FitBasicShip();
             AllyTwiceAndEscort(9); // 20700 worth.
             SetState(State::FlagshipRefit, kRefitUnderWay);
             SetState(State::TalkingPetAboard, 1);
         },
         {194, 206, 212, 213, 214}},
    };
    for (const VerdictCase& verdict : cases) {
        SCOPED_TRACE(verdict.name);
        verdict.fit();
        // Skips the full greeting, so that the replies lead by a short way to the verdict.
        SetState(State::StarbaseGreeted, 1);
        TalkRecorder talk{kQuestions, 240, 295, 243, 241, kGoodbye};
        visit();
        const std::vector<int> lines = talk.lines();
        const auto start = std::ranges::find(lines, 194);
        // Also catches a verdict that never came: the search then stops at the end, the distance
        // is 0, and the test stops before the range below is built. Only as many lines as the row
        // lists are compared, so the farewell after them is left out.
        ASSERT_GE(lines.end() - start, static_cast<std::ptrdiff_t>(verdict.verdict.size()))
            << testing::PrintToString(lines);
        EXPECT_THAT(std::vector(start, start + static_cast<std::ptrdiff_t>(verdict.verdict.size())),
                    ElementsAreArray(verdict.verdict));
        // Asked once a visit to the stronghold's topic.
        EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(253, 254, 255, 243));
        // The rows share one game, so alliances and flags are taken back before the next. The
        // refit needs it most, because the goodbye of a row with the refit under way leaves it at
        // kRefitDone, not at 0.
        RaceFleetOp(Race::Yib, FleetOp::EndAlliance);
        RaceFleetOp(Race::Syllox, FleetOp::EndAlliance);
        SetState(State::FlagshipRefit, 0);
        for (const StateField field :
             {State::StrongholdFound, State::BombIntact, State::BombAboard, State::TalkingPetAboard})
            SetState(field, 0);
    }
}

TEST_F(Starbase, TheFarewellDuringTheRefitEndsIt) {
    SetState(State::FlagshipRefit, kRefitUnderWay);
    SetState(State::StarbaseGreeted, 1);
    TalkRecorder talk{kAdviceAgain, kGoodbye};
    visit();
    // The refit is the one piece of advice; the farewell speaks of it too.
    const std::vector<int> lines = talk.lines();
    ASSERT_EQ(lines.size(), 4U);
    // Behind the opening line, 162 answers the request to repeat the advice. The farewell then
    // says 162 again and adds 215, and with that the refit is done.
    EXPECT_THAT(std::vector(lines.begin() + 1, lines.end()), ElementsAre(162, 162, 215));
    EXPECT_EQ(GetState(State::FlagshipRefit), kRefitDone);
}

TEST_F(Starbase, TheQuestionTreesOfferEachQuestionOnceAndNameTheShip) {
    // Sixteen replies need sixteen menus, and menu i is the one from which reply i is taken. That
    // is how the places checked below are counted.
    TalkRecorder talk{kQuestions, 238, 246, 249, 248, 242, 239, 261, 266, 281, 282, 283, 268, 264, 241, kGoodbye};
    SetState(State::StarbaseGreeted, 1);
    visit();
    ASSERT_EQ(talk.menus.size(), 16U);
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(246, 244, 249, 250, 242));
    EXPECT_EQ(talk.menus[2][0].text, "What do you know of the Far Lantern?");
    EXPECT_EQ(talk.menus[2][1].text, "How is the crew of the Far Lantern holding up?");
    EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(244, 249, 250, 242));
    // Reply 248 was not in the menu before. It takes the place of 249 once that has been asked,
    // and is gone in turn after its own answer.
    EXPECT_THAT(Phrases(talk.menus[4]), ElementsAre(244, 248, 250, 242));
    EXPECT_THAT(Phrases(talk.menus[5]), ElementsAre(244, 250, 242));
    EXPECT_THAT(Phrases(talk.menus[9]), ElementsAre(277, 278, 279, 280, 282, 281, 283));
    EXPECT_THAT(Phrases(talk.menus[10]), ElementsAre(277, 278, 279, 280, 282, 283));
    // Reply 283 leads back from the questions below, and the menu returned to no longer offers
    // 266, through which they were reached. The next menu has lost 261 in the same way.
    EXPECT_THAT(Phrases(talk.menus[12]), ElementsAre(265, 267, 268));
    EXPECT_THAT(Phrases(talk.menus[13]), ElementsAre(262, 263, 264));
    const std::vector<int> lines = talk.lines();
    // Leaves out the opening line and the two lines of the farewell, so that only the answers to
    // the questions are compared, in the order in which they were asked.
    EXPECT_THAT(std::vector(lines.begin() + 1, lines.end() - 2),
                ElementsAre(87, 88, 93, 96, 94, 299, 301, 100, 89, 111, 116, 131, 132, 133, 118, 114, 91));
}

} // namespace
