#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Quelvin = ShipTest;

bool IsComet() {
    return HeadlessBattle::element(0).current.images == &HeadlessBattle::descriptor(0).specialFrames;
}

TEST_F(Quelvin, BubblesFindTheEnemy) {
    start(ShipId::Quelvin, ShipId::Reshpa, 600);
    press(BattleKey::Weapon, 4);
    EXPECT_EQ(shots().size(), 4U);
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 200));
    EXPECT_EQ(crewLost(1) % 2, 0);
}

TEST_F(Quelvin, TheCometNeedsThreeEnergy) {
    start(ShipId::Quelvin);
    descriptor().info.energy = 2;
    ship().energyCounter = 8;
    press(BattleKey::Special);
    EXPECT_FALSE(IsComet());
    EXPECT_TRUE(ship().status.has(ShipStatus::LowEnergy));
}

TEST_F(Quelvin, TheCometRamsUnharmed) {
    start(ShipId::Quelvin, ShipId::Reshpa, 600);
    press(BattleKey::Special);
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) > 0; }, 20));
    EXPECT_EQ(crewLost(1), 3);
    EXPECT_EQ(crewLost(0), 0);
    EXPECT_TRUE(element().isSolid());
}

TEST_F(Quelvin, TheCometBurnsOutAndKeepsWhatSlowedIt) {
    start(ShipId::Quelvin);
    battle->place(0, {}, 0);
    press(BattleKey::Special);
    descriptor().characteristics.turnWait += 2;
    battle->step();
    EXPECT_EQ(velocity(), (Vec2{0, -60 * kVelocityScale}));
    EXPECT_EQ(descriptor().characteristics.turnWait, 1);

    ASSERT_TRUE(battle->runUntil([] { return !IsComet(); }, 24 * 9));
    EXPECT_EQ(energy(), 0);
    EXPECT_EQ(velocity(), Vec2{});
    EXPECT_EQ(descriptor().characteristics.turnWait, 6);
    EXPECT_TRUE(battle->runUntil([] { return energy() == 2; }, 20));
}

} // namespace
