/*
 * Checks where the ship enters, how far its laser reaches and how limpets wear down an enemy's
 * handling. Entry is settled in the first step of a battle, so those tests measure around that
 * step.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

class Jeel : public ShipTest {
protected:
    // Zeroing the victim's velocity after each frame keeps it in place, so that the limpet can
    // catch it within 80 frames. Comparing with the earlier count lets the helper be called again
    // and again.
    void stickLimpet() {
        const int before = ship(1).limpetCount;
        battle->faceOff(600);
        battle->observer = [&] { element(1).velocity = {}; };
        press(BattleKey::Special);
        EXPECT_TRUE(battle->runUntil([&] { return ship(1).limpetCount > before; }, 80));
    }

    static std::array<int, 4> handling() {
        const ShipCharacteristics& numbers = descriptor(1).characteristics;
        return {numbers.maxThrust, numbers.thrustIncrement, numbers.turnWait, numbers.thrustWait};
    }
};

TEST_F(Jeel, EntersBesideItsEnemyAndFacingIt) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        battle.emplace(BattleSetup{.fleets = {{{ShipId::Jeel}, {ShipId::Krellim}}}, .seed = seed}).step();
        EXPECT_LE(std::max(std::abs(gap().x), std::abs(gap().y)), 660);
        EXPECT_TRUE(FacingsWithin(ship().facing, AngleToFacing(gap().angle()), 1));
    }
}

TEST_F(Jeel, KeepsItsUsualPlaceWhenTheEnemyHugsThePlanet) {
    battle.emplace(BattleSetup{.fleets = {{{ShipId::Jeel}, {ShipId::Krellim}}}});
    // The enemy is put on the planet before the first step, while the ship can still pick a place
    // beside it. That step must then leave the gap unchanged.
    for (const Element& planet : ElementQueue)
        if (planet.isPlanet())
            battle->place(1, DirectDelta(kArenaCentre, planet.current.position), 0);
    const Vec2 usual = gap();
    battle->step();
    EXPECT_EQ(gap(), usual);
}

TEST_F(Jeel, TheLaserReachesOnlySoFar) {
    for (const auto& [distance, damage] : {std::pair{640, 3}, {800, 0}}) {
        start(ShipId::Jeel, ShipId::Krellim, distance);
        press(BattleKey::Weapon, 3);
        EXPECT_EQ(crewLost(1), damage);
    }
}

TEST_F(Jeel, LimpetsSlowAShipDownToAFloor) {
    // The numbers are in the order handling() returns them. Thrust falls while both waits grow,
    // and after 56 limpets two different ships share a top thrust of 8 and waits of 156 and 48.
    const struct {
        ShipId victim;
        std::array<int, 4> afterOne;
        std::array<int, 4> atWorst;
    } cases[] = {{ShipId::Krellim, {43, 12, 2, 2}, {8, 4, 156, 48}},
                 {ShipId::Vaspeen, {59, 59, 1, 1}, {8, 8, 156, 48}}};
    for (const auto& c : cases) {
        start(ShipId::Jeel, c.victim);
        // Without its own hook the victim can't change its numbers, so the limpets alone account
        // for them.
        descriptor(1).callbacks.ship_preprocess = nullptr;
        stickLimpet();
        EXPECT_EQ(handling(), c.afterOne);
        for (int i = 0; i < 55; ++i)
            stickLimpet();
        EXPECT_EQ(handling(), c.atWorst);
        EXPECT_EQ(crewLost(1), 0);
    }
}

} // namespace
