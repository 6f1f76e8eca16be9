/*
 * Flies a ship that stops without thrust, aims its laser by itself and teleports. A teleport
 * begins in the frame of the key press, leaves the ship non-solid for a while and ends by making
 * it solid again, so the tests step a counted number of frames to reach either side of the
 * landing. The last test calls the computer pilot directly and needs no battle frames for it.
 */
#include "tests/vtl/fixtures/ship_test.h"
#include "vtl/battle/field/battle_art.h"
#include "vtl/battle/pilot/common_pilot.h"

namespace {

using Pembrik = ShipTest;

TEST_F(Pembrik, MovesOnlyUnderThrust) {
    start(ShipId::Pembrik);
    press(BattleKey::Thrust);
    // Full speed after a single frame and none in the next: the ship carries no momentum.
    EXPECT_EQ(velocity(), (Vec2{42 * kVelocityScale, 0}));
    battle->step();
    EXPECT_EQ(velocity(), Vec2{});
}

TEST_F(Pembrik, TheLaserAimsItself) {
    for (const int facing : {0, 4, 9, 12}) {
        start(ShipId::Pembrik, ShipId::Reshpa, 350);
        // Puts the ship back at half the distance with the facing under test. Facing 4 is to the
        // right, at the enemy, and the others point elsewhere, yet each must hit.
        battle->place(0, {-175, 0}, facing);
        press(BattleKey::Weapon);
        EXPECT_EQ(crewLost(1), 1) << facing;
    }
}

TEST_F(Pembrik, TeleportsFarFromTheEnemy) {
    start(ShipId::Pembrik, ShipId::Reshpa, 400);
    press(BattleKey::Special);
    EXPECT_EQ(energy(), 17);
    // The landing falls in the 13th frame after the press, so 12 steps stop just short of it.
    battle->step(12);
    EXPECT_FALSE(element().isSolid());
    battle->step();
    EXPECT_TRUE(element().isSolid());
    EXPECT_GT(gap().length(), 1600);
}

// Without thrust, the shot costs its 2 energy (17 becomes 15) and the turn goes through (4 becomes
// 3). With thrust, facing 4 and energy 17 show that neither weapon nor turn took effect.
TEST_F(Pembrik, OnlyAHopLetsGoOfTheOtherKeysAsTheTeleportBegins) {
    using enum BattleKey;
    const struct {
        BattleKeyBits keys;
        int facing;
        int energy;
    } cases[] = {
        {Special, 4, 17},
        {{Special, Weapon}, 4, 15}, // It fires as it goes.
        {{Special, Left}, 3, 17},
        {{Special, Thrust, Weapon, Left}, 4, 17},
    };
    for (const auto& c : cases) {
        start(ShipId::Pembrik);
        press(c.keys);
        EXPECT_FALSE(element().isSolid()) << c.keys.bits();
        EXPECT_EQ(ship().facing, c.facing) << c.keys.bits();
        EXPECT_EQ(energy(), c.energy) << c.keys.bits();
    }
}

TEST_F(Pembrik, UnderThrustTheTeleportIsAHopForward) {
    start(ShipId::Pembrik);
    press({BattleKey::Special, BattleKey::Thrust});
    battle->step(13);
    // The gap shrinks by the distance hopped, so this accepts 1030 to 1290 forward, with up to 120
    // of drift to either side.
    EXPECT_NEAR(kOutOfReach - gap().x, 1160, 130);
    EXPECT_NEAR(gap().y, 0, 120);
}

TEST_F(Pembrik, LandingInsideSomethingCostsAnotherTeleportOrTheShip) {
    // A teleport takes 3 energy. With 3 left the ship pays and keeps its crew of 6, and with 2 it
    // cannot and is lost.
    for (const int energyLeft : {3, 2}) {
        start(ShipId::Pembrik);
        press(BattleKey::Special);
        battle->step(12);
        // Both the current and the next state are moved, right before the landing frame, so that
        // the ship turns solid on top of the enemy.
        element().current.position = element().next.position = element(1).current.position;
        descriptor().info.energy = static_cast<std::uint8_t>(energyLeft);
        // Keeps the ship from regaining energy in the frame under test, which would blur the line
        // between 3 and 2.
        ship().energyCounter = 6;
        battle->step();
        EXPECT_EQ(crew(), energyLeft == 3 ? 6 : 0);
        EXPECT_EQ(energy(), 0);
    }
}

TEST_F(Pembrik, ThePilotFleesAHomingShotBesideItButNotALaserThatMisses) {
    start(ShipId::Pembrik, ShipId::Earthling);
    const auto flees = [](const SizedImages& images) {
        Element* weapon = MakeElement({.side = 1,
                                       .owner = &ship(1),
                                       .life = 1,
                                       .position = element().current.position + Vec2{0, 400},
                                       .images = &images});
        bool fled = false;
        // The pilot need not react on every call, so one flight in 40 is enough for a yes, and a
        // no takes 40 refusals. It works on a fresh copy of the element each time, so nothing it
        // changes there carries over.
        for (int chance = 0; chance < 40; ++chance) {
            Element self = element();
            EvaluatedObjects objects{.threat = {weapon, 0, 1, EvalMode::Evade}};
            descriptor().callbacks.ship_ai(self, objects);
            fled |= ship().inputBits.has(ShipStatus::Special);
        }
        ReleaseElement(weapon);
        return fled;
    };
    // The two calls differ in nothing but the images, so these must be what the pilot tells the
    // weapons apart by.
    EXPECT_TRUE(flees(descriptor(1).weaponFrames));
    EXPECT_FALSE(flees(SpeckFrames));
}

} // namespace
