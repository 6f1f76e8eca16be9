/*
 * Plays scripted calls to a Tabrisk trader and checks the talk, the credit, the trade and what
 * happens to the flagship. The fixture's reset gives a poor ship at Earth's star, metBefore skips
 * the introductions, and a test then adds the state it needs, builds a TalkRecorder with the
 * replies and opens the conversation. The recorder holds the spoken lines and the menus, while the
 * results of the trade are read from GameState. Some tests put a function of their own between the
 * conversation and the recorder, to seed the random generator or to note number clips. The last
 * two run on the real screen.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/string_table.h"
#include "support/random.h"
#include "support/utf8.h"
#include "tests/vtl/fixtures/screen_test.h"
#include "tests/vtl/fixtures/talk_recorder.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/conversations/conversation.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"
#include "vtl/status/flagship_capacities.h"
#include "vtl/travel/hyperspace/hyperspace_coords.h"
#include "vtl/travel/starmap/star_map.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using M = FlagshipModule;

// The credit is kept in two state fields of one byte, so it ranges from 0 to 65535. A credit of
// 400 is stored as 144 in the low field and 1 in the high one.
void SetCredit(int credit) {
    SetState(State::CreditLow, credit & 0xFF);
    SetState(State::CreditHigh, credit >> 8);
}

int Credit() {
    // Puts the two bytes together again: 1 * 256 + 144 gives 400.
    return GetState(State::CreditHigh) * 256 + GetState(State::CreditLow);
}

// Starts out with the state that reset builds. ActivityWord is global, so the destructor clears it
// for whatever test runs next.
class Tabrisk : public ScreenTest {
protected:
    Tabrisk() { reset(); }
    ~Tabrisk() override { ActivityWord = Activity{}; }

    /// A new game, with a small flagship in hyperspace at Earth's star and a trader's ship met.
    static void reset() {
        // Comes first because it starts the whole state afresh and would undo the settings below.
        InitNewGameState();
        Utf8_Copy(GameState.flagship.commanderName, "Imre Solvay");
        Utf8_Copy(GameState.flagship.shipName, "Far Lantern");
        FlagshipRecord& ship = GameState.flagship;
        ship.moduleSlots.fill(M::EmptyModuleSlot);
        ship.driveSlots.fill(M::EmptyDriveSlot);
        ship.jetSlots.fill(M::EmptyJetSlot);
        ship.moduleSlots[0] = M::CrewPodModule;
        ship.crew = 40;
        ship.landers = 1;
        ship.fuel = 500;
        ship.biologicalData = 0;
        ship.cargoTotal = 0;
        // Without prices no part of the ship is worth anything, and no module counts as owned in
        // the technology shop. Tests set the prices that they depend on.
        GameState.global.modulePrices.fill(0);
        ActivityWord = Activity{};
        ActivityWord.setCode(ActivityCode::Hyperspace);
        // At Earth's star itself the way home has no length; tests of the rescue move the ship or
        // empty its fuel.
        placeAt({1752, 1450});
        // Emptied before the clone is added, so that the trader's ship is alone in the queue
        // however often reset runs.
        ResetLinkPool(GameState.global.encounterQueue);
        CloneRaceShip(Race::Tabrisk, GameState.global.encounterQueue);
    }

    static void placeAt(Point universe) {
        // The flagship record holds display units, so positions in universe coordinates are
        // converted before they are stored.
        const DisplayPoint display = UniverseToDisplay(universe);
        GameState.flagship.x = display.x;
        GameState.flagship.y = display.y;
    }

    /// A trader met before, in the mood given, past the introduction.
    static void metBefore(int attitude = 0) {
        SetState(State::TraderMet, 1);
        SetState(State::TraderAttitude, attitude);
        SetState(State::TraderTradeTopic, 14);
        SetState(State::TraderTradeRemarked, 1);
    }

    // Hands back the result of the conversation, which the cases compare with fought: 0 for a
    // peaceful end, 1 where the trader's ship is fought.
    static std::uint16_t talkAgain() { return OpenConversation(CONV_TABRISK); }
};

// One row of the table below. Setup runs on a state fresh from reset, the replies are played, and
// check looks at what remains. A row that leaves out fought expects peace.
struct TalkCase {
    const char* what;
    std::function<void()> setup;
    std::vector<std::uint16_t> replies;
    std::vector<int> lines;
    std::vector<std::vector<std::uint16_t>> menus;
    std::function<void()> check;
    std::uint16_t fought = 0;
};

// Each greeting, menu and way a talk ends: what is said, what is offered, and what it leaves behind.
TEST_F(Tabrisk, EachMeetingFollowsTheTradersMoodAndItsReplies) {
    const std::vector<TalkCase> cases{
        {"the first meeting introduces the traders, the topic just asked coming first",
         [] {},
         {233, 7, 9, 11, 20},
         {1, 4, 8, 10, 12, 21},
         {{233, 7, 11, 20}, {5, 7, 11, 20}, {9, 17, 5, 11, 20}, {17, 5, 11, 20}, {13, 17, 5, 20}},
         [] {
             EXPECT_EQ(GetState(State::TraderMet), 1);
             EXPECT_EQ(GetState(State::TraderIntroGreeting), 1);
             // These fields count the questions asked on a topic. Reply 233 brings the name to 1,
             // replies 7 and 9 bring the ship to 2, and reply 11 brings the trade to 1.
             EXPECT_EQ(GetState(State::TraderNameTopic), 1);
             EXPECT_EQ(GetState(State::TraderShipTopic), 2);
             EXPECT_EQ(GetState(State::TraderTradeTopic), 1);
         }},
        {"the secret, and on to business",
         [] {
             SetState(State::TraderMet, 1);
             SetState(State::TraderIntroGreeting, 2);
             SetState(State::TraderNameTopic, 2);
             SetState(State::TraderShipTopic, 2);
             // With all three topics asked through, the first menu has nothing left but 17, 18 and
             // 20.
             SetState(State::TraderTradeTopic, 3);
         },
         {18, 93, 95, 101, 103, 17, 109},
         {3, 19, 94, 96, 102, 104, 22, 107, 108, 143},
         {{17, 18, 20},
          {93, 95, 101, 105},
          {95, 101, 105},
          {97, 101, 105},
          {97, 103, 105},
          {17, 20},
          {110, 111, 112, 109}},
         [] {
             EXPECT_EQ(GetState(State::TraderSecretAsked), 1);
             // The same field counts the questions about trade and, after those, the visits to the
             // shop, which is why it goes from 3 to 6 here.
             EXPECT_EQ(GetState(State::TraderTradeTopic), 6) << "the first visit is counted";
             EXPECT_EQ(GetState(State::TraderTradeRemarked), 1);
             EXPECT_EQ(GetState(State::TraderIntroGreeting), 2);
         }},
        {"a rude reply about the secret angers them and they fight",
         [] {
             SetState(State::TraderMet, 1);
             SetState(State::TraderIntroGreeting, 2);
             // The name and ship topics stay at 0, so 233 and 7 are still on offer beside the
             // secret, 18.
             SetState(State::TraderTradeTopic, 3);
         },
         {18, 105},
         {3, 19, 106},
         {{233, 7, 18, 20}, {93, 95, 101, 105}},
         [] { EXPECT_EQ(GetState(State::TraderAttitude), 1); },
         1},
        {"four apologies, then a fresh start",
         [] {
             SetState(State::TraderMet, 1);
             SetState(State::TraderAttitude, 1);
         },
         {36, 38, 40, 42, 44, 20},
         {33, 37, 39, 41, 43, 45, 21},
         {{36, 44, 46, 48}, {38, 44, 46, 48}, {40, 44, 46, 48}, {42, 44, 46, 48}, {44, 46, 48}, {233, 7, 11, 20}},
         [] {
             // The counter picks the apology on offer: 36, 38, 40, then 42. At 4 it drops out of
             // the menu, and reply 44 leads back to the ordinary questions.
             EXPECT_EQ(GetState(State::TraderApology), 4);
             EXPECT_EQ(GetState(State::TraderAttitude), 0);
             EXPECT_EQ(GetState(State::TraderAngryGreeting), 1);
         }},
        {"calling them moneylenders offends them and they fight",
         [] {
             metBefore(1);
             SetState(State::TraderAngryGreeting, 2);
         },
         {46},
         {35, 47},
         {{36, 44, 46, 48}},
         [] {
             EXPECT_EQ(GetState(State::TraderAttitude), 2);
             EXPECT_EQ(GetState(State::TraderAngryGreeting), 2);
         },
         1},
        {"leaving the angry trader is peaceful",
         [] { metBefore(1); },
         {48},
         {33, 49},
         {{36, 44, 46, 48}},
         [] { EXPECT_EQ(GetState(State::TraderAttitude), 1); }},
        {"offended, a ship of little worth cannot pay",
         [] { metBefore(2); },
         {81, 83, 85},
         {78, 82, 84, 87},
         {{81, 91, 89}, {83, 91, 89}, {85, 91, 89}},
         [] {
             EXPECT_EQ(GetState(State::TraderAttitude), 2);
             // Counts the two replies 81 and 83 that lead up to the offer to pay, 85.
             EXPECT_EQ(GetState(State::TraderOffence), 2);
             EXPECT_EQ(GameState.flagship.landers, 1);
         }},
        {"an insult makes them enemies",
         [] { metBefore(2); },
         {91},
         {78, 92},
         {{81, 91, 89}},
         [] { EXPECT_EQ(GetState(State::TraderAttitude), 3); },
         1},
        {"enemies are fought when the player says so",
         [] { metBefore(3); },
         {53},
         {50, 56},
         {{53, 54}},
         [] { EXPECT_EQ(GetState(State::TraderHostileGreeting), 1); },
         1},
        {"enemies may still be left alone",
         [] {
             metBefore(3);
             SetState(State::TraderHostileGreeting, 2);
         },
         {54},
         {52, 55},
         {{53, 54}},
         [] { EXPECT_EQ(GetState(State::TraderAttitude), 3); }},
        {"a stranded flagship is offered a rescue, and may decline",
         [] {
             metBefore();
             SetState(State::TraderTradeTopic, 6);
             GameState.flagship.fuel = 0;
         },
         {68},
         {23, 57, 66, 76},
         {{67, 68}},
         [] {
             EXPECT_EQ(GetState(State::TraderRescueDeclined), 1);
             EXPECT_EQ(GetState(State::TraderRescueGreeting), 1);
             EXPECT_EQ(GetState(State::TraderTradeTopic), 7);
         }},
        {"having declined, the next meeting starts with the refusal",
         [] {
             metBefore();
             SetState(State::TraderRescueDeclined, 1);
             GameState.flagship.fuel = 0;
         },
         {64},
         {31, 63, 77},
         {{65, 64}},
         [] { EXPECT_EQ(GetState(State::TraderRescueDeclined), 1); }},
        {"without credit the shop is closed for the rest of the talk",
         [] { metBefore(); },
         {111, 110, 109},
         {31, 108, 129, 113, 143},
         {{110, 111, 112, 109}, {110, 112, 109}, {112, 109}},
         [] { EXPECT_EQ(GetState(State::TraderBankAsked), 1); }},
    };
    for (const TalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs before each setup, as the cases leave moods and counters behind that would change
        // the next greeting.
        reset();
        c.setup();
        TalkRecorder talk{};
        for (const std::uint16_t reply : c.replies)
            talk.choose({reply});
        // The recorder above must exist by now, since it supplies the replies and takes down the
        // talk.
        EXPECT_EQ(talkAgain(), c.fought);
        EXPECT_THAT(talk.lines(), ElementsAreArray(c.lines));
        EXPECT_THAT(AllMenus(talk), ElementsAreArray(c.menus));
        EXPECT_TRUE(talk.choices.empty());
        c.check();
    }
}

TEST_F(Tabrisk, TheAllianceIsIntroducedByTheNameThePlayerChose) {
    for (const auto& [choice, text] :
         {std::pair{0, "We fly for the Second Concord."}, std::pair{3, "We fly for the Imre Solvay Alliance."}}) {
        // The first pass ends with the traders met, so the field is put back to make the second a
        // first meeting as well. Reply 20 leaves at once, and the text checked is that of the
        // first reply offered.
        SetState(State::TraderMet, 0);
        SetState(State::AllianceName, choice);
        TalkRecorder talk{20};
        talkAgain();
        ASSERT_FALSE(talk.menus.empty());
        EXPECT_EQ(talk.menus[0][0].text, text);
    }
}

TEST_F(Tabrisk, TheWholeShipPaysForTheInsultButTheCrewKeepsItsPods) {
    metBefore(2);
    // Skips the two replies before the offer, so that 85 stands in the first menu.
    SetState(State::TraderOffence, 2);
    FlagshipRecord& ship = GameState.flagship;
    auto& prices = GameState.global.modulePrices;
    prices[0] = 10;
    prices[1] = 15;
    prices[2] = 10;
    prices[3] = 30;
    prices[4] = 10;
    prices[9] = 20;
    ship.crew = 60;
    ship.landers = 2;
    ship.driveSlots[0] = ship.driveSlots[3] = M::DriveUnit;
    ship.jetSlots[1] = M::JetUnit;
    // Names all sixteen slots, since the assignment replaces the whole array, with the pod from
    // reset among it. One of each other kind is aboard to be taken, beside two pods that the crew
    // of sixty needs.
    ship.moduleSlots = {M::CrewPodModule,   M::StorageBay,      M::GunModule1,      M::FuelTank,
                        M::CrewPodModule,   M::EmptyModuleSlot, M::EmptyModuleSlot, M::EmptyModuleSlot,
                        M::EmptyModuleSlot, M::EmptyModuleSlot, M::EmptyModuleSlot, M::EmptyModuleSlot,
                        M::EmptyModuleSlot, M::EmptyModuleSlot, M::EmptyModuleSlot, M::EmptyModuleSlot};
    ship.fuel = 5000;
    ship.biologicalData = 12;
    // The total is set along with the one mineral so that the two agree; both must be gone once
    // the storage bay is.
    ship.minerals[2] = 40;
    ship.cargoTotal = 40;
    TalkRecorder talk{85};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(78, 88));
    EXPECT_EQ(GetState(State::TraderAttitude), 0);
    EXPECT_EQ(ship.landers, 0);
    EXPECT_EQ(CountModules(M::DriveUnit), 0);
    EXPECT_EQ(CountModules(M::JetUnit), 0);
    EXPECT_EQ(CountModules(M::CrewPodModule), 2) << "sixty crew need both pods";
    EXPECT_EQ(CountModules(M::StorageBay) + CountModules(M::GunModule1) + CountModules(M::FuelTank), 0);
    // With its tank taken the ship holds no more than 1000, so the 5000 it had is cut down to
    // that.
    EXPECT_EQ(ship.fuel, 1000U);
    EXPECT_EQ(ship.biologicalData, 0);
    EXPECT_EQ(ship.cargoTotal, 0);
    EXPECT_EQ(ship.minerals[2], 0);
    EXPECT_EQ(ship.crew, 60);
}

// Stranded: the fuel home is the distance to Earth's star and a margin, paid in parts of the ship.
TEST_F(Tabrisk, TheRescueIsPaidInPartsThatTheShipCanSpare) {
    metBefore();
    GameState.global.modulePrices[0] = 10;
    GameState.flagship.fuel = 0;
    GameState.flagship.landers = 2;
    // A distance of 2300 plus a margin of 200 makes the 2500 fuel spoken of below.
    placeAt({1752 + 2300, 1450});
    // Makes sure that the way through display units and back is exact here, as a rounded position
    // would change the distance and with it the price.
    ASSERT_EQ(FlagshipUniversePoint(), (Point{4052, 1450}));
    TalkRecorder talk{67, 72};
    talkAgain();
    // 2500 fuel is lowered to the thousand that the tankless ship holds: ten credits, one lander.
    EXPECT_THAT(talk.lines(), ElementsAre(31, 57, 66, 69, 71, 74));
    EXPECT_THAT(talk.texts()[4], EndsWith("For it we take one of your landers."));
    EXPECT_THAT(Phrases(talk.menus.back()), ElementsAre(72, 73));
    // At a credit for 100 fuel the 1000 costs ten, which one lander at a price of 10 covers, so
    // the second stays aboard.
    EXPECT_EQ(GameState.flagship.landers, 1);
    EXPECT_EQ(GameState.flagship.fuel, 1000U);
    EXPECT_EQ(GetState(State::TraderRescueDeclined), 0);
}

CommIo recorderIo{};
// Read by ChooseAndSeed, a free function that takes nothing but the replies; the test sets it
// before the call.
std::uint32_t salvageSeed = 1;

/// Chooses as the recorder does, and seeds the generator as the rescue is asked for.
std::uint16_t ChooseAndSeed(std::span<const OfferedReply> replies) {
    // The recorder chooses first and the seed follows. Numbers drawn during the greeting therefore
    // have no effect on the salvage, which begins with the first draw after the seed.
    const std::uint16_t chosen = recorderIo.choose(replies);
    if (chosen == 67)
        Random_seed(salvageSeed);
    return chosen;
}

/// The kind that the salvage takes first, after the seed, from a ship whose only spare parts are a lander, a drive
/// and a jet.
int FirstTakeAfter(std::uint32_t seed) {
    Random_seed(seed);
    for (;;) {
        const std::uint32_t r = Random_next();
        // The remainders 0, 1 and 2 are the lander, the drive and the jet. A 3 falls on the
        // modules, where this ship has none to spare, so the draw is repeated.
        if (r % 4 != 3)
            return static_cast<int>(r % 4);
    }
}

// Tries seeds until each of the three parts has been the first taken. The sentence must list them
// in the same order, landers, thrusters, turning jets, whatever the draw was.
TEST_F(Tabrisk, TheSalvageListIsASentenceWhicheverPartWasTakenFirst) {
    bool seen[3] = {};
    for (std::uint32_t seed = 1; seed < 60 && !(seen[0] && seen[1] && seen[2]); ++seed) {
        SCOPED_TRACE(seed);
        // A declined rescue is remembered and would make the next call begin with the refusal, so
        // each seed starts afresh.
        reset();
        metBefore();
        FlagshipRecord& ship = GameState.flagship;
        // At 3 credits apiece two parts bring in 6, short of the 7 that the fuel costs, so all
        // three have to go.
        GameState.global.modulePrices[0] = 3;
        GameState.global.modulePrices[1] = 3;
        GameState.global.modulePrices[2] = 3;
        ship.fuel = 0;
        ship.landers = 1;
        ship.driveSlots[4] = M::DriveUnit;
        ship.jetSlots[2] = M::JetUnit;
        ship.moduleSlots[1] = M::LargeFuelTank;
        // The ship is 300 and 400 away from Earth's star on the two axes, a distance of 500. With
        // the margin of 200 that makes 700 fuel.
        placeAt({2052, 1850});
        // Draws from the generator too, which does no harm, as the call seeds it again when reply
        // 67 is chosen.
        const int first = FirstTakeAfter(seed);
        seen[first] = true;
        salvageSeed = seed;
        TalkRecorder talk{67, 73};
        // Read after the recorder is built, since its functions are the ones to pass on to. A new
        // recorder is made for each seed, so the copy is renewed as well.
        recorderIo = CurrentCommIo();
        const CommIo seeding{.queue = recorderIo.queue, .play = recorderIo.play, .choose = ChooseAndSeed};
        SetCommIo(&seeding);
        talkAgain();
        // Seven hundred fuel fits the tank and costs seven credits: all three parts.
        ASSERT_EQ(talk.lines().size(), 6U);
        EXPECT_EQ(talk.lines()[4], 70);
        EXPECT_THAT(talk.texts()[4],
                    EndsWith("take one of your landers, one of your thrusters and one of your turning jets."));
        EXPECT_EQ(talk.lines()[5], 75);
        EXPECT_EQ(GetState(State::TraderRescueDeclined), 1);
        EXPECT_EQ(CountModules(M::DriveUnit), 1) << "a declined deal takes nothing";
        EXPECT_EQ(ship.fuel, 0U);
    }
    // Guards against a loop that ran out of seeds before each part had come first.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(Tabrisk, AShipWithNothingToSpareGetsItsFuelFree) {
    metBefore();
    // Everything has a price, so the parts left aboard are kept because they are needed and not
    // because they are worthless: the pod for the crew, and the fuel tanks.
    GameState.global.modulePrices.fill(9);
    FlagshipRecord& ship = GameState.flagship;
    ship.fuel = 0;
    ship.landers = 0;
    ship.crew = 40;
    ship.moduleSlots[3] = M::FuelTank;
    ship.moduleSlots[4] = M::LargeFuelTank;
    placeAt({2052, 1850});
    TalkRecorder talk{67};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 57, 66, 231));
    EXPECT_EQ(talk.menus.size(), 1U);
    EXPECT_EQ(ship.fuel, 700U);
    EXPECT_EQ(CountModules(M::CrewPodModule), 1);
}

// The shop: fuel at a credit a unit, facts at 75, technology at 150.
TEST_F(Tabrisk, FuelIsSoldByTheUnitWithinTheCreditAndTheTank) {
    metBefore();
    FlagshipRecord& ship = GameState.flagship;
    ship.moduleSlots[2] = M::LargeFuelTank;
    ship.fuel = 100;
    SetCredit(10);
    TalkRecorder talk{111, 133, 141, 142, 135};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 130, 148, 136, 146, 147, 204, 143));
    // Reply 141 asks for 25 units, and 25 less the credit of 10 leaves 15 missing. Neither credit
    // nor fuel changes.
    EXPECT_THAT(talk.texts()[5], EndsWith("15")) << "the missing credit is named";
    EXPECT_EQ(Credit(), 10);
    EXPECT_EQ(ship.fuel, 100U);
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(133, 151, 150, 134, 135));
    EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(137, 139, 140, 141, 198, 142));

    // Nearly full: five units do not fit, one does and fills the tank, which closes the fuel menu.
    ship.moduleSlots[2] = M::EmptyModuleSlot;
    ship.fuel = 950;
    // The recorder is used again and goes on adding to its lists, so the first call's lines and
    // menus are cleared.
    talk.spoken.clear();
    talk.menus.clear();
    talk.choose({111, 133, 139, 137, 135});
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 130, 136, 149, 138, 143));
    EXPECT_EQ(ship.fuel, 1000U);
    EXPECT_EQ(Credit(), 9);
    EXPECT_THAT(Phrases(talk.menus.back()), ElementsAre(151, 150, 134, 135));
}

TEST_F(Tabrisk, FactsCostSeventyFiveAndTwoOfThemChangeTheStory) {
    metBefore();
    // Pays for three facts at 75 and leaves 10. The fourth request is refused, with 65 named as
    // missing.
    SetCredit(235);
    SetState(State::TraderPeoplesTold, 13);
    TalkRecorder talk{111, 150, 152, 153, 153, 153, 155, 135};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 130, 157, 161, 182, 183, 146, 147, 160, 143));
    EXPECT_THAT(talk.texts()[7], EndsWith("65")) << "the missing credit";
    EXPECT_EQ(Credit(), 10);
    EXPECT_EQ(GetState(State::TraderPlacesTold), 1);
    // Rises from 13 by the two facts that were paid for; the third choice of 153 found too little
    // credit and does not count.
    EXPECT_EQ(GetState(State::TraderPeoplesTold), 15);
    EXPECT_EQ(GetState(State::KrellimPathOpen), 1);
    EXPECT_EQ(GetState(State::KrellimSecondCounter), 7);
    EXPECT_EQ(GetState(State::EggCaseWorldsKnown), 2);
    EXPECT_EQ(GetState(State::ReshpaEggsTold), 1);
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(152, 153, 154, 155));
}

TEST_F(Tabrisk, PibbetsFactLeavesAKrellimPathThatIsAlreadyOpenAlone) {
    metBefore();
    // Enough for exactly one fact. With the credit at 0, reply 155 leads back to the first menu,
    // which is why 109 ends this call and not 135.
    SetCredit(75);
    SetState(State::TraderPeoplesTold, 13);
    SetState(State::PibbetSite, 1);
    TalkRecorder talk{111, 150, 153, 155, 109};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 130, 157, 182, 129, 143)) << "the credit is spent";
    // Both fields were 0 before the call, so the 0 shows that the fact wrote nothing to them while
    // PibbetSite is set.
    EXPECT_EQ(GetState(State::KrellimPathOpen), 0);
    EXPECT_EQ(GetState(State::KrellimSecondCounter), 0);
}

TEST_F(Tabrisk, TechnologySkipsWhatIsOwnedAndEndsAfterTheThirteenth) {
    metBefore();
    SetCredit(400);
    GameState.global.modulePrices[static_cast<std::size_t>(M::GunModule2)] = 80;
    TalkRecorder talk{111, 151, 195, 196, 135};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 130, 200, 206, 219, 207, 202, 143));
    EXPECT_EQ(GetState(State::LanderSpeedUpgrade), 1);
    EXPECT_EQ(GetState(State::TraderTechOffered), 2);
    EXPECT_EQ(Credit(), 250);

    // Everything but the generator owned: its sale is the last, and the technology reply goes.
    auto& prices = GameState.global.modulePrices;
    // Any price other than 0 will do. With GunModule2 and the lander's speed from the first call,
    // these four, the two lander upgrades and the four shield bits below, twelve pieces are owned
    // and the generator is the thirteenth.
    for (const M kind : {M::DefenceModule, M::LargeFuelTank, M::TrackingModule, M::GunModule3})
        prices[static_cast<std::size_t>(kind)] = 1;
    SetState(State::LanderCargoUpgrade, 1);
    SetState(State::LanderRapidFire, 1);
    SetState(State::LanderShields, 0xF);
    SetCredit(160);
    talk.spoken.clear();
    talk.menus.clear();
    talk.choose({111, 151, 195, 135});
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 130, 217, 230, 232, 143));
    EXPECT_EQ(prices[static_cast<std::size_t>(M::GeneratorModule)], 80);
    EXPECT_EQ(GetState(State::TraderTechOffered), 13);
    EXPECT_EQ(Credit(), 10);
    // Reply 151 is missing, as there is no technology left to sell.
    EXPECT_THAT(Phrases(talk.menus.back()), ElementsAre(133, 150, 134, 135));
}

TEST_F(Tabrisk, DataAndRainbowWorldsAreBoughtAndTheSaleReplyThenGoes) {
    metBefore();
    GameState.flagship.biologicalData = 7;
    // The worlds found are bits spread over two fields, here two in the low and one in the high,
    // three in all. One is already paid for, so two are new.
    SetState(State::RainbowWorldsLow, 0b101);
    SetState(State::RainbowWorldsHigh, 0b10);
    SetState(State::RainbowWorldsPaid, 1);
    TalkRecorder talk{112, 117, 121, 109};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 115, 118, 119, 120, 115, 122, 123, 124, 143));
    const std::vector<std::string> texts = talk.texts();
    EXPECT_THAT(texts[3], EndsWith("7"));
    EXPECT_THAT(texts[4], EndsWith("14"));
    EXPECT_THAT(texts[7], EndsWith("2"));
    EXPECT_THAT(texts[8], EndsWith("1000"));
    EXPECT_EQ(GameState.flagship.biologicalData, 0);
    EXPECT_EQ(GetState(State::RainbowWorldsPaid), 3);
    // Seven pieces of data at 2 credits make 14, and two worlds at 500 make 1000.
    EXPECT_EQ(Credit(), 1014);
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(117, 121, 128));
    EXPECT_THAT(Phrases(talk.menus[2]), ElementsAre(121, 128));
    EXPECT_THAT(Phrases(talk.menus[3]), ElementsAre(110, 111, 109)) << "nothing left to sell";
}

TEST_F(Tabrisk, TheCreditStopsAtItsLargestValue) {
    metBefore();
    // Data worth 800 would bring the credit to 65800, more than two bytes hold. The sum stops at
    // 65535, and the data is handed over in full all the same.
    SetCredit(65000);
    GameState.flagship.biologicalData = 400;
    TalkRecorder talk{112, 117, 109};
    talkAgain();
    EXPECT_EQ(Credit(), 65535);
    EXPECT_EQ(GameState.flagship.biologicalData, 0);
}

TEST_F(Tabrisk, NothingToSellSendsThePlayerBackToTheMenu) {
    metBefore();
    SetCredit(5);
    TalkRecorder talk{112, 109};
    talkAgain();
    EXPECT_THAT(talk.lines(), ElementsAre(31, 108, 114, 143));
    EXPECT_THAT(Phrases(talk.menus[1]), ElementsAre(110, 111, 109));
}

// The traders name every number: the clips of each number said, by their names.
std::vector<std::vector<std::string>> numberClips;

// Stands in for the recorder's queue function. Pieces that are numbers have their clips noted, and
// then all pieces go on to the recorder, which would otherwise miss them.
void NoteNumbers(const SpokenPiece& piece) {
    if (piece.kind == SpokenPiece::Kind::Number) {
        std::vector<std::string>& clips = numberClips.emplace_back();
        for (const char* clip : piece.clips) {
            const std::string path = clip != nullptr ? clip : "";
            // Keeps what follows the last slash. Without a slash rfind gives npos, and adding 1
            // wraps to 0, so the whole name is kept; a null clip becomes an empty name.
            clips.push_back(path.substr(path.rfind('/') + 1));
        }
    }
    recorderIo.queue(piece);
}

// The number said is the credit missing from the price of 150: 140 leaves 10, 129 leaves 21 and 1
// leaves 149. Up to nineteen one clip is enough, and larger numbers are put together from
// hundreds, tens and ones.
TEST_F(Tabrisk, NumbersAreSpokenInWords) {
    const struct {
        int credit;
        std::vector<std::string> clips;
    } cases[] = {
        {140, {"n_ten.ogg"}},
        {137, {"n_thirteen.ogg"}},
        {129, {"n_twenty.ogg", "n_one.ogg"}},
        {131, {"n_nineteen.ogg"}},
        {40, {"n_one.ogg", "n_hundred.ogg", "n_ten.ogg"}},
        {1, {"n_one.ogg", "n_hundred.ogg", "n_forty.ogg", "n_nine.ogg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credit);
        metBefore();
        SetCredit(c.credit);
        SetState(State::TraderTechOffered, 0);
        TalkRecorder talk{111, 151, 195, 135};
        recorderIo = CurrentCommIo();
        const CommIo noting{.queue = NoteNumbers, .play = recorderIo.play, .choose = recorderIo.choose};
        SetCommIo(&noting);
        // The list has file scope and would still hold the number of the pass before.
        numberClips.clear();
        talkAgain();
        ASSERT_EQ(numberClips.size(), 1U);
        EXPECT_THAT(numberClips[0], ElementsAreArray(c.clips));
    }
}

TEST_F(Tabrisk, TheDialogueHasATextAndAClipForEveryPhrase) {
    StringTable* table = GetStringTableResource("comm.tabrisk.dialogue");
    ASSERT_NE(table, nullptr);
    const StringEntry* first = StringTable_First(table);
    ASSERT_EQ(StringEntry_TableCount(first), 285);
    for (int i = 0; i < 285; ++i) {
        const StringEntry* entry = StringEntry_AtIndex(first, i);
        const char* text = StringEntry_Text(entry);
        // Phrases are numbered from 1 and table entries from 0, hence i + 1 in the message.
        EXPECT_TRUE(text != nullptr && *text != '\0') << "phrase " << i + 1;
        const char* clip = StringEntry_Clip(entry);
        EXPECT_TRUE(clip != nullptr && *clip != '\0') << "phrase " << i + 1;
    }
    // Freed after the loop, because the entries and their strings are read from the table.
    StringTable_Free(table);
}

} // namespace

namespace {

bool Shows(const std::vector<Color>& screen, const Rect& area, Color color) {
    // The right and lower edges are not part of the area. The picture is one row after another, so
    // the pixel at x, y has the index y * ScreenWidth + x, and the area has to lie within the
    // screen.
    for (int y = area.corner.y; y < area.corner.y + area.extent.height; ++y) {
        for (int x = area.corner.x; x < area.corner.x + area.extent.width; ++x) {
            if (screen[static_cast<std::size_t>(y * ScreenWidth + x)] == color)
                return true;
        }
    }
    return false;
}

TEST_F(Tabrisk, TheCommScreenShowsTheTraderAndItsFirstWords) {
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    std::vector<Color> speaking;
    std::vector<Color> replies;
    player.wait(1500)
        .then([&] { speaking = Picture(); })
        .wait(14000)
        .then([&] { replies = Picture(); })
        .tap(SDLK_ESCAPE)
        .wait(500)
        .tap(SDLK_ESCAPE)
        .wait(500)
        .tap(SDLK_UP)
        .wait(200)
        .tap(SDLK_RETURN)
        .wait(8000);
    OpenConversation(CONV_TABRISK);
    // Confirms that the call lasted through the whole script, so that both pictures were taken.
    EXPECT_TRUE(player.finished());
    // The first words stand in white over the top of the picture, and are gone once the replies are offered.
    constexpr Rect kSubtitle{{20, 12}, {140, 10}};
    constexpr Rect kReplies{{7, 132}, {ScreenWidth - 78, 40}};
    ASSERT_EQ(speaking.size(), replies.size());
    EXPECT_TRUE(Shows(speaking, kSubtitle, kWhite));
    EXPECT_FALSE(Shows(replies, kSubtitle, kWhite));
    EXPECT_FALSE(Shows(speaking, kReplies, Color{214, 214, 214}));
    EXPECT_TRUE(Shows(replies, kReplies, Color{214, 214, 214}));
    EXPECT_EQ(GetState(State::TraderMet), 1);
}

} // namespace

namespace {

TEST_F(Tabrisk, AnEnemyTraderIsDispleasedFromItsFirstWords) {
    player.onSleep = [this](std::uint32_t milliseconds) { game.sound.play(static_cast<int>(milliseconds)); };
    // Gives the trader the mood of an enemy, whose menu is {53, 54}. One step down picks 54, which
    // parts in peace.
    metBefore(3);
    std::vector<Color> greeting;
    player.wait(2500).then([&] { greeting = Picture(); }).wait(6000).tap(SDLK_DOWN).tap(SDLK_RETURN).wait(6000);
    OpenConversation(CONV_TABRISK);
    EXPECT_TRUE(player.finished());
    // The indigo wall of the counting house has turned a dark red with the rest of the picture.
    ASSERT_FALSE(greeting.empty());
    int reddened = 0;
    for (int y = 38; y < 48; ++y) {
        for (int x = 30; x < 40; ++x) {
            const Color pixel = greeting[static_cast<std::size_t>(y * ScreenWidth + x)];
            // Indigo has more blue than red, so a pixel that kept its colour adds nothing.
            reddened += pixel.r > pixel.b ? 1 : 0;
        }
    }
    // The square is ten by ten, so 100 means that not one of its pixels was left unchanged.
    EXPECT_EQ(reddened, 100);
}

} // namespace
