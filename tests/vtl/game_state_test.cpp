/*
 * Checks the game state from its packed bits up to the contents of a new game. The StateBits tests
 * write fields into an otherwise empty bit array and compare the raw bytes or the values read
 * back. The NewGame tests start from InitNewGameState and follow the fleets, the escorts and the
 * calendar, mostly through RaceFleetOp, whose one number is either a count of ships or a mode. The
 * state is global, so each fixture sets it up afresh.
 */
#include "vtl/state/game_state.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/game_strings.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/travel/clock/calendar.h"

namespace {

/// The bits of a game that has not begun.
class StateBits : public testing::Test {
protected:
    StateBits() { GameState.bits = {}; }
    ~StateBits() override { GameState.bits = {}; }
};

TEST_F(StateBits, AFieldAcrossTwoBytesSparesItsNeighboursWhateverIsWritten) {
    // The field covers bits 6 to 9, so only the low four bits of 0xF9, 1001, are kept. The lowest
    // lands in bit 6 of byte 0 and the highest in bit 1 of byte 1.
    SetState({6, 9}, 0xF9);
    EXPECT_EQ(GameState.bits[0], 0b0100'0000);
    EXPECT_EQ(GameState.bits[1], 0b0000'0010);

    GameState.bits.fill(0xFF);
    // Now the neighbours are all ones. Writing 0110 must clear only bits 6 and 9, the two ends of
    // the field, one in each byte.
    SetState({6, 9}, 0b0110);
    EXPECT_EQ(GetState({6, 9}), 0b0110);
    EXPECT_EQ(GameState.bits[0], 0b1011'1111);
    EXPECT_EQ(GameState.bits[1], 0b1111'1101);
}

TEST_F(StateBits, WordsAreStoredLowestByteFirstAtAnyOffset) {
    // Offset 3 starts inside a byte and 1208 on a byte boundary. Offset 0 comes last, because the
    // check after the loop expects its lowest byte in bits[0].
    for (const int first : {3, 1208, 0}) {
        WriteState32(first, 0x89ABCDEF);
        EXPECT_EQ(ReadState32(first), 0x89ABCDEF) << first;
    }
    EXPECT_EQ(GameState.bits[0], 0xEF);
}

TEST_F(StateBits, ThePortalGrowsAndShrinksBetweenNoneAndNine) {
    // Opening comes first so that closing starts from the full size. Twenty frames are more than
    // the nine steps needed, so the size must also stop at 9 and at 0.
    for (const int open : {1, 0}) {
        SetState(State::PortalOpen, open);
        for (int frame = 0; frame < 20; ++frame)
            StepHyperspaceCounter();
        EXPECT_EQ(GetState(State::PortalSize), open * 9);
    }
}

TEST_F(StateBits, TheTalkSiteReadsAsASignedNumber) {
    // The field holds eight bits, so 5 stays 5 while 0x80 reads as -128.
    for (const int site : {kStarbaseSite, 5, 0x80}) {
        SetState(State::TalkSite, site);
        EXPECT_EQ(GetSignedState(State::TalkSite), static_cast<std::int8_t>(site)) << site;
    }
}

TEST(GameOptions, TheComputersLevelTakesTwoBitsAndSparesTheOtherOptions) {
    Flags<GameOption> options{GameOption::MusicOff, GameOption::ComputerFights};
    SetComputerControlLevel(options, 2);
    EXPECT_EQ(ComputerControlLevel(options), 2);
    EXPECT_EQ(options.bits(), 0x08 | 0x20 | 0x80);
    // 7 does not fit into two bits and comes back as 3, the highest level. Setting level 0
    // afterwards must leave exactly the two options from the start.
    SetComputerControlLevel(options, 7);
    EXPECT_EQ(ComputerControlLevel(options), 3);
    SetComputerControlLevel(options, 0);
    EXPECT_EQ(options, (Flags<GameOption>{GameOption::MusicOff, GameOption::ComputerFights}));
}

class NewGame : public testing::Test {
protected:
    // Members are built before this body runs, so the headless game already exists when the new
    // game fills its queues.
    NewGame() { InitNewGameState(); }

    HeadlessGame game;
    LinkQueue<FleetShipEntry>& escorts = GameState.global.escortQueue;
};

TEST_F(NewGame, StartsAtHomeWithOneAllyAndItsEscort) {
    EXPECT_EQ(ActivityWord.load().bits(), 0x804);
    EXPECT_EQ(GameState.flagship.x, 27987);
    EXPECT_EQ(GameState.flagship.y, 164141);
    EXPECT_STREQ(GameState.flagship.shipName.data(), GameText(GameString::DefaultShipName));

    ASSERT_EQ(QueueLength(escorts), 1);
    EXPECT_EQ(escorts.head->shipId, ShipId::Earthling);
    EXPECT_GT(escorts.head->crew, 0);
    EXPECT_EQ(RaceFleetOp(Race::Earthling, FleetOp::GetAlliance), static_cast<int>(Alliance::Allied));
    EXPECT_EQ(RaceFleetOp(Race::Yib, FleetOp::GetAlliance), static_cast<int>(Alliance::NotAllied));

    // The race list is in the order of the Race numbers, so a race serves as its own index. The
    // rebels share the Corrask's ship but start with no strength.
    const RaceListEntry& rebels = *GetLinkAt(GameState.global.raceList, static_cast<int>(Race::CorraskRebels));
    EXPECT_EQ(rebels.shipId, ShipId::Corrask);
    EXPECT_EQ(rebels.strength, 0);
    EXPECT_NE(GameState.global.raceList.tail->skirvaneIcon, nullptr) << "the drone";
}

TEST_F(NewGame, EscortsFillTheGapsUpToTwelveAndNeverShareACaptain) {
    // The ships stand as Earthling, Yib, Jeel, Yib until the Jeel leaves and opens a gap at place
    // 2. The worth counts the whole escort, whatever race is asked for: 1100 for the Earthling and
    // 2300 for each Yib.
    RaceFleetOp(Race::Yib, 1);
    RaceFleetOp(Race::Jeel, 1);
    RaceFleetOp(Race::Yib, 1);
    RaceFleetOp(Race::Jeel, FleetOp::RemoveEscorts);
    EXPECT_EQ(RaceFleetOp(Race::Jeel, FleetOp::HasEscort), 0);
    EXPECT_EQ(RaceFleetOp(Race::Jeel, FleetOp::EscortWorth), 1100 + 2 * 2300);

    // Twelve are asked for, but three places are taken, so nine join and one of them fills the gap
    // at place 2.
    EXPECT_EQ(RaceFleetOp(Race::Garnuk, 12), 9);
    EXPECT_EQ(RaceFleetOp(Race::Garnuk, FleetOp::FreeEscortPlaces), 0);
    EXPECT_EQ(GetLinkAt(escorts, 2)->race, Race::Garnuk);
    std::set<std::pair<Race, int>> captains;
    for (const FleetShipEntry& escort : escorts) {
        EXPECT_EQ(escort.position, LinkPosition(escorts, escort));
        captains.emplace(escort.race, escort.captainIndex);
    }
    // The set drops equal pairs, so a size of twelve proves that no two ships of one race share a
    // captain.
    EXPECT_EQ(captains.size(), 12U);

    // The answer is the place of the ship whose crew was set. The two Yib stand at 1 and 3, each
    // is found once, and the third call finds none left and gives -1.
    EXPECT_EQ(SetEscortCrew(Race::Yib, 1, 5), 1);
    EXPECT_EQ(SetEscortCrew(Race::Yib, 1, 6), 3);
    EXPECT_EQ(SetEscortCrew(Race::Yib, 1, 7), -1);
}

TEST_F(NewGame, ARaceCanBeTrackedUntilItIsGoneAndThenStaysGone) {
    RaceListEntry& yib = *GetLinkAt(GameState.global.raceList, static_cast<int>(Race::Yib));
    yib.strength = 50;
    EXPECT_NE(RaceFleetOp(Race::Yib, FleetOp::StartTracking), 0);
    EXPECT_EQ(RaceFleetOp(Race::Yib, FleetOp::IsTracked), 1);
    EXPECT_EQ(yib.knownPosition, yib.position);

    // Once a race is gone, asking for an alliance must not bring it back. The last check passes a
    // number just past the final race, which is answered with 0.
    yib.alliance = Alliance::Gone;
    yib.strength = 0;
    RaceFleetOp(Race::Yib, FleetOp::Ally);
    EXPECT_EQ(yib.alliance, Alliance::Gone);
    EXPECT_EQ(RaceFleetOp(Race::Yib, FleetOp::StartTracking), 0);
    EXPECT_EQ(RaceFleetOp(static_cast<Race>(kRaceCount), 1), 0);
}

TEST_F(NewGame, RaceFleetOpTakesTheStorysPlainNumbers) {
    // Written as the conversations write them: a count above 0, a mode at 0 and below.
    EXPECT_EQ(RaceFleetOp(Race::Yib, 0), 1);
    // The alliance is read with -2, made with 0 and ended with -1.
    EXPECT_EQ(RaceFleetOp(Race::Yib, -2), static_cast<int>(Alliance::Allied));
    EXPECT_EQ(RaceFleetOp(Race::Yib, -1), 1);
    EXPECT_EQ(RaceFleetOp(Race::Yib, -2), static_cast<int>(Alliance::NotAllied));
    // The escort from the start of the game holds one place, so one less than the maximum is free.
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, -8), kMaxEscorts - 1);
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, 2), 2);
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, -7), 1);
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, -6), 1) << "the first race is there too";
    EXPECT_EQ(RaceFleetOp(Race::Pembrik, -9), 0);
}

TEST_F(NewGame, TheCalendarStartsOnTheFirstDayWithTheGamesFirstEvents) {
    EXPECT_EQ(Today(), kFirstDay);
    std::vector<std::tuple<int, int, int, int>> queued; // day, month, year, kind
    // The queue is walked from its head, so the comparison covers the order too: by date, with
    // February 2159 after August 2155.
    for (const GameEvent& event : GameState.global.eventQueue)
        queued.emplace_back(event.day, event.month, event.year, event.kind);
    const std::vector<std::tuple<int, int, int, int>> expected{
        {18, 2, 2155, 2}, {17, 3, 2155, 0}, {18, 8, 2155, 16}, {17, 2, 2159, 3}};
    EXPECT_EQ(queued, expected);
    EXPECT_EQ(GetState(State::VaspeenProbeWaves), 1);
}

TEST_F(NewGame, GamesStartedAndLeftTenTimesLeaveNothingBehind) {
    for (int game = 0; game < 10; ++game) {
        // Freeing must leave the pool pointers null, and the count of four after each new start
        // shows that no event of the game before was carried over.
        FreeGameQueues();
        for (const void* pool : {static_cast<const void*>(GameState.global.eventQueue.pool),
                                 static_cast<const void*>(GameState.global.raceList.pool),
                                 static_cast<const void*>(GameState.global.escortQueue.pool),
                                 static_cast<const void*>(GameState.global.encounterQueue.pool)})
            EXPECT_EQ(pool, nullptr) << game;
        InitNewGameState();
        EXPECT_EQ(QueueLength(GameState.global.eventQueue), 4) << game;
    }
}

} // namespace
