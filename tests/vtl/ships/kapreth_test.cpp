/*
 * Checks the kick that a shell gives to shooter and target, and the trade of crew for energy
 * together with the cases that refuse it.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Kapreth = ShipTest;

TEST_F(Kapreth, AShellThrowsBothShipsBack) {
    start(ShipId::Kapreth, ShipId::Reshpa, 800);
    press(BattleKey::Weapon);
    EXPECT_EQ(velocity(), (Vec2{-24 * kVelocityScale, 0}));
    ASSERT_TRUE(battle->runUntil([] { return crewLost(1) == 6; }, 20));
    EXPECT_EQ(velocity(1), (Vec2{24 * kVelocityScale, 0}));

    press(BattleKey::Weapon, 52);
    // Holding the key builds the recoil up to four times a single kick.
    EXPECT_EQ(velocity(), (Vec2{-96 * kVelocityScale, 0}));
}

TEST_F(Kapreth, TradesCrewForEnergyUnlessThatIsPointlessOrFatal) {
    const struct {
        int crew, energy, crewAfter, energyAfter;
    } cases[] = {{14, 3, 13, 19}, {14, 32, 14, 32}, {1, 3, 1, 3}};
    for (const auto& c : cases) {
        start(ShipId::Kapreth);
        battle->damage(0, crew() - c.crew);
        descriptor().info.energy = static_cast<std::uint8_t>(c.energy);
        // A long wait keeps ordinary recharging out of the result. One crew buys 16 energy, 3 to
        // 19.
        ship().energyCounter = 50;
        press(BattleKey::Special, 20);
        EXPECT_EQ(crew(), c.crewAfter);
        EXPECT_EQ(energy(), c.energyAfter);
    }
}

} // namespace
