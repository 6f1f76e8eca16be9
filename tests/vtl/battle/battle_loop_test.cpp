/*
 * Runs whole battles and checks that they end, keep their pace and come out the same from the same
 * seed. ChecksumOfMatch condenses the state after 1500 frames into one number, so two runs can be
 * compared whatever differs in how they are shown. The other tests cover how a battle is set up or
 * refused, and the checksum routine itself.
 */
#include "tests/support/fixtures/log_capture.h"
#include "tests/vtl/battle/battle_test.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/input_context.h"
#include "vtl/melee/netplay/checksum.h"

namespace {

using BattleLoop = BattleTest;

std::uint32_t ChecksumOfMatch(const BattleSetup& setup) {
    HeadlessBattle battle{setup};
    battle.step(1500);
    return battle.checksum();
}

TEST_F(BattleLoop, ComputersFightAMatchToItsEndAt24FramesASecond) {
    StageBattle(ComputerDuel(3));
    SetBattleSpeed(0);
    // The hook captures nothing, so its counter has to be static.
    static std::uint32_t hookCalls = 0;
    const Ticks start = Time_Now();
    RunBattle([] { ++hookCalls; });
    EXPECT_NE(HeadlessBattle::winner(), kNeutralSide);
    EXPECT_EQ(hookCalls, BattleFrameCount + 1);
    // The factor 1.0 makes the division a floating-point one; whole numbers would cut the rate
    // down to an integer.
    EXPECT_NEAR(1.0 * BattleFrameCount * kTicksPerSecond / (Time_Now() - start), 24, 0.5);
    EXPECT_FALSE(ActivityWord.has(ActivityFlag::BattleRunning));
    EXPECT_TRUE(SideShipQueues[0].empty());
}

TEST_F(BattleLoop, OnlyTheSeedDecidesABattle) {
    BattleSetup setup = ComputerDuel(7);
    const std::uint32_t expected = ChecksumOfMatch(setup);
    // From here the battle is drawn, with different zooms and with or without reticles, and none
    // of it may reach the checksum. The different seed at the end shows that the checksum does
    // react to a changed battle.
    setup.drawn = true;
    for (const BattleZoom zoom : {BattleZoom::Step, BattleZoom::Bilinear, BattleZoom::Smooth}) {
        setup.zoom = zoom;
        opt_reticles = zoom != BattleZoom::Step;
        EXPECT_EQ(ChecksumOfMatch(setup), expected) << static_cast<int>(zoom);
    }
    EXPECT_NE(ChecksumOfMatch(ComputerDuel(8)), expected);
}

TEST_F(BattleLoop, ReticlesTakeNoRoomFromOtherElements) {
    const LogCapture quiet;
    const auto crowdedMatch = [](bool reticles) {
        opt_reticles = reticles;
        HeadlessBattle battle{ComputerDuel(7)};
        // With few places left in the pool, a reticle that used one up would deny it to something
        // else, and the two checksums would part.
        battle.fillPool(10);
        battle.step(500);
        return battle.checksum();
    };
    EXPECT_EQ(crowdedMatch(true), crowdedMatch(false));
}

TEST_F(BattleLoop, EveryBuildFightsTheSameBattle) {
    EXPECT_EQ(ChecksumOfMatch(ComputerDuel(7)), 0x967C26C8U)
        << "Builds that differ in this lose step over the network. Take the new value only after a deliberate change "
           "of the rules, or of the shape of the trainer, the asteroids or the planet.";
}

TEST_F(BattleLoop, ASkippedBattleIsWonAtOnce) {
    StageBattle(Duel());
    SkipBattleFlag = true;
    // The hook fails the test if it is called at all, so no frame may run. The flag is used up by
    // the battle it skips.
    RunBattle([] { ADD_FAILURE(); });
    EXPECT_EQ(HeadlessBattle::winner(), 0);
    EXPECT_FALSE(SkipBattleFlag);
}

TEST_F(BattleLoop, TwoNetworkSidesAreRefused) {
    LogCapture log;
    BattleSetup setup = Duel();
    setup.controls = {ControlFlag::Network, ControlFlag::Network};
    EXPECT_TRUE(HeadlessBattle{setup}.over());
    EXPECT_TRUE(log.contains("Only one side at a time can be network controlled."));
}

TEST(InputContextDeathTest, AControlModeOfTwoKindsIsFatal) {
    // Human and Network each name a kind of control, and a side may have just one. The call exits
    // the process, so EXPECT_EXIT runs it in a child.
    SideControlMode[0] = {ControlFlag::Human, ControlFlag::Network};
    EXPECT_EXIT(SetPlayerInput(0), testing::ExitedWithCode(1), "Invalid control method");
}

TEST(Checksum, IsTheStandardCrc32) {
    CrcState state;
    Crc32_start(state);
    // A word is fed with its lowest byte first, so 0x34333231 enters as the characters 1, 2, 3, 4.
    // The result is the well-known check value of CRC-32 for the digits 1 to 9.
    Crc32_addU32(state, 0x34333231); // "1234"
    Crc32_addU32(state, 0x38373635);
    Crc32_addByte(state, '9');
    EXPECT_EQ(Crc32_result(state), 0xCBF43926);
}

} // namespace
