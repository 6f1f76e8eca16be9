// What an encounter leaves behind: the escorts and alien ships lost, the salvage, the report and the counts that the
// story keeps. With VANTREL_PICTURES naming a folder, the report is also written there as a PNG file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "graphics/graphics_lock.h"
#include "tests/graphics/fixtures/png_file.h"
#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/status/screen_frame.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/encounter/salvage.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

// The report lies in the middle of the space window.
constexpr Rect kReportPanel{{7 + (ScreenWidth - 78 - 152) / 2, 10 + (ScreenHeight - 13 - 92) / 2}, {152, 92}};

// The base class supplies empty fleets in hyperspace. This one adds a known purse, a painted
// screen and the helpers that bring the game to the moment just after a battle, when
// BattleAftermath is due.
class Aftermath : public EncounterTest {
protected:
    Aftermath() {
        GameState.flagship.resourceUnits = 1000;
        // Drawing is done under the graphics lock. The space window is left black, so a report
        // colour counted later in the panel's place was put there by BattleAftermath.
        const MutexGuard graphics{GraphicsMutex};
        DrawScreenFrame();
        ClearToColor(kBlack);
    }

    /// The battle is over and the sides still hold their ships.
    static void Fought(std::array<std::uint8_t, kSideCount> shipsLeft) {
        // Filling the aliens' side also loads the planet picture. Without that, the tests' checks
        // that PlanetFrames.large is null afterwards would prove nothing.
        FillBattleQueue(1);
        FillBattleQueue(0);
        // With 0 here BattleAftermath takes the meeting for a mere talk and settles no losses. The
        // losses themselves are given beforehand, as fleet entries with crew 0.
        SetState(State::BattleFollows, 1);
        // The player's side comes first: {1, 0} is a field won, {1, 1} leaves ships on both sides.
        SideShipsLeft = shipsLeft;
    }
    static void WritePicture(const char* folder, const char* name) {
        EXPECT_TRUE(WritePngFile(std::string{folder} + "/" + name + ".png", Picture(), ScreenWidth, 2));
    }
    // Only exact matches count, so a blended edge pixel is not included.
    static int PixelsOfReport(Color color) {
        return static_cast<int>(std::ranges::count(ScreenPixels(kReportPanel), color));
    }
};

// The Kapreth was met first and so leads. Its rate of 212 is paid for the Emrokai too, and for the
// ship that still has crew 4.
TEST_F(Aftermath, AWonFieldIsReportedAndEveryShipMetPaysTheLeadersSalvage) {
    Meet(Race::Kapreth, 0);
    Meet(Race::Emrokai, 0);
    Meet(Race::Kapreth, 4); // It fled, but the field is the player's: the report counts it too.
    Fought({1, 0});
    // The script is queued before the call, because BattleAftermath shows the report itself and
    // the first picture has to be taken while it runs. The second picture, at the end, shows what
    // is left on the screen.
    const char* folder = std::getenv("VANTREL_PICTURES");
    if (folder)
        player.wait(2500).then([folder] { WritePicture(folder, "battle_report_salvage"); });

    EXPECT_EQ(BattleAftermath(), 3);
    EXPECT_EQ(Aliens(), 0);
    // 1000 + 636 = 1636.
    EXPECT_EQ(GameState.flagship.resourceUnits, 1000u + 3 * 212);
    // FillBattleQueue(1) had set this to -1, so the leader's race must come from BattleAftermath.
    EXPECT_EQ(PendingRaceOrder, static_cast<int>(Race::Kapreth));
    EXPECT_EQ(GetState(State::BattleFollows), 0);
    EXPECT_TRUE(SideShipQueues[0].empty());
    EXPECT_TRUE(SideShipQueues[1].empty());
    EXPECT_EQ(PlanetFrames.large, nullptr);
    // The panel has 152 * 92 = 13984 pixels, and more than 4661 of them must have its plain
    // colour; text and pictures cover the rest.
    EXPECT_GT(PixelsOfReport({82, 82, 82}), 152 * 92 / 3) << "the panel";
    EXPECT_GT(PixelsOfReport({0, 0, 198}), 10) << "the salvage total";
    if (folder) {
        WritePicture(folder, "battle_report");
    }
}

// Two of the three have crew 0, so 2 is returned. The survivor with crew 6 was second in the queue
// and becomes its head.
TEST_F(Aftermath, WithAliensLeftOnlyTheDestroyedAreCountedAndNothingIsShown) {
    Meet(Race::Kapreth, 0);
    Meet(Race::Kapreth, 6);
    Meet(Race::Kapreth, 0);
    Fought({1, 1});

    EXPECT_EQ(BattleAftermath(), 2);
    ASSERT_EQ(Aliens(), 1);
    EXPECT_EQ(GameState.global.encounterQueue.head->crew, 6);
    EXPECT_EQ(GameState.flagship.resourceUnits, 1000u) << "salvage comes with the report";
    EXPECT_EQ(PixelsOfReport({82, 82, 82}), 0);
}

// The destroyed guard still counts in the result, but with StrongholdTalk set no salvage is paid.
TEST_F(Aftermath, TheStrongholdsGuardsAreNotReported) {
    Meet(Race::Velgor, 0);
    Fought({1, 0});
    SetState(State::StrongholdTalk, 1);
    EXPECT_EQ(BattleAftermath(), 1);
    EXPECT_EQ(GameState.flagship.resourceUnits, 1000u);
}

// Escort numbers the places 0, 1 and 2 as the ships join. The Yib keeps place 1 although it is now
// the head of the queue, so places are not renumbered when a neighbour is lost.
TEST_F(Aftermath, LostEscortsLeaveTheFleetAndTheOthersKeepTheirPlaces) {
    Meet(Race::Kapreth, 3);
    Escort(Race::Earthling, 0);
    Escort(Race::Yib, 5);
    Escort(Race::Syllox, 0);
    Fought({1, 1});

    BattleAftermath();
    ASSERT_EQ(QueueLength(GameState.global.escortQueue), 1);
    EXPECT_EQ(GameState.global.escortQueue.head->race, Race::Yib);
    EXPECT_EQ(GameState.global.escortQueue.head->position, 1);
}

TEST_F(Aftermath, NothingIsSettledWhenTheGameIsLeftOrTheLastBattleWasFought) {
    const struct {
        const char* name;
        Activity activity;
        std::uint16_t flagshipCrew;
    } cases[] = {
        {"abort", Activity{ActivityCode::Hyperspace}.with(ActivityFlag::Abort), 10},
        {"load", Activity{ActivityCode::SolarSystem}.with(ActivityFlag::LoadPending), 10},
        {"flagship lost", Activity{ActivityCode::Hyperspace}, kFlagshipLostCrew},
        {"final battle", Activity{ActivityCode::FinalBattle}, 10},
        {"game won", Activity{ActivityCode::GameWon}, 10},
    };
    for (const auto& c : cases) {
        // The alien of the case before was left in the queue, and Aliens() would otherwise come to
        // 2.
        ResetLinkPool(GameState.global.encounterQueue);
        Meet(Race::Kapreth, 0);
        // The sides are filled in hyperspace in every case, and the activity under test is put in
        // only afterwards. Thus each case starts from the same won battle, which would otherwise
        // pay 212.
        ActivityWord = Activity{ActivityCode::Hyperspace};
        Fought({1, 0});
        ActivityWord = c.activity;
        GameState.flagship.crew = c.flagshipCrew;
        EXPECT_EQ(BattleAftermath(), 0) << c.name;
        // The alien has crew 0 and yet stays: losses are not taken out of the fleet either.
        EXPECT_EQ(Aliens(), 1) << c.name;
        EXPECT_EQ(PlanetFrames.large, nullptr) << c.name << ": the planet goes in every case";
        EXPECT_EQ(GameState.flagship.resourceUnits, 1000u) << c.name;
    }
}

TEST_F(Aftermath, ATalkWithoutBattleOnlyClearsTheSides) {
    Meet(Race::Kapreth, 0);
    FillBattleQueue(1);
    // Set after the filling, so that this flag alone makes the difference. The alien with crew 0
    // stays in its fleet.
    SetState(State::BattleFollows, 0);
    EXPECT_EQ(BattleAftermath(), 0);
    EXPECT_EQ(Aliens(), 1);
    EXPECT_TRUE(SideShipQueues[1].empty());
}

TEST_F(Aftermath, DestroyedEmrokaiAreCountedUpToTwentyFiveUnlessTheCountIsPaused) {
    const struct {
        int before;
        int lost;
        bool paused;
        int after;
    } cases[] = {{0, 3, false, 3}, {20, 7, false, 25}, {24, 1, false, 25}, {20, 7, true, 20}, {25, 2, false, 25}};
    // The sum stops at 25: 20 + 7 gives 25 and not 27, while the result of BattleAftermath is
    // still the full 7. With the count paused, 20 stays 20.
    for (const auto& c : cases) {
        ResetLinkPool(GameState.global.encounterQueue);
        for (int i = 0; i < c.lost; ++i)
            Meet(Race::Emrokai, 0);
        // One survivor keeps the aliens on the field, so no report is shown.
        Meet(Race::Emrokai, 9);
        Fought({1, 1});
        SetState(State::EmrokaiShipsDestroyed, c.before);
        SetState(State::EmrokaiLossesUncounted, c.paused);
        EXPECT_EQ(BattleAftermath(), c.lost);
        EXPECT_EQ(GetState(State::EmrokaiShipsDestroyed), c.after) << c.before << " + " << c.lost;
    }
    // Another race's losses are not theirs.
    SetState(State::EmrokaiLossesUncounted, 0);
    SetState(State::EmrokaiShipsDestroyed, 4);
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Kapreth, 0);
    // An Emrokai is lost here as well, but behind a Kapreth, and the count is expected to stay at
    // 4.
    Meet(Race::Emrokai, 0);
    Fought({1, 1});
    BattleAftermath();
    EXPECT_EQ(GetState(State::EmrokaiShipsDestroyed), 4);
}

// The 212 of the Kapreth is the rate on which the won field above bases its total.
TEST(Salvage, EachRacePaysAnEighthOfItsValueAndTheDroneNothing) {
    EXPECT_EQ(SalvagePerShip(Race::Kapreth), 212u);
    EXPECT_EQ(SalvagePerShip(Race::Pembrik), 200u);
    EXPECT_EQ(SalvagePerShip(Race::Vaspeen), 550u);
    EXPECT_EQ(SalvagePerShip(Race::CorraskRebels), 287u);
    EXPECT_EQ(SalvagePerShip(Race::Drone), 0u);
}

} // namespace
