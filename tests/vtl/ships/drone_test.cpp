/*
 * Loads the descriptor just for its icon and frees it again, then shows that an encounter fielding
 * this ship is over as soon as it is set up.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Drone = ShipTest;

TEST_F(Drone, HasAnIconButIsRefusedABattle) {
    ShipDescriptor* drone = ShipDescriptorLoad(ShipId::Drone, ShipLoad::InfoOnly);
    ASSERT_NE(drone, nullptr);
    EXPECT_NE(drone->info.skirvaneIcon, nullptr);
    ShipDescriptorFree(drone, ShipFree::Everything);

    battle.emplace(BattleSetup{.fleets = {{{ShipId::Garnuk}, {ShipId::Drone}}}, .activity = ActivityCode::Encounter});
    EXPECT_TRUE(battle->over());
}

} // namespace
