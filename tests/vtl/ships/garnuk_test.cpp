/*
 * Presses Special in separate strokes to blow the ship up, and measures the damage by distance,
 * with a shield in the way and before recruitment.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/state/state_bits.h"

namespace {

class Garnuk : public ShipTest {
protected:
    // The idle frame releases the key, so that each press counts as a new one.
    void pressSpecial(int times) {
        for (int i = 0; i < times; ++i) {
            battle->step();
            press(BattleKey::Special);
        }
    }
};

TEST_F(Garnuk, TheThirdPressBlowsItUpAndHurtsByDistance) {
    const struct {
        int pixels;
        int crewLost;
    } cases[] = {{40, 8}, {90, 6}, {180, 2}, {181, 0}};
    // The blast ends between 180 and 181 pixels. Two presses leave the ship solid, and only the
    // third sets it off.
    for (const auto& c : cases) {
        start(ShipId::Garnuk, ShipId::Corrask, PixelsToWorld(c.pixels));
        pressSpecial(2);
        EXPECT_TRUE(element().isSolid());
        pressSpecial(1);
        battle->step(2);
        EXPECT_EQ(crewLost(1), c.crewLost) << c.pixels;
        EXPECT_EQ(crew(), 0);
        EXPECT_FALSE(battle->step(200));
    }
}

TEST_F(Garnuk, AShieldedBrannocFeedsOnTheBlast) {
    start(ShipId::Garnuk, ShipId::Brannoc, PixelsToWorld(90));
    pressSpecial(2);
    // The helper can't be used for the last press, because the enemy's shield has to go up on the
    // same frame.
    battle->step();
    battle->hold(1, BattleKey::Special);
    press(BattleKey::Special);
    battle->step();
    EXPECT_EQ(crewLost(1), 0);
    // One shield payment of 1, then the 6 this blast deals at 90 pixels: 15.
    EXPECT_EQ(energy(1), 10 - 1 + 6);
}

TEST_F(Garnuk, BeforeItIsRecruitedItIsSlowAndCannotBlowUp) {
    SetState(State::GarnukRecruited, 0);
    start({.fleets = {{{ShipId::Garnuk}, {ShipId::Corrask}}}, .activity = ActivityCode::Encounter, .emptyField = true},
          400);
    EXPECT_EQ(descriptor().characteristics.maxThrust, 8);
    pressSpecial(20);
    EXPECT_EQ(crew(), 6);
}

} // namespace
