/*
 * Checks a weapon that costs nothing and acts in each frame it is held, and a special that moves
 * the ship backwards.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Tizzek = ShipTest;

TEST_F(Tizzek, TheConeIsFreeAndHurtsInEveryFrame) {
    start(ShipId::Tizzek, ShipId::Krellim, 240);
    press(BattleKey::Weapon, 5);
    EXPECT_EQ(crewLost(1), 5);
    EXPECT_EQ(energy(), 24);
}

TEST_F(Tizzek, TheConeRipplesAndFollowsASlowTurn) {
    start(ShipId::Tizzek);
    std::vector<int> frames;
    // The tail of the queue is the element added last, here the cone of the current frame.
    battle->observer = [&] { frames.push_back(ElementQueue.tail->current.frameIndex()); };
    press({BattleKey::Weapon, BattleKey::Right}, 12);
    // The cone cycles through three images, 16 apart. The turn in the last frame moves it one
    // image on and restarts the cycle: 6, not 38.
    EXPECT_EQ(frames, (std::vector{5, 21, 37, 5, 21, 37, 5, 21, 37, 5, 21, 6}));
}

TEST_F(Tizzek, AJumpGoesBackwardsAndEndsAtRest) {
    start(ShipId::Tizzek, ShipId::Reshpa, 1000);
    press(BattleKey::Special, 4);
    // Four frames at 120 each widen the gap from 1000 to 1480.
    EXPECT_EQ(gap(), (Vec2{1000 + 4 * 120, 0}));
    EXPECT_EQ(velocity(), Vec2{});
    EXPECT_EQ(energy(), 22);
}

} // namespace
