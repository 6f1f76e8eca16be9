// The encounter battle, fought by the computer for the player, and what it leaves as it found it.

#include <gtest/gtest.h>

#include "graphics/context.h"
#include "tests/vtl/fixtures/headless_battle.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/battle/engine/element_frame.h"
#include "vtl/battle/input_context.h"
#include "vtl/input_loop.h"
#include "vtl/screen/status_graphics.h"
#include "vtl/state/activity.h"
#include "vtl/state/fleets.h"
#include "vtl/state/game_state.h"
#include "vtl/travel/encounter/encounter.h"

namespace {

class EncounterBattle : public testing::Test {
protected:
    EncounterBattle() {
        InitNewGameState();
        ResetLinkPool(GameState.global.encounterQueue);
        ResetLinkPool(GameState.global.escortQueue);
        GameState.global.options.set(GameOption::MusicOff);
        GameState.global.options.set(GameOption::SoundOff);
        GameState.global.options.set(GameOption::ComputerFights);
        SideControlMode = {kHumanControl, kBestComputerControl};
        SetPlayerInputAll();
        StatusContext->frame = nullptr;
        ActivityWord = Activity{ActivityCode::Hyperspace}.with(ActivityFlag::StartEncounter);
        CloneRaceShip(Race::Kapreth, GameState.global.encounterQueue, 0);
    }
    ~EncounterBattle() override {
        SetFrameHook(nullptr);
        FreeGameQueues();
        FreeStatusGraphics();
    }

    static void Fight() {
        FillBattleQueue(1);
        FillBattleQueue(0);
        FightEncounter();
    }

    BattleWorld world;
};

TEST_F(EncounterBattle, TheComputerFightsForThePlayerAndEverythingIsPutBack) {
    const Activity before = ActivityWord.load();
    InputContext* person = PlayerInput[0];
    Fight();

    EXPECT_EQ(ActivityWord.load(), before);
    EXPECT_EQ(PlayerInput[0], person);
    EXPECT_EQ(SideControlMode[0], kHumanControl);
    EXPECT_EQ(BattleSpeedWord, 0);
    EXPECT_EQ(BattleSoundBank, nullptr);
    EXPECT_EQ(GetState(State::BattleFollows), 1);
    // The clock seeds the battle, and the fixture's clock always starts alike, so the outcome is always this one. A
    // change to the rules may change it on purpose; then pin the new outcome.
    EXPECT_EQ(BattleFrameCount, 1121u);
    EXPECT_EQ(SideShipsLeft, (std::array<std::uint8_t, kSideCount>{0, 1}));
    EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
    EXPECT_EQ(GameState.global.encounterQueue.head->crew, 11) << "the Kapreth's crew goes back to its group";
    EXPECT_EQ(BattleAftermath(), 0) << "a lost flagship settles nothing";
}

TEST_F(EncounterBattle, AnAbortedBattleLosesTheFlagshipButLeavesTheWordAsItWas) {
    SetComputerControlLevel(GameState.global.options, 1); // Watched, so that frames pass one by one.
    static int passes = 0;
    passes = 0;
    SetFrameHook([] {
        if (++passes == 50)
            ActivityWord.set(ActivityFlag::Abort);
    });
    const Activity before = ActivityWord.load();
    Fight();
    EXPECT_GE(passes, 50);
    EXPECT_EQ(GameState.flagship.crew, kFlagshipLostCrew);
    EXPECT_EQ(ActivityWord.load(), before);
    EXPECT_EQ(BattleAftermath(), 0);
}

} // namespace
