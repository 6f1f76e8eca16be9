/*
 * Checks the spray's loss of speed and the tongue, which is watched frame by frame through the
 * battle's observer and then tried at every facing.
 */
#include "tests/vtl/fixtures/ship_test.h"

namespace {

using Himbalo = ShipTest;

TEST_F(Himbalo, TheSpraySlowsDown) {
    start(ShipId::Himbalo);
    press(BattleKey::Weapon);
    battle->step(7);
    // Three slowdowns of 8 within eight frames bring 104 to 80.
    EXPECT_NEAR(GetVelocityXY(shots().at(0)->velocity).length(), (104 - 3 * 8) * kVelocityScale, 4);
}

TEST_F(Himbalo, TheTongueShootsOutAndDrawsBack) {
    start(ShipId::Himbalo);
    std::vector<int> lengths;
    battle->observer = [&] {
        lengths.push_back(
            battle->count([](const Element& e) { return e.current.images == &descriptor().specialFrames; }));
    };
    press(BattleKey::Special);
    battle->step(6);
    // One sample for the press and one for each of six steps. The last two segments vanish
    // together.
    EXPECT_EQ(lengths, (std::vector{7, 6, 5, 4, 3, 2, 0}));
}

TEST_F(Himbalo, ALickHurtsOnceAndOnlyAsItStarts) {
    for (int facing = 0; facing < kFacingCount; ++facing) {
        start(ShipId::Himbalo, ShipId::Krellim);
        battle->place(0, {}, facing);
        battle->place(1, AlongFacing(facing, 150), facing);
        press(BattleKey::Special, 6);
        EXPECT_EQ(crewLost(1), 12) << facing;
        EXPECT_LE(ship().specialCounter, 6);
    }
    start(ShipId::Himbalo, ShipId::Krellim);
    // The tongue starts with the enemy out of reach, so moving the enemy in front of it afterwards
    // does no harm.
    press(BattleKey::Special);
    battle->faceOff(150);
    battle->step(6);
    EXPECT_EQ(crewLost(1), 0);
}

} // namespace
