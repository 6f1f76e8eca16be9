/*
 * Loads the master ship list with some ships replaced or broken and checks its order, its lookups
 * and what it leaves out. The substitutions and the resource change must come before
 * MasterListLoad, which reads them while it builds the list.
 */
#include "vtl/battle/ship/master_list.h"

#include <algorithm>

#include "resources/resource_index.h"
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/battle/battle_test.h"
#include "vtl/content_handles.h"

namespace {

using MasterList = BattleTest;

TEST_F(MasterList, IsSortedByNameWithoutTheShipsThatFail) {
    LogCapture log;
    world.substitute(ShipId::Pembrik,
                     [] { return ShipDescriptor{.info = {.cost = 7, .stringsKey = "ship.quelvin.text"}}; });
    world.substitute(ShipId::Oxtevi, [] { return ShipDescriptor{.info = {.stringsKey = "text.zarnith"}}; });
    // This descriptor has icons but no strings key, so the loader finds no name to sort it by.
    world.substitute(ShipId::Syllox, [] { return ShipDescriptor{.info = {.iconsKey = "ship.quelvin.icons"}}; });
    Res_define("ship.jeel.code", "SHIP:99");
    MasterListLoad(nullptr);

    EXPECT_TRUE(std::ranges::is_sorted(MasterShipList, {}, [](const MasterShipEntry& entry) {
        return std::string_view{TextAt(entry.info.strings, kShipNameText)};
    }));
    EXPECT_EQ(MasterListCost(MasterListIndexOf(ShipId::Pembrik)), 7);
    EXPECT_EQ(MasterListIndexOf(ShipId::Syllox), -1) << "it has no name";
    EXPECT_EQ(MasterListIndexOf(ShipId::Jeel), -1);
    EXPECT_TRUE(log.contains("Unknown SHIP identifier '99'"));
    // The list's length is the first index past its end, and the cost there is 0.
    EXPECT_EQ(MasterListCost(QueueLength(MasterShipList)), 0);
    EXPECT_EQ(ShipDescriptorLoad(ShipId::None, ShipLoad::InfoOnly), nullptr);
}

} // namespace
