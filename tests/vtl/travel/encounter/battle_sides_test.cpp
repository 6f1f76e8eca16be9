// How the ships met and the player's escorts become the two sides of the battle, and how the battle's losses find
// their way back to the fleets.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/vtl/travel/encounter/encounter_test.h"
#include "vtl/battle/ship/combat_ship.h"
#include "vtl/travel/battle_queues.h"
#include "vtl/travel/encounter/encounter.h"
#include "vtl/travel/encounter/fleet_ring.h"
#include "vtl/travel/groups/ship_groups.h"

namespace {

using BattleSides = EncounterTest;

// Each fleet entry becomes a combat ship in the same place of the side's queue, with crew, captain
// and icons taken over from the entry.
TEST_F(BattleSides, TheAliensComeInTheirOrderAndTheDroneBringsTheStation) {
    Meet(Race::Kapreth, 5).captainIndex = 7;
    // kEndlessShipsCrew is a mark and not a number of crew, so it must not reach the combat ship;
    // the entry's maxCrew is used for it instead. The reference is kept to compare with that value
    // below.
    FleetShipEntry& endless = Meet(Race::Emrokai, kEndlessShipsCrew);
    endless.position = 3;
    Meet(Race::Drone);
    // A value other than -1, so that the reset by FillBattleQueue shows.
    PendingRaceOrder = 4;

    FillBattleQueue(1);
    ASSERT_EQ(QueueLength(SideShipQueues[1]), 3);
    const CombatShip& kapreth = *GetLinkAt(SideShipQueues[1], 0);
    EXPECT_EQ(kapreth.shipId, ShipId::Kapreth);
    EXPECT_EQ(kapreth.crew, 5);
    EXPECT_EQ(kapreth.captainIndex, 7);
    EXPECT_EQ(kapreth.side, 1);
    EXPECT_EQ(kapreth.icons, GameState.global.encounterQueue.head->icons);
    const CombatShip& emrokai = *GetLinkAt(SideShipQueues[1], 1);
    EXPECT_EQ(emrokai.crew, endless.maxCrew) << "an endless supply fights with full crew";
    EXPECT_EQ(emrokai.maxCrew, endless.maxCrew);
    // The pick slot comes from the entry's position, which was set to 3, and not from its place in
    // the queue, which is 1.
    EXPECT_EQ(emrokai.pickSlot, 3);
    EXPECT_EQ(GetLinkAt(SideShipQueues[1], 2)->shipId, ShipId::Ovenduul);
    EXPECT_EQ(PendingRaceOrder, -1);
    EXPECT_NE(PlanetFrames.large, nullptr);
}

// BattlePlanet stays 0 after a battle in hyperspace and becomes 110 for body type 13 in a solar
// system. A planet picture is loaded for either.
TEST_F(BattleSides, OnlyABattleInASystemGivesTheFlagshipItsGraceAfterwards) {
    Meet(Race::Kapreth);
    FillBattleQueue(1);
    EXPECT_EQ(GetState(State::BattlePlanet), 0);

    ActivityWord = Activity{ActivityCode::SolarSystem};
    SetState(State::BodyType, 13);
    FillBattleQueue(1);
    EXPECT_EQ(GetState(State::BattlePlanet), 110);
    EXPECT_NE(PlanetFrames.large, nullptr);

    // A shielded world has a picture of its own.
    SetState(State::BodyType, 13 | kShieldedPlanetBit);
    // The old picture is dropped first; otherwise the pointer would still be set from the filling
    // before, and the check would pass without a new one.
    FreePlanetImages();
    FillBattleQueue(1);
    EXPECT_NE(PlanetFrames.large, nullptr);

    ActivityWord = Activity{ActivityCode::FinalBattle};
    FreePlanetImages();
    FillBattleQueue(1);
    EXPECT_NE(PlanetFrames.large, nullptr) << "the station";
}

TEST_F(BattleSides, ThePlayersSideEndsWithTheFlagship) {
    Meet(Race::Kapreth);
    Escort(Race::Earthling, 9);
    // Escort had given this ship place 1. The 7 shows that the pick slot follows the position.
    Escort(Race::Yib).position = 7;
    // Only the player's side is filled, so a planet picture could come from nowhere else.
    FillBattleQueue(0);

    ASSERT_EQ(QueueLength(SideShipQueues[0]), 3);
    EXPECT_EQ(SideShipQueues[0].head->shipId, ShipId::Earthling);
    EXPECT_EQ(SideShipQueues[0].head->crew, 9);
    EXPECT_EQ(SideShipQueues[0].head->side, 0);
    EXPECT_EQ(GetLinkAt(SideShipQueues[0], 1)->pickSlot, 7);
    const CombatShip& flagship = *SideShipQueues[0].tail;
    EXPECT_EQ(flagship.shipId, ShipId::Flagship);
    EXPECT_EQ(flagship.pickSlot, kFlagshipPickSlot);
    // The flagship's crew is not filled in at this point, unlike that of the escorts, whose 9 is
    // copied.
    EXPECT_EQ(flagship.crew, 0);
    EXPECT_EQ(flagship.captainIndex, 0);
    EXPECT_EQ(flagship.energyCounter, 42);
    EXPECT_EQ(PlanetFrames.large, nullptr) << "the player's side chooses no planet";
}

TEST_F(BattleSides, WithNoShipsMetNoBattleFollowsAndNothingIsBuilt) {
    SetState(State::BattleFollows, 1);
    // A ship put in by hand. It is still there afterwards, so with an empty encounter queue
    // FillBattleQueue(1) clears the flag and leaves the side as it was.
    AppendNewLink(SideShipQueues[1], ShipId::Yib);
    FillBattleQueue(1);
    EXPECT_EQ(GetState(State::BattleFollows), 0);
    EXPECT_EQ(QueueLength(SideShipQueues[1]), 1);
    EXPECT_EQ(PlanetFrames.large, nullptr);
}

// A combat ship and its fleet entry are matched by their place in the two queues, so neither queue
// may lose or move a link between the filling and the writing back.
TEST_F(BattleSides, CrewIsWrittenBackToTheFleetEntryInTheSamePlace) {
    Meet(Race::Kapreth);
    Meet(Race::Yib);
    Escort(Race::Earthling);
    FillBattleQueue(1);
    FillBattleQueue(0);

    CombatShip& yib = *GetLinkAt(SideShipQueues[1], 1);
    yib.crew = 3;
    EXPECT_EQ(WriteBackCrew(yib), GetLinkAt(GameState.global.encounterQueue, 1));
    EXPECT_EQ(GetLinkAt(GameState.global.encounterQueue, 1)->crew, 3);
    // The neighbour in front keeps its own crew.
    EXPECT_NE(GameState.global.encounterQueue.head->crew, 3);

    // A crew of 0 is written back like any other, and the entry stays in the queue. Taking out the
    // lost ships is left to BattleAftermath.
    SideShipQueues[0].head->crew = 0;
    EXPECT_EQ(WriteBackCrew(*SideShipQueues[0].head), GameState.global.escortQueue.head);
    EXPECT_EQ(GameState.global.escortQueue.head->crew, 0);
    // The flagship stands at place 1 of its side, while the escort queue has only place 0.
    EXPECT_EQ(WriteBackCrew(*SideShipQueues[0].tail), nullptr) << "the flagship has no fleet entry";
}

// Only the head of the fleet is asked. An empty fleet gives false, as at the start for the aliens
// and at the end for the player, who has no escorts.
TEST_F(BattleSides, OnlyAnEndlessFirstShipGivesAnEndlessSupply) {
    EXPECT_FALSE(SideHasEndlessShips(1));
    Meet(Race::Kapreth);
    Meet(Race::Yib, kEndlessShipsCrew);
    EXPECT_FALSE(SideHasEndlessShips(1));
    ResetLinkPool(GameState.global.encounterQueue);
    Meet(Race::Yib, kEndlessShipsCrew);
    EXPECT_TRUE(SideHasEndlessShips(1));
    EXPECT_FALSE(SideHasEndlessShips(0));
}

TEST(FleetRing, TenPlacesRoundThePlanetThenRingsFurtherOut) {
    const Point first[] = {{10, 51},  {-10, 51}, {33, 40},  {-33, 40}, {49, 18},
                           {-49, 18}, {52, -6},  {-52, -6}, {44, -27}, {-44, -27}};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(FleetIconOffset(i), first[i]) << i;
    for (int i = 10; i < kMostFleetIcons; ++i) {
        // Place 21 is place 1 of ring 2: its base is (-10, 51), whose length of 51.97 is cut to
        // 51, and two rings of 18 bring it to 87.
        const Point base = first[i % 10];
        const Point moved = FleetIconOffset(i);
        const double baseLength = std::hypot(base.x, base.y);
        const int ring = i / 10;
        const double wanted = std::floor(baseLength) + ring * 18;
        // Two units are allowed for the rounding to whole coordinates.
        EXPECT_NEAR(std::hypot(moved.x, moved.y), wanted, 2.0) << i;
        // Along the same direction, to within one step of the 64 angles.
        const double turn = std::atan2(moved.y, moved.x) - std::atan2(base.y, base.x);
        // The remainder brings the difference into the range from -pi to pi. Without it, two
        // nearly equal directions on either side of the negative x axis would seem almost a full
        // turn apart.
        EXPECT_LT(std::abs(std::remainder(turn, 2 * M_PI)), 2 * M_PI / 64) << i;
    }
}

} // namespace
