// The shipyard: the hangar's cursor, the crew that the starbase hires out and its price, and ships bought, crewed,
// emptied and scrapped in their bays.

#include "vtl/station/shipyard.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/vtl/station/station_fixture.h"
#include "vtl/link_queue.h"
#include "vtl/state/fleets.h"
#include "vtl/state/state_bits.h"

namespace {

class Shipyard : public StationTest {
protected:
    Shipyard() {
        GameState.flagship.resourceUnits = 5000;
        SetCrewPool(0);
    }

    static void SetCrewPool(int pool) {
        SetState(State::StarbaseCrewPoolLow, pool & 0xFF);
        SetState(State::StarbaseCrewPoolHigh, (pool >> 8) & 0xFF);
    }

    static std::vector<int> EscortBays() {
        std::vector<int> bays;
        for (const FleetShipEntry& escort : GameState.global.escortQueue)
            bays.push_back(escort.position);
        return bays;
    }

    static FleetShipEntry* EscortAt(int bay) {
        for (FleetShipEntry& escort : GameState.global.escortQueue)
            if (escort.position == bay)
                return &escort;
        return nullptr;
    }
};

TEST_F(Shipyard, TheCursorGoesRoundTheRowsAndAlongEachRowOfBays) {
    const struct {
        std::uint8_t from;
        int dx;
        int dy;
        std::uint8_t to;
    } cases[] = {
        {kFlagshipRow + 2, 0, 1, 2},
        {2, 0, 1, 8},
        {8, 0, 1, kFlagshipRow + 2},
        {kFlagshipRow + 1, 0, -1, 7},
        {7, 0, -1, 1},
        {1, 0, -1, kFlagshipRow + 1},
        {5, 1, 0, 0},
        {6, -1, 0, 11},
        {kFlagshipRow + 3, 1, 0, kFlagshipRow + 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveHangarCursor(c.from, c.dx, c.dy), c.to) << int{c.from} << " by " << c.dx << "," << c.dy;
}

TEST_F(Shipyard, TheCrewPriceRisesAsTheThousandthIsHiredAndTheCountStopsAtItsEnds) {
    const std::uint8_t price = GameState.global.crewPrice;
    const struct {
        const char* what;
        int pool;
        int delta;
        int poolAfter;
        int priceAfter;
    } cases[] = {
        {"the thousandth", 999, 1, 1000, price + 2},
        {"back below it", 1000, -1, 999, price - 2},
        {"below it", 500, 1, 501, price},
        {"none to dismiss", 0, -1, 0, price},
        {"the count is full", 0x7FFF, 1, 0x7FFF, price},
    };
    for (const auto& c : cases) {
        SetCrewPool(c.pool);
        GameState.global.crewPrice = price;
        UpdateCrewPool(c.delta);
        EXPECT_EQ(CrewPool(), c.poolAfter) << c.what;
        EXPECT_EQ(GameState.global.crewPrice, c.priceAfter) << c.what;
    }
    // The one dismissed at exactly a thousand gives back the price before the rise.
    GameState.global.crewPrice = price + 2;
    SetCrewPool(1000);
    EXPECT_EQ(FlagshipDismissRefund(), price);

    // A price that is somehow below the step refunds nothing rather than a wrapped-round fortune.
    GameState.global.crewPrice = 1;
    EXPECT_EQ(FlagshipDismissRefund(), 0u);

    // While the Garnuk are allied the starbase does not count, and so its price stays: hiring and dismissing one
    // crew member again and again at the thousandth gives back just what was paid.
    RaceFleetOp(Race::Garnuk, FleetOp::Ally);
    SetCrewPool(999);
    GameState.global.crewPrice = price;
    for (int pair = 0; pair < 3; ++pair) {
        const std::uint32_t paid = GameState.global.crewPrice;
        EXPECT_FALSE(UpdateCrewPool(1));
        const std::uint32_t refund = FlagshipDismissRefund();
        UpdateCrewPool(-1);
        EXPECT_EQ(refund, paid) << "pair " << pair;
    }
    EXPECT_EQ(CrewPool(), 999);
    EXPECT_EQ(GameState.global.crewPrice, price);
}

TEST_F(Shipyard, AShipBoughtIntoABayJoinsTheEscortsInTheOrderOfTheBays) {
    ResetLinkPool(GameState.global.escortQueue);
    for (const int bay : {2, 5, 9})
        CloneRaceShip(Race::Earthling, GameState.global.escortQueue)->position = static_cast<std::uint8_t>(bay);
    CloneRaceShip(Race::Earthling, GameState.global.escortQueue);
    PlaceNewEscort(7);
    EXPECT_EQ(EscortBays(), (std::vector{2, 5, 7, 9}));
    CloneRaceShip(Race::Earthling, GameState.global.escortQueue);
    PlaceNewEscort(0);
    EXPECT_EQ(EscortBays(), (std::vector{0, 2, 5, 7, 9}));
}

TEST_F(Shipyard, AShipIsBoughtCrewedEmptiedForItsFullPriceAndScrapped) {
    ResetLinkPool(GameState.global.escortQueue);
    const std::uint32_t price = *ShipPrice(Race::Earthling);
    const std::uint32_t crewPrice = GameState.global.crewPrice;
    // The hangar, down to the second row, one bay right: bay 7. Select shows the first allied race; select buys.
    player.wait(2000).tap(SDLK_RETURN).tap(SDLK_DOWN, 2).tap(SDLK_RIGHT).tap(SDLK_RETURN);
    player.then([] { WritePicture("shipyard-offer"); }).tap(SDLK_RETURN).wait(1500).then([=] {
        WritePicture("shipyard-bought");
        const FleetShipEntry* escort = EscortAt(7);
        ASSERT_NE(escort, nullptr);
        EXPECT_EQ(escort->crew, 1);
        EXPECT_EQ(GameState.flagship.resourceUnits, 5000 - price);
    });
    player.tap(SDLK_UP).then([=] {
        EXPECT_EQ(EscortAt(7)->crew, 2);
        EXPECT_EQ(GameState.flagship.resourceUnits, 5000 - price - crewPrice);
    });
    player.tap(SDLK_DOWN, 2).then([] {
        WritePicture("shipyard-scrap");
        EXPECT_EQ(EscortAt(7)->crew, 0);
        EXPECT_EQ(GameState.flagship.resourceUnits, 5000U);
    });
    // Hiring at "SCRAP" costs the whole ship again; dismissing gives it back.
    player.tap(SDLK_UP).then([=] { EXPECT_EQ(GameState.flagship.resourceUnits, 5000 - price); }).tap(SDLK_DOWN);
    player.tap(SDLK_RETURN).wait(1500).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(ShipyardScreen);
    EXPECT_TRUE(GameState.global.escortQueue.empty());
    EXPECT_EQ(GameState.flagship.resourceUnits, 5000U);
}

TEST_F(Shipyard, TheFlagshipsCrewIsHiredAndDismissedAtTheCrewPrice) {
    const std::uint16_t crew = GameState.flagship.crew;
    const std::uint32_t crewPrice = GameState.global.crewPrice;
    player.wait(2000).tap(SDLK_RETURN).tap(SDLK_RETURN).tap(SDLK_DOWN).then([] { WritePicture("shipyard-flagship"); });
    player.tap(SDLK_DOWN).tap(SDLK_UP).tap(SDLK_DOWN).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(ShipyardScreen);
    EXPECT_EQ(GameState.flagship.crew, crew - 2);
    EXPECT_EQ(GameState.flagship.resourceUnits, 5000 + 2 * crewPrice);
    EXPECT_EQ(CrewPool(), 0);
}

TEST_F(Shipyard, AnEscortsSlidesPlayForTheSpecialKeyAloneAndNeverWhileTheHangarIsIdle) {
    // The tower between the bays, where neither the lamps nor the highlight reach.
    constexpr Rect kTower{{121, 175}, {12, 40}};
    std::vector<Color> tower;
    player.wait(2000).tap(SDLK_RETURN).tap(SDLK_DOWN).wait(3000).then([&] { tower = ScreenPixels(kTower); });
    player.tap(SDLK_TAB).wait(1500).then([&] { EXPECT_NE(ScreenPixels(kTower), tower); });
    player.tap(SDLK_ESCAPE).wait(1500).then([&] { EXPECT_EQ(ScreenPixels(kTower), tower); });
    // Slides that came back by themselves would take these keys, and the shipyard would never close: the player then
    // fails the test.
    player.tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(ShipyardScreen);
}

TEST_F(Shipyard, WithNoAlliedRaceAnEmptyBayOffersNothing) {
    RaceFleetOp(Race::Earthling, FleetOp::EndAlliance);
    ASSERT_EQ(CountAlliedRaces(), 0);
    const int escorts = QueueLength(GameState.global.escortQueue);
    player.wait(2000).tap(SDLK_RETURN).tap(SDLK_DOWN).tap(SDLK_RIGHT).tap(SDLK_RETURN).tap(SDLK_RETURN);
    player.tap(SDLK_ESCAPE).tap(SDLK_ESCAPE);
    RunScreen(ShipyardScreen);
    EXPECT_EQ(QueueLength(GameState.global.escortQueue), escorts);
    EXPECT_EQ(GameState.flagship.resourceUnits, 5000U);
}

} // namespace
