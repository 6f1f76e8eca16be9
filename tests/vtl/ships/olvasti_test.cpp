/*
 * Measures how many crew the call draws out of different ships by distance, then lets the pods
 * drift over to the caller.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/battle/field/crew_pods.h"

namespace {

using Olvasti = ShipTest;

TEST_F(Olvasti, TheCallLuresCrewByDistanceButNeverTheLast) {
    // The reach ends between 208 and 209 pixels. A Garnuk has 6 crew, so even close up it loses 5
    // and keeps one.
    const struct {
        ShipId enemy;
        int pixels;
        int lured;
    } cases[] = {{ShipId::Krellim, 104, 4}, {ShipId::Krellim, 208, 1}, {ShipId::Krellim, 209, 0},
                 {ShipId::Olvasti, 104, 2}, {ShipId::Vaspeen, 104, 0}, {ShipId::Garnuk, 34, 5}};
    for (const auto& c : cases) {
        start(ShipId::Olvasti, c.enemy);
        battle->place(0, {}, 0);
        battle->place(1, {PixelsToWorld(c.pixels), 0}, 0);
        const int before = crew(1);
        press(BattleKey::Special);
        EXPECT_EQ(before - crew(1), c.lured) << c.pixels;
        // Each one lured away is now a pod.
        EXPECT_EQ(CountCrewPods(), c.lured);
    }
}

TEST_F(Olvasti, TheLuredJoinItsCrew) {
    start(ShipId::Olvasti, ShipId::Krellim);
    // Pods leave by the stern, and the victim would scoop up those that had to pass it.
    battle->place(0, {0, PixelsToWorld(104)}, 0);
    battle->place(1, {}, 0);
    press(BattleKey::Special);
    EXPECT_TRUE(battle->runUntil([] { return crew() > 12; }));
}

} // namespace
